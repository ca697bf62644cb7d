/*
 * Checks the statements bookq builds for each search criterion of the two finders: first as text
 * and parameters, then by running them against a database. findBooks_data and findBooks compare
 * the tail of each statement, its FROM clause and its flattened parameters with strings built
 * through prefix(). searchesRun_data and searchesRun fill a TestDb on the first row only and apply
 * the same statements to the data module's datasets, comparing the sorted titles found.
 * otherStatements covers the remaining builders, and cleanupTestCase frees the database if one was
 * made.
 */
#include "WindowTests.h"
#include "TestDb.h"
#include "catalogue/BookQueries.h"
#include "data/BookList.h"
#include <QtTest>

using bookq::Finder;

// The book statements as built from the operator's input, and the same statements run
// against a real database.
class TestBookQueries : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;

    // Flattens the parameters to name=value pairs joined by |, in the order s.params yields them,
    // so one string comparison checks names, values and count together. For example, P = AYŞE'NİN
    // and T = AYŞE'NİN %_ give "P=AYŞE'NİN |T=AYŞE'NİN %_".
    static QString params(const data::SqlText &s)
    {
        QStringList out;
        for (const auto &[name, value] : s.params)
            out << name + u'=' + value.toString();
        return out.join(u'|');
    }

    // A prefix search as the engine sees it: STARTING WITH for the index, LIKE for % and _.
    static QString prefix(const QString &expr)
    {
        // Both halves upper-case the column under the PXW_TURK collation so that it compares with
        // the upper-cased parameters; for KITAPADI, u is upper(KITAPADI collate PXW_TURK).
        const QString u = "upper(" + expr + " collate PXW_TURK)";
        // A row must pass both tests. STARTING WITH :P narrows by the literal part before any
        // wildcard, then LIKE :T || '%' applies the whole text with % and _ active. So P empty and
        // T '_A' finds titles whose second letter is A.
        return '(' + u + " STARTING WITH :P AND " + u + " LIKE :T || '%')";
    }

