/*
 * Checks and writes the rows of an imported sheet of books or members. exchangeColumns fixes the
 * column order, and the BookCol and MemberCol indexes must follow it. check() reads the stored
 * barcode or student numbers and the category codes, each through a short read transaction of its
 * own, and lists every cell that cannot be stored; it writes nothing. send() inserts every row
 * that is not empty and not skipped in one transaction, creating categories, shelves, classes and
 * titles through Reference, which caches the ids it finds. On any exception send() rolls back,
 * names the row it was on and reports zero rows written.
 */
#include "Import.h"
#include "common/Barcode.h"
#include "common/Cp1254.h"
#include "common/Text.h"
#include "data/ErrorText.h"
#include "fb/Attachment.h"
#include "fb/Row.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include <QHash>

namespace exchange {

namespace {
// The largest 16-bit and 32-bit signed values: the maxValue of Cilt and Baskı, and of Sayfa
// Sayısı.
constexpr int kSmallInt = 32767;
constexpr int kInteger = 2147483647;

// Same order as the lists in exchangeColumns (BBarkod is 0, BIsbn is 13), so these double as cell
// indexes into a sheet row.
enum BookCol { BBarkod, BAdi, BYayinevi, BYazar, BYazar2, BYazar3, BCilt, BBaski, BDemirbas, BSayfa, BKategori, BDolap,
               BBasim, BIsbn };
enum MemberCol { MAd, MSoyad, MNo, MTc, MTel, MPosta, MAdres, MSehir, MSinif, MUnvan };

// A row shorter than the layout reads its missing cells as empty, so a short row never indexes out
// of range.
QString cell(const QStringList &cells, int c) { return c < cells.size() ? cells.at(c) : QString(); }

// Every value of a one-column SELECT, through a read of its own.
QSet<QString> columnValues(fb::Attachment &db, const QString &sql)
{
    QSet<QString> out;
    // Commits its own transaction, so the set reflects the database when check() runs, not the
    // later send() transaction.
    fb::Transaction tr(db);
    tr.start();
    {
        // The statement and cursor live in this inner scope, so they are released before the
        // commit.
        fb::Statement st(tr);
        st.prepare(sql);
        auto cursor = st.openCursor();
        QByteArray row;
        while (cursor->fetch(row)) {
            const QVariant v = fb::row::field(row, cursor->columns(), 0);
            // NULL values are left out; the SQL passed in also filters empty strings.
            if (!v.isNull())
                out.insert(v.toString());
        }
    }
    tr.commit();
    return out;
}

// Maps each category name to its code. Rows arrive in descending id order and QHash::insert
// overwrites, so a name held by several rows ends with its lowest id's code. Example: ids 7 and 3
// both named Roman: 7 is stored, then 3 replaces it.
QHash<QString, QString> categoryCodes(fb::Attachment &db)
{
    QHash<QString, QString> out;
    fb::Transaction tr(db);
    tr.start();
    {
        fb::Statement st(tr);
        st.prepare(QStringLiteral("SELECT KATEGORI, KOD FROM KATEGORI ORDER BY KATEGORIID DESC"));
        auto cursor = st.openCursor();
        QByteArray row;
        while (cursor->fetch(row))   // the first row of a name wins, as the lookup takes it
            out.insert(fb::row::field(row, cursor->columns(), 0).toString(),
                       fb::row::field(row, cursor->columns(), 1).toString());
    }
    tr.commit();
    return out;
}

// A whole number as the import stores it: digits only ("0012" is 12); empty is NULL.
QVariant wholeNumber(const QString &text)
{
    // Empty text becomes a null QVariant, so the column is stored as NULL rather than 0.
    if (text.isEmpty())
        return QVariant();
    return text.toLongLong();
}

// Looks a name up in a reference table and creates the row when it is missing;
// the ids of the names met so far are kept for the rest of the import.
class Reference {
public:
    Reference(fb::Transaction &tr, const QString &table, const QString &key, const QString &name,
              const QString &generator, const QString &extraColumns = {}, const QString &extraValues = {})
        : m_find(tr), m_insert(tr)
    {
        // For a name held by several rows, the lowest key is taken, e.g. SELECT FIRST 1 KATEGORIID
        // FROM KATEGORI WHERE KATEGORI = :T ORDER BY KATEGORIID.
        m_find.prepare(QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %3 = :T ORDER BY %1").arg(key, table, name));
        // extraColumns and extraValues must each start with a comma. For titles this becomes
        // INSERT INTO UNVAN (UNVAN_ID, UNVAN, SURE, GUNBASCEZA, MAKSKITAP) VALUES
        // (GEN_ID(GEN_UNVAN_ID, 1), :T, 15, 1, 3) RETURNING UNVAN_ID.
        m_insert.prepare(QStringLiteral("INSERT INTO %2 (%1, %3%5) VALUES (GEN_ID(%4, 1), :T%6) RETURNING %1")
                             .arg(key, table, name, generator, extraColumns, extraValues));
        // Prepared for every Reference; without extras it is the same statement as m_insert.
        m_insertPlain = std::make_unique<fb::Statement>(tr);
        m_insertPlain->prepare(QStringLiteral("INSERT INTO %2 (%1, %3) VALUES (GEN_ID(%4, 1), :T) RETURNING %1")
                                   .arg(key, table, name, generator));
    }
    // plain: created with its name only (the fallback "GENEL" title).
    int id(const QString &text, bool plain = false)
    {
        // The cache is keyed by the exact text, and plain plays no part in it, so whichever insert
        // first created a name decides that row for the whole import.
        if (auto it = m_ids.constFind(text); it != m_ids.constEnd())
            return *it;
        m_find.setParam(QStringLiteral("T"), text);
        m_find.execute();
        // No output row means no match; id stays 0 and the row is created below.
        int id = m_find.outputs().isEmpty() ? 0 : m_find.outputs().at(0).toInt();
        if (!id) {
            fb::Statement &ins = plain ? *m_insertPlain : m_insert;
            ins.setParam(QStringLiteral("T"), text);
            ins.execute();
            id = ins.outputs().value(0).toInt();
        }
        // Created ids are cached too, so later rows naming the same thing reuse the row inserted
        // earlier in this transaction.
        m_ids.insert(text, id);
        return id;
    }

private:
    fb::Statement m_find, m_insert;
    std::unique_ptr<fb::Statement> m_insertPlain;
    // Lives as long as the Reference, which is one send() call.
    QHash<QString, int> m_ids;
};
}

// Each entry gives the grid heading, export heading, export field, text length limit and
// whole-number limit. Every column has either a length or a value limit, never both.
const QList<ExchangeColumn> &exchangeColumns(ListKind kind)
{
    static const QList<ExchangeColumn> books = {
        {QStringLiteral("Barkod No"), QStringLiteral("Barkod No"), QStringLiteral("BARKODNO"), 25, 0},
        {QStringLiteral("Kitap Adı"), QStringLiteral("Kitap Adı"), QStringLiteral("KITAPADI"), 100, 0},
        {QStringLiteral("Yayınevi"), QStringLiteral("Yayınevi"), QStringLiteral("YAYINEVI"), 25, 0},
        {QStringLiteral("1.Yazar"), QStringLiteral("Yazar"), QStringLiteral("YAZAR"), 50, 0},
        {QStringLiteral("2.Yazar"), QStringLiteral("2.Yazar"), QStringLiteral("YAZAR2"), 50, 0},
        {QStringLiteral("3.Yazar"), QStringLiteral("3.Yazar"), QStringLiteral("YAZAR3"), 50, 0},
        {QStringLiteral("Cilt"), QStringLiteral("Cilt"), QStringLiteral("CILT"), 0, kSmallInt},
        {QStringLiteral("Baskı"), QStringLiteral("Baskı"), QStringLiteral("BASKI"), 0, kSmallInt},
        {QStringLiteral("Demirbaş No"), QStringLiteral("Demirbaş No"), QStringLiteral("DEMIRBASNO"), 20, 0},
        {QStringLiteral("Sayfa Sayısı"), QStringLiteral("Sayfa Sayısı"), QStringLiteral("SAYFASAY"), 0, kInteger},
        {QStringLiteral("Kategori"), QStringLiteral("Kategori"), QStringLiteral("KATEGORI"), 50, 0},
        {QStringLiteral("Dolap No"), QStringLiteral("Dolap"), QStringLiteral("DOLAPADI"), 30, 0},
        {QStringLiteral("Basım Tarihi"), QStringLiteral("Basım Tarihi"), QStringLiteral("BASIMTRH"), 10, 0},
        {QStringLiteral("ISBN"), QStringLiteral("ISBN"), QStringLiteral("ISBN"), 25, 0},
    };
    static const QList<ExchangeColumn> members = {
        {QStringLiteral("Adı"), QStringLiteral("Adı"), QStringLiteral("AD"), 25, 0},
        {QStringLiteral("Soyadı"), QStringLiteral("Soyadı"), QStringLiteral("SOYAD"), 25, 0},
        {QStringLiteral("Öğrenci No"), QStringLiteral("Öğrenci No"), QStringLiteral("OGRENCINO"), 15, 0},
        {QStringLiteral("TC Kimlik No"), QStringLiteral("TC Kimlik No"), QStringLiteral("TCKIMLIKNO"), 12, 0},
        {QStringLiteral("Telefon"), QStringLiteral("Telefon"), QStringLiteral("CEPTEL"), 12, 0},
        {QStringLiteral("E-posta"), QStringLiteral("E-posta"), QStringLiteral("EPOSTA"), 60, 0},
        {QStringLiteral("Adres"), QStringLiteral("Adres"), QStringLiteral("ADRES"), 100, 0},
        {QStringLiteral("Şehir"), QStringLiteral("Şehir"), QStringLiteral("SEHIR"), 25, 0},
        {QStringLiteral("Sınıf"), QStringLiteral("Sınıf"), QStringLiteral("SINIF"), 20, 0},
        {QStringLiteral("Ünvan"), QStringLiteral("Ünvan"), QStringLiteral("UNVAN"), 30, 0},
    };
    // Any kind other than Books gets the member layout.
    return kind == ListKind::Books ? books : members;
}

// Cells holding only whitespace count as blank; a row with no cells at all is empty.
bool isEmptyRow(const QStringList &cells)
{
    for (const QString &s : cells)
        if (!s.trimmed().isEmpty())
            return false;
    return true;
}

// With ignoreTooLong, tooLong problems are left out. A row whose only problem is a long title
// drops out, while a row that also has a bad number stays in.
QSet<int> Importer::problemRows(const QList<Problem> &problems, bool ignoreTooLong)
{
    QSet<int> rows;
    for (const Problem &p : problems)
        if (!(ignoreTooLong && p.tooLong))
            rows.insert(p.row);
    return rows;
}

QList<Problem> Importer::check(const QList<QStringList> &rows, bool autoBarcode) const
{
    QList<Problem> problems;
    const QList<ExchangeColumn> &cols = exchangeColumns(m_kind);
    const bool books = m_kind == ListKind::Books;
    // The column whose value must be new: the barcode for books, the student number for members.
    const int keyColumn = books ? BBarkod : MNo;
    const QSet<QString> stored = columnValues(
        m_db, books ? QStringLiteral("SELECT BARKODNO FROM KITAP WHERE BARKODNO IS NOT NULL AND BARKODNO <> ''")
                    : QStringLiteral("SELECT OGRENCINO FROM UYELER WHERE OGRENCINO IS NOT NULL AND OGRENCINO <> ''"));
    // Only books need category codes, to check the automatic barcode below.
    const QHash<QString, QString> codes = books ? categoryCodes(m_db) : QHash<QString, QString>();
    // Key to the index of the first row that used it in this file.
    QHash<QString, int> firstSeen;

    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &cells = rows.at(r);
        // Empty rows get no problems, matching send(), which skips them.
        if (isEmptyRow(cells))
            continue;
        // Only the layout's columns are checked; cells past the last one are ignored.
        for (int c = 0; c < cols.size(); ++c) {
            const QString text = cell(cells, c).trimmed();
            const ExchangeColumn &col = cols.at(c);
            const QString bad = cp1254::unencodable(text);
            if (!bad.isEmpty()) {
                problems.append({r, c, QStringLiteral("Veritabanında saklanamayan karakter: %1").arg(bad)});
                // A cell that cannot be encoded gets no number or length check, so it carries at
                // most this one problem.
                continue;
            }
            if (col.maxValue && !text.isEmpty()) {
                if (!IsAllDigits(text))
                    problems.append({r, c, QStringLiteral("Tam sayı değil: \"%1\"").arg(text)});
                else if (text.size() > 10 || text.toLongLong() > col.maxValue)
                    problems.append({r, c, QStringLiteral("Sayı çok büyük (en çok %1)").arg(col.maxValue)});
            }
            // Only these problems are flagged tooLong, because cutLongTexts in send() can mend
            // them.
            if (col.maxLength && text.size() > col.maxLength)
                problems.append({r, c,
                                 QStringLiteral("Metin %1 karakter, sütun en çok %2 karakter alır")
                                     .arg(text.size()).arg(col.maxLength),
                                 true});
        }
        const QString key = cell(cells, keyColumn).trimmed();
        if (!key.isEmpty()) {
            // A key already stored is never added to firstSeen, so every row repeating it is
            // reported against the catalogue, not against an earlier row.
            if (stored.contains(key))
                problems.append({r, keyColumn, books ? QStringLiteral("Bu barkod numarası katalogda zaten var")
                                                     : QStringLiteral("Bu öğrenci numarası üyelerde zaten var")});
            else if (firstSeen.contains(key))
                problems.append({r, keyColumn, QStringLiteral("Aynı numara dosyanın %1. satırında da var")
                                                   .arg(firstSeen.value(key) + 1)});
            else
                firstSeen.insert(key, r);
        }
        // Mirrors send(): an empty category means GENEL. A category not yet stored has no code
        // here, so it is not reported.
        if (books && autoBarcode && key.isEmpty()) {
            // The automatic barcode takes the category's code as its group code.
            QString category = cell(cells, BKategori).trimmed();
            if (category.isEmpty())
                category = QStringLiteral("GENEL");
            const QString code = codes.value(category).trimmed();
            if (!code.isEmpty() && !IsAllDigits(code))
                problems.append({r, BKategori, QStringLiteral("Kategori kodu \"%1\" rakam değil; otomatik barkod verilemez")
                                                   .arg(code)});
        }
    }
    return problems;
}

ImportResult Importer::send(const QList<QStringList> &rows, const ImportOptions &options,
                            const std::function<void(int)> &progress) const
{
    ImportResult result;
    const QList<ExchangeColumn> &cols = exchangeColumns(m_kind);
    const bool books = m_kind == ListKind::Books;
    // Trims, and with cutLongTexts cuts to the column's length and trims again, so the result can
    // be shorter. Example: a limit of 25 and a 30-character title keeps the first 25 characters,
    // less any trailing spaces.
    auto text = [&](const QStringList &cells, int c) {
        QString t = cell(cells, c).trimmed();
        if (options.cutLongTexts && cols.at(c).maxLength && t.size() > cols.at(c).maxLength)
            t = t.left(cols.at(c).maxLength).trimmed();
        return t;
    };
    // Empty text is sent as NULL, never as an empty string.
    auto nullable = [](const QString &t) { return t.isEmpty() ? QVariant() : QVariant(t); };

    fb::Transaction tr(m_db);
    // -1 while no row is being written, so a failure during setup or commit names no row.
    int current = -1;
    try {
        tr.start();
        {
            // This block ends before the commit, and on an exception it is unwound before the
            // catch, so every statement is released before the transaction ends.
            if (books) {
                Reference category(tr, QStringLiteral("KATEGORI"), QStringLiteral("KATEGORIID"),
                                   QStringLiteral("KATEGORI"), QStringLiteral("GEN_KATEGORI_ID"));
                Reference shelf(tr, QStringLiteral("DOLAP"), QStringLiteral("DOLAPID"), QStringLiteral("DOLAPADI"),
                                QStringLiteral("GEN_DOLAP_ID"));
                fb::Statement code(tr), nextId(tr), insert(tr);
                code.prepare(QStringLiteral("SELECT KOD FROM KATEGORI WHERE KATEGORIID = :KATEGORIID"));
                nextId.prepare(QStringLiteral("SELECT GEN_ID(GEN_KITAPID, 1) FROM RDB$DATABASE"));
                // PARAID is always written as 1. An :ID left null is drawn by the insert trigger,
                // as the comment below says.
                insert.prepare(QStringLiteral(
                    "INSERT INTO KITAP (KITAP_ID, BARKODNO, KITAPADI, YAYINEVI, YAZAR, YAZAR2, YAZAR3, CILT, BASKI, "
                    "DEMIRBASNO, SAYFASAY, KATEGORIID, DOLAPID, BASIMTRH, ISBN, PARAID) VALUES (:ID, :BARKODNO, "
                    ":KITAPADI, :YAYINEVI, :YAZAR, :YAZAR2, :YAZAR3, :CILT, :BASKI, :DEMIRBASNO, :SAYFASAY, "
                    ":KATEGORIID, :DOLAPID, :BASIMTRH, :ISBN, 1)"));
                // Category id to trimmed code, read once per category in this import.
                QHash<int, QString> codes;
                for (int r = 0; r < rows.size(); ++r) {
                    const QStringList &c = rows.at(r);
                    if (isEmptyRow(c) || options.skipRows.contains(r))
                        continue;
                    current = r;
                    const QString catName = text(c, BKategori);
                    const int catId = category.id(catName.isEmpty() ? QStringLiteral("GENEL") : catName);
                    // A category created above is read back here within the same transaction; a
                    // missing or NULL code becomes an empty string.
                    if (!codes.contains(catId)) {
                        code.setParam(QStringLiteral("KATEGORIID"), catId);
                        code.execute();
                        codes.insert(catId, code.outputs().value(0).toString().trimmed());
                    }
                    // The id is drawn here only when the barcode is built from it; else
                    // the insert trigger draws it.
                    QString barcode = text(c, BBarkod);
                    QVariant id;
                    if (options.autoBarcode && barcode.isEmpty()) {
                        nextId.execute();
                        // The same id goes to the insert's ID, so the stored KITAP_ID is the one
                        // the barcode was built from.
                        id = nextId.outputs().value(0).toLongLong();
                        barcode = BarcodeNumber(codes.value(catId), id.toLongLong());
                    }
                    const QString shelfName = text(c, BDolap);
                    const int shelfId = shelf.id(shelfName.isEmpty() ? QStringLiteral("GENEL") : shelfName);
                    insert.setParam(QStringLiteral("ID"), id);
                    insert.setParam(QStringLiteral("BARKODNO"), nullable(barcode));
                    insert.setParam(QStringLiteral("KITAPADI"), nullable(text(c, BAdi)));
                    insert.setParam(QStringLiteral("YAYINEVI"), nullable(text(c, BYayinevi)));
                    insert.setParam(QStringLiteral("YAZAR"), nullable(text(c, BYazar)));
                    insert.setParam(QStringLiteral("YAZAR2"), nullable(text(c, BYazar2)));
                    insert.setParam(QStringLiteral("YAZAR3"), nullable(text(c, BYazar3)));
                    insert.setParam(QStringLiteral("CILT"), wholeNumber(text(c, BCilt)));
                    insert.setParam(QStringLiteral("BASKI"), wholeNumber(text(c, BBaski)));
                    insert.setParam(QStringLiteral("DEMIRBASNO"), nullable(text(c, BDemirbas)));
                    insert.setParam(QStringLiteral("SAYFASAY"), wholeNumber(text(c, BSayfa)));
                    insert.setParam(QStringLiteral("KATEGORIID"), catId);
                    insert.setParam(QStringLiteral("DOLAPID"), shelfId);
                    insert.setParam(QStringLiteral("BASIMTRH"), nullable(text(c, BBasim)));
                    insert.setParam(QStringLiteral("ISBN"), nullable(text(c, BIsbn)));
                    // Any refusal throws with current still holding this row's index.
                    insert.execute();
                    ++result.written;
                    // The callback gets the count written so far, not the row index; empty and
                    // skipped rows are not counted.
                    if (progress)
                        progress(result.written);
                }
            } else {
                Reference klass(tr, QStringLiteral("SINIF"), QStringLiteral("SINIFID"), QStringLiteral("SINIF"),
                                QStringLiteral("GEN_SINIF_ID"));
                // A title made by the import lends 15 days, fines 1 a day, allows 3 books.
                Reference title(tr, QStringLiteral("UNVAN"), QStringLiteral("UNVAN_ID"), QStringLiteral("UNVAN"),
                                QStringLiteral("GEN_UNVAN_ID"), QStringLiteral(", SURE, GUNBASCEZA, MAKSKITAP"),
                                QStringLiteral(", 15, 1, 3"));
                fb::Statement insert(tr);
                // UYEID is drawn from the generator in the statement itself, so members need no
                // separate id query.
                insert.prepare(QStringLiteral(
                    "INSERT INTO UYELER (UYEID, AD, SOYAD, OGRENCINO, TCKIMLIKNO, CEPTEL, EPOSTA, ADRES, SEHIR, "
                    "SINIFID, UNVAN_ID) VALUES (GEN_ID(GEN_UYELER_ID, 1), :AD, :SOYAD, :OGRENCINO, :TCKIMLIKNO, "
                    ":CEPTEL, :EPOSTA, :ADRES, :SEHIR, :SINIFID, :UNVAN_ID)"));
                for (int r = 0; r < rows.size(); ++r) {
                    const QStringList &c = rows.at(r);
                    if (isEmptyRow(c) || options.skipRows.contains(r))
                        continue;
                    current = r;
                    const QString className = text(c, MSinif);
                    const int classId = klass.id(className.isEmpty() ? QStringLiteral("GENEL") : className);
                    const QString titleName = text(c, MUnvan);
                    // An empty title becomes GENEL, created with its name only; a named title that
                    // is missing is created with 15, 1, 3.
                    const int titleId = titleName.isEmpty() ? title.id(QStringLiteral("GENEL"), true) : title.id(titleName);
                    insert.setParam(QStringLiteral("AD"), nullable(text(c, MAd)));
                    insert.setParam(QStringLiteral("SOYAD"), nullable(text(c, MSoyad)));
                    insert.setParam(QStringLiteral("OGRENCINO"), nullable(text(c, MNo)));
                    insert.setParam(QStringLiteral("TCKIMLIKNO"), nullable(text(c, MTc)));
                    insert.setParam(QStringLiteral("CEPTEL"), nullable(text(c, MTel)));
                    insert.setParam(QStringLiteral("EPOSTA"), nullable(text(c, MPosta)));
                    insert.setParam(QStringLiteral("ADRES"), nullable(text(c, MAdres)));
                    insert.setParam(QStringLiteral("SEHIR"), nullable(text(c, MSehir)));
                    insert.setParam(QStringLiteral("SINIFID"), classId);
                    insert.setParam(QStringLiteral("UNVAN_ID"), titleId);
                    insert.execute();
                    ++result.written;
                    if (progress)
                        progress(result.written);
                }
            }
        }
        // Reset before the commit, so a commit failure is reported without a row number.
        current = -1;
        tr.commit();
        result.ok = true;
        return result;
    } catch (const std::exception &e) {
        result.failedRow = current;
        QString cause;
        // ConversionError carries its own message; any other exception is described as a database
        // error.
        if (const auto *ce = dynamic_cast<const ConversionError *>(&e))
            cause = ce->text();
        else
            cause = dberr::describe(e);
        result.error = current >= 0
            ? QStringLiteral("%1. satır gönderilemedi; hiçbir kayıt aktarılmadı.\n\n%2").arg(current + 1).arg(cause)
            : QStringLiteral("Kayıtlar gönderilemedi; hiçbir kayıt aktarılmadı.\n\n%1").arg(cause);
        // Zero, because the rollback below undoes every insert.
        result.written = 0;
        // A failing rollback is swallowed so that the original cause is what the caller gets.
        try {
            tr.rollback();
        } catch (const std::exception &) {
        }
        return result;
    }
}

}
