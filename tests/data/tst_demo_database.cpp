/*
 * Builds one demo database in a temporary folder at a fixed today, then checks it through separate
 * attachments: counts that fall in plausible ranges, a summary that matches the rows,
 * rule-breaking queries that must find nothing, and barcodes whose last digit is the check digit.
 * Each data-driven check pairs a _data slot that names SQL rows with a slot that fetches and tests
 * each row. QtTest runs the slots in declaration order, so the read-only checks see the demo
 * before newRowsAfterTheDemo inserts into the same file. The executable's --demo-database switch
 * is run as a child process on other files in the same folder.
 */
#include "TestDb.h"
#include "common/Barcode.h"
#include "data/DemoDatabase.h"
#include "fb/Attachment.h"
#include "fb/Row.h"
#include "fb/Statement.h"
#include <QFile>
#include <QProcess>
#include <QtTest>

// The demo school: a new database with a term of lending that obeys the desk's rules,
// made by the function and by the program's switch.
class TestDemoDatabase : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path;
    // Filled by initTestCase from the creation call; summaryMatchesRows compares its counts with
    // the tables.
    demo::Summary summary;
    // The dated queries below write the same day as a literal, so changing this value means
    // changing those literals too.
    const QDate today{2026, 3, 20};

    // "SINIF IN ('9-A', …, '12-F')": the classes of a lycée.
    static QString lyceeClasses()
    {
        // Four grades times six letters give 24 quoted names, '9-A' through '12-F', which the
        // classes row expects exactly.
        QStringList names;
        for (int grade = 9; grade <= 12; ++grade)
            for (char c = 'A'; c <= 'F'; ++c)
                names << QStringLiteral("'%1-%2'").arg(grade).arg(QChar::fromLatin1(c));
        return QStringLiteral("SINIF IN (%1)").arg(names.join(u','));
    }
    static QString exe() { return QStringLiteral(DAVRIK_TEST_BINARY_DIR) + "/davrik"; }
    // Every query goes to the demo file at path, so this only works once initTestCase has set it.
    int count(const QString &sql) { return scalarElsewhere(path, sql).toInt(); }
    QStringList column(const QString &sql)
    {
        // Opens its own attachment and transaction on the demo file and collects column 0 of every
        // row as text, for checks that need all values rather than one count.
        fb::Attachment att;
        att.attach(path, TDM::params());
        fb::Transaction tr(att);
        tr.start();
        fb::Statement st(tr);
        st.prepare(sql);
        QStringList out;
        auto cur = st.openCursor();
        QByteArray row;
        // The loop ends when fetch returns false; field decodes column 0 from the row buffer using
        // the cursor's column layout.
        while (cur->fetch(row))
            out << fb::row::field(row, cur->columns(), 0).toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        ensureLockFolder();
        // The Data subfolder is not made here before the creation call.
        path = dir.filePath("Data/DEMO.FDB");
        summary = demo::createDemoDatabase(path, today);
    }

    // Each row is a query returning one number and an inclusive range for it; equal bounds demand
    // an exact count, as for the 24 classes, 2 damaged and 1 lost.
    void plausibleSchool_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::newRow("copies") << "SELECT COUNT(*) FROM KITAP" << 200 << 600;
        QTest::newRow("titles") << "SELECT COUNT(DISTINCT KITAPADI) FROM KITAP" << 80 << 200;
        QTest::newRow("Dewey categories") << "SELECT COUNT(*) FROM KATEGORI WHERE CHAR_LENGTH(KOD) = 3" << 15 << 30;
        // Counts categories other than id 1 with no KITAP row; the range 0..0 means each of them
        // holds at least one copy.
        QTest::newRow("every category stocked")
            << "SELECT COUNT(*) FROM KATEGORI C WHERE C.KATEGORIID > 1 AND NOT EXISTS "
               "(SELECT 1 FROM KITAP K WHERE K.KATEGORIID = C.KATEGORIID)" << 0 << 0;
        QTest::newRow("classes 9-A to 12-F")
            << "SELECT COUNT(*) FROM SINIF WHERE " + lyceeClasses() << 24 << 24;
        QTest::newRow("pupils") << "SELECT COUNT(*) FROM UYELER U JOIN SINIF S ON S.SINIFID = U.SINIFID WHERE S."
                                       + lyceeClasses() << 250 << 450;
        // The bracket set matches a name containing any listed letter in either case.
        QTest::newRow("names with Turkish letters")
            << "SELECT COUNT(*) FROM UYELER WHERE AD SIMILAR TO '%[ÇĞİÖŞÜçğıöşü]%' OR SOYAD SIMILAR TO '%[ÇĞİÖŞÜçğıöşü]%'"
            << 50 << 450;
        QTest::newRow("loans of the term") << "SELECT COUNT(*) FROM ODUNC" << 400 << 2000;
        // Days between the first and last ALISTAR, so the term must span 90 to 120 days.
        QTest::newRow("term length")
            << "SELECT DATEDIFF(DAY FROM MIN(ALISTAR) TO MAX(ALISTAR)) FROM ODUNC" << 90 << 120;
        QTest::newRow("open loans") << "SELECT COUNT(*) FROM ODUNC WHERE GELDIMI = 0" << 20 << 400;
        // Overdue and not yet due split the open loans on GELISTAR against today, and each side
        // needs at least five.
        QTest::newRow("overdue") << "SELECT COUNT(*) FROM ODUNC WHERE GELDIMI = 0 AND GELISTAR < DATE '2026-03-20'"
                                 << 5 << 150;
        QTest::newRow("not yet due") << "SELECT COUNT(*) FROM ODUNC WHERE GELDIMI = 0 AND GELISTAR >= DATE '2026-03-20'"
                                     << 5 << 300;
        QTest::newRow("a few fines") << "SELECT COUNT(*) FROM CEZA" << 3 << 60;
        QTest::newRow("damaged") << "SELECT COUNT(*) FROM HASARLAYAN" << 2 << 2;
        QTest::newRow("lost") << "SELECT COUNT(*) FROM KAYIP" << 1 << 1;
    }
    void plausibleSchool()
    {
        QFETCH(QString, sql);
        QFETCH(int, low);
        QFETCH(int, high);
        const int n = count(sql);
        // On failure prints, for example, "12 not in [15, 30]".
        QVERIFY2(n >= low && n <= high, qPrintable(QStringLiteral("%1 not in [%2, %3]").arg(n).arg(low).arg(high)));
    }

    void summaryMatchesRows()
    {
        QCOMPARE(summary.copies, count("SELECT COUNT(*) FROM KITAP"));
        QCOMPARE(summary.members, count("SELECT COUNT(*) FROM UYELER"));
        QCOMPARE(summary.loans, count("SELECT COUNT(*) FROM ODUNC"));
        // Same criterion as the overdue row, so the summary and the table agree on what overdue
        // means.
        QCOMPARE(summary.overdue, count("SELECT COUNT(*) FROM ODUNC WHERE GELDIMI = 0 AND GELISTAR < DATE '2026-03-20'"));
        QCOMPARE(summary.fines, count("SELECT COUNT(*) FROM CEZA"));
    }

    // Each query counts the rows that break a rule the desk keeps; none may.
    void deskRulesHold_data()
    {
        QTest::addColumn<QString>("sql");
        // Any copy with more than one open loan forms a group and is counted.
        QTest::newRow("a copy lent twice at once")
            << "SELECT COUNT(*) FROM (SELECT KITAPID FROM ODUNC WHERE GELDIMI = 0 GROUP BY KITAPID HAVING COUNT(*) > 1)";
        // Groups open loans by member and the title's MAKSKITAP; three open loans against
        // MAKSKITAP 2 give one counted member.
        QTest::newRow("a member over the title's maximum")
            << "SELECT COUNT(*) FROM (SELECT O.UYEID FROM ODUNC O JOIN UYELER U ON U.UYEID = O.UYEID "
               "JOIN UNVAN T ON T.UNVAN_ID = U.UNVAN_ID WHERE O.GELDIMI = 0 "
               "GROUP BY O.UYEID, T.MAKSKITAP HAVING COUNT(*) > T.MAKSKITAP)";
        // In Firebird a date plus an integer adds days, so ALISTAR + SURE is the expected due
        // date.
        QTest::newRow("due date not taken + loan period")
            << "SELECT COUNT(*) FROM ODUNC O JOIN UYELER U ON U.UYEID = O.UYEID JOIN UNVAN T ON T.UNVAN_ID = U.UNVAN_ID "
               "WHERE O.GELISTAR <> O.ALISTAR + T.SURE";
        QTest::newRow("lent in the future") << "SELECT COUNT(*) FROM ODUNC WHERE ALISTAR > DATE '2026-03-20'";
        // Firebird's EXTRACT(WEEKDAY) gives 0 for Sunday and 6 for Saturday.
        QTest::newRow("lent on a weekend") << "SELECT COUNT(*) FROM ODUNC WHERE EXTRACT(WEEKDAY FROM ALISTAR) IN (0, 6)";
        QTest::newRow("loan barcodes not the copy's and member's")
            << "SELECT COUNT(*) FROM ODUNC O JOIN KITAP K ON K.KITAP_ID = O.KITAPID JOIN UYELER U ON U.UYEID = O.UYEID "
               "WHERE O.BARKODNO <> K.BARKODNO OR O.UBARKODNO <> U.BARKODNO";
        // Four late days at GUNBASCEZA 2 must total 8; a fine with zero or negative late days also
        // counts as a break.
        QTest::newRow("fine not late days x daily fine")
            << "SELECT COUNT(*) FROM CEZA C JOIN UYELER U ON U.UYEID = C.UYEID JOIN UNVAN T ON T.UNVAN_ID = U.UNVAN_ID "
               "WHERE C.TOPLAM <> C.GECIKENGUN * T.GUNBASCEZA OR C.GECIKENGUN <= 0";
        // A copy with a KAYIP or HASARLAYAN record may have no loan begun after that record's
        // TARIH and no loan still open.
        QTest::newRow("lost or damaged copy lent again")
            << "SELECT COUNT(*) FROM ODUNC O WHERE EXISTS (SELECT 1 FROM KAYIP X WHERE X.KITAPID = O.KITAPID "
               "AND (O.ALISTAR > X.TARIH OR O.GELDIMI = 0)) OR EXISTS (SELECT 1 FROM HASARLAYAN X "
               "WHERE X.KITAPID = O.KITAPID AND (O.ALISTAR > X.TARIH OR O.GELDIMI = 0))";
        // COUNT(DISTINCT) skips NULLs while COUNT(*) does not, so 300 rows with 299 distinct
        // barcodes give 1, and a NULL barcode also shows.
        QTest::newRow("duplicate book barcodes")
            << "SELECT COUNT(*) - COUNT(DISTINCT BARKODNO) FROM KITAP";
        QTest::newRow("duplicate member barcodes")
            << "SELECT COUNT(*) - COUNT(DISTINCT BARKODNO) FROM UYELER";
        QTest::newRow("book without its category or shelf")
            << "SELECT COUNT(*) FROM KITAP K LEFT JOIN KATEGORI C ON C.KATEGORIID = K.KATEGORIID "
               "LEFT JOIN DOLAP D ON D.DOLAPID = K.DOLAPID WHERE C.KATEGORIID IS NULL OR D.DOLAPID IS NULL";
        // Each book barcode must begin with 8690 followed by its category's KOD.
        QTest::newRow("book barcode not of its category")
            << "SELECT COUNT(*) FROM KITAP K JOIN KATEGORI C ON C.KATEGORIID = K.KATEGORIID "
               "WHERE K.BARKODNO NOT STARTING WITH '8690' || C.KOD";
    }
    void deskRulesHold()
    {
        QFETCH(QString, sql);
        QCOMPARE(count(sql), 0);
    }

    void barcodesCarryTheirCheckDigit()
    {
        // UNION ALL keeps duplicates, so every barcode of both tables is checked.
        const QStringList all = column("SELECT BARKODNO FROM KITAP UNION ALL SELECT BARKODNO FROM UYELER");
        QVERIFY(!all.isEmpty());
        for (const QString &b : all)
            QVERIFY2(b.size() == 13 && CheckDigitAppend(b.left(12)) == b, qPrintable(b));
    }

    // The program goes on from the demo: ids drawn later do not meet the demo's.
    void newRowsAfterTheDemo_data()
    {
        QTest::addColumn<QString>("sql");
        // Ids are left to the database; a row passes when execElsewhere completes, meaning no
        // drawn key met a demo row.
        QTest::newRow("book") << "INSERT INTO KITAP (KITAPADI) VALUES ('Yeni Kitap')";
        QTest::newRow("member") << "INSERT INTO UYELER (AD, SOYAD) VALUES ('Yeni', 'Üye')";
        QTest::newRow("loan") << "INSERT INTO ODUNC (UYEID, KITAPID, GELDIMI) VALUES (1, 1, 0)";
        QTest::newRow("fine") << "INSERT INTO CEZA (UYEID, TOPLAM) VALUES (1, 1)";
        QTest::newRow("class") << "INSERT INTO SINIF (SINIF) VALUES ('HAZIRLIK-A')";
        QTest::newRow("category") << "INSERT INTO KATEGORI (KATEGORI, KOD) VALUES ('YENİ', '999')";
    }
    void newRowsAfterTheDemo()
    {
        QFETCH(QString, sql);
        execElsewhere(path, sql);
    }

    void switchRefusesAnExistingFile()
    {
        // The file gets known bytes so the test can show the switch left it untouched.
        const QString other = dir.filePath("var.FDB");
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("bir dosya");
        f.close();
        QProcess p;
        p.start(exe(), {"--demo-database", other});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains("zaten var"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("bir dosya"));
    }

    void switchFillsANewDatabase()
    {
        // The yeni folder does not exist yet, so a zero exit means the switch made the folder as
        // well as the database.
        const QString fresh = dir.filePath("yeni/DAVRIKDB.FDB");
        QProcess p;
        p.start(exe(), {"--demo-database", fresh});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains("oluşturuldu"));
        // Uses CURRENT_DATE because the switch takes no day, so at least one loan must be overdue
        // when the test runs.
        QVERIFY(scalarElsewhere(fresh, "SELECT COUNT(*) FROM ODUNC WHERE GELDIMI = 0 AND GELISTAR < CURRENT_DATE").toInt() > 0);
    }
};

QTEST_GUILESS_MAIN(TestDemoDatabase)
#include "tst_demo_database.moc"
