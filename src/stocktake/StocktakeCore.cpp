/*
 * Keeps book stocktakes in the database: each count's row in SAYIM (DURUM 0 while open, 1 once
 * closed), its limits in SAYIM_KAPSAM, and its scans in SAYIM_OKUMA, where an unknown barcode is
 * stored with no KITAPID. start creates a count with its limits, and scan records barcodes against
 * an open count, waiting out other workstations' locks. totals and list report what was expected,
 * counted, out on loan, lost, missing, on the wrong shelf or unknown. close ends the count, and
 * only after that does markMissingLost write the missing copies to KAYIP. covered and inLimits
 * apply the same limits in SQL and in memory, and each read runs in a read-only transaction of its
 * own through reading.
 */
#include "StocktakeCore.h"
#include "data/ErrorText.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include <QSet>
#include <QThread>

namespace stocktake {

namespace {
using Params = QList<std::pair<QString, QVariant>>;

using fb::runOne;

// Reads every row of the statement into memory, one QVariantList per row in column order, and
// gives an empty list when there are no rows. Parameters are bound by name, so ":S" in the text
// takes the pair named "S".
QList<QVariantList> rowsOf(fb::Transaction &tr, const QString &sql, const Params &params = {})
{
    fb::Statement st(tr);
    st.prepare(sql);
    for (const auto &[n, v] : params)
        st.setParam(n, v);
    QList<QVariantList> out;
    auto cursor = st.openCursor();
    QByteArray row;
    while (cursor->fetch(row))
        out << fb::row::fields(row, st.columns());
    cursor->close();
    return out;
}

// Reads in a read-only transaction of its own: what other workstations committed a
// moment ago is seen.
template <class Body>
auto reading(fb::Attachment &att, Body body)
{
    fb::Transaction tr(att);
    tr.start(fb::Transaction::Access::ReadOnly);
    try {
        // The body's result is kept until the commit succeeds; any exception, including one from
        // the commit, rolls back and is rethrown unchanged.
        auto result = body(tr);
        tr.commit();
        return result;
    } catch (...) {
        if (tr.isActive())
            tr.rollback();
        throw;
    }
}

// Rollback errors are swallowed, so the caller's rethrow carries the error that started the
// failure rather than the rollback's.
void rollbackQuietly(fb::Transaction &tr)
{
    try {
        if (tr.isActive())
            tr.rollback();
    } catch (const std::exception &) {
    }
}

// Example: {3, 7, 12} gives "3,7,12"; an empty list gives an empty string, which covered never
// puts into SQL.
QString idList(const QList<int> &ids)
{
    QStringList parts;
    for (int id : ids)
        parts << QString::number(id);
    return parts.join(u',');
}

// The copies a count covers, as a condition on KITAP K. Ids are numbers the program
// read itself, never the operator's text.
QString covered(const Limits &l)
{
    QStringList parts;
    if (!l.categories.isEmpty())
        parts << QStringLiteral("K.KATEGORIID IN (%1)").arg(idList(l.categories));
    if (!l.shelves.isEmpty())
        parts << QStringLiteral("K.DOLAPID IN (%1)").arg(idList(l.shelves));
    return parts.isEmpty() ? QStringLiteral("1=1") : parts.join(QStringLiteral(" AND "));
}

bool inLimits(const Limits &l, int kategoriId, int dolapId)
{
    // Applies the same rule as covered to a single copy: an empty side does not restrict. Example:
    // categories {2} with no shelves take a copy of category 2 on any shelf and refuse one of
    // category 3.
    return (l.categories.isEmpty() || l.categories.contains(kategoriId)) && (l.shelves.isEmpty() || l.shelves.contains(dolapId));
}

// Covered, not counted and not on the loss list. Whether a copy is out on loan is read
// apart (openLoanCopies): the engine would otherwise read every loan of every copy.
QString notCountedNotLost(const Count &c)
{
    // The missing list uses this condition as it stands; markMissingLost adds the open-loan test
    // through missingWhere.
    return covered(c.limits)
           + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM SAYIM_OKUMA O WHERE O.SAYIMID=%1 AND O.KITAPID=K.KITAP_ID)"
                            " AND NOT EXISTS (SELECT 1 FROM KAYIP KY WHERE KY.KITAPID=K.KITAP_ID)")
                 .arg(c.id);
}

