#include "PlanTools.h"
#include "TestDb.h"
#include "members/MemberQueries.h"
#include "data/BookList.h"
#include "data/ListIndexes.h"
#include "common/Cp1254.h"
#include "common/Text.h"
#include "data/SqlText.h"
#include "fb/Client.h"
#include "fb/Statement.h"
#include <QtTest>
#include <algorithm>

// The book and member lists sorted through an index walk against the plain sort it replaces: the same
// rows in the same key order, a plan without SORT, and the indexes on older databases.
class TestListOrder : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;

    // The columns whose titles sort each list.
    static QStringList fields(const QString &list)
    {
        if (list == QLatin1String("books"))
            return {"BARKODNO", "KITAPADI", "CILT", "DEMIRBASNO", "YAYINEVI", "YAZAR", "YAZAR2", "YAZAR3", "DOLAPADI",
                    "KATEGORI", "ISBN", "BASIMTRH", "BASKI", "SAYFASAY", "STOKSAY", "FIYAT", "PARA_KISA"};
        return {"UYEID", "BARKODNO", "AD", "SOYAD", "TCKIMLIKNO", "SINIF", "OGRENCINO", "CEPTEL", "UNVAN", "EPOSTA",
                "ADRES", "SEHIR"};
    }

    static QString plainSql(const QString &list, const QString &field, const QString &direction)
    {
        const QString base = list == QLatin1String("books") ? data::bookListSelect() : members::queries::sortBase();
        return base + " ORDER BY " + field + (direction.isEmpty() ? QString() : ' ' + direction);
    }

    static QString sortedSql(const QString &list, const QString &field, const QString &direction)
    {
        return list == QLatin1String("books") ? data::bookListSorted(field, direction)
                                              : data::memberListSorted(members::queries::sortBase(), field, direction);
    }

    struct Result {
        QStringList columns;
        QList<QVariantList> rows;
    };

    Result run(const QString &sql)
    {
        fb::Statement s(db->dm()->IBTransaction);
        s.prepare(sql);
        Result r;
        for (const auto &c : s.columns())
            r.columns << c.name;
        auto cursor = s.openCursor();
        QByteArray row;
        while (cursor->fetch(row))
            r.rows << fb::row::fields(row, s.columns());
        cursor->close();
        return r;
    }

    QString plan(const QString &sql) { return plantools::planOf(db->dm()->IBTransaction, sql); }

    static void sortCases()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("direction");
        for (const QString &list : {QStringLiteral("books"), QStringLiteral("members")})
            for (const QString &f : fields(list))
                for (const QString &d : {QString(), QStringLiteral("ASC"), QStringLiteral("DESC")})
                    QTest::addRow("%s %s %s", qPrintable(list), qPrintable(f), d.isEmpty() ? "(first click)" : qPrintable(d))
                        << list << f << d;
    }

