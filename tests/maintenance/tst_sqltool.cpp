/*
 * Tests QueryWindow and TemplateTool against a database holding 250 books, added once in
 * initTestCase. runText puts SQL into the memo, clicks run and waits until the runner stops being
 * busy, because results arrive after bdeneClick returns. The tests check that every kind of write
 * is refused and leaves the data unchanged, that a long result arrives 200 rows at a time as the
 * grid asks for more, and that an empty memo and the sample query behave as expected. They also
 * check that a runaway query can be cancelled, and that the template tool builds its statements
 * from the chosen table and columns.
 */
#include "TestDb.h"
#include "WindowTests.h"
#include "common/Session.h"
#include "maintenance/SqlTool.h"
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest>

using windowtests::control;

// The query window and its template tool over a real database.
class TestSqlTool : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;

    QueryWindow *window() { return openWindow<QueryWindow>(false); }
    void runText(QueryWindow *w, const QString &sql)
    {
        control<QPlainTextEdit>(w, "Memo1")->setPlainText(sql);
        w->bdeneClick();
        // Up to 30 s for the query to finish before the test fails.
        QTRY_VERIFY_WITH_TIMEOUT(!w->runner()->busy(), 30000);
    }
    // Reads the status label sbPanel<i>, e.g. panel(w, 1) is the row count text.
    QString panel(QueryWindow *w, int i) { return control<QLabel>(w, QStringLiteral("sbPanel%1").arg(i))->text(); }
    // Folds both counts into one number: 250 books and 2 classes give 250002, so a change to
    // either table changes the result.
    int rows() { return db->count("SELECT COUNT(*) FROM KITAP") * 1000 + db->count("SELECT COUNT(*) FROM SINIF"); }