private slots:
    // db exists only if searchesRun ran; deleting the null pointer it otherwise holds does
    // nothing.
    void cleanupTestCase() { delete db; }

    // The condition each criterion adds, and the parameters. Every text is a parameter
    // (quotes stay as typed), so the statement is the same whatever was typed; a prefix
    // search's :P is the text up to its first % or _.
    void findBooks_data()
    {
        // condition is the expected tail of the statement after any plan is cut out, and params
        // the expected flattened parameters from params(). choice carries the Category or Shelf
        // selection, and text is ignored for those two criteria.
        QTest::addColumn<Finder>("finder");
        QTest::addColumn<int>("criterion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("choice");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("params");
        // e builds the edit window's statements on KITAP alone; d builds the loan desk's, whose
        // columns carry the K., D. and KA. aliases.
        const Finder e = Finder::EditWindow, d = Finder::LoanDesk;
        // A barcode is matched whole with =, so only T is bound, and the quote and blank stay as
        // typed.
        QTest::newRow("barcode as typed") << e << int(bookq::Barcode) << "869'1 x" << QVariant()
                                          << "BARKODNO = :T ORDER BY BARKODNO" << "T=869'1 x";
        QTest::newRow("title, Turkish upper case") << e << int(bookq::Title) << "ayşe'nin kitabı" << QVariant()
                                                   << prefix("KITAPADI") + " ORDER BY KITAPADI" << "P=AYŞE'NİN KİTABI|T=AYŞE'NİN KİTABI";
        // The text upper-cases to AYŞE'NİN %_. :P stops before the first %, keeping the trailing
        // blank, so P is "AYŞE'NİN " while T keeps the wildcards.
        QTest::newRow("title, % then _") << e << int(bookq::Title) << "ayşe'nin %_" << QVariant()
                                         << prefix("KITAPADI") + " ORDER BY KITAPADI" << "P=AYŞE'NİN |T=AYŞE'NİN %_";
        // _ is the first character, so P is empty and only the LIKE restricts the rows.
        QTest::newRow("title, _ first") << d << int(bookq::Title) << "_a" << QVariant()
                                        << prefix("K.KITAPADI") + " ORDER BY K.KITAPADI" << "P=|T=_A";
        // A null text still yields empty P and T rather than nulls, so every title starts with P
        // and matches T || '%'.
        QTest::newRow("empty title matches all") << e << int(bookq::Title) << QString() << QVariant()
                                                 << prefix("KITAPADI") + " ORDER BY KITAPADI" << "P=|T=";
        QTest::newRow("desk title") << d << int(bookq::Title) << "o'" << QVariant()
                                    << prefix("K.KITAPADI") + " ORDER BY K.KITAPADI" << "P=O'|T=O'";
        // In the edit window all three author columns use the prefix form, OR-ed inside one
        // bracket, and this row expects no ORDER BY at the end.
        QTest::newRow("authors, all prefixes") << e << int(bookq::Author) << "ali'" << QVariant()
                                               << '(' + prefix("YAZAR") + " OR " + prefix("YAZAR2") + " OR " + prefix("YAZAR3") + ')'
                                               << "P=ALİ'|T=ALİ'";
        // The desk keeps the prefix form for the first author but looks for the text anywhere
        // inside the second and third, with '%' on both sides of :T.
        QTest::newRow("desk authors, 2 and 3 anywhere")
            << d << int(bookq::Author) << "ali'" << QVariant()
            << '(' + prefix("K.YAZAR") + " OR (upper(K.YAZAR2 collate PXW_TURK) LIKE '%' || :T || '%') "
               "OR (upper(K.YAZAR3 collate PXW_TURK) LIKE '%' || :T || '%'))"
            << "P=ALİ'|T=ALİ'";
        QTest::newRow("publisher") << d << int(bookq::Publisher) << "iş" << QVariant()
                                   << prefix("K.YAYINEVI") + " ORDER BY K.YAYINEVI" << "P=İŞ|T=İŞ";
        // The inventory number is compared whole with =, so no P is bound and a part of the number
        // finds nothing.
        QTest::newRow("inventory number whole") << e << int(bookq::InventoryNo) << "db-2'" << QVariant()
                                                << "UPPER(DEMIRBASNO collate PXW_TURK) = :T" << "T=DB-2'";
        QTest::newRow("isbn") << e << int(bookq::Isbn) << "975-x" << QVariant() << prefix("ISBN") << "P=975-X|T=975-X";
        // The keyword's T keeps % and _ as typed, so they act as wildcards inside the pattern that
        // '%' wraps on both sides.
        QTest::newRow("keyword anywhere") << e << int(bookq::Keyword) << "50%_'" << QVariant()
                                          << "(upper(KONUSU collate PXW_TURK) LIKE '%' || :T || '%')" << "T=50%_'";
        QTest::newRow("empty keyword is not null") << e << int(bookq::Keyword) << QString() << QVariant()
                                                   << "(upper(KONUSU collate PXW_TURK) LIKE '%' || :T || '%')" << "T=";
        // The edit window binds the chosen id as the integer :ID and ignores the text.
        QTest::newRow("category by id") << e << int(bookq::Category) << QString() << QVariant(6) << "KATEGORIID = :ID" << "ID=6";
        QTest::newRow("shelf by id") << e << int(bookq::Shelf) << QString() << QVariant(3) << "DOLAPID = :ID" << "ID=3";
        // The desk binds the chosen name, upper-cased, as :C and compares it with the name column
        // of the joined category or shelf table.
        QTest::newRow("desk category by name") << d << int(bookq::Category) << QString() << QVariant("o'nun dolabı")
                                               << "UPPER(KA.KATEGORI collate PXW_TURK) = :C" << "C=O'NUN DOLABI";
        QTest::newRow("desk shelf by name") << d << int(bookq::Shelf) << QString() << QVariant("raf")
                                            << "UPPER(D.DOLAPADI collate PXW_TURK) = :C" << "C=RAF";
    }
    void findBooks()
    {
        QFETCH(Finder, finder);
        QFETCH(int, criterion);
        QFETCH(QString, text);
        QFETCH(QVariant, choice);
        QFETCH(QString, condition);
        QFETCH(QString, params);
        // criterion is passed as a plain int, which is how unknownCriterion can pass a value
        // outside the enum.
        const data::SqlText s = bookq::findBooks(finder, criterion, text, choice);
        // the desk's plan, where it has one, stands between the condition and the order
        QString sql = s.sql;
        // Cuts from " PLAN " up to " ORDER BY ", or to the end when no order follows. For example,
        // "cond PLAN (...) ORDER BY X" becomes "cond ORDER BY X", so one expected tail serves with
        // or without a plan.
        if (const qsizetype plan = sql.indexOf(QLatin1String(" PLAN ")); plan >= 0) {
            const qsizetype order = sql.indexOf(QLatin1String(" ORDER BY "), plan);
            sql.remove(plan, (order < 0 ? sql.size() : order) - plan);
        }
        // On failure the message prints the whole statement, plan included.
        QVERIFY2(sql.endsWith(condition), qPrintable(s.sql));
        // The desk reads four tables in one join, which is why its conditions name columns through
        // aliases; the edit window reads KITAP alone.
        QVERIFY(s.sql.contains(finder == Finder::LoanDesk ? "FROM KITAP K, DOLAP D, PARA P, KATEGORI KA WHERE" : "FROM KITAP WHERE"));
        QCOMPARE(this->params(s), params);
        // the statement is the same for every text, so it is prepared once
        QCOMPARE(bookq::findBooks(finder, criterion, "other", 1).sql, s.sql);
        // a null text goes as the empty text: `NULL || '%'` would match nothing
        for (const auto &[name, value] : s.params)
            QVERIFY(!value.isNull() && !(value.typeId() == QMetaType::QString && value.toString().isNull()));
    }

    // Criterion 9 matches no branch; the result, built with the default choice, must equal a
    // default-constructed SqlText.
    void unknownCriterion() { QCOMPARE(bookq::findBooks(Finder::EditWindow, 9, "x"), data::SqlText()); }

    void otherStatements()
    {
        const data::SqlText similar = bookq::similarTitles("ayşe'%");
        // Similar titles use the same prefix form on KITAPADI with no ORDER BY after it.
        QCOMPARE(similar.sql, "SELECT * FROM KITAP WHERE " + prefix("KITAPADI"));
        // P stops before the typed %, while T keeps it, so the % still works as a wildcard in the
        // LIKE.
        QCOMPARE(params(similar), QString("P=AYŞE'|T=AYŞE'%"));
        // A null title must still bind a non-null P, for the same reason findBooks checks its
        // parameters.
        QCOMPARE(bookq::similarTitles(QString()).param("P").toString().isNull(), false);
        // the book list and the data module share one statement
        QCOMPARE(bookq::bookListBase(), data::bookListSelect());
        // The duplicate-barcode statement takes no input, so it binds nothing.
        QVERIFY(bookq::duplicateBarcodes().params.isEmpty());
    }

    // The statements run on the engine: quotes are searched for, % and _ keep their
    // LIKE meaning, the empty text lists every book, the desk finds later authors inside
    // the name.
    void searchesRun_data()
    {
        QTest::addColumn<Finder>("finder");
        QTest::addColumn<int>("criterion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("choice");
        QTest::addColumn<QStringList>("found");   // KITAPADI, sorted
        const Finder e = Finder::EditWindow, d = Finder::LoanDesk;
        QTest::newRow("quote in title") << e << int(bookq::Title) << "ayşe'n" << QVariant() << QStringList{"Ayşe'nin Kitabı"};
        QTest::newRow("empty title") << e << int(bookq::Title) << "" << QVariant()
                                     << QStringList{"A_B", "Ayşe'nin Kitabı", "Yüzde 100% Türk"};
        QTest::newRow("underscore is one character") << e << int(bookq::Title) << "a_" << QVariant()
                                                     << QStringList{"A_B", "Ayşe'nin Kitabı"};
        QTest::newRow("percent") << d << int(bookq::Title) << "yüzde 100%" << QVariant() << QStringList{"Yüzde 100% Türk"};
        QTest::newRow("_ and % inside") << d << int(bookq::Title) << "yüzde 1_0%t" << QVariant() << QStringList{"Yüzde 100% Türk"};
        QTest::newRow("_ first") << e << int(bookq::Title) << "_ü" << QVariant() << QStringList{"Yüzde 100% Türk"};
        QTest::newRow("quote in publisher") << d << int(bookq::Publisher) << "can'" << QVariant() << QStringList{"A_B"};
        QTest::newRow("isbn prefix") << e << int(bookq::Isbn) << "975-" << QVariant() << QStringList{"A_B"};
        QTest::newRow("quote in barcode") << d << int(bookq::Barcode) << "X'1" << QVariant() << QStringList{"A_B"};
        QTest::newRow("edit: later author as prefix") << e << int(bookq::Author) << "zek" << QVariant()
                                                      << QStringList{"Ayşe'nin Kitabı"};
        QTest::newRow("edit: not inside") << e << int(bookq::Author) << "eki" << QVariant() << QStringList{};
        QTest::newRow("desk: later author inside") << d << int(bookq::Author) << "eki" << QVariant()
                                                   << QStringList{"Ayşe'nin Kitabı"};
        QTest::newRow("desk: first author by its beginning") << d << int(bookq::Author) << "ali v" << QVariant()
                                                             << QStringList{"Ayşe'nin Kitabı"};
        QTest::newRow("desk: first author not inside") << d << int(bookq::Author) << "veli" << QVariant() << QStringList{};
        QTest::newRow("inventory number whole") << e << int(bookq::InventoryNo) << "db-1" << QVariant() << QStringList{"A_B"};
        QTest::newRow("inventory number part") << d << int(bookq::InventoryNo) << "db" << QVariant() << QStringList{};
        QTest::newRow("keyword inside") << e << int(bookq::Keyword) << "ROMA" << QVariant() << QStringList{"Yüzde 100% Türk"};
        QTest::newRow("category id") << e << int(bookq::Category) << "" << QVariant(1) << QStringList{"Ayşe'nin Kitabı", "Yüzde 100% Türk"};
    }
    void searchesRun()
    {
        QFETCH(Finder, finder);
        QFETCH(int, criterion);
        QFETCH(QString, text);
        QFETCH(QVariant, choice);
        QFETCH(QStringList, found);
        // The database is built on the first data row only and kept for the remaining rows;
        // cleanupTestCase frees it.
        if (!db) {
            db = new TestDb;
            // The titles carry a quote, an underscore and a percent sign, so the rows can tell
            // literal characters from LIKE wildcards.
            db->addBook(1, "Ayşe'nin Kitabı", "8690001000011", "DB-2", 1, 1, 1, "Ali Veli");
            db->exec("INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (2, 'Roman', '2')");
            db->addBook(2, "A_B", "X'1", "DB-1", 2);
            db->addBook(3, "Yüzde 100% Türk", "8690001000035");
            // Book 1's second author, book 3's keyword and book 2's publisher (with a doubled
            // quote) and ISBN are set afterwards; the author, keyword, publisher and ISBN rows
            // depend on them.
            db->exec({"UPDATE KITAP SET YAZAR2 = 'Zeki Demir' WHERE KITAP_ID = 1",
                      "UPDATE KITAP SET KONUSU = 'tarihi roman' WHERE KITAP_ID = 3",
                      "UPDATE KITAP SET YAYINEVI = 'Can''ın Yayınları', ISBN = '975-1' WHERE KITAP_ID = 2"});
        }
        // The desk's statement goes to QKitap and the edit window's to QKitapp, since each
        // statement names its own columns and aliases.
        data::Dataset *q = finder == Finder::LoanDesk ? DM->QKitap : DM->QKitapp;
        data::apply(bookq::findBooks(finder, criterion, text, choice), q);
        q->open();
        // The titles are sorted before comparing because some criteria add no ORDER BY and the
        // desk's order may differ.
        QStringList titles = windowtests::column(q, "KITAPADI");
        titles.sort();
        QCOMPARE(titles, found);
        // The dataset is closed again so that the next row applies its statement to a closed
        // dataset.
        q->close();
    }
};

QTEST_MAIN(TestBookQueries)
#include "tst_book_queries.moc"
