// Times the express desk from scan to outcome on a filled database (bench/run runs it
// after the main bench): a copy scanned, the member's card scanned and the copy lent
// without asking, the copy scanned again and taken back. Each round is undone at the end
// (return, then lend), so the database is left as it was. Asserts nothing.
#include "ProgramRoot.h"
#include "Timing.h"
#include "circulation/ExpressDesk.h"
#include "circulation/Scan.h"
#include "common/Messages.h"
#include "common/Session.h"
#include "data/TDM.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {
using bench::median;
// Runs sql in the data module's transaction and returns its first column as text, one entry per
// row; fetchAll comes before rowCount so every row is counted. An empty result gives an empty
// list.
QStringList column(TDM &dm, const QString &sql)
{
    data::Dataset ds(dm.IBTransaction, QStringLiteral("bench"), sql);
    ds.open();
    ds.fetchAll();
    QStringList out;
    for (int r = 0; r < ds.rowCount(); ++r)
        out << ds.value(r, 0).toString();
    return out;
}
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        fprintf(stderr, "usage: davrik_bench_express S|M|L DATABASE\n");
        return 2;
    }
    const QString scale = args[1];
    const QString db = QFileInfo(args[2]).absoluteFilePath();
    const int runs = bench::runsFor(scale);
    msg::Script quiet;
    bench::ProgramRoot root(db);
    TDM dm;
    if (!bench::open(dm, db, quiet))
        return 1;
    // Lends are written under this user; with confirmation off the member scan lends at once, so
    // no question stops a timed round.
    currentSession().userId = "1";
    ExpressDesk::setConfirmsLend(false);
    ExpressDesk::setSoundOn(false);

    // runs + 1 copies, since round 0 only warms caches: each has a barcode no other copy shares,
    // no open loan and no loss or damage record, highest ids first.
    const QStringList copies = column(dm, QStringLiteral(
        "SELECT FIRST %1 K.BARKODNO FROM KITAP K WHERE K.BARKODNO IS NOT NULL "
        "AND NOT EXISTS (SELECT 1 FROM ODUNC O WHERE O.KITAPID=K.KITAP_ID AND O.GELDIMI=0) "
        "AND NOT EXISTS (SELECT 1 FROM KAYIP X WHERE X.KITAPID=K.KITAP_ID) "
        "AND NOT EXISTS (SELECT 1 FROM HASARLAYAN H WHERE H.KITAPID=K.KITAP_ID) "
        "AND (SELECT COUNT(*) FROM KITAP K2 WHERE K2.BARKODNO=K.BARKODNO)=1 ORDER BY K.KITAP_ID DESC").arg(runs + 1));
    // A member with a unique barcode, a title allowing more than one book and at least two loans
    // left under its limit; each round's lend is undone before the next, so this one member serves
    // every round.
    const QStringList members = column(dm, QStringLiteral(
        "SELECT FIRST 1 U.BARKODNO FROM UYELER U JOIN UNVAN UN ON UN.UNVAN_ID=U.UNVAN_ID WHERE U.BARKODNO IS NOT NULL "
        "AND (SELECT COUNT(*) FROM UYELER U2 WHERE U2.BARKODNO=U.BARKODNO)=1 "
        "AND UN.MAKSKITAP > 1 AND (SELECT COUNT(*) FROM ODUNC O WHERE O.UYEID=U.UYEID AND O.GELDIMI=0) < UN.MAKSKITAP - 1"));
    if (copies.size() < runs + 1 || members.isEmpty()) {
        fprintf(stderr, "no free copy or member to lend to\n");
        return 1;
    }
    ExpressDesk desk;
    desk.show();
    QList<double> lend, back, readCard, readCopy;
    // Round 0 is timed like the others but left out of the medians.
    for (int i = 0; i <= runs; ++i) {
        // what a scan reads before anything is written (the rest is the write and its commit)
        QElapsedTimer e;
        e.start();
        circulation::scan::recognise(dm, members[0]);
        const double rc = e.nsecsElapsed() / 1e6;
        e.restart();
        circulation::scan::recognise(dm, copies[i]);
        const double ry = e.nsecsElapsed() / 1e6;
        // This first copy scan is not timed; the member scan after it lends the copy, and scanning
        // the copy again returns it.
        desk.scan(copies[i]);
        e.restart();
        desk.scan(members[0]);
        const double l = e.nsecsElapsed() / 1e6;
        e.restart();
        desk.scan(copies[i]);
        const double r = e.nsecsElapsed() / 1e6;
        // Each round must add exactly two entries, the lend and the return; both are removed again
        // below, so the check expects the list to be empty before round 0.
        const int written = int(ExpressDesk::entries().size());
        if (written != 2) {
            fprintf(stderr, "round %d did not lend and return: %s\n", i, qPrintable(quiet.lastText()));
            return 1;
        }
        // Each undoLast asks first and answer(true) says yes ahead of it. The return is undone
        // before the lend, so the copy ends with no open loan, and each removeLast drops the entry
        // just undone.
        quiet.answer(true);
        desk.undoLast();   // the return
        ExpressDesk::entries().removeLast();
        quiet.answer(true);
        desk.undoLast();   // the lend
        ExpressDesk::entries().removeLast();
        if (i > 0) {
            lend << l;
            back << r;
            readCard << rc;
            readCopy << ry;
        }
    }
    printf("DAVRIK express desk, scale %s, %s, median of %d runs\n", qPrintable(scale), qPrintable(db), runs);
    printf("%-52s %10.3f ms\n", "express desk: member card scanned to copy lent", median(lend));
    printf("%-52s %10.3f ms\n", "express desk: copy scanned to copy returned", median(back));
    printf("%-52s %10.3f ms\n", "  of which reading a member card scan", median(readCard));
    printf("%-52s %10.3f ms\n", "  of which reading a copy scan", median(readCopy));
    return 0;
}
