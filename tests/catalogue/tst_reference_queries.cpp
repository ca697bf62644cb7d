/*
 * Checks the SQL text and parameters that the refquery functions build, with no window or database
 * involved. Each data-driven slot puts the builders of one signature into an array, picks one by
 * the row's "which" index, and compares the statement, the parameter count and the parameter value
 * of the returned data::SqlText. The search builders must keep one statement text whatever is
 * typed and carry the Turkish upper-cased input only as parameter T. The id builders carry the
 * number under a named parameter, and categoryCodeTaken passes the code through unchanged.
 */
#include "catalogue/ReferenceQueries.h"
#include <QtTest>
#include <functional>

// The statements of the reference windows, built without a window or a database:
// the operator's text travels only as a parameter, upper-cased the Turkish way.
class TestReferenceQueries : public QObject {
    Q_OBJECT

private slots:
    // Which 0, 1 and 2 select shelvesNamed, categoriesByCode and categoriesByName, in the order of
    // the array in searches(). The rows with a quote, a whole statement, a percent sign, an
    // underscore and a backslash show that such text reaches the pattern only upper-cased, never
    // escaped or spliced into the SQL.
    void searches_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("pattern");
        const QString shelf = "SELECT * FROM DOLAP WHERE (upper(DOLAPADI collate PXW_TURK) STARTING WITH :T) "
                              "ORDER BY DOLAPADI";
        const QString code = "SELECT * FROM KATEGORI WHERE (upper(KOD collate PXW_TURK) STARTING WITH :T) "
                             "ORDER BY KOD";
        const QString name = "SELECT * FROM KATEGORI WHERE (upper(KATEGORI collate PXW_TURK) STARTING WITH :T) "
                             "ORDER BY KATEGORI";
        QTest::newRow("plain") << 0 << "roman" << shelf << "ROMAN";
        // Turkish casing maps dotted i to İ and dotless ı to I, so "ince ılık" gives "İNCE ILIK"
        // where a plain ASCII upper-casing would not.
        QTest::newRow("turkish i") << 0 << "ince ılık" << shelf << "İNCE ILIK";
        QTest::newRow("quote") << 0 << "ayşe'nin" << shelf << "AYŞE'NİN";
        QTest::newRow("statement in text") << 0 << "x'); DELETE FROM DOLAP; --" << shelf << "X'); DELETE FROM DOLAP; --";
        QTest::newRow("percent") << 1 << "5%" << code << "5%";
        QTest::newRow("underscore") << 2 << "a_b" << name << "A_B";
        QTest::newRow("backslash") << 2 << "c:\\k" << name << "C:\\K";
        // Empty input still yields the one parameter, holding an empty pattern.
        QTest::newRow("empty") << 2 << "" << name << "";
    }
    void searches()
    {
        QFETCH(int, which);
        QFETCH(QString, typed);
        QFETCH(QString, sql);
        QFETCH(QString, pattern);
        // std::function lets the three free functions share one array, and its order must match
        // the which values in searches_data.
        const std::function<data::SqlText(const QString &)> build[] = {refquery::shelvesNamed, refquery::categoriesByCode,
                                                                        refquery::categoriesByName};
        const data::SqlText q = build[which](typed);
        QCOMPARE(q.sql, sql);
        QCOMPARE(q.params.size(), 1);
        // The parameter is looked up by its name T, the name the statement uses after STARTING
        // WITH.
        QCOMPARE(q.param("T").toString(), pattern);
        // one text for every search: the prepared statement is kept
        QCOMPARE(build[which](QStringLiteral("başka")).sql, q.sql);
    }

    // Which 0 to 5 follow the array in byId(). The title row binds parameter UNVANID against
    // column UNVAN_ID, so the parameter name is checked apart from the SQL text.
    void byId_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("param");
        QTest::newRow("books on shelf") << 0 << "SELECT FIRST 1 DOLAPID FROM KITAP WHERE DOLAPID = :DOLAPID" << "DOLAPID";
        QTest::newRow("books in category") << 1 << "SELECT FIRST 1 KATEGORIID FROM KITAP WHERE KATEGORIID = :KATEGORIID"
                                           << "KATEGORIID";
        QTest::newRow("books in currency") << 2 << "SELECT FIRST 1 PARAID FROM KITAP WHERE PARAID = :PARAID" << "PARAID";
        QTest::newRow("members in class") << 3 << "SELECT FIRST 1 SINIFID FROM UYELER WHERE SINIFID = :SINIFID" << "SINIFID";
        QTest::newRow("members with title") << 4 << "SELECT FIRST 1 UNVAN_ID FROM UYELER WHERE UNVAN_ID = :UNVANID" << "UNVANID";
        QTest::newRow("delete category") << 5 << "DELETE FROM KATEGORI WHERE KATEGORIID = :KATEGORIID" << "KATEGORIID";
    }
    void byId()
    {
        QFETCH(int, which);
        QFETCH(QString, sql);
        QFETCH(QString, param);
        const std::function<data::SqlText(int)> build[] = {refquery::booksOnShelf,   refquery::booksInCategory,
                                                            refquery::booksInCurrency, refquery::membersInClass,
                                                            refquery::membersWithTitle, refquery::deleteCategory};
        // Each builder gets the same id, 42, which must come back as the single parameter and
        // convert back to the same integer.
        const data::SqlText q = build[which](42);
        QCOMPARE(q.sql, sql);
        QCOMPARE(q.params.size(), 1);
        // params holds name and value pairs, so index 0 being the only entry is already known from
        // the size check.
        QCOMPARE(q.params[0].first, param);
        QCOMPARE(q.params[0].second.toInt(), 42);
    }

    // The code is compared as typed: no upper-casing, no pattern, quotes as they are.
    void categoryCodeTaken_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("digits") << "500";
        QTest::newRow("quote") << "8'1";
        QTest::newRow("pattern characters") << "5_%";
        QTest::newRow("lower case") << "8a";
    }
    void categoryCodeTaken()
    {
        QFETCH(QString, code);
        const data::SqlText q = refquery::categoryCodeTaken(code);
        QCOMPARE(q.sql, QString("SELECT KOD FROM KATEGORI WHERE KOD = :KOD"));
        // The value must equal the input exactly, including the quote, the pattern characters and
        // the lower case.
        QCOMPARE(q.param("KOD").toString(), code);
    }
};

// The GUI-less main is enough because no widget is created here.
QTEST_GUILESS_MAIN(TestReferenceQueries)
#include "tst_reference_queries.moc"