// Missing in one condition, for the one statement that marks them lost. GELDIMI+0 keeps the
// engine on each copy's own loans instead of crossing them with every open loan.
QString missingWhere(const Count &c)
{
    // The INSERT … SELECT in markMissingLost cannot use a loan set read into memory, so here the
    // open-loan test goes into the condition itself.
    return notCountedNotLost(c) + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ODUNC OD WHERE OD.KITAPID=K.KITAP_ID AND OD.GELDIMI+0=0)");
}

QSet<int> openLoanCopies(fb::Transaction &tr)
{
    QSet<int> ids;
    // Each copy appears once, whatever number of open loan rows it has.
    for (const QVariantList &r : rowsOf(tr, QStringLiteral("SELECT DISTINCT KITAPID FROM ODUNC WHERE GELDIMI=0")))
        ids << r.value(0).toInt();
    return ids;
}

Count countFrom(const QVariantList &r)
{
    // Column positions follow kCountSelect. DOLAPBAZLI and DURUM count only when they are 1, so
    // any other value reads as not by shelf and open.
    Count c;
    c.id = r.value(0).toInt();
    c.name = r.value(1).toString();
    c.date = r.value(2).toDate();
    c.byShelf = r.value(3).toInt() == 1;
    c.closed = r.value(4).toInt() == 1;
    c.closedOn = r.value(5).toDate();
    return c;
}

const QString kCountSelect = QStringLiteral("SELECT SAYIMID, SAYIMADI, TARIH, DOLAPBAZLI, DURUM, KAPANISTAR FROM SAYIM");

void readLimits(fb::Transaction &tr, Count &c)
{
    // Each SAYIM_KAPSAM row names either a category or a shelf, so the null side is skipped.
    // KAPSAMID order returns the lists in the order start stored them. Ids are appended, so c
    // should come in with empty limits.
    for (const QVariantList &r : rowsOf(tr, QStringLiteral("SELECT KATEGORIID, DOLAPID FROM SAYIM_KAPSAM WHERE SAYIMID=:S ORDER BY KAPSAMID"),
                                        {{QStringLiteral("S"), c.id}})) {
        if (!r.value(0).isNull())
            c.limits.categories << r.value(0).toInt();
        if (!r.value(1).isNull())
            c.limits.shelves << r.value(1).toInt();
    }
}

// Refusals travel as an fb::Error with code 0, so they reach the caller by the same route as
// database errors.
fb::Error refusal(const QString &text) { return fb::Error(text, 0); }
}

namespace {
Choices choices(fb::Attachment &att, const QString &sql)
{
    // sql has to return the id first and the name second.
    return reading(att, [&sql](fb::Transaction &tr) {
        Choices out;
        for (const QVariantList &r : rowsOf(tr, sql))
            out.append({r.value(0).toInt(), r.value(1).toString()});
        return out;
    });
}

QString namesOf(const Choices &all, const QList<int> &ids)
{
    QStringList out;
    // Names come in the order of all, which is by name, not in the order of ids; an id no longer
    // in the table is left out silently.
    for (const auto &[id, name] : all)
        if (ids.contains(id))
            out << name;
    return out.join(QStringLiteral(", "));
}
}

Choices categories(fb::Attachment &att)
{
    // Ordered by name under the PXW_TURK collation, with the id breaking ties between equal names.
    return choices(att, QStringLiteral("SELECT KATEGORIID, KATEGORI FROM KATEGORI ORDER BY KATEGORI COLLATE PXW_TURK, KATEGORIID"));
}

Choices shelves(fb::Attachment &att)
{
    return choices(att, QStringLiteral("SELECT DOLAPID, DOLAPADI FROM DOLAP ORDER BY DOLAPADI COLLATE PXW_TURK, DOLAPID"));
}

QString limitsText(fb::Attachment &att, const Limits &l)
{
    // Example: categories {2}, where 2 is "Roman", and no shelves give "Kategoriler: Roman". Each
    // part reads the whole category or shelf table again.
    if (l.isEmpty())
        return QStringLiteral("Tüm kütüphane");
    QStringList parts;
    if (!l.categories.isEmpty())
        parts << QStringLiteral("Kategoriler: ") + namesOf(categories(att), l.categories);
    if (!l.shelves.isEmpty())
        parts << QStringLiteral("Dolaplar: ") + namesOf(shelves(att), l.shelves);
    return parts.join(QStringLiteral("; "));
}

