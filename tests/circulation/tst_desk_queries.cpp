// The desk's and the member register's statements as built from the operator's input:
// the text travels as a parameter (so one statement serves every scan), and the built
// statements find the right rows on a real database whatever the text holds. Prefix
// searches carry a STARTING WITH part as well, since the engine uses no index for LIKE
// with a parameter.
#include "TestDb.h"
#include "circulation/DeskQueries.h"
#include "data/Dataset.h"
#include "members/MemberQueries.h"
#include <QtTest>

namespace q = circulation::queries;
namespace mq = members::queries;

namespace {
data::SqlText build(const QString &builder, int item, const QString &text)
{
    if (builder == "member")
        return mq::memberSearch(item, text);
    if (builder == "copy")
        return q::returnByCopy(item, text);
    return q::returnByMember(item, text);
}
}

class TestDeskQueries : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;

private slots:
    void initTestCase()
    {
        db = new TestDb;
        db->addBook(1, "O'NEİL ÖYKÜLERİ", "8690000000019", "D'1", 1, 1, 1, "ALİ D'OR");
        db->addMember(1, "Ayşe", "D'Alembert", "12");
        db->addMember(2, "Aydın", "Yılmaz", "123");
        db->exec("INSERT INTO ODUNC (UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID, BARKODNO) "
                 "VALUES (1, 1, DATE '2013-01-01', DATE '2013-01-16', 0, 1, '8690000000019')");
    }
    void cleanupTestCase() { delete db; }

    // Input → parameter: names and titles are upper-cased the Turkish way, numbers and
    // barcodes go as typed; the statement carries none of the operator's text, so two
    // scans share one statement text.
    void parameters_data()
    {
        QTest::addColumn<QString>("builder");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("fixed");   // the index's part of a prefix search (:P), null without
        QTest::addColumn<QString>("clause");
        const QString none;
        QTest::newRow("member number") << "member" << 0 << "1'2" << "1'2" << none << "U.OGRENCINO=:T";
        QTest::newRow("member identity") << "member" << 1 << "123" << "123" << none << "U.TCKIMLIKNO=:T";
        QTest::newRow("member name") << "member" << 2 << "ay" << "AY" << "AY" << "upper(U.AD collate PXW_TURK) LIKE :T || '%')";
        QTest::newRow("member surname") << "member" << 3 << "d'al%" << "D'AL%" << "D'AL" << "upper(U.SOYAD collate PXW_TURK) LIKE :T || '%')";
        QTest::newRow("member barcode") << "member" << 4 << "869a" << "869a" << none << "U.BARKODNO=:T";
        QTest::newRow("copy barcode") << "copy" << 0 << "x'" << "x'" << none << "K.BARKODNO=:T";
        QTest::newRow("copy title") << "copy" << 1 << "neil" << "NEİL" << none << "KITAPADI collate PXW_TURK) LIKE '%' || :T || '%')";
        QTest::newRow("copy isbn") << "copy" << 5 << "975-x" << "975-x" << none << "K.ISBN =:T";
        QTest::newRow("borrower number") << "borrower" << 0 << "12" << "12" << none << "U.OGRENCINO=:T";
        QTest::newRow("borrower surname") << "borrower" << 3 << "alem" << "ALEM" << none << "SOYAD collate PXW_TURK) LIKE '%' || :T || '%')";
        QTest::newRow("borrower barcode") << "borrower" << 4 << "8690001000001" << "8690001000001" << none << "U.BARKODNO =:T";
    }
    void parameters()
    {
        QFETCH(QString, builder);
        QFETCH(int, item);
        QFETCH(QString, text);
        QFETCH(QString, param);
        QFETCH(QString, fixed);
        QFETCH(QString, clause);
        const data::SqlText built = build(builder, item, text);
        QCOMPARE(built.params.size(), fixed.isNull() ? 1 : 2);
        QCOMPARE(built.param("T").toString(), param);
        QCOMPARE(built.param("P").toString(), fixed.isNull() ? QString() : fixed);
        // a plan, where one is given, follows the condition
        const QString condition = built.sql.left(built.sql.indexOf(QLatin1String(" PLAN ")));
        QVERIFY2(condition.endsWith(clause), qPrintable(built.sql));
        QVERIFY(!built.sql.contains(param));
        QCOMPARE(build(builder, item, QStringLiteral("başka")).sql, built.sql);
    }

    // The member search of the desk and of the member list is one statement; so are a
    // member's loans in the list and in the loans window.
    void sharedStatements()
    {
        QVERIFY(mq::memberSearch(0, "1").sql.startsWith(mq::searchBase()));
        const data::SqlText loans = mq::memberLoans(7);
        QCOMPARE(loans.param("UYEID").toInt(), 7);
        QVERIFY(loans.sql.endsWith("U.UYEID=:UYEID"));
        QCOMPARE(q::dueOn(QDate(2013, 1, 13)).param("GELISTAR").toDate(), QDate(2013, 1, 13));
        const QString dueBy = q::dueBy(QDate(2013, 1, 13)).sql;
        QVERIFY(dueBy.contains("O.GELISTAR<=:GELISTAR"));
        QVERIFY(dueBy.endsWith(" ORDER BY GELISTAR"));
    }

    // Each statement runs on the database and finds what the operator meant: quotes are
    // searched for, % and _ keep their LIKE meaning, text the database cannot hold is
    // refused (-1) rather than searched as question marks.
    void findsRows_data()
    {
        QTest::addColumn<QString>("builder");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::newRow("member number exact") << "member" << 0 << "12" << 1;
        QTest::newRow("member name prefix") << "member" << 2 << "ay" << 2;
        QTest::newRow("member name _ first") << "member" << 2 << "_y" << 2;
        QTest::newRow("member name % inside") << "member" << 2 << "a%n" << 1;
        QTest::newRow("member surname quote") << "member" << 3 << "d'al" << 1;
        QTest::newRow("member barcode") << "member" << 4 << "8690001000002" << 1;
        QTest::newRow("member emoji") << "member" << 2 << QString::fromUtf8("ay\xF0\x9F\x98\x80") << -1;
        QTest::newRow("open loan by title") << "copy" << 1 << "neil" << 1;
        QTest::newRow("open loan by inventory") << "copy" << 4 << "d'1" << 1;
        QTest::newRow("open loan by surname") << "borrower" << 3 << "alem" << 1;
        QTest::newRow("open loan by barcode") << "borrower" << 4 << "8690001000001" << 1;
        QTest::newRow("no loan for the other") << "borrower" << 0 << "123" << 0;
    }
    void findsRows()
    {
        QFETCH(QString, builder);
        QFETCH(int, item);
        QFETCH(QString, text);
        QFETCH(int, rows);
        data::Query ds(db->dm()->IBTransaction, "probe", QString());
        try {
            data::apply(build(builder, item, text), &ds);
            ds.open();
            ds.fetchAll();
        } catch (const fb::UnstorableText &) {
            QCOMPARE(rows, -1);
            return;
        }
        QCOMPARE(ds.rowCount(), rows);
    }
};

QTEST_MAIN(TestDeskQueries)
#include "tst_desk_queries.moc"
