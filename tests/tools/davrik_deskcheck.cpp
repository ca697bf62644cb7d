// One desk of the server check (scripts/server-check): the program's data module connects
// the way the program does (R/Sunucu.TXT under $DAVRIK_ROOT), the desk adds a category of
// its own once the other desk is ready, and then waits until the category list the program
// shows has been refreshed with the other desk's category by the server's event alone.
//   davrik_deskcheck NAME OTHER SYNC-FOLDER
#include "common/Paths.h"
#include "data/Dataset.h"
#include "data/TDM.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fputs("usage: davrik_deskcheck NAME OTHER SYNC-FOLDER\n", stderr);
        return 2;
    }
    const QString me = args[1], other = args[2], sync = args[3] + u'/';
    auto wait = [&](auto done, int ms) {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired()) {
            app.processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(20);
        }
        return done();
    };

    TDM dm;
    dm.Yukle();
    if (!dm.isConnected()) {
        std::fprintf(stderr, "%s: no connection to %s\n", qPrintable(me), qPrintable(dm.DatabaseFullName));
        return 1;
    }
    std::printf("%s: connected to %s\n", qPrintable(me), qPrintable(dm.DatabaseFullName));
    // Our own events come in first (the listener's baseline); then say we are listening.
    wait([] { return false; }, 500);
    QFile(sync + me + ".ready").open(QIODevice::WriteOnly);
    if (!wait([&] { return QFile::exists(sync + other + ".ready"); }, 30000)) {
        std::fprintf(stderr, "%s: desk %s never got ready\n", qPrintable(me), qPrintable(other));
        return 1;
    }

    const QString mine = QStringLiteral("MASA ") + me, theirs = QStringLiteral("MASA ") + other;
    dm.TKategori->append();
    dm.TKategori->setField(QStringLiteral("KATEGORI"), mine);
    dm.TKategori->setField(QStringLiteral("KOD"), QStringLiteral("999"));
    dm.TKategori->post();   // committed at once; the server tells every desk

    data::Dataset *list = dm.QKategori;
    const bool seen = wait([&] {
        if (!list->isActive())
            return false;
        list->fetchAll();
        return list->locate(QStringLiteral("KATEGORI"), theirs);
    }, 20000);
    if (!seen) {
        std::fprintf(stderr, "%s: the category list never showed %s\n", qPrintable(me), qPrintable(theirs));
        return 1;
    }
    std::printf("%s: sees %s\n", qPrintable(me), qPrintable(theirs));
    // Stay until the other desk has seen ours too, so neither leaves before the other's check.
    QFile(sync + me + ".saw").open(QIODevice::WriteOnly);
    wait([&] { return QFile::exists(sync + other + ".saw"); }, 20000);
    return 0;
}
