#include "PlanTools.h"
#include "TestDb.h"
#include "circulation/LoanFilterQueries.h"
#include "circulation/LoanFilterWindow.h"
#include "common/Cp1254.h"
#include "data/Dataset.h"
#include "data/ListIndexes.h"
#include "fb/Client.h"
#include "fb/NamedParams.h"
#include "fb/Statement.h"
#include "shell/ListHabits.h"
#include "shell/MainWindow.h"
#include "WindowTests.h"
#include <QComboBox>
#include <QtTest>
#include <algorithm>

using namespace circulation::loanfilter;
using namespace windowtests;

// The loan table filter's title clicks walked through the clicked column's index, against
// the plain sort of what the criterion finds: the same rows and columns, the sort keys in
// the same sequence, and a plan without a sort step.
class TestLoanFilterOrder : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;

    static QStringList fields()
    {
        return {"AD", "SOYAD", "SINIF", "UNVAN", "BARKODNO", "KITAPADI", "KATEGORI", "ALISTAR", "GELISTAR", "SAYFASAY", "CILT",
                "BASKI", "YAZAR", "YAZAR2", "YAZAR3", "DEMIRBASNO", "ISBN", "KONUSU", "YAYINEVI", "OGRENCINO", "CEPTEL",
                "TCKIMLIKNO"};
    }

    struct Result {
        QStringList columns;
        QList<QVariantList> rows;
    };

    Result run(const QString &sql, const data::SqlText &params)
    {
        data::Query q(db->dm()->IBTransaction, QStringLiteral("check"), sql);
        for (const auto &[name, value] : params.params)
            q.setParam(name, value);
        q.open();
        q.fetchAll();
        Result r;
        for (const auto &c : q.columns())
            r.columns << c.name;
        for (int row = 0; row < q.rowCount(); ++row) {
            QVariantList v;
            for (int c = 0; c < r.columns.size(); ++c)
                v << q.value(row, c);
            r.rows << v;
        }
        return r;
    }

    QString plan(const QString &sql) { return plantools::planOf(db->dm()->IBTransaction, sql); }

