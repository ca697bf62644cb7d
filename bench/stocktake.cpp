// Times stocktaking on a filled database: a scan (stored in its own transaction), the live
// totals, and closing a count of the whole library as the window does it (close, totals,
// the three lists), then marking the missing copies lost. Works on a copy of the file,
// which gets the stocktaking tables, and removes it. Asserts nothing.
#include "Timing.h"
#include "data/StocktakeTables.h"
#include "data/TDM.h"
#include "fb/Statement.h"
#include "stocktake/StocktakeCore.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {
using bench::median;

// Reads the first n copies that have a barcode, in KITAP_ID order, as barcode and DOLAPID pairs,
// in a read-only transaction of their own. The inner block destroys the cursor and statement
// before the commit. A smaller database gives fewer pairs than n.
QList<std::pair<QString, int>> copies(fb::Attachment &att, int n)
{
    fb::Transaction tr(att);
    tr.start(fb::Transaction::Access::ReadOnly);
    QList<std::pair<QString, int>> out;
    {
        fb::Statement s(tr);
        s.prepare(QStringLiteral("SELECT FIRST %1 BARKODNO, DOLAPID FROM KITAP WHERE BARKODNO IS NOT NULL ORDER BY KITAP_ID").arg(n));
        auto c = s.openCursor();
        QByteArray row;
        while (c->fetch(row))
            out.append({fb::row::field(row, s.columns(), 0).toString(), fb::row::field(row, s.columns(), 1).toInt()});
    }
    tr.commit();
    return out;
}

// Nanoseconds turned into fractional milliseconds, e.g. 1,500,000 ns gives 1.5.
double ms(QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        fprintf(stderr, "usage: davrik_bench_stocktake S|M|L DATABASE\n");
        return 2;
    }
    // Every size other than S gets 2000 scans.
    const int scans = args[1] == "S" ? 300 : 2000;
    QTemporaryDir dir;
    const QString file = dir.filePath("SAYIM.FDB");
    // The database is copied, so the given file is never changed; the temporary folder removes the
    // copy when main returns.
    if (!QFile::copy(QFileInfo(args[2]).absoluteFilePath(), file)) {
        fprintf(stderr, "cannot copy %s\n", qPrintable(args[2]));
        return 1;
    }
    // Owner read and write are set so the attachment can write the copy whatever the source's
    // permissions were.
    QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    fb::Attachment att;
    att.attach(file, TDM::params());
    QElapsedTimer t;
    t.start();
    stocktables::ensure(att);
    const double upgrade = ms(t);

    const stocktake::Count c = stocktake::start(att, "Bench", QDate::currentDate(), true, {}, 1);
    const auto list = copies(att, scans);
    QList<double> scanTimes;
    int shelf = 0;
    for (int i = 0; i < list.size(); ++i) {
        // every tenth copy scanned under another shelf
        shelf = i % 10 == 0 ? list[i].second + 1 : list[i].second;
        t.restart();
        stocktake::scan(att, c, list[i].first, shelf, 1, "BENCH");
        scanTimes << ms(t);
    }
    // Twenty barcodes are scanned without timing, under the last shelf used, for the
    // unknown-barcodes list.
    for (int i = 0; i < 20; ++i)
        stocktake::scan(att, c, QStringLiteral("UNKNOWN%1").arg(i), shelf, 1, "BENCH");

    QList<double> totalTimes;
    stocktake::Totals totals;
    // The five runs give a median, and the last result supplies the expected count that is
    // printed.
    for (int i = 0; i < 5; ++i) {
        t.restart();
        totals = stocktake::totals(att, c);
        totalTimes << ms(t);
    }
    QString why;
    // The closing time covers close, reload, totals and all three lists, with the list timers
    // nested inside it.
    t.restart();
    stocktake::close(att, c.id, QDate::currentDate(), &why);
    const stocktake::Count closed = stocktake::load(att, c.id);
    stocktake::totals(att, closed);
    int rows[3];
    double listTimes[3];
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer lt;
        lt.start();
        // List ids 0, 1 and 2 are printed below as the missing, wrong-shelf and unknown lists.
        rows[i] = int(stocktake::list(att, closed, stocktake::List(i)).rows.size());
        listTimes[i] = ms(lt);
    }
    const double closing = ms(t);
    t.restart();
    const int lost = stocktake::markMissingLost(att, closed, QDate::currentDate(), &why);
    const double marking = ms(t);
    // The attachment is detached before printing, so the file is free when the temporary folder is
    // removed.
    att.detach();

    printf("stocktaking at %s (%d books expected)\n", qPrintable(args[1]), totals.expected);
    printf("  tables added to an earlier database     %9.1f ms\n", upgrade);
    printf("  one scan (median of %d)               %9.2f ms\n", int(scanTimes.size()), median(scanTimes));
    printf("  live totals (median of 5)               %9.1f ms\n", median(totalTimes));
    printf("  closing: close + totals + three lists   %9.1f ms\n", closing);
    printf("    missing list (%d rows)             %9.1f ms\n", rows[0], listTimes[0]);
    printf("    wrong shelf list (%d rows)           %9.1f ms\n", rows[1], listTimes[1]);
    printf("    unknown barcodes (%d rows)             %9.1f ms\n", rows[2], listTimes[2]);
    printf("  mark %d missing as lost (one transaction) %9.1f ms\n", lost, marking);
    return 0;
}