QList<Count> counts(fb::Attachment &att)
{
    return reading(att, [](fb::Transaction &tr) {
        QList<Count> out;
        // Open counts (DURUM 0) come first, then the newest date, then the highest id. The limits
        // are read afterwards, one query per count, in the same transaction.
        for (const QVariantList &r : rowsOf(tr, kCountSelect + QStringLiteral(" ORDER BY DURUM, TARIH DESC, SAYIMID DESC")))
            out << countFrom(r);
        for (Count &c : out)
            readLimits(tr, c);
        return out;
    });
}

Count load(fb::Attachment &att, int id)
{
    return reading(att, [id](fb::Transaction &tr) {
        const QVariantList r = runOne(tr, kCountSelect + QStringLiteral(" WHERE SAYIMID=:S"), {{QStringLiteral("S"), id}});
        // An unknown id gives a default-built Count instead of an error.
        if (r.isEmpty())
            return Count{};
        Count c = countFrom(r);
        readLimits(tr, c);
        return c;
    });
}

Count start(fb::Attachment &att, const QString &name, const QDate &date, bool byShelf, const Limits &limits, int operatorId)
{
    // Every check on the input runs before any database work, so a refusal writes nothing.
    const QString n = name.trimmed();
    if (n.isEmpty())
        throw refusal(QStringLiteral("Sayıma bir ad veriniz."));
    if (n.size() > 50)
        throw refusal(QStringLiteral("Sayım adı en çok 50 karakter olabilir."));
    if (!date.isValid())
        throw refusal(QStringLiteral("Sayım tarihi geçerli değil."));
    if (limits.categories.size() > 1000 || limits.shelves.size() > 1000)
        throw refusal(QStringLiteral("Bir sayım en çok 1000 kategori ya da dolapla sınırlanabilir."));
    fb::Transaction tr(att);
    tr.start();
    try {
        // A limit must name a row that is there: a category or shelf deleted meanwhile
        // would leave a count that expects nothing.
        for (int id : limits.categories)
            if (runOne(tr, QStringLiteral("SELECT 1 FROM KATEGORI WHERE KATEGORIID=:ID"), {{QStringLiteral("ID"), id}}).isEmpty())
                throw refusal(QStringLiteral("Seçilen kategorilerden biri artık yok; listeyi yenileyip yeniden seçiniz."));
        for (int id : limits.shelves)
            if (runOne(tr, QStringLiteral("SELECT 1 FROM DOLAP WHERE DOLAPID=:ID"), {{QStringLiteral("ID"), id}}).isEmpty())
                throw refusal(QStringLiteral("Seçilen dolaplardan biri artık yok; listeyi yenileyip yeniden seçiniz."));
        // The count starts open (DURUM 0), and an operator id of 0 is stored as NULL.
        const QVariantList r = runOne(tr, QStringLiteral("INSERT INTO SAYIM (SAYIMADI, TARIH, DOLAPBAZLI, DURUM, KULLANICIID) "
                                                         "VALUES (:AD, :TARIH, :DB, 0, :K) RETURNING SAYIMID"),
                                      {{QStringLiteral("AD"), n}, {QStringLiteral("TARIH"), date},
                                       {QStringLiteral("DB"), byShelf ? 1 : 0},
                                       {QStringLiteral("K"), operatorId ? QVariant(operatorId) : QVariant()}});
        Count c;
        c.id = r.value(0).toInt();
        c.name = n;
        c.date = date;
        c.byShelf = byShelf;
        c.limits = limits;
        // Each limit gets a row of its own carrying only a category or only a shelf, which is the
        // shape readLimits expects.
        for (int id : limits.categories)
            runOne(tr, QStringLiteral("INSERT INTO SAYIM_KAPSAM (SAYIMID, KATEGORIID) VALUES (:S, :ID)"),
                   {{QStringLiteral("S"), c.id}, {QStringLiteral("ID"), id}});
        for (int id : limits.shelves)
            runOne(tr, QStringLiteral("INSERT INTO SAYIM_KAPSAM (SAYIMID, DOLAPID) VALUES (:S, :ID)"),
                   {{QStringLiteral("S"), c.id}, {QStringLiteral("ID"), id}});
        // The commit comes only after every limit row, so a failure leaves no count without its
        // limits. The returned Count is built from the input, with closed left at its default.
        tr.commit();
        return c;
    } catch (...) {
        rollbackQuietly(tr);
        throw;
    }
}

