/*
 * Checks that each loan list and desk search built by the query helpers gives the same columns and
 * rows as its plain statement, keeps the same key sequence where the list is ordered, and gets a
 * server plan that starts from the expected index with no SORT. initTestCase fills one shared
 * TestDb with books, members, loans, fines, damage and loss rows dated around today. run() opens a
 * statement in a probe Dataset on the data module's transaction and collects column names, order
 * keys and row texts, while plan() asks the server for the plan of a text. Tests that add rows
 * delete them again at their end, and earlierDatabase drops two list indexes and recreates them
 * before it finishes.
 */
#include "PlanTools.h"
#include "TestDb.h"
#include "catalogue/BookQueries.h"
#include "circulation/DeskQueries.h"
#include "common/Cp1254.h"
#include "common/Text.h"
#include "data/Dataset.h"
#include "data/ListIndexes.h"
#include "data/LoanLists.h"
#include "fb/Client.h"
#include "fb/NamedParams.h"
#include <QtTest>
#include <algorithm>

// The loan lists and the desk's open-loan searches with their plans against the plain
// statements they replace: the same columns, the same rows, the same order where the list
// has one, and a plan that starts from the open loans or walks the date index.
namespace q = circulation::queries;

namespace {

// Join base of the due lists, with no condition past the joins and a trailing blank so the caller
// appends "AND ..." directly; the SINIF join drops any member whose class row is missing, such as
// member 7 with class 99.
const QString kDueOld = QStringLiteral(
    "select K.KITAPADI, U.AD, U.SOYAD, U.OGRENCINO, U.TCKIMLIKNO, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, O.UYEID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.ODUNCID,O.KULLANICIID, S.SINIF from "
    "ODUNC O, KITAP K, UYELER U, KULLANICI KU, SINIF S WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID AND S.SINIFID=U.SINIFID ");
// Base of the by-copy search, already limited to open loans (O.GELDIMI=0); its column list differs
// from kDueOld, with member id and title id and no class.
const QString kCopyOld = QStringLiteral(
    "select K.KITAPADI, U.UYEID, U.AD, U.SOYAD, U.UNVAN_ID, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, "
    " O.UYEID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.KULLANICIID, O.ODUNCID from ODUNC O, KITAP K, UYELER U, KULLANICI KU "
    " WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID AND O.GELDIMI=0 ");
// Base of the by-member search: the copy base with the member's barcode added as the second
// column, so the two column lists differ by that one field.
const QString kMemberOld = QStringLiteral(
    "select K.KITAPADI, U.BARKODNO,  U.UYEID, U.AD, U.SOYAD, U.UNVAN_ID, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, "
    " O.UYEID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.KULLANICIID, O.ODUNCID from ODUNC O, KITAP K, UYELER U, KULLANICI KU "
    " WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID AND GELDIMI=0 ");

// The statements as the lists and pages ran them before, with the operator's text and
// today's date written into the text.
QString oldStatement(const QString &list, int item, const QString &t)
{
    // Today as text in the form the plain statements compare GELISTAR against, for example
    // 13.01.2013.
    const QString d = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Upper-cased text for the LIKE clauses against upper(... collate PXW_TURK); exact-match
    // clauses (barcodes, ISBN, numbers) use t as typed.
    const QString U = TurkishUpper(t);
    // Open loans whose due date is exactly today.
    if (list == "due today")
        return kDueOld + "AND GELDIMI=0 AND O.GELISTAR='" + d + "'";
    // Open loans due today or earlier, ordered by GELISTAR; the column order differs from kDueOld
    // (ODUNCID third, SINIF seventh), and the compared statement must match it column by column.
    if (list == "due so far")
        return "select K.KITAPADI, U.AD, O.ODUNCID, U.SOYAD, U.OGRENCINO, U.TCKIMLIKNO, S.SINIF, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, O.UYEID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.KULLANICIID from "
               "ODUNC O,  KITAP K, UYELER U, KULLANICI KU, SINIF S WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID AND S.SINIFID=U.SINIFID "
               "AND GELDIMI=0 AND O.GELISTAR<='" + d + "' ORDER BY GELISTAR";
    // Every open loan with the operator's name and no order, so only the row set is compared.
    if (list == "open loans")
        return "select K.KITAPADI, U.AD, U.SOYAD, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, O.UYEID, O.ODUNCID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.KULLANICIID, KU.KULLANICIAD from ODUNC O, KITAP K, UYELER U, KULLANICI KU WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID AND GELDIMI=0;";
    // Fines newest first; a fine whose member row is missing is dropped by the join.
    if (list == "fines")
        return "select U.AD, U.SOYAD, U.OGRENCINO, U.TCKIMLIKNO, C.UYEID, C.TARIH,U.CEPTEL, U.EPOSTA, C.CEZAID, C.GECIKENGUN, C.TOPLAM from CEZA C, UYELER U WHERE U.UYEID=C.UYEID ORDER BY TARIH DESC;";
    // Damage records newest first, joined to member and book, so both rows must exist.
    if (list == "damage")
        return "select U.AD, U.SOYAD, U.OGRENCINO, U.TCKIMLIKNO, H.UYEID, H.TARIH,U.CEPTEL, U.EPOSTA, H.HASARID, K.KITAPADI, K.BARKODNO, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.CILT, K.BASKI, K.ISBN,K.DEMIRBASNO, K.KITAP_ID, K.FIYAT from HASARLAYAN H, UYELER U, KITAP K WHERE U.UYEID=H.UYEID AND K.KITAP_ID=H.KITAPID ORDER BY TARIH DESC;";
    // The left join keeps a loss with no member (UYEID NULL), while the WHERE drops one whose
    // member id matches no member row.
    if (list == "losses")
        return "select U.AD, U.SOYAD, U.OGRENCINO, U.TCKIMLIKNO, KA.UYEID, KA.TARIH,U.CEPTEL, U.EPOSTA, KA.KAYIPID, K.KITAPADI, K.BARKODNO, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.CILT, K.BASKI, K.ISBN,K.DEMIRBASNO, K.KITAP_ID, K.FIYAT from KAYIP KA JOIN KITAP K ON K.KITAP_ID=KA.KITAPID LEFT JOIN UYELER U ON U.UYEID=KA.UYEID WHERE KA.UYEID IS NULL OR U.UYEID IS NOT NULL ORDER BY TARIH DESC;";
    // "finder" and "finder walking" share one plain statement; item 1 is title, 2 author, 3
    // publisher, any other value ISBN.
    if (list.startsWith("finder")) {
        // The inner joins to shelf, currency and category leave out any book without matching rows
        // there.
        const QString base = "SELECT  K.KITAP_ID, KA.KOD, K.BARKODNO, K.DEMIRBASNO, K.KITAPADI, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, D.DOLAPADI, KA.KATEGORI, K.FIYAT, P.PARA_KISA, K.SAYFASAY, K.CILT, K.BASKI, K.BASIMTRH, K.KONUSU, K.KATEGORIID "
                             " FROM KITAP K, DOLAP D, PARA P, KATEGORI KA WHERE (K.KATEGORIID=KA.KATEGORIID) AND (K.DOLAPID=D.DOLAPID) AND  (K.PARAID=P.PARA_ID)";
        // Title prefix: the typed text goes straight into LIKE, so a % or _ in it works as a
        // wildcard, as the "ç_" rows rely on.
        if (item == 1)
            return base + " AND (upper(K.KITAPADI collate PXW_TURK) LIKE '" + U + "%') order by KITAPADI";
        if (item == 3)
            return base + " AND (upper(K.YAYINEVI collate PXW_TURK) LIKE '" + U + "%') ORDER BY YAYINEVI";
        // First author by prefix, second and third anywhere in the name, with no ORDER BY, so only
        // the row set can be compared.
        if (item == 2)
            return base + " AND ((upper(K.YAZAR collate PXW_TURK) LIKE '" + U + "%') OR (upper(K.YAZAR2 collate PXW_TURK) LIKE '%" + U
                   + "%') OR (upper(K.YAZAR3 collate PXW_TURK) LIKE '%" + U + "%'))  ";
        // Items other than 1, 2 and 3, such as 5, search the ISBN prefix.
        return base + " AND (upper(K.ISBN collate PXW_TURK) LIKE '" + U + "%')";
    }
    // item picks one of the six clauses below, so it must be 0 to 5.
    if (list == "by copy") {
        // 0 barcode exact, 1 title anywhere, 2 any of the three authors anywhere, 3 publisher
        // anywhere, 4 upper-cased inventory number exact, 5 ISBN exact.
        const QString clauses[] = {
            " AND K.BARKODNO='" + t + "'",
            "AND (upper(K.KITAPADI collate PXW_TURK) LIKE '%" + U + "%')",
            " AND ((upper(K.YAZAR collate PXW_TURK) LIKE '%" + U + "%') OR (upper(K.YAZAR2 collate PXW_TURK) LIKE '%" + U
                + "%') OR (upper(K.YAZAR3 collate PXW_TURK) LIKE '%" + U + "%'))  ",
            "AND (upper(K.YAYINEVI collate PXW_TURK) LIKE '%" + U + "%')",
            "AND UPPER(K.DEMIRBASNO collate PXW_TURK) ='" + U + "'",
            "AND K.ISBN ='" + t + "'"};
        return kCopyOld + clauses[item];
    }
    // Any list name not matched above is the by-member search, with item 0 to 4: student number,
    // identity number, name anywhere, surname anywhere, member barcode.
    const QString clauses[] = {" AND U.OGRENCINO='" + t + "'", "AND  U.TCKIMLIKNO='" + t + "'",
                               "AND (upper(U.AD collate PXW_TURK) LIKE '%" + U + "%')",
                               "AND (upper(U.SOYAD collate PXW_TURK) LIKE '%" + U + "%')", "AND (U.BARKODNO ='" + t + "')"};
    return kMemberOld + clauses[item];
}

// The query helpers' statement for the same list and item; lists built from fixed text carry an
// empty second member, and "finder walking" passes true as findBooks' last argument, which the
// plan rows expect to add the upper-case index to the ordered walk.
data::SqlText newStatement(const QString &list, int item, const QString &t)
{
    const QDate today = QDate::currentDate();
    if (list == "due today")
        return q::dueOn(today);
    if (list == "due so far")
        return q::dueBy(today);
    if (list == "open loans")
        return {data::loanlists::openLoans(), {}};
    if (list == "fines")
        return {data::loanlists::fines(), {}};
    if (list == "damage")
        return {data::loanlists::damage(), {}};
    if (list == "losses")
        return {data::loanlists::losses(), {}};
    if (list == "finder")
        return bookq::findBooks(bookq::Finder::LoanDesk, item, t);
    if (list == "finder walking")
        return bookq::findBooks(bookq::Finder::LoanDesk, item, t, {}, true);
    if (list == "by copy")
        return q::returnByCopy(item, t);
    return q::returnByMember(item, t);
}

// A derived table of the numbers 0 … n-1 in column N (fixture rows in one statement).
QString numbers(int n)
{
    // For example numbers(3) gives "(SELECT 0 AS N FROM RDB$DATABASE UNION ALL SELECT 1 ... UNION
    // ALL SELECT 2 ...)"; cross joins of these build larger ranges such as 0 to 999.
    QStringList rows;
    for (int i = 0; i < n; ++i)
        rows << QStringLiteral("SELECT %1 AS N FROM RDB$DATABASE").arg(i);
    return u'(' + rows.join(QStringLiteral(" UNION ALL ")) + u')';
}

// The column the list is ordered by (empty: the server's order, any order will do).
QString orderKey(const QString &list)
{
    // Mirrors the ORDER BY of the plain statements: due-so-far by due date, the fine, damage and
    // loss lists by date.
    if (list == "due so far")
        return QStringLiteral("GELISTAR");
    if (list == "fines" || list == "damage" || list == "losses")
        return QStringLiteral("TARIH");
    return {};
}

// The title finder orders by KITAPADI and the publisher finder by YAYINEVI; the author and ISBN
// finders have no order and yield an empty key.
QString orderKey(const QString &list, int item)
{
    if (list.startsWith("finder"))
        return item == 1 ? QStringLiteral("KITAPADI") : item == 3 ? QStringLiteral("YAYINEVI") : QString();
    return orderKey(list);
}

}