private slots:
    void initTestCase()
    {
        db = new TestDb;
        QVERIFY(listindex::ready());
        // Turkish names whose order differs from the byte order, equal keys, NULLs in every
        // sortable column, reference rows with NULL or equal names.
        db->exec(QStringList{
            "INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (2, 'Çocuk', '2')",
            "INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (3, 'İnceleme', '3')",
            "INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (4, NULL, '4')",
            "INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (5, 'Çocuk', '5')",
            "INSERT INTO SINIF (SINIFID, SINIF) VALUES (2, '9-Ç')",
            "INSERT INTO SINIF (SINIFID, SINIF) VALUES (3, '9-C')",
            "INSERT INTO SINIF (SINIFID, SINIF) VALUES (4, NULL)",
            "INSERT INTO UNVAN (UNVAN_ID, UNVAN, SURE, GUNBASCEZA, MAKSKITAP) VALUES (2, 'Öğretmen', 30, 0, 5)",
            "INSERT INTO UNVAN (UNVAN_ID, UNVAN, SURE, GUNBASCEZA, MAKSKITAP) VALUES (3, NULL, 30, 0, 5)",
        });
        const char *titles[] = {"Çalıkuşu", "Cesur", "ırmak", "Işık", "İnci", "ince", "Şeker", "Saat", nullptr, "Çalıkuşu", "Orman"};
        const int n = int(std::size(titles));
        for (int i = 0; i < n; ++i) {
            auto q = [&](const QString &v) { return (i % 5 == 3) ? QStringLiteral("NULL") : u'\'' + v + u'\''; };
            auto num = [&](int v) { return (i % 4 == 2) ? QStringLiteral("NULL") : QString::number(v); };
            db->exec(QStringLiteral("INSERT INTO KITAP (KITAP_ID, BARKODNO, DEMIRBASNO, KITAPADI, YAZAR, YAZAR2, YAZAR3, YAYINEVI,"
                                    " ISBN, SAYFASAY, CILT, BASKI, KONUSU, KATEGORIID, DOLAPID, PARAID)"
                                    " VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, 1, 1)")
                         .arg(100 + i)
                         .arg(q(QString::number(86900 + i % 4)), q(QStringLiteral("d-%1").arg(i % 3)),
                              titles[i] ? u'\'' + QString::fromUtf8(titles[i]) + u'\'' : QStringLiteral("NULL"),
                              q(i % 2 ? QStringLiteral("Şahin") : QStringLiteral("Sevim")), q(QStringLiteral("Ümit")),
                              q(QString::fromUtf8(i % 3 ? "İz" : "Işıl")), q(QString::fromUtf8(i % 2 ? "İnkılap" : "Can")),
                              q(QStringLiteral("978-%1").arg(i % 4)))
                         .arg(num(100 + 10 * (i % 3)), num(1 + i % 2), num(i % 3),
                              q(QString::fromUtf8(i % 3 ? "deniz ve aşk" : "şiir")))
                         .arg(1 + i % 5));
        }
        const char *names[] = {"Işıl", "İlker", "ilkay", "ırmak", "Çağrı", "Cem", "Şule", nullptr, "Ümit", "Işıl"};
        const int m = int(std::size(names));
        for (int i = 0; i < m; ++i) {
            auto q = [&](const QString &v) { return (i % 5 == 2) ? QStringLiteral("NULL") : u'\'' + v + u'\''; };
            db->exec(QStringLiteral("INSERT INTO UYELER (UYEID, AD, SOYAD, TCKIMLIKNO, OGRENCINO, CEPTEL, SINIFID, UNVAN_ID)"
                                    " VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
                         .arg(300 + i)
                         .arg(names[i] ? u'\'' + QString::fromUtf8(names[i]) + u'\'' : QStringLiteral("NULL"),
                              q(QString::fromUtf8(names[(i + 4) % m] ? names[(i + 4) % m] : "Ağa")),
                              q(QString::number(100 + i % 3)), q(QString::number(10 + i % 6)), q(QString::number(555 + i % 4)))
                         .arg(1 + i % 4)
                         .arg(1 + i % 3));
        }
        // Loans on equal and NULL dates, returned and open; one of a member whose row is gone.
        for (int i = 0; i < 40; ++i) {
            const QString taken = i % 9 == 4 ? QStringLiteral("NULL") : QStringLiteral("DATE '2024-03-%1'").arg(1 + i % 5, 2, 10, QChar('0'));
            const QString due = i % 7 == 5 ? QStringLiteral("NULL") : QStringLiteral("DATE '2024-04-%1'").arg(1 + i % 6, 2, 10, QChar('0'));
            db->exec(QStringLiteral("INSERT INTO ODUNC (ODUNCID, UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID) "
                                    "VALUES (%1, %2, %3, %4, %5, %6, 1)")
                         .arg(1000 + i)
                         .arg(i == 39 ? 999 : 300 + (i * 7) % m)
                         .arg(100 + (i * 5) % n)
                         .arg(taken, due)
                         .arg(i % 3 == 0 ? 1 : 0));
        }
        // the window's class list reads the classes anew
        DM->TSinif->close();
    }
    void cleanupTestCase()
    {
        closeIfOpen<LoanFilterWindow>();
        delete db;
    }

    // Every criterion with every title, walked and sorted, against the plain sort of the same base.
    void walkedAsSorted_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("direction");
        const struct { int criterion; const char *text; int id; } criteria[] = {
            {Barcode, "86900", 0}, {Title, "ç", 0},     {Author, "ş", 0},         {Publisher, "i", 0},
            {InventoryNo, "D-1", 0}, {Isbn, "978", 0},  {Keyword, "aş", 0},       {MemberNo, "1", 0},
            {MemberName, "ı", 0},  {MemberSurname, "i", 0}, {MemberClass, "", 2}, {MemberTitle, "", 2},
            {BookCategory, "", 2}};
        for (const auto &c : criteria)
            for (const QString &f : fields())
                for (const QString &d : {QString(), QStringLiteral("ASC"), QStringLiteral("DESC")})
                    QTest::addRow("criterion %d by %s %s", c.criterion, qPrintable(f), d.isEmpty() ? "(first click)" : qPrintable(d))
                        << c.criterion << QString::fromUtf8(c.text) << c.id << f << d;
    }
    void walkedAsSorted()
    {
        QFETCH(int, criterion);
        QFETCH(QString, text);
        QFETCH(int, id);
        QFETCH(QString, field);
        QFETCH(QString, direction);
        const data::SqlText base = titleBase(criterion, text, id);
        const QString plain = base.sql + " ORDER BY " + field + (direction.isEmpty() ? QString() : ' ' + direction);
        const QString walked = titleSorted(base.sql, criterion, field, direction, true);
        const QString sorted = titleSorted(base.sql, criterion, field, direction, false);
        const QString p = plan(walked);
        QVERIFY2(!p.contains(QLatin1String("SORT")) && p.contains(QLatin1String(" ORDER ")), qPrintable(p));
        // the sort starts from the rows the criterion finds, not from every category (the
        // engine may walk the index it starts from where that is the clicked column's)
        const QString sp = plan(sorted);
        const bool onBooks = criterion <= Keyword || criterion == BookCategory;
        const QRegularExpression start(QStringLiteral("^PLAN (SORT \\()?JOIN \\(%1 ").arg(onBooks ? 'K' : 'U'));
        QVERIFY2(start.match(sp).hasMatch(), qPrintable(sp));

        const Result old = run(plain, base);
        QVERIFY(!old.rows.isEmpty());
        const int key = old.columns.indexOf(field);
        QVERIFY(key >= 0);
        const plantools::Ordered before = plantools::ordered(old.rows, key);
        for (const QString &sql : {walked, sorted}) {
            const Result now = run(sql, base);
            QCOMPARE(now.columns, old.columns);
            const plantools::Ordered after = plantools::ordered(now.rows, key);
            QCOMPARE(after.keys, before.keys);
            QCOMPARE(after.rows, before.rows);
        }
    }

    // Where the walk reads the criterion's own table once (first, or under a class, title or
    // category), the engine tells the criterion's rows apart on its index, not by reading
    // each row; a lookup per loan does not rebuild that index's set each time.
    void walkSkipsOnTheCriterionsIndex_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("step");
        QTest::newRow("category by barcode") << int(BookCategory) << "" << 2 << "BARKODNO" << "DESC"
                                             << "K ORDER IX_KITAP_D_BARKODNO INDEX (IX_KITAP_KATEGORIID)";
        QTest::newRow("class by name") << int(MemberClass) << "" << 2 << "AD" << "" << "U ORDER IX_UYELER_A_AD INDEX (IX_UYELER_SINIFID)";
        QTest::newRow("title by class") << int(MemberTitle) << "" << 2 << "SINIF" << "ASC"
                                        << "U INDEX (IX_UYELER_SINIFID, IX_UYELER_UNVAN_ID)";
        QTest::newRow("author by category") << int(Author) << "ş" << 0 << "KATEGORI" << ""
                                            << "K INDEX (IX_KITAP_KATEGORIID, IX_KITAP_UYAZAR, IX_KITAP_UYAZAR2, IX_KITAP_UYAZAR3)";
        QTest::newRow("class by title: a plain lookup per loan") << int(MemberClass) << "" << 2 << "KITAPADI" << ""
                                                                 << "O INDEX (IX_ODUNC_KITAPID), U INDEX (PK_UYELER), ";
        QTest::newRow("category by name: a plain lookup per loan") << int(BookCategory) << "" << 2 << "AD" << "DESC"
                                                                   << "O INDEX (IX_ODUNC_UYEID), K INDEX (PK_KITAP), ";
    }
    void walkSkipsOnTheCriterionsIndex()
    {
        QFETCH(int, criterion);
        QFETCH(QString, text);
        QFETCH(int, id);
        QFETCH(QString, field);
        QFETCH(QString, direction);
        QFETCH(QString, step);
        const QString p = plan(titleSorted(titleBase(criterion, text, id).sql, criterion, field, direction, true));
        QVERIFY2(p.contains(step), qPrintable(p));
    }

    // A search for text anywhere in a word starts from the open loans, not from every
    // book or member; a title or publisher prefix from its books. The rows are those of
    // the optimiser's own plan.
    void searchStartsFromItsRows_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("starts");
        const QString openLoans = QStringLiteral("PLAN JOIN (O INDEX (IX_ODUNC_GELDIMI_GELISTAR)");
        QTest::newRow("keyword: the open loans") << int(Keyword) << "aş" << openLoans;
        QTest::newRow("member name: the open loans") << int(MemberName) << "ı" << openLoans;
        QTest::newRow("member surname: the open loans") << int(MemberSurname) << "i" << openLoans;
        // left alone the engine ANDs each category with the prefix's index
        QTest::newRow("title: its books") << int(Title) << "ç" << "PLAN SORT (JOIN (K INDEX (IX_KITAP_UKITAPADI), KA INDEX (PK_KATEGORI), O INDEX (IX_ODUNC_KITAPID)";
        QTest::newRow("publisher: its books") << int(Publisher) << "i" << "PLAN SORT (JOIN (K INDEX (IX_KITAP_UYAYINEVI), KA INDEX (PK_KATEGORI), O INDEX (IX_ODUNC_KITAPID)";
    }
    void searchStartsFromItsRows()
    {
        QFETCH(int, criterion);
        QFETCH(QString, text);
        QFETCH(QString, starts);
        const data::SqlText s = search(criterion, text);
        QVERIFY2(plan(s.sql).startsWith(starts), qPrintable(plan(s.sql)));
        const QString free = s.sql.left(s.sql.indexOf(QLatin1String(" PLAN ")));
        QStringList now, old;
        for (const QVariantList &r : run(s.sql, s).rows)
            now << plantools::rowText(r);
        for (const QVariantList &r : run(free, s).rows)
            old << plantools::rowText(r);
        QVERIFY(!old.isEmpty());
        now.sort();
        old.sort();
        QCOMPARE(now, old);
    }

    // With the id generators telling the loans per book and per member, the count reads
    // only the criterion's own rows, as many as lend about that many loans on average;
    // where they tell nothing (ids given by hand, fewer loans than rows) it counts loans.
    void countEstimatesFromGenerators_data()
    {
        QTest::addColumn<int>("loans");
        QTest::addColumn<int>("books");
        QTest::addColumn<int>("members");
        QTest::addColumn<int>("criterion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("many");
        // class 2 has three members; two books begin with Ç
        QTest::newRow("class, few loans a member") << 40 << 11 << 10 << int(MemberClass) << "" << 2 << false;
        QTest::newRow("class, a thousand loans a member") << 3000 << 11 << 3 << int(MemberClass) << "" << 2 << true;
        QTest::newRow("title, few loans a book") << 40 << 11 << 10 << int(Title) << "ç" << 0 << false;
        QTest::newRow("title, ten thousand loans a book") << 20000 << 2 << 10 << int(Title) << "ç" << 0 << true;
        QTest::newRow("title, one book short") << 20000 << 3 << 10 << int(Title) << "ç" << 0 << false;
        // fewer loans than books: the loans are counted, and 40 are few
        QTest::newRow("no average") << 5 << 11 << 10 << int(Title) << "ç" << 0 << false;
    }
    void countEstimatesFromGenerators()
    {
        QFETCH(int, loans);
        QFETCH(int, books);
        QFETCH(int, members);
        QFETCH(int, criterion);
        QFETCH(QString, text);
        QFETCH(int, id);
        QFETCH(bool, many);
        db->exec(QStringList{QStringLiteral("SET GENERATOR GEN_ODUNC_ID TO %1").arg(loans),
                             QStringLiteral("SET GENERATOR GEN_KITAPID TO %1").arg(books),
                             QStringLiteral("SET GENERATOR GEN_UYELER_ID TO %1").arg(members)});
        const bool found = findsMany(titleBase(criterion, text, id), criterion, DM->IBTransaction);
        db->exec(QStringList{"SET GENERATOR GEN_ODUNC_ID TO 0", "SET GENERATOR GEN_KITAPID TO 0", "SET GENERATOR GEN_UYELER_ID TO 0"});
        QCOMPARE(found, many);
    }

    // The window walks only when the criterion finds many loans: a few are sorted at once,
    // and a walk would pass the whole loan table to gather them. Either way the rows and the
    // shared sort memory are those of the plain title click.
    void windowWalksOnlyForManyLoans()
    {
        auto *w = openWindow<LoanFilterWindow>(false);
        pick(w, "rg1", MemberClass);
        control<QComboBox>(w, "cbBul")->setCurrentIndex(1);   // 9-Ç, after GENEL
        sortMemory2().field = QStringLiteral("AD");
        sortMemory2().direction = QStringLiteral("DESC");
        w->sortByTitle(QStringLiteral("AD"));
        QCOMPARE(sortMemory2().direction, QString("ASC"));
        QVERIFY2(DM->QOduncFiltre->sql().contains(QLatin1String("PLAN SORT (JOIN (U INDEX (IX_UYELER_SINIFID)"))
                     && !DM->QOduncFiltre->sql().contains(QLatin1String(" ORDER IX_")),
                 qPrintable(DM->QOduncFiltre->sql()));
        QVERIFY(DM->QOduncFiltre->sql().endsWith(QLatin1String(" ORDER BY AD ASC")));
        const int few = DM->QOduncFiltre->rowCount();
        QVERIFY(few > 0);
        QVERIFY(!findsMany(titleBase(MemberClass, {}, 2), MemberClass, DM->IBTransaction));

        // Enough loans for the class that sorting them all would hold the first screen.
        db->exec(QStringLiteral("INSERT INTO ODUNC (ODUNCID, UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID) "
                                "WITH RECURSIVE D (N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM D WHERE N < 99) "
                                "SELECT FIRST %1 5000 + A.N * 100 + B.N, 301, 101, DATE '2024-05-01', DATE '2024-05-16', 1, 1 "
                                "FROM D A CROSS JOIN D B")
                     .arg(kManyLoans));
        QVERIFY(findsMany(titleBase(MemberClass, {}, 2), MemberClass, DM->IBTransaction));
        // as many loans of one typed title are still sorted: a typed beginning needs more
        QVERIFY(!findsMany(titleBase(Title, QStringLiteral("ces")), Title, DM->IBTransaction));
        w->sortByTitle(QStringLiteral("KITAPADI"));
        QCOMPARE(sortMemory2().field, QString("KITAPADI"));
        QVERIFY2(DM->QOduncFiltre->sql().contains(QLatin1String("K ORDER IX_KITAP_KITAPADI")), qPrintable(DM->QOduncFiltre->sql()));
        DM->QOduncFiltre->fetchAll();
        QCOMPARE(DM->QOduncFiltre->rowCount(), db->count("SELECT COUNT(*) FROM ODUNC O JOIN UYELER U ON U.UYEID = O.UYEID "
                                                          "JOIN KITAP K ON K.KITAP_ID = O.KITAPID WHERE U.SINIFID = 2"));
        // a repeated click toggles the remembered direction, and the walk follows it
        w->sortByTitle(QStringLiteral("KITAPADI"));
        QCOMPARE(sortMemory2().direction, QString("DESC"));
        QVERIFY(DM->QOduncFiltre->sql().contains(QLatin1String("K ORDER IX_KITAP_D_KITAPADI")));
        QVERIFY(DM->QOduncFiltre->sql().endsWith(QLatin1String(" ORDER BY KITAPADI DESC")));
        db->exec("DELETE FROM ODUNC WHERE ODUNCID >= 5000");
    }
};

QTEST_MAIN(TestLoanFilterOrder)
#include "tst_loan_filter_order.moc"