private slots:
    void initTestCase()
    {
        db = new TestDb;
        QVERIFY(listindex::ready());
        // Turkish names whose order differs from the byte order, equal keys, NULLs in
        // every sortable column, and reference rows with NULL or equal names.
        db->exec(QStringList{
            "INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (2, 'Çocuk', '2')",
            "INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (3, 'İnceleme', '3')",
            "INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (4, NULL, '4')",
            "INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (5, 'Çocuk', '5')",
            "INSERT INTO DOLAP (DOLAPID, DOLAPADI) VALUES (2, 'Şiir Rafı')",
            "INSERT INTO DOLAP (DOLAPID, DOLAPADI) VALUES (3, NULL)",
            "INSERT INTO DOLAP (DOLAPID, DOLAPADI) VALUES (4, 'ılık')",
            "INSERT INTO PARA (PARA_ID, PARA_KISA, PARA_UZUN) VALUES (2, 'ÜSD', 'Dolar')",
            "INSERT INTO PARA (PARA_ID, PARA_KISA, PARA_UZUN) VALUES (3, NULL, NULL)",
        });
        const char *titles[] = {"Çalıkuşu", "Cesur", "ırmak", "Işık", "İnci", "ince", "Şeker", "Saat", "Ödev",
                                "Orman", "Üzüm", "uzun", "Çalıkuşu", nullptr, "Zeytin", "çam", "Ilgaz", "İnci"};
        const int n = int(std::size(titles));
        for (int i = 0; i < n; ++i) {
            auto q = [&](const QString &v) { return (i % 5 == 3) ? QStringLiteral("NULL") : u'\'' + v + u'\''; };
            auto num = [&](int v) { return (i % 4 == 2) ? QStringLiteral("NULL") : QString::number(v); };
            db->exec(QStringLiteral("INSERT INTO KITAP (KITAP_ID, BARKODNO, DEMIRBASNO, KITAPADI, YAZAR, YAZAR2, YAZAR3, YAYINEVI,"
                                    " ISBN, BASIMTRH, SAYFASAY, STOKSAY, FIYAT, PARAID, CILT, BASKI, KATEGORIID, DOLAPID)"
                                    " VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, %15, %16, %17, %18)")
                         .arg(100 + i)
                         .arg(q(QString::number(86900 + i % 7)), q(QStringLiteral("D%1").arg(i % 6)),
                              titles[i] ? u'\'' + QString::fromUtf8(titles[i]) + u'\'' : QStringLiteral("NULL"),
                              q(QString::fromUtf8(titles[(i + 3) % n] ? titles[(i + 3) % n] : "Ağaç")),
                              q(i % 2 ? QStringLiteral("Şahin") : QStringLiteral("Sevim")), q(QStringLiteral("Ümit")),
                              q(QString::fromUtf8(i % 3 ? "İz" : "Işıl")), q(QStringLiteral("978-%1").arg(i % 4)))
                         .arg(q(QString::number(1990 + i % 3)), num(100 + 10 * (i % 3)), num(i % 2), num(i % 3 ? 12 : 7))
                         .arg(1 + i % 3)
                         .arg(num(1 + i % 2), num(i % 3))
                         .arg(1 + i % 5)
                         .arg(1 + i % 4));
        }
        // A book whose category row is gone is left out by both statements.
        db->exec("INSERT INTO KITAP (KITAP_ID, KITAPADI, KATEGORIID, DOLAPID, PARAID) VALUES (200, 'Yetim', 99, 1, 1)");

        db->exec(QStringList{
            "INSERT INTO SINIF (SINIFID, SINIF) VALUES (2, '9-Ç')",
            "INSERT INTO SINIF (SINIFID, SINIF) VALUES (3, '9-C')",
            "INSERT INTO SINIF (SINIFID, SINIF) VALUES (4, NULL)",
            "INSERT INTO UNVAN (UNVAN_ID, UNVAN, SURE, GUNBASCEZA, MAKSKITAP) VALUES (2, 'Öğretmen', 30, 0, 5)",
            "INSERT INTO UNVAN (UNVAN_ID, UNVAN, SURE, GUNBASCEZA, MAKSKITAP) VALUES (3, NULL, 30, 0, 5)",
        });
        const char *names[] = {"Işıl", "İlker", "ilkay", "ırmak", "Çağrı", "Cem", "Şule", "Selin", "Ömer", "Oya",
                               "Ümit", "Işıl", nullptr, "Zeynep"};
        const int m = int(std::size(names));
        for (int i = 0; i < m; ++i) {
            auto q = [&](const QString &v) { return (i % 5 == 2) ? QStringLiteral("NULL") : u'\'' + v + u'\''; };
            db->exec(QStringLiteral("INSERT INTO UYELER (UYEID, BARKODNO, AD, SOYAD, TCKIMLIKNO, OGRENCINO, EPOSTA, CEPTEL,"
                                    " ADRES, SEHIR, SINIFID, UNVAN_ID) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12)")
                         .arg(300 + i)
                         .arg(q(QString::number(869000 + i % 5)),
                              names[i] ? u'\'' + QString::fromUtf8(names[i]) + u'\'' : QStringLiteral("NULL"),
                              q(QString::fromUtf8(names[(i + 4) % m] ? names[(i + 4) % m] : "Ağa")),
                              q(QString::number(100 + i % 3)), q(QString::number(i % 6)),
                              q(QString::fromUtf8(i % 2 ? "şen@okul" : "can@okul")), q(QString::number(555 + i % 4)),
                              q(QString::fromUtf8(i % 3 ? "İzmir yolu" : "Çarşı")))
                         .arg(q(QString::fromUtf8(i % 2 ? "İzmir" : "Iğdır")))
                         .arg(1 + i % 4)
                         .arg(1 + i % 3));
        }
        // A member whose class row is gone is left out by both.
        db->exec("INSERT INTO UYELER (UYEID, AD, SINIFID, UNVAN_ID) VALUES (400, 'Yalnız', 99, 1)");
    }
    void cleanupTestCase() { delete db; }

    // Every title click gives the rows of the plain ORDER BY: the same rows and columns,
    // the sort keys in the same sequence (rows with equal keys may trade places, as the
    // plain sort promises no order among them either).
    void sameRowsAsPlainSort_data() { sortCases(); }
    void sameRowsAsPlainSort()
    {
        QFETCH(QString, list);
        QFETCH(QString, field);
        QFETCH(QString, direction);
        const Result old = run(plainSql(list, field, direction));
        const Result now = run(sortedSql(list, field, direction));
        QCOMPARE(now.columns, old.columns);
        // the fixture less the row whose category or class row is gone
        QCOMPARE(old.rows.size(), list == QLatin1String("books") ? 18 : 14);
        const int key = old.columns.indexOf(field);
        QVERIFY(key >= 0);
        const plantools::Ordered before = plantools::ordered(old.rows, key), after = plantools::ordered(now.rows, key);
        QCOMPARE(after.keys, before.keys);
        QCOMPARE(after.rows, before.rows);
    }

    // The engine walks an index in the list's order: no SORT step before the first row.
    void planHasNoSort_data() { sortCases(); }
    void planHasNoSort()
    {
        QFETCH(QString, list);
        QFETCH(QString, field);
        QFETCH(QString, direction);
        const QString p = plan(sortedSql(list, field, direction));
        QVERIFY2(!p.contains(QLatin1String("SORT")), qPrintable(p));
        QVERIFY2(p.contains(QLatin1String(" ORDER ")), qPrintable(p));
    }

    // The bounds of a prefix search: the prefix in lower case and the prefix with its
    // last letter stepped on; none where the collation gives no such range.
    void prefixBounds_data()
    {
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("from");   // null: no bounds
        QTest::addColumn<QString>("below");
        QTest::newRow("Turkish letters") << "KAYI" << "kayı" << "kayi";
        QTest::newRow("dotted capital I") << "İ" << "i" << "j";
        QTest::newRow("dotless I steps to dotted") << "KI" << "kı" << "ki";
        QTest::newRow("C steps to Ç, S to Ş") << "AÇS" << "açs" << "açş";
        QTest::newRow("marks and digits inside") << "1-A" << "1-a" << "1-b";
        QTest::newRow("a digit last") << "TR 08" << "tr 08" << "tr 09";
        QTest::newRow("Z last") << "AZ" << "az" << "a[";
        QTest::newRow("9 last") << "19" << "19" << "1:";
        QTest::newRow("a blank last") << "KAYIP " << QString() << QString();
        QTest::newRow("a wildcard") << "KA%P" << QString() << QString();
        QTest::newRow("an underscore") << "K_" << QString() << QString();
        QTest::newRow("another alphabet's letter") << "CAFÉ" << QString() << QString();
        QTest::newRow("empty") << "" << QString() << QString();
        QTest::newRow("longer than the column") << QString(101, u'A') << QString() << QString();
    }
    void prefixBounds()
    {
        QFETCH(QString, upper);
        QFETCH(QString, from);
        QFETCH(QString, below);
        const auto b = data::upperPrefixBounds(upper, 100);
        QCOMPARE(b.has_value(), !from.isNull());
        if (b) {
            QCOMPARE(b->from, from);
            QCOMPARE(b->below, below);
        }
    }

    // Every text of one and two characters (and two plus a letter) over both cases of the
    // Turkish alphabet, letters of other alphabets, digits and marks: for each prefix with
    // bounds, the engine's walk between them gives exactly the rows of the upper-case
    // search, in the same order. This holds the collation to what the bounds assume.
    void prefixBoundsHoldInTheCollation()
    {
        const QString chars = TurkishAlphabet(false) + TurkishAlphabet(true) + QStringLiteral("éÉäÄîÎïÏûÛÿßñÑåÅøØ0189-.'[:~");
        QStringList set{"CREATE TABLE PB_CHARS (C VARCHAR(1) CHARACTER SET WIN1254)", "CREATE TABLE PB (S VARCHAR(100) CHARACTER SET WIN1254)",
                        "CREATE INDEX IX_PB ON PB (S)"};
        db->exec(set);
        QStringList rows;
        for (QChar c : chars)
            rows << "INSERT INTO PB_CHARS VALUES (" + SqlQuoted(QString(c)) + ')';
        rows << "INSERT INTO PB SELECT C FROM PB_CHARS" << "INSERT INTO PB SELECT A.C || B.C FROM PB_CHARS A, PB_CHARS B"
             << "INSERT INTO PB SELECT A.C || B.C || 'k' FROM PB_CHARS A, PB_CHARS B";
        db->exec(rows);

        QStringList prefixes;
        for (QChar c : chars)
            prefixes << TurkishUpper(QString(c));
        for (QChar c : TurkishAlphabet(true) + QStringLiteral("09-"))
            for (QChar d : QStringLiteral("AIİÇŞÖÜYZ19-"))
                prefixes << QString(c) + d;
        prefixes << "AAK" << "İIK" << "Y1K";
        int bounded = 0;
        for (const QString &p : prefixes) {
            const auto b = data::upperPrefixBounds(p, 100);
            if (!b)
                continue;
            ++bounded;
            const QString search = "SELECT S FROM PB WHERE UPPER(S COLLATE PXW_TURK) LIKE " + SqlQuoted(p + '%');
            const QString walk = search + " AND S >= " + SqlQuoted(b->from) + " AND S < " + SqlQuoted(b->below) + " PLAN (PB ORDER IX_PB)";
            QStringList old, now;
            for (const QVariantList &r : run(search + " ORDER BY S").rows)
                old << r.value(0).toString();
            for (const QVariantList &r : run(walk + " ORDER BY S").rows)
                now << r.value(0).toString();
            QVERIFY2(!old.isEmpty(), qPrintable(p));
            QVERIFY2(now == old, qPrintable(p + ": " + now.join(u',') + " / " + old.join(u',')));
        }
        QVERIFY(bounded > 0);
        db->exec(QStringList{"DROP TABLE PB", "DROP TABLE PB_CHARS"});
    }

    // A database made before these indexes gets them at start; while they are missing the
    // list keeps the plain statement, which needs none.
    void earlierDatabaseGetsIndexes()
    {
        fb::Attachment &att = db->dm()->IBDB;
        QCOMPARE(listindex::missing(att), QStringList());   // the schema makes them all
        db->exec(QStringList{"DROP INDEX IX_KITAP_D_KITAPADI", "DROP INDEX IX_KATEGORI_A_KATEGORI"});
        QCOMPARE(listindex::missing(att), (QStringList{"IX_KITAP_D_KITAPADI", "IX_KATEGORI_A_KATEGORI"}));

        listindex::setReady(false);
        QCOMPARE(data::bookListSorted("KITAPADI", "DESC"), data::bookListSelect() + " ORDER BY KITAPADI DESC");
        QVERIFY(plan(data::bookListSorted("KITAPADI", "DESC")).contains(QLatin1String("SORT")));
        QCOMPARE(run(data::bookListSorted("KATEGORI", QString())).rows.size(), 18);

        db->dm()->IBTransaction.commit();   // as at start: nothing else open on the tables
        db->dm()->IBTransaction.start();
        QCOMPARE(listindex::ensure(att), QStringList());
        QCOMPARE(listindex::missing(att), QStringList());
        listindex::setReady(true);
        QVERIFY(!plan(data::bookListSorted("KITAPADI", "DESC")).contains(QLatin1String("SORT")));
    }
};

QTEST_MAIN(TestListOrder)
#include "tst_list_order.moc"