private slots:
    void initTestCase()
    {
        db = new TestDb;
        for (int i = 1; i <= 250; ++i)
            db->addBook(i, QStringLiteral("Kitap %1").arg(i));
        currentSession().level = "100";
    }
    void cleanupTestCase()
    {
        windowtests::closeAll<QueryWindow>();
        delete db;
    }

    // Whatever is typed, nothing is written: the statement runs read-only.
    void refusesEveryWrite_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("update") << "UPDATE KITAP SET KITAPADI = 'X'";
        QTest::newRow("delete") << "DELETE FROM KITAP";
        QTest::newRow("insert") << "INSERT INTO SINIF (SINIF) VALUES ('X')";
        QTest::newRow("execute block") << "EXECUTE BLOCK AS BEGIN INSERT INTO SINIF (SINIF) VALUES ('X'); END";
        QTest::newRow("execute block returning rows")
            << "EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN DELETE FROM KITAP; INSERT INTO SINIF (SINIF) VALUES ('X'); "
               "N = 1; SUSPEND; END";
        QTest::newRow("create table") << "CREATE TABLE DENEME (A INTEGER)";
        QTest::newRow("select with lock") << "SELECT * FROM KITAP WHERE KITAP_ID = 1 WITH LOCK";
        QTest::newRow("set generator") << "SET GENERATOR GEN_KITAPID TO 0";
        QTest::newRow("commit") << "COMMIT";
    }
    void refusesEveryWrite()
    {
        QFETCH(QString, sql);
        auto *w = window();
        const int before = rows();
        // Read with step 0, so taking the value does not move the generator.
        const qint64 generator = db->scalar("SELECT GEN_ID(GEN_KITAPID, 0) FROM RDB$DATABASE").toLongLong();
        msg::Script script;
        runText(w, sql);
        QVERIFY2(script.lastText().startsWith(QueryRunner::refusalText()), qPrintable(script.lastText()));
        QCOMPARE(rows(), before);
        QCOMPARE(db->scalar("SELECT GEN_ID(GEN_KITAPID, 0) FROM RDB$DATABASE").toLongLong(), generator);
        // The CREATE TABLE row does not leave a DENEME table behind.
        QCOMPARE(db->count("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'DENEME'"), 0);
        // The tool still works afterwards.
        runText(w, "SELECT COUNT(*) FROM SINIF");
        // A refused statement leaves the runner able to answer the next query.
        QCOMPARE(w->model()->data(w->model()->index(0, 0), Qt::DisplayRole).toInt(), db->count("SELECT COUNT(*) FROM SINIF"));
    }

    // A long result comes as the grid asks for it; the count says when more are to come.
    void selectFetchesAsTheGridScrolls()
    {
        auto *w = window();
        msg::Script script;
        // No message box appears; the first batch holds 200 of the 250 rows.
        runText(w, "select KITAP_ID, KITAPADI from kitap order by KITAP_ID");
        QVERIFY(script.shown().isEmpty());
        QCOMPARE(w->model()->rowCount(), 200);
        QCOMPARE(w->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("KITAPADI"));
        QCOMPARE(panel(w, 0), QString("Toplam Satir Sayısı:"));
        // "200+" while more rows are waiting; it becomes "250" once all are in.
        QCOMPARE(panel(w, 1), QString("200+"));
        QCOMPARE(panel(w, 3), QString("Yok"));
        QVERIFY(w->model()->canFetchMore({}));
        // One more fetch brings the remaining 50 rows, after which there is nothing left to fetch.
        w->model()->fetchMore({});
        QTRY_COMPARE(w->model()->rowCount(), 250);
        QTRY_COMPARE(panel(w, 1), QString("250"));
        QCOMPARE(w->model()->data(w->model()->index(249, 1), Qt::DisplayRole).toString(), QString("Kitap 250"));
        QVERIFY(!w->model()->canFetchMore({}));
    }

    void emptyMemoAndSample()
    {
        auto *w = window();
        control<QPlainTextEdit>(w, "Memo1")->clear();
        msg::Script script;
        // With the memo empty nothing runs, and emptyText is shown instead.
        w->bdeneClick();
        QCOMPARE(script.lastText(), QueryWindow::emptyText());
        // Puts the sample query into the memo and runs it; it fetches the same 200-row first
        // batch.
        w->BitBtn2Click();
        QTRY_VERIFY(!w->runner()->busy());
        QCOMPARE(control<QPlainTextEdit>(w, "Memo1")->toPlainText(), QString("select * from kitap"));
        QCOMPARE(w->model()->rowCount(), 200);
    }

    // A runaway statement stops on "İptal" while the window stays usable.
    void runawayQueryIsCancelled()
    {
        auto *w = window();
        // Spies on failed to see the cancellation reported.
        QSignalSpy failed(w->runner(), &QueryRunner::failed);
        msg::Script script;
        control<QPlainTextEdit>(w, "Memo1")->setPlainText(
            "SELECT COUNT(*) FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C, RDB$FIELDS D");
        w->bdeneClick();
        // After 500 ms the query is still running, so the cancel interrupts it rather than coming
        // after the end.
        QTest::qWait(500);
        QVERIFY(w->runner()->busy());
        control<QPushButton>(w, "bIptal")->click();
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 20000);
        // The second argument of failed is true for this cancellation.
        QCOMPARE(failed.first().at(1).toBool(), true);
        QCOMPARE(script.lastText(), QueryRunner::cancelledText());
        // The window can still run queries after the cancel.
        runText(w, "SELECT 1 FROM RDB$DATABASE");
        QCOMPARE(w->model()->rowCount(), 1);
    }

    void templates()
    {
        TemplateTool *t = TemplateTool::instance();
        t->show();
        msg::Script script;
        // Connects and fills cbtablo; the names are expected in sorted order.
        t->bbaglanClick();
        auto *tables = control<QComboBox>(t, "cbtablo");
        QStringList names;
        for (int i = 0; i < tables->count(); ++i)
            names << tables->itemText(i);
        QStringList sorted = names;
        sorted.sort();
        QCOMPARE(names, sorted);
        tables->setCurrentIndex(tables->findText("SINIF"));
        auto *columns = control<QListWidget>(t, "lbdbgetir");
        // SINIF has two columns, listed alphabetically.
        QCOMPARE(columns->count(), 2);
        QCOMPARE(columns->item(0)->text(), QString("SINIF"));   // alphabetical, not table order
        // With no columns chosen, Insert shows an error and writes nothing.
        t->write("Insert");
        QCOMPARE(script.lastText(), QString("Bir hata oluştu !"));
        QVERIFY(t->output().isEmpty());
        // After bhepsiClick, with no row current in lbdbsecim, Select and Update list both columns
        // without a WHERE.
        t->bhepsiClick();
        control<QListWidget>(t, "lbdbsecim")->clearSelection();
        control<QListWidget>(t, "lbdbsecim")->setCurrentRow(-1);
        t->write("Select");
        QCOMPARE(t->output(), QStringList({"SELECT SINIF,SINIFID", "FROM SINIF;"}));
        t->write("Update");
        QCOMPARE(t->output(), QStringList({"UPDATE SINIF", "SET SINIF=:SINIF, SINIFID=:SINIFID ", ";"}));
        // Making row 1 of lbdbsecim current adds WHERE SINIFID to Select.
        control<QListWidget>(t, "lbdbsecim")->setCurrentRow(1);
        t->write("Select");
        QCOMPARE(t->output(), QStringList({"SELECT SINIF,SINIFID", "FROM SINIF WHERE SINIFID=:SINIFID;"}));
        t->write("Insert");
        QCOMPARE(t->output(), QStringList({"    INSERT INTO SINIF ( ", "    SINIF,SINIFID) VALUES (", "    SINIF,SINIFID);"}));
        t->write("Delete");
        QCOMPARE(t->output(), QStringList({"DELETE FROM SINIF", "WHERE SINIF=:SINIF AND SINIFID=:SINIFID;"}));
        QTemporaryDir dir;
        // saveTo appends ".TXT" to the given name and ends every output line with a newline.
        QVERIFY(t->saveTo(dir.path() + "/sorgu.sql"));
        QFile f(dir.path() + "/sorgu.sql.TXT");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), QString("DELETE FROM SINIF\nWHERE SINIF=:SINIF AND SINIFID=:SINIFID;\n"));
        auto *w = window();
        control<QPlainTextEdit>(w, "Memo1")->clear();
        // Copies the current output into the query memo, without the final newline.
        t->bQueryClick();
        QCOMPARE(control<QPlainTextEdit>(w, "Memo1")->toPlainText(), QString("DELETE FROM SINIF\nWHERE SINIF=:SINIF AND SINIFID=:SINIFID;"));
        t->hide();
    }
};

QTEST_MAIN(TestSqlTool)
#include "tst_sqltool.moc"