class TestLoanListOrder : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;

    // What a statement returned, compared field by field between the plain statement and the
    // helper's statement.
    struct Result {
        QStringList columns;
        QStringList keys;    // the order key of each row, in the order fetched
        QStringList rows;    // every row as text
    };

    // Opens the statement in a fresh probe Dataset on the data module's transaction, fetches every
    // row so the counts are not limited to a first screen, then records columns, keys and row
    // texts.
    Result run(const data::SqlText &statement, const QString &key)
    {
        data::Dataset ds(db->dm()->IBTransaction, QStringLiteral("probe"), QString());
        data::apply(statement, &ds);
        ds.open();
        ds.fetchAll();
        Result r;
        for (const auto &c : ds.columns())
            r.columns << c.name;
        // An empty key gives -1, so no keys are gathered and an unordered list compares only its
        // rows.
        const int k = key.isEmpty() ? -1 : ds.fieldIndex(key);
        for (int i = 0; i < ds.rowCount(); ++i) {
            // Row text joins the values with '|', which authorSearchListsEachBookOnce splits to
            // read the title.
            r.rows << plantools::rowText(ds.rowValues(i));
            if (k >= 0)
                r.keys << plantools::text(ds.value(i, k));
        }
        // Closed here so each call leaves no cursor open on the shared transaction.
        ds.close();
        return r;
    }

    // Plans only the SQL text, so the plan tests pass a fixed text such as "x" or "x%" that
    // decides bounded or walking form.
    QString plan(const QString &sql) { return plantools::planOf(db->dm()->IBTransaction, sql); }

    // The rows as a set: where no order is promised, or among equal keys.
    static QStringList sorted(QStringList rows)
    {
        // Plain string sort, used to compare row lists as sets.
        rows.sort();
        return rows;
    }