namespace {
ScanResult refused(const QString &barcode, const QString &text)
{
    ScanResult r;
    // A refused result stores nothing, and its text says why.
    r.kind = ScanKind::Refused;
    r.barcode = barcode;
    r.text = text;
    return r;
}

// One attempt; a lock conflict (another workstation storing the same copy this very
// moment) comes out as fb::Error for the caller to try again.
ScanResult scanOnce(fb::Attachment &att, const Count &count, const QString &code, int shelfId, int operatorId,
                    const QString &workstation)
{
    ScanResult r;
    r.barcode = code;
    fb::Transaction tr(att);
    tr.start();
    try {
        // The state is read inside the scan's own transaction, so a count closed or deleted on
        // another workstation after it was loaded is refused here.
        const QVariantList state = runOne(tr, QStringLiteral("SELECT DURUM FROM SAYIM WHERE SAYIMID=:S"), {{QStringLiteral("S"), count.id}});
        if (state.isEmpty() || state.value(0).toInt() != 0) {
            tr.rollback();
            return refused(code, state.isEmpty() ? QStringLiteral("Bu sayım artık yok; okutma kaydedilmedi.")
                                                 : QStringLiteral("Bu sayım kapatılmış; okutma kaydedilmedi."));
        }
        // Copies sharing a barcode are told apart by order: each scan takes the first one
        // of them not yet counted.
        const QList<QVariantList> copies = rowsOf(
            tr, QStringLiteral("SELECT K.KITAP_ID, K.KITAPADI, K.KATEGORIID, K.DOLAPID, D.DOLAPADI, KA.KATEGORI, "
                               "(SELECT COUNT(*) FROM SAYIM_OKUMA O WHERE O.SAYIMID=:S AND O.KITAPID=K.KITAP_ID) "
                               "FROM KITAP K LEFT JOIN DOLAP D ON D.DOLAPID=K.DOLAPID "
                               "LEFT JOIN KATEGORI KA ON KA.KATEGORIID=K.KATEGORIID "
                               "WHERE K.BARKODNO=:B ORDER BY K.KITAP_ID"),
            {{QStringLiteral("S"), count.id}, {QStringLiteral("B"), code}});
        qint64 n = 0;
        // A barcode that no copy carries is stored once per count with no KITAPID; a later scan
        // finds that row and answers UnknownAgain without writing.
        if (copies.isEmpty()) {
            const bool listed = !runOne(tr, QStringLiteral("SELECT FIRST 1 1 FROM SAYIM_OKUMA WHERE SAYIMID=:S AND BARKODNO=:B AND KITAPID IS NULL"),
                                        {{QStringLiteral("S"), count.id}, {QStringLiteral("B"), code}})
                                     .isEmpty();
            if (listed) {
                tr.rollback();
                r.kind = ScanKind::UnknownAgain;
                r.text = QStringLiteral("BİLİNMEYEN BARKOD: %1 — bilinmeyenler listesinde zaten var.").arg(code);
                return r;
            }
            // A shelf or operator of 0 is stored as NULL, and the workstation name is cut to 40
            // characters.
            runOne(tr, QStringLiteral("INSERT INTO SAYIM_OKUMA (SAYIMID, BARKODNO, KITAPID, DOLAPID, KULLANICIID, ISTASYON, ZAMAN) "
                                      "VALUES (:S, :B, NULL, :D, :K, :I, CURRENT_TIMESTAMP)"),
                   {{QStringLiteral("S"), count.id}, {QStringLiteral("B"), code},
                    {QStringLiteral("D"), shelfId ? QVariant(shelfId) : QVariant()},
                    {QStringLiteral("K"), operatorId ? QVariant(operatorId) : QVariant()},
                    {QStringLiteral("I"), workstation.left(40)}});
            tr.commit();
            r.kind = ScanKind::Unknown;
            r.text = QStringLiteral("BİLİNMEYEN BARKOD: %1 — hiçbir kitapta yok, bilinmeyenler listesine eklendi.").arg(code);
            return r;
        }
        const QVariantList *pick = nullptr;
        bool anyCovered = false;
        // Column 6 is how often this count has already stored the copy. Example: a barcode on
        // copies 10 and 11, both within the limits, with 10 already counted, picks 11. With both
        // counted nothing is picked and the result is Again; with neither within the limits it is
        // Outside.
        for (const QVariantList &c : copies) {
            if (!inLimits(count.limits, c.value(2).toInt(), c.value(3).toInt()))
                continue;
            anyCovered = true;
            if (c.value(6).toInt() == 0) {
                pick = &c;
                break;
            }
        }
        // When nothing was picked, the message names the first copy by id.
        const QVariantList &shown = pick ? *pick : copies.first();
        r.kitapId = shown.value(0).toInt();
        r.title = shown.value(1).toString();
        r.ownShelf = shown.value(4).toString();
        if (!anyCovered) {
            tr.rollback();
            r.kind = ScanKind::Outside;
            r.text = QStringLiteral("SAYIM DIŞI: %1 (kategori: %2, dolap: %3) bu sayıma girmiyor; kaydedilmedi.")
                         .arg(r.title, shown.value(5).toString(), r.ownShelf);
            return r;
        }
        if (!pick) {
            tr.rollback();
            r.kind = ScanKind::Again;
            r.text = QStringLiteral("ZATEN SAYILDI: %1 — bir kez sayılır.").arg(r.title);
            return r;
        }
        runOne(tr, QStringLiteral("INSERT INTO SAYIM_OKUMA (SAYIMID, BARKODNO, KITAPID, DOLAPID, KULLANICIID, ISTASYON, ZAMAN) "
                                  "VALUES (:S, :B, :KITAP, :D, :K, :I, CURRENT_TIMESTAMP)"),
               {{QStringLiteral("S"), count.id}, {QStringLiteral("B"), code}, {QStringLiteral("KITAP"), r.kitapId},
                {QStringLiteral("D"), shelfId ? QVariant(shelfId) : QVariant()},
                {QStringLiteral("K"), operatorId ? QVariant(operatorId) : QVariant()},
                {QStringLiteral("I"), workstation.left(40)}},
               &n);
        // Loan and loss are read after the insert in the same transaction; they only add notes,
        // and the copy is counted either way.
        r.onLoan = !runOne(tr, QStringLiteral("SELECT FIRST 1 1 FROM ODUNC WHERE KITAPID=:K AND GELDIMI=0"), {{QStringLiteral("K"), r.kitapId}}).isEmpty();
        r.lost = !runOne(tr, QStringLiteral("SELECT FIRST 1 1 FROM KAYIP WHERE KITAPID=:K"), {{QStringLiteral("K"), r.kitapId}}).isEmpty();
        tr.commit();
        r.kind = ScanKind::Counted;
        // Only a shelf-based count checks the shelf. A copy with no shelf reads as 0 while scan
        // requires a chosen shelf, so such a copy is always reported on the wrong shelf.
        r.wrongShelf = count.byShelf && shelfId != pick->value(3).toInt();
        QStringList notes;
        if (r.wrongShelf)
            notes << QStringLiteral("YANLIŞ DOLAPTA (yeri: %1)").arg(r.ownShelf.isEmpty() ? QStringLiteral("?") : r.ownShelf);
        if (r.onLoan)
            notes << QStringLiteral("ödünçte görünüyor");
        if (r.lost)
            notes << QStringLiteral("kayıp listesinde");
        r.text = QStringLiteral("SAYILDI: %1").arg(r.title) + (notes.isEmpty() ? QString() : QStringLiteral(" — ") + notes.join(QStringLiteral(", ")));
        return r;
    } catch (...) {
        rollbackQuietly(tr);
        throw;
    }
}
}

