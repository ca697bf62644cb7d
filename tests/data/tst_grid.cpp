/*
 * Shows a DBGrid over a live query and checks that the vertical header, where row numbers appear,
 * is wider than the text of the largest number: first for the rows fetched at first, then after
 * fetching every row. TestDb supplies the database and the data module's transaction for the whole
 * class.
 */
#include "TestDb.h"
#include "widgets/DBGrid.h"
#include <QHeaderView>
#include <QtTest>

// What a librarian sees of a grid, on a real dataset.
class TestGrid : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;
private slots:
    void initTestCase() { db = new TestDb; }
    void cleanupTestCase() { delete db; }

    // The row-number column must show the largest number whole, also after scrolling
    // fetched more rows than the first screen.
    void rowNumbersWhole()
    {
        // The recursive CTE yields 1 to 40; cross-joined it gives 1600 pairs, of which the first
        // 1200 are inserted as names like S3-17, and with the one existing class the query holds
        // 1201 rows.
        db->exec("INSERT INTO SINIF (SINIF) WITH RECURSIVE N (I) AS (SELECT 1 FROM RDB$DATABASE "
                 "UNION ALL SELECT I + 1 FROM N WHERE I < 40) SELECT FIRST 1200 'S' || A.I || '-' || B.I FROM N A, N B");
        data::Query q(db->dm()->IBTransaction, "QTest", "SELECT SINIFID, SINIF FROM SINIF ORDER BY SINIFID");
        q.open();
        widgets::DBGrid grid;
        grid.resize(400, 300);
        grid.setDataset(&q);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        auto needed = [&](int rows) {
            return grid.verticalHeader()->fontMetrics().horizontalAdvance(QString::number(rows));
        };
        QCoreApplication::processEvents();
        QVERIFY2(grid.verticalHeader()->width() > needed(grid.model()->rowCount()),
                 qPrintable(QString::number(grid.verticalHeader()->width())));
        grid.scrollToBottom();
        // Fetches until the model has no more, so rowCount reaches the full 1201.
        while (grid.model()->canFetchMore({}))
            grid.model()->fetchMore({});
        grid.scrollToBottom();
        QCoreApplication::processEvents();
        QCOMPARE(grid.model()->rowCount(), 1201);
        QVERIFY2(grid.verticalHeader()->width() > needed(1201),
                 qPrintable(QString::number(grid.verticalHeader()->width())));
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