private slots:
    void initTestCase()
    {
        db = new TestDb;
        // The list indexes must be present from the start; earlierDatabase drops two of them and
        // puts them back.
        QVERIFY(listindex::ready());
        const QDate today = QDate::currentDate();
        // Dates as quoted SQL literals ('' in the Qt format is a literal quote); with today on the
        // 13th of a month, day(-2) gives '…-11' in quotes, ready to splice into VALUES.
        auto day = [&](int offset) { return today.addDays(offset).toString(QStringLiteral("''yyyy-MM-dd''")); };
        // Classes 2 and 3, the latter with no name; members below spread over classes 1, 2 and 3
        // by 1+i%3.
        db->exec(QStringList{
            "INSERT INTO SINIF (SINIFID, SINIF) VALUES (2, '9-Ç')",
            "INSERT INTO SINIF (SINIFID, SINIF) VALUES (3, NULL)",
        });
        // Turkish titles and names whose upper case differs from the C locale's, NULLs,
        // repeated values.
        const char *titles[] = {"Çalıkuşu", "Cesur", "ırmak", "İnce Memed", nullptr, "Şeker Portakalı", "Saat", "Ödev"};
        // Eight books, ids 1 to 8, with barcodes 8690000000010 to …17; the five-string arg fills
        // inventory number, first author, second author, publisher and ISBN in order, for example
        // i=1 gives book 2 'Cesur', barcode 8690000000011, inventory 'd1', second author NULL,
        // ISBN NULL, CILT NULL.
        for (int i = 0; i < 8; ++i)
            db->exec(QStringLiteral("INSERT INTO KITAP (KITAP_ID, KITAPADI, BARKODNO, DEMIRBASNO, YAZAR, YAZAR2, YAYINEVI, ISBN, CILT,"
                                    " KATEGORIID, DOLAPID, PARAID) VALUES (%1, %2, '86900000000%3', %4, %5, %6, %7, %8, %9, 1, 1, 1)")
                         .arg(i + 1)
                         .arg(titles[i] ? SqlQuoted(QString::fromUtf8(titles[i])) : QStringLiteral("NULL"))
                         .arg(i + 10)
                         .arg(i % 3 == 2 ? QStringLiteral("NULL") : SqlQuoted(QStringLiteral("d%1").arg(i % 4)),
                              i % 2 ? SqlQuoted(QStringLiteral("Işıl İnan")) : SqlQuoted(QStringLiteral("Reşat Nuri")),
                              i % 3 ? QStringLiteral("NULL") : SqlQuoted(QStringLiteral("ilhan iz")),
                              SqlQuoted(i % 2 ? QStringLiteral("Yapı Kredi") : QStringLiteral("İnkılap")),
                              i % 4 == 1 ? QStringLiteral("NULL") : SqlQuoted(QStringLiteral("978-%1").arg(i % 2)))
                         .arg(i % 2 ? QStringLiteral("NULL") : QString::number(i % 3)));
        // Six members: student numbers '0', '1', '2' repeating, identity '110' or '111' by parity
        // with member 5 NULL, barcodes 8690001000001 to …06 (i+1 padded to four digits); member 2
        // has identity '111' and barcode 8690001000002, as the by-member rows search.
        const char *names[][2] = {{"Ayşe", "Öztürk"}, {"Aydın", "Yılmaz"}, {"ılgın", "Özcan"}, {"İlkay", "Şahin"}, {"Çağla", "Öz"}, {"Oya", "Can"}};
        for (int i = 0; i < 6; ++i)
            db->exec(QStringLiteral("INSERT INTO UYELER (UYEID, AD, SOYAD, OGRENCINO, TCKIMLIKNO, BARKODNO, SINIFID, UNVAN_ID)"
                                    " VALUES (%1, %2, %3, '%4', %5, '869000100%6', %7, 1)")
                         .arg(i + 1)
                         .arg(SqlQuoted(QString::fromUtf8(names[i][0])), SqlQuoted(QString::fromUtf8(names[i][1])))
                         .arg(i % 3)
                         .arg(i == 4 ? QStringLiteral("NULL") : QStringLiteral("'11%1'").arg(i % 2))
                         .arg(i + 1, 4, 10, QChar('0'))
                         .arg(1 + i % 3));
        // A member whose class row is gone: left out wherever the class is joined.
        db->exec("INSERT INTO UYELER (UYEID, AD, SOYAD, OGRENCINO, SINIFID, UNVAN_ID) VALUES (7, 'Yalnız', 'Kaya', '9', 99, 1)");

        // Open and returned loans due two days ago … in two days, several on one day; a
        // loan without due date, one with GELDIMI NULL, one by an operator who is gone,
        // one of a copy that is gone.
        int id = 1;
        // Loans 1 to 28: member 1+i%7 (member 7 included), book 1+i%8, borrowed 18 to 20 days ago,
        // due from two days ago to two days ahead (i%5-2); every fourth (i%4==3) is returned, and
        // the loan's barcode is its book's barcode, for example i=3 gives member 4, book 4, due
        // tomorrow, returned.
        for (int i = 0; i < 28; ++i)
            db->exec(QStringLiteral("INSERT INTO ODUNC (ODUNCID, UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID, BARKODNO)"
                                    " VALUES (%1, %2, %3, %4, %5, %6, %7, '86900000000%8')")
                         .arg(id++)
                         .arg(1 + i % 7)
                         .arg(1 + i % 8)
                         .arg(day(-20 + i % 3), day(i % 5 - 2))
                         .arg(i % 4 == 3 ? 1 : 0)
                         .arg(1 + i % 3)
                         .arg(10 + i % 8));
        // Loans 29 to 32: no due date, GELDIMI NULL (never equal to 0), operator 9 and book 99,
        // both of which the inner joins drop.
        db->exec(QStringList{
            QStringLiteral("INSERT INTO ODUNC (ODUNCID, UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID) VALUES (%1, 1, 1, %2, NULL, 0, 1)").arg(id++).arg(day(-3)),
            QStringLiteral("INSERT INTO ODUNC (ODUNCID, UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID) VALUES (%1, 2, 2, %2, %3, NULL, 1)").arg(id++).arg(day(-3), day(0)),
            QStringLiteral("INSERT INTO ODUNC (ODUNCID, UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID) VALUES (%1, 3, 3, %2, %3, 0, 9)").arg(id++).arg(day(-3), day(0)),
            QStringLiteral("INSERT INTO ODUNC (ODUNCID, UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID) VALUES (%1, 4, 99, %2, %3, 0, 1)").arg(id++).arg(day(-3), day(-1)),
        });
        // Fines, damage and loss rows on equal dates and without a date; one of a member who is gone.
        for (int i = 0; i < 9; ++i) {
            // Dates today, yesterday and two days ago by i%3, NULL for i=3 and i=7, so the
            // date-ordered lists see equal and NULL keys.
            const QString date = i % 4 == 3 ? QStringLiteral("NULL") : day(-(i % 3));
            // Fine i=8 belongs to member 99, which the joins drop: of nine fines, eight are
            // listed, as earlierDatabase expects.
            const int member = i == 8 ? 99 : 1 + i % 6;
            db->exec(QStringList{
                QStringLiteral("INSERT INTO CEZA (UYEID, TOPLAM, GECIKENGUN, TARIH) VALUES (%1, %2, %3, %4)").arg(member).arg(i * 1.5).arg(i).arg(date),
                QStringLiteral("INSERT INTO HASARLAYAN (UYEID, KITAPID, TARIH) VALUES (%1, %2, %3)").arg(member).arg(1 + i % 8).arg(date),
                QStringLiteral("INSERT INTO KAYIP (UYEID, KITAPID, TARIH) VALUES (%1, %2, %3)").arg(member).arg(i == 7 ? 99 : 1 + i % 8).arg(date),
            });
        }
        // A loss found by a stocktaking count has no member.
        db->exec(QStringList{QStringLiteral("INSERT INTO KAYIP (UYEID, KITAPID, TARIH) VALUES (NULL, 3, %1)").arg(day(-1))});
    }
    void cleanupTestCase() { delete db; }

    void sameRowsAsPlainStatement_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");   // what the fixture holds for the list
        // The six fixed lists take no item or text.
        for (const char *list : {"due today", "due so far", "open loans", "fines", "damage", "losses"})
            QTest::addRow("%s", list) << QString::fromLatin1(list) << 0 << QString() << -1;
        QTest::newRow("by copy: barcode") << "by copy" << 0 << "8690000000011" << -1;
        QTest::newRow("by copy: title anywhere") << "by copy" << 1 << "ı" << -1;
        QTest::newRow("by copy: author anywhere") << "by copy" << 2 << "i" << -1;
        QTest::newRow("by copy: publisher anywhere") << "by copy" << 3 << "kre" << -1;
        QTest::newRow("by copy: inventory number") << "by copy" << 4 << "d1" << -1;
        QTest::newRow("by copy: isbn") << "by copy" << 5 << "978-0" << -1;
        QTest::newRow("by member: number") << "by member" << 0 << "1" << -1;
        QTest::newRow("by member: identity") << "by member" << 1 << "111" << -1;
        QTest::newRow("by member: name anywhere") << "by member" << 2 << "ay" << -1;
        QTest::newRow("by member: surname anywhere") << "by member" << 3 << "öz" << -1;
        QTest::newRow("by member: barcode") << "by member" << 4 << "8690001000002" << -1;
        // The finder rows cover the bounded and walking forms of each ordered search and texts the
        // bounds cannot cover: wildcards and a trailing blank.
        QTest::newRow("finder: title prefix") << "finder" << 1 << "ç" << -1;
        QTest::newRow("finder: title prefix, one letter") << "finder" << 1 << "i" << -1;
        QTest::newRow("finder: publisher prefix") << "finder" << 3 << "i" << -1;
        QTest::newRow("finder: isbn prefix") << "finder" << 5 << "978" << -1;
        QTest::newRow("finder: author") << "finder" << 2 << "i" << -1;
        QTest::newRow("finder walking: title prefix") << "finder walking" << 1 << "ç" << -1;
        QTest::newRow("finder walking: title prefix, one letter") << "finder walking" << 1 << "i" << -1;
        QTest::newRow("finder walking: publisher prefix") << "finder walking" << 3 << "i" << -1;
        // no bounds: a wildcard, a blank last
        QTest::newRow("finder walking: title, wildcard") << "finder walking" << 1 << "ç_" << -1;
        // A trailing blank in the text.
        QTest::newRow("finder walking: title, blank last") << "finder walking" << 1 << "ince " << -1;
        QTest::newRow("finder: title, blank last") << "finder" << 1 << "ince " << -1;
        QTest::newRow("finder: publisher, wildcard") << "finder" << 3 << "i%n" << -1;
    }
    // Same columns, same rows; where the list is ordered, the keys in the same sequence
    // (rows with equal keys may trade places: the plain sort promises no order among them).
    void sameRowsAsPlainStatement()
    {
        QFETCH(QString, list);
        QFETCH(int, item);
        QFETCH(QString, text);
        // The same key drives both runs, so keys are compared only for ordered lists.
        const QString key = orderKey(list, item);
        const Result old = run({oldStatement(list, item, text), {}}, key);
        const Result now = run(newStatement(list, item, text), key);
        QCOMPARE(now.columns, old.columns);
        // Without rows, two empty results would pass the comparisons below unchecked.
        QVERIFY2(!old.rows.isEmpty(), "the fixture must give the list rows");
        // The key sequence must match row for row, while the whole rows, which may trade places
        // among equal keys, are compared as sets next.
        QCOMPARE(now.keys, old.keys);
        QCOMPARE(sorted(now.rows), sorted(old.rows));
    }

    // The plans: the date-ordered lists walk an index (no SORT), the open-loan lists start
    // from the open loans and never merge in the operator index, a scan or a number starts
    // from the copy or the member.
    void plans_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("starts");
        QTest::addColumn<QString>("text");
        // Each plan must start with the given text; the text column only feeds the searches that
        // use it.
        QTest::newRow("due today") << "due today" << 0 << "PLAN JOIN (O INDEX (IX_ODUNC_GELDIMI_GELISTAR)" << "x";
        QTest::newRow("due so far") << "due so far" << 0 << "PLAN JOIN (O ORDER IX_ODUNC_GELDIMI_GELISTAR" << "x";
        QTest::newRow("open loans") << "open loans" << 0 << "PLAN JOIN (O INDEX (IX_ODUNC_GELDIMI_GELISTAR)" << "x";
        QTest::newRow("fines") << "fines" << 0 << "PLAN JOIN (C ORDER IX_CEZA_D_TARIH" << "x";
        QTest::newRow("damage") << "damage" << 0 << "PLAN JOIN (H ORDER IX_HASARLAYAN_D_TARIH" << "x";
        QTest::newRow("losses") << "losses" << 0 << "PLAN JOIN (JOIN (KA ORDER IX_KAYIP_D_TARIH" << "x";
        QTest::newRow("by copy: title anywhere") << "by copy" << 1 << "PLAN JOIN (O INDEX (IX_ODUNC_GELDIMI_GELISTAR)" << "x";
        QTest::newRow("by member: name anywhere") << "by member" << 2 << "PLAN JOIN (O INDEX (IX_ODUNC_GELDIMI_GELISTAR)" << "x";
        QTest::newRow("finder: title between bounds") << "finder" << 1 << "PLAN JOIN (K ORDER IX_KITAP_KITAPADI, P INDEX (PK_PARA)" << "x";
        QTest::newRow("finder: publisher between bounds") << "finder" << 3 << "PLAN JOIN (K ORDER IX_KITAP_A_YAYINEVI, P INDEX (PK_PARA)" << "x";
        // "x%" ends in a wildcard, so the walking form is planned and the upper-case index is
        // expected beside the ordered walk.
        QTest::newRow("finder walking: title") << "finder walking" << 1 << "PLAN JOIN (K ORDER IX_KITAP_KITAPADI INDEX (IX_KITAP_UKITAPADI), P INDEX (PK_PARA)" << "x%";
        QTest::newRow("finder walking: publisher") << "finder walking" << 3 << "PLAN JOIN (K ORDER IX_KITAP_A_YAYINEVI INDEX (IX_KITAP_UYAYINEVI), P INDEX (PK_PARA)" << "x%";
        QTest::newRow("by copy: barcode") << "by copy" << 0 << "PLAN JOIN (K INDEX (IX_KITAP_BARKODNO), O INDEX (IX_ODUNC_KITAPID)" << "x";
        QTest::newRow("by copy: inventory number") << "by copy" << 4 << "PLAN JOIN (K INDEX (IX_KITAP_UDEMIRBASNO), O INDEX (IX_ODUNC_KITAPID)" << "x";
        QTest::newRow("by copy: isbn") << "by copy" << 5 << "PLAN JOIN (K INDEX (IX_KITAP_A_ISBN), O INDEX (IX_ODUNC_KITAPID)" << "x";
        QTest::newRow("by member: number") << "by member" << 0 << "PLAN JOIN (U INDEX (IX_UYELER_OGRENCINO), O INDEX (IX_ODUNC_UYEID)" << "x";
        QTest::newRow("by member: identity") << "by member" << 1 << "PLAN JOIN (U INDEX (IX_UYELER_A_TCKIMLIKNO), O INDEX (IX_ODUNC_UYEID)" << "x";
        QTest::newRow("by member: barcode") << "by member" << 4 << "PLAN JOIN (U INDEX (IX_UYELER_BARKODNO), O INDEX (IX_ODUNC_UYEID)" << "x";
    }
    void plans()
    {
        QFETCH(QString, list);
        QFETCH(int, item);
        QFETCH(QString, starts);
        QFETCH(QString, text);
        // Only the helper's statement is planned.
        const QString p = plan(newStatement(list, item, text).sql);
        QVERIFY2(p.startsWith(starts), qPrintable(p));
        // No plan may sort, and none may use the operator index on ODUNC.
        QVERIFY2(!p.contains(QLatin1String("SORT")), qPrintable(p));
        QVERIFY2(!p.contains(QLatin1String("IX_ODUNC_KULLANICIID")), qPrintable(p));
    }

    // The desk's book finder starts from the book: between a prefix's bounds in the
    // list's order, else by the search's index; left alone the engine merged in the
    // currency index, every book.
    void finderStartsFromTheBook_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        // A bounded prefix walks the order index, while an unbounded one starts from the
        // upper-case index.
        QTest::newRow("title") << 1 << "x" << "K ORDER IX_KITAP_KITAPADI";
        QTest::newRow("title, no bounds") << 1 << "x%" << "K INDEX (IX_KITAP_UKITAPADI)";
        QTest::newRow("publisher") << 3 << "x" << "K ORDER IX_KITAP_A_YAYINEVI";
        QTest::newRow("publisher, no bounds") << 3 << "é" << "K INDEX (IX_KITAP_UYAYINEVI)";
        QTest::newRow("isbn") << 5 << "x" << "K INDEX (IX_KITAP_UISBN)";
        // The author search has two parts: the first author's ordered walk, then a lookup through
        // the second and third authors' indexes.
        QTest::newRow("author: the first's index, then the second and third's") << 2 << "x" << "K ORDER IX_KITAP_UYAZAR";
    }
    void finderStartsFromTheBook()
    {
        QFETCH(int, item);
        QFETCH(QString, text);
        QFETCH(QString, first);
        const QString p = plan(bookq::findBooks(bookq::Finder::LoanDesk, item, text).sql);
        // The expected stream must come right before the currency lookup in the same join.
        QVERIFY2(p.contains("JOIN (" + first + ", P INDEX (PK_PARA)"), qPrintable(p));
        if (item == bookq::Author)
            QVERIFY2(p.contains("JOIN (K INDEX (IX_KITAP_UYAZAR2, IX_KITAP_UYAZAR3), P INDEX (PK_PARA)"), qPrintable(p));
    }

    // The desk's author search lists each book once, however many of its authors match,
    // the books whose first author matches first, in that author's order.
    void authorSearchListsEachBookOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("first and second author") << "naz" << QStringList{"Kuvayi", "Şiirler", "Memleket"};
        QTest::newRow("second and third only") << "hikmet" << QStringList{"Şiirler", "Memleket"};
        QTest::newRow("first only, the second empty") << "naz o" << QStringList{"Kuvayi"};
        QTest::newRow("no book") << "nazım yok" << QStringList{};
        QTest::newRow("wildcards alone: an empty second author too") << "%" << QStringList{"Adsız"};
    }
    void authorSearchListsEachBookOnce()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, titles);
        // Four books for this test only: one whose three authors all match "naz", one with only a
        // second author, one whose second author is empty, and one with no authors but an empty
        // second author.
        db->exec(QStringList{
            "INSERT INTO KITAP (KITAP_ID, KITAPADI, YAZAR, YAZAR2, YAZAR3, KATEGORIID, DOLAPID, PARAID) VALUES (901, 'Şiirler', 'Nazım', 'Nazım Hikmet', 'Nazım Hikmet Ran', 1, 1, 1)",
            "INSERT INTO KITAP (KITAP_ID, KITAPADI, YAZAR, YAZAR2, YAZAR3, KATEGORIID, DOLAPID, PARAID) VALUES (902, 'Memleket', NULL, 'Nazım Hikmet', NULL, 1, 1, 1)",
            "INSERT INTO KITAP (KITAP_ID, KITAPADI, YAZAR, YAZAR2, YAZAR3, KATEGORIID, DOLAPID, PARAID) VALUES (903, 'Kuvayi', 'NAZ O''Neil', '', NULL, 1, 1, 1)",
            "INSERT INTO KITAP (KITAP_ID, KITAPADI, YAZAR, YAZAR2, YAZAR3, KATEGORIID, DOLAPID, PARAID) VALUES (904, 'Adsız', NULL, '', NULL, 1, 1, 1)",
        });
        // Helper's statement first, then the plain statement, both on the same four extra books.
        const Result now = run(bookq::findBooks(bookq::Finder::LoanDesk, bookq::Author, text), {});
        const Result old = run({oldStatement("finder", bookq::Author, text), {}}, {});
        // Deleted before any check, because a failing QCOMPARE returns at once and would leave the
        // rows behind.
        db->exec("DELETE FROM KITAP WHERE KITAP_ID > 900");
        QCOMPARE(sorted(now.rows), sorted(old.rows));
        QStringList found;
        for (const QString &row : now.rows)
            found << row.section(u'|', 4, 4);   // KITAPADI
        // "%" matches every fixture book with an author too, so only the presence of the book with
        // an empty second author is checked.
        if (text == QLatin1String("%"))
            QVERIFY(found.contains(titles.first()));   // among every book with an author
        else
            QCOMPARE(found, titles);
    }

    // A prefix with bounds walks between them at any count, asking nothing first; one
    // without asks how many books it finds and walks the index from a thousand on. The
    // answer counts what the search lists, whatever the case typed.
    void deskChoosesTheWalkByCount()
    {
        // Runs the desk's count statement in a probe Command and reads SAYI; the limit caps the
        // count, so count(1, "i", 1) is 1.
        const auto count = [](int item, const QString &text, int limit) {
            data::Command c(DM->IBTransaction, QStringLiteral("probe"), QString());
            data::apply(bookq::deskPrefixCount(item, text, limit), &c);
            c.execute();
            return c.field(QStringLiteral("SAYI")).toInt();
        };
        // Number of titles starting with i that the search lists, the reference for the unlimited
        // count.
        const int titles = run(bookq::findBooks(bookq::Finder::LoanDesk, 1, "i"), {}).rows.size();
        QVERIFY(titles > 0);
        QCOMPARE(count(1, "i", 1000), titles);
        QCOMPARE(count(1, "i", 1), 1);
        // Typed in upper case, the count still equals what the search lists.
        QCOMPARE(count(3, "İN", 1000), run(bookq::findBooks(bookq::Finder::LoanDesk, 3, "İN"), {}).rows.size());
        // Below a thousand, the unbounded "i%" uses the upper-case title index rather than the
        // ordered walk, while bounded "i" walks the title order.
        QVERIFY(!q::deskBookSearch(*DM, 1, "i%", {}).sql.contains(QLatin1String(" ORDER IX_KITAP_KITAPADI")));
        QVERIFY(q::deskBookSearch(*DM, 1, "i%", {}).sql.contains(QLatin1String("INDEX (IX_KITAP_UKITAPADI)")));
        QVERIFY(q::deskBookSearch(*DM, 1, "i", {}).sql.contains(QLatin1String("PLAN JOIN (K ORDER IX_KITAP_KITAPADI,")));

        // a thousand and more titles in mixed case: the walk, in the plain sort's order
        const QString digit = numbers(10);
        db->exec("INSERT INTO KITAP (KITAP_ID, KITAPADI, KATEGORIID, DOLAPID, PARAID) SELECT 1000 + I, "
                 "IIF(MOD(I, 3) = 0, 'zeytin ', IIF(MOD(I, 3) = 1, 'Zeytin ', 'ZEYTİN ')) || MOD(I * 7, 100), 1, 1, 1 "
                 "FROM (SELECT A.N * 100 + B.N * 10 + C.N AS I FROM " + digit + " A, " + digit + " B, " + digit + " C)");
        // "ze_" has a wildcard, so no bounds apply, and with a thousand or more books the helper
        // chooses the walk.
        const data::SqlText walk = q::deskBookSearch(*DM, 1, "ze_", {});
        QVERIFY2(walk.sql.contains(QLatin1String("ORDER IX_KITAP_KITAPADI INDEX (IX_KITAP_UKITAPADI)")), qPrintable(walk.sql));
        const Result old = run({oldStatement("finder", 1, "ze_"), {}}, "KITAPADI"), now = run(walk, "KITAPADI");
        // Only the thousand inserted titles start with ze, so the plain search returns exactly
        // 1000.
        QCOMPARE(old.rows.size(), 1000);
        QCOMPARE(now.keys, old.keys);
        // A bounded prefix over the same books must give the plain sort's key sequence too.
        const Result bounded = run(q::deskBookSearch(*DM, 1, "zey", {}), "KITAPADI");
        QCOMPARE(bounded.keys, run({oldStatement("finder", 1, "zey"), {}}, "KITAPADI").keys);
        db->exec("DELETE FROM KITAP WHERE KITAP_ID >= 1000");
    }

    // The due list opens on its first screen and fetches the rest as the grid scrolls; a
    // loan taken back on another desk re-queries it and the operator stays on his loan,
    // however far down, and the returned one is gone.
    void dueListKeepsTheOperatorsRow()
    {
        const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("''yyyy-MM-dd''"));
        // Two hundred open loans, ids 5000 to 5199 from 20×10 rows, all due yesterday, so the due
        // list holds more than one screen.
        db->exec("INSERT INTO ODUNC (ODUNCID, UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID) "
                 "SELECT 5000 + A.N * 10 + B.N, 1 + MOD(B.N, 6), 1 + MOD(A.N, 8), " + yesterday + ", " + yesterday + ", 0, 1 FROM "
                 + numbers(20) + " A, " + numbers(10) + " B");
        const int due = run(q::dueBy(QDate::currentDate()), {}).rows.size();
        QVERIFY(due > 200);
        data::Dataset *list = DM->QFBodunc;
        data::apply(q::dueBy(QDate::currentDate()), list);
        // Opening fetches only the first screen, hence fewer rows than the full count.
        list->open();
        QVERIFY(list->rowCount() < due);
        // Fetches in steps of 100 until rows 170 and 175 are loaded.
        while (list->rowCount() < 180 && list->canFetchMore())
            list->fetchMore(100);
        list->setRecNo(170);
        const int mine = list->field(QStringLiteral("ODUNCID")).toInt();
        const int other = list->value(175, list->fieldIndex(QStringLiteral("ODUNCID"))).toInt();
        // Another desk takes back the loan at row 175 behind the list's back.
        db->exec(QStringLiteral("UPDATE ODUNC SET GELDIMI = 1 WHERE ODUNCID = %1").arg(other));
        // The ODUNC event re-queries the list, which must keep the current row on the operator's
        // loan.
        DM->IBEvents1EventAlert(QStringLiteral("ODUNC"));
        QCOMPARE(list->field(QStringLiteral("ODUNCID")).toInt(), mine);
        list->fetchAll();
        // Fully fetched again, the list has exactly one row fewer, and the returned loan cannot be
        // found.
        QCOMPARE(list->rowCount(), due - 1);
        QVERIFY(!list->locate(QStringLiteral("ODUNCID"), other));
        list->close();
        db->exec("DELETE FROM ODUNC WHERE ODUNCID >= 5000");
    }

    // A database made before these indexes gets them at start; until then the lists run
    // their plain statements, which name no index, and the data module's lists follow.
    void earlierDatabase()
    {
        fb::Attachment &att = db->dm()->IBDB;
        // At start no list index is missing; after the drops both are reported, in this order.
        QCOMPARE(listindex::missing(att), QStringList());
        db->exec(QStringList{"DROP INDEX IX_CEZA_D_TARIH", "DROP INDEX IX_KITAP_UDEMIRBASNO"});
        QCOMPARE(listindex::missing(att), (QStringList{"IX_CEZA_D_TARIH", "IX_KITAP_UDEMIRBASNO"}));

        // Not ready: the helpers fall back to the plain statements, whose text must match
        // oldStatement exactly.
        listindex::setReady(false);
        QCOMPARE(data::loanlists::fines(), oldStatement("fines", 0, {}));
        QCOMPARE(data::loanlists::openLoans(), oldStatement("open loans", 0, {}));
        QVERIFY(!q::dueBy(QDate::currentDate()).sql.contains(QLatin1String("PLAN")));
        // With its index dropped, the inventory-number search still finds the same number of rows
        // as the plain statement.
        QCOMPARE(run(q::returnByCopy(4, "d1"), {}).rows.size(), run({oldStatement("by copy", 4, "d1"), {}}, {}).rows.size());
        // Applying the lists sets the data module's datasets; the fines dataset then holds eight
        // of the nine fines, the ninth belonging to the missing member 99.
        data::loanlists::apply(*db->dm());
        QCOMPARE(db->dm()->QCeza->sql(), oldStatement("fines", 0, {}));
        db->dm()->QCeza->open();
        QCOMPARE(db->dm()->QCeza->rowCount(), 8);
        db->dm()->QCeza->close();

        db->dm()->IBTransaction.commit();   // as at start: nothing else open on the tables
        db->dm()->IBTransaction.start();
        // ensure creates the indexes again, after which nothing is missing.
        QCOMPARE(listindex::ensure(att), QStringList());
        QCOMPARE(listindex::missing(att), QStringList());
        // Ready again and reapplied, so the fines dataset walks its date index and the inventory
        // search uses its index, as later tests expect.
        listindex::setReady(true);
        data::loanlists::apply(*db->dm());
        QVERIFY(plan(db->dm()->QCeza->sql()).startsWith(QLatin1String("PLAN JOIN (C ORDER IX_CEZA_D_TARIH")));
        QVERIFY(plan(q::returnByCopy(4, "d1").sql).contains(QLatin1String("IX_KITAP_UDEMIRBASNO")));
    }
};

QTEST_MAIN(TestLoanListOrder)
#include "tst_loan_list_order.moc"