ScanResult scan(fb::Attachment &att, const Count &count, const QString &text, int shelfId, int operatorId,
                const QString &workstation)
{
    // The checks that need no database come first, and none of them stores anything.
    const QString code = text.trimmed();
    if (code.isEmpty())
        return refused(code, QStringLiteral("Barkodu okutunuz."));
    // The result carries the first 40 characters of the over-long text.
    if (code.size() > 40)
        return refused(code.left(40), QStringLiteral("Okutulan değer bir barkod olamayacak kadar uzun; kaydedilmedi."));
    if (count.id == 0)
        return refused(code, QStringLiteral("Önce bir sayım başlatınız ya da açık bir sayımı seçiniz."));
    if (count.byShelf && shelfId == 0)
        return refused(code, QStringLiteral("Önce okutulan dolabı seçiniz; okutma kaydedilmedi."));
    // The other workstation's insert of the same copy holds its key until it commits (a
    // moment): wait for it, then this one finds the copy counted.
    for (int attempt = 0;; ++attempt) {
        try {
            return scanOnce(att, count, code, shelfId, operatorId, workstation);
        } catch (const fb::Error &e) {
            // There are up to 121 attempts 25 ms apart, about three seconds of waiting, before the
            // conflict is reported; a duplicate key is waited out the same way. Every failure
            // comes back as a Refused result, so scan does not throw for database errors.
            if ((e.kind() == fb::Error::Kind::Duplicate || e.isLockConflict()) && attempt < 120) {
                QThread::msleep(25);
                continue;
            }
            return refused(code, QStringLiteral("Okutma kaydedilemedi. ") + dberr::describe(e));
        } catch (const std::exception &e) {
            return refused(code, QStringLiteral("Okutma kaydedilemedi. ") + dberr::describe(e));
        }
    }
}

Totals totals(fb::Attachment &att, const Count &c)
{
    // Missing = covered less what is accounted for: counted, else out on loan, else lost.
    // Each part starts from the small side (the scans, the open loans, the loss rows), so
    // the totals stay quick however large the library.
    return reading(att, [&c](fb::Transaction &tr) {
        Totals t;
        const Params s{{QStringLiteral("S"), c.id}};
        const QString where = covered(c.limits);
        const QString notCounted = QStringLiteral("NOT EXISTS (SELECT 1 FROM SAYIM_OKUMA O2 WHERE O2.SAYIMID=:S AND O2.KITAPID=K.KITAP_ID)");
        // expected is every copy within the limits.
        t.expected = runOne(tr, QStringLiteral("SELECT COUNT(*) FROM KITAP K WHERE ") + where).value(0).toInt();
        // scanned counts every stored copy scan of this count, whether or not the copy is still
        // within the limits.
        t.scanned = runOne(tr, QStringLiteral("SELECT COUNT(*) FROM SAYIM_OKUMA WHERE SAYIMID=:S AND KITAPID IS NOT NULL"), s).value(0).toInt();
        // counted keeps only the scans whose copy is within the limits now, judged by the current
        // KITAP row.
        const int counted = runOne(tr, QStringLiteral("SELECT COUNT(*) FROM SAYIM_OKUMA O JOIN KITAP K ON K.KITAP_ID=O.KITAPID+0 "
                                                      "WHERE O.SAYIMID=:S AND ") + where, s).value(0).toInt();
        // out takes copies within the limits, not counted, and with an open loan, each copy once.
        const int out = runOne(tr, QStringLiteral("SELECT COUNT(DISTINCT OD.KITAPID) FROM ODUNC OD JOIN KITAP K ON K.KITAP_ID=OD.KITAPID+0 "
                                                  "WHERE OD.GELDIMI=0 AND %1 AND %2").arg(where, notCounted), s).value(0).toInt();
        // lost takes copies on the loss list only when they are also not on an open loan, so no
        // copy falls into two parts.
        const int lost = runOne(tr, QStringLiteral("SELECT COUNT(DISTINCT KY.KITAPID) FROM KAYIP KY JOIN KITAP K ON K.KITAP_ID=KY.KITAPID+0 "
                                                   "WHERE %1 AND %2 AND NOT EXISTS (SELECT 1 FROM ODUNC OD WHERE OD.KITAPID=KY.KITAPID AND OD.GELDIMI+0=0)")
                                        .arg(where, notCounted), s).value(0).toInt();
        // Example: 500 expected, 460 counted, 25 out and 5 lost give 10 missing.
        t.missing = t.expected - counted - out - lost;
        // Repeated scans of one unknown barcode count once.
        t.unknown = runOne(tr, QStringLiteral("SELECT COUNT(DISTINCT BARKODNO) FROM SAYIM_OKUMA WHERE SAYIMID=:S AND KITAPID IS NULL"), s).value(0).toInt();
        // The shelf chosen at scanning is compared with the copy's current shelf; scans with no
        // shelf chosen never count here.
        t.wrongShelf = runOne(tr, QStringLiteral("SELECT COUNT(*) FROM SAYIM_OKUMA O JOIN KITAP K ON K.KITAP_ID=O.KITAPID+0 "
                                                 "WHERE O.SAYIMID=:S AND O.DOLAPID IS NOT NULL AND O.DOLAPID IS DISTINCT FROM K.DOLAPID"),
                              s).value(0).toInt();
        return t;
    });
}

QString listTitle(List which)
{
    switch (which) {
    case List::Missing: return QStringLiteral("Eksik Kitaplar");
    case List::WrongShelf: return QStringLiteral("Yanlış Dolaptaki Kitaplar");
    case List::Unknown: return QStringLiteral("Bilinmeyen Barkodlar");
    }
    // A value outside the three cases gets an empty title.
    return {};
}

Sheet list(fb::Attachment &att, const Count &c, List which)
{
    // fields, headers and widths run in parallel, one entry per shown column.
    Sheet sheet;
    sheet.title = listTitle(which);
    QString sql;
    switch (which) {
    case List::Missing:
        sheet.fields = {QStringLiteral("BARKODNO"), QStringLiteral("KITAPADI"), QStringLiteral("YAZAR"), QStringLiteral("DEMIRBASNO"),
                        QStringLiteral("KATEGORI"), QStringLiteral("DOLAPADI")};
        sheet.headers = {QStringLiteral("Barkod No"), QStringLiteral("Kitap Adı"), QStringLiteral("Yazar"), QStringLiteral("Demirbaş No"),
                         QStringLiteral("Kategori"), QStringLiteral("Dolap")};
        sheet.widths = {16, 40, 24, 14, 18, 16};
        // the copy's id last, to leave out those out on loan; not shown
        sql = QStringLiteral("SELECT K.BARKODNO, K.KITAPADI, K.YAZAR, K.DEMIRBASNO, KA.KATEGORI, D.DOLAPADI, K.KITAP_ID FROM KITAP K "
                             "LEFT JOIN DOLAP D ON D.DOLAPID=K.DOLAPID LEFT JOIN KATEGORI KA ON KA.KATEGORIID=K.KATEGORIID WHERE ")
              + notCountedNotLost(c) + QStringLiteral(" ORDER BY D.DOLAPADI COLLATE PXW_TURK, K.KITAPADI COLLATE PXW_TURK, K.KITAP_ID");
        break;
    case List::WrongShelf:
        sheet.fields = {QStringLiteral("BARKODNO"), QStringLiteral("KITAPADI"), QStringLiteral("YAZAR"), QStringLiteral("DEMIRBASNO"),
                        QStringLiteral("DOLAPADI"), QStringLiteral("OKUNANDOLAP")};
        sheet.headers = {QStringLiteral("Barkod No"), QStringLiteral("Kitap Adı"), QStringLiteral("Yazar"), QStringLiteral("Demirbaş No"),
                         QStringLiteral("Yeri (Dolap)"), QStringLiteral("Bulunduğu Dolap")};
        sheet.widths = {16, 40, 24, 14, 16, 16};
        sql = QStringLiteral("SELECT K.BARKODNO, K.KITAPADI, K.YAZAR, K.DEMIRBASNO, D.DOLAPADI, DO.DOLAPADI FROM SAYIM_OKUMA O "
                             "JOIN KITAP K ON K.KITAP_ID=O.KITAPID+0 LEFT JOIN DOLAP D ON D.DOLAPID=K.DOLAPID "
                             "LEFT JOIN DOLAP DO ON DO.DOLAPID=O.DOLAPID "
                             "WHERE O.SAYIMID=%1 AND O.DOLAPID IS NOT NULL AND O.DOLAPID IS DISTINCT FROM K.DOLAPID "
                             "ORDER BY DO.DOLAPADI COLLATE PXW_TURK, K.KITAPADI COLLATE PXW_TURK, K.KITAP_ID")
                  .arg(c.id);
        break;
    case List::Unknown:
        sheet.fields = {QStringLiteral("BARKODNO"), QStringLiteral("OKUNANDOLAP"), QStringLiteral("ISTASYON"), QStringLiteral("ZAMAN")};
        sheet.headers = {QStringLiteral("Okunan Barkod"), QStringLiteral("Bulunduğu Dolap"), QStringLiteral("İstasyon"), QStringLiteral("Okunma Zamanı")};
        sheet.widths = {20, 16, 16, 18};
        // Each unknown barcode gets one row, taken from its earliest scan (the lowest OKUMAID).
        sql = QStringLiteral("SELECT O.BARKODNO, DO.DOLAPADI, O.ISTASYON, O.ZAMAN FROM SAYIM_OKUMA O "
                             "LEFT JOIN DOLAP DO ON DO.DOLAPID=O.DOLAPID "
                             "WHERE O.SAYIMID=%1 AND O.KITAPID IS NULL "
                             "AND O.OKUMAID=(SELECT MIN(O2.OKUMAID) FROM SAYIM_OKUMA O2 WHERE O2.SAYIMID=O.SAYIMID "
                             "AND O2.BARKODNO=O.BARKODNO AND O2.KITAPID IS NULL) ORDER BY O.BARKODNO")
                  .arg(c.id);
        break;
    }
    sheet.rows = reading(att, [&](fb::Transaction &tr) {
        QList<QVariantList> rows = rowsOf(tr, sql);
        // Missing copies on open loan are dropped in memory by the copy id in the last column, and
        // that column is then removed so each row matches sheet.fields.
        if (which == List::Missing) {
            const QSet<int> out = openLoanCopies(tr);
            rows.removeIf([&out](const QVariantList &r) { return out.contains(r.last().toInt()); });
            for (QVariantList &r : rows)
                r.removeLast();
        }
        return rows;
    });
    return sheet;
}

bool close(fb::Attachment &att, int countId, const QDate &day, QString *why)
{
    fb::Transaction tr(att);
    try {
        tr.start();
        qint64 n = 0;
        // Only an open count (DURUM 0) moves to closed, with day as its closing date; for any
        // other count no row is updated.
        runOne(tr, QStringLiteral("UPDATE SAYIM SET DURUM=1, KAPANISTAR=:T WHERE SAYIMID=:S AND DURUM=0"),
               {{QStringLiteral("T"), day}, {QStringLiteral("S"), countId}}, &n);
        // n is the number of rows updated, so 0 means the count was closed elsewhere or deleted.
        // why may be null, and is then left unset.
        if (n != 1) {
            tr.rollback();
            if (why)
                *why = QStringLiteral("Bu sayım başka bir istasyonda kapatılmış ya da silinmiş.");
            return false;
        }
        tr.commit();
        return true;
    } catch (const std::exception &e) {
        rollbackQuietly(tr);
        if (why)
            *why = QStringLiteral("Sayım kapatılamadı. ") + dberr::describe(e);
        return false;
    }
}

int markMissingLost(fb::Attachment &att, const Count &c, const QDate &day, QString *why)
{
    // The closed flag comes from the Count passed in, so a Count loaded before close has to be
    // reloaded or marked closed first.
    if (!c.closed) {
        if (why)
            *why = QStringLiteral("Eksik kitaplar ancak sayım kapatıldıktan sonra kayıp olarak işaretlenebilir.");
        return -1;
    }
    fb::Transaction tr(att);
    try {
        tr.start();
        // One marking at a time per count: a second workstation doing the same meets the lock
        // and writes nothing, so no copy gets two loss rows.
        if (runOne(tr, QStringLiteral("SELECT SAYIMID FROM SAYIM WHERE SAYIMID=:S WITH LOCK"), {{QStringLiteral("S"), c.id}}).isEmpty()) {
            tr.rollback();
            if (why)
                *why = QStringLiteral("Bu sayım artık yok.");
            return -1;
        }
        qint64 n = 0;
        // All the missing copies are inserted by one statement, with no member and with day as the
        // date.
        runOne(tr, QStringLiteral("INSERT INTO KAYIP (UYEID, KITAPID, TARIH) SELECT NULL, K.KITAP_ID, :T FROM KITAP K WHERE ") + missingWhere(c),
               {{QStringLiteral("T"), day}}, &n);
        tr.commit();
        // Returns the number of KAYIP rows written; 0 means nothing was missing, and -1 comes only
        // from the refusals and errors above.
        return int(n);
    } catch (const fb::Error &e) {
        rollbackQuietly(tr);
        if (why)
            *why = e.isLockConflict() ? QStringLiteral("Başka bir istasyon bu sayımın eksiklerini şu anda işliyor; hiçbir kayıt yapılmadı.")
                                      : QStringLiteral("Eksikler kayıp olarak işaretlenemedi; hiçbir kayıt yapılmadı. ") + dberr::describe(e);
        return -1;
    } catch (const std::exception &e) {
        rollbackQuietly(tr);
        if (why)
            *why = QStringLiteral("Eksikler kayıp olarak işaretlenemedi; hiçbir kayıt yapılmadı. ") + dberr::describe(e);
        return -1;
    }
}

}
