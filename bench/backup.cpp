// davrik_backup_bench DB [WORKDIR] — times the backup window's backup and its restore
// (into a trial file, checked, renamed into place) of a database on the embedded engine,
// next to gbak on the same files. Prints seconds and sizes; asserts nothing.
#include "common/Paths.h"
#include "maintenance/BackupCore.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>

namespace {
// Seconds from a timer's nanoseconds, so the program's times and gbak's are printed in the same
// unit.
double seconds(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e9; }
// Bytes to MiB for the size lines: a 5242880-byte file prints as 5.0.
double mib(qint64 bytes) { return bytes / 1048576.0; }

// Runs gbak with the given arguments, waits with no time limit and returns the wall seconds,
// including the process's own start. A non-zero exit prints gbak's error output, but the time is
// still returned and printed.
double gbak(const QStringList &args)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("gbak"), QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                                                QStringLiteral("quietbank")} + args);
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        std::fprintf(stderr, "gbak failed: %s\n", p.readAllStandardError().constData());
    return seconds(t);
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The program's own lock folder for the embedded engine; gbak inherits it.
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        qputenv("FIREBIRD_LOCK", Paths::engineLockFolder().toLocal8Bit());
    if (argc < 2) {
        std::fprintf(stderr, "usage: davrik_backup_bench DB [WORKDIR]\n");
        return 2;
    }
    // Made absolute so the backup core and gbak are both given the same full path.
    const QString db = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString dir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath() + QStringLiteral("/davrik-backup-bench");
    QDir().mkpath(dir);
    const QString fbk = dir + QStringLiteral("/bench.fbk");
    const QString target = dir + QStringLiteral("/restored.fdb");
    // Outputs of an earlier run are removed first, so the sizes read below belong to this run's
    // files.
    QFile::remove(fbk);
    QFile::remove(target);

    QElapsedTimer t;
    t.start();
    int lines = 0;
    // Both the backup and the restore bump one shared counter for each verbose line they report;
    // the total is printed at the end.
    backupcore::backup(QString(), db, fbk, [&lines](const QString &) { ++lines; });
    const double backupSeconds = seconds(t);
    const qint64 fbkSize = QFileInfo(fbk).size();

    t.restart();
    backupcore::restore(QString(), fbk, target, [&lines](const QString &) { ++lines; });
    const double restoreSeconds = seconds(t);
    const qint64 restoredSize = QFileInfo(target).size();

    const QString gbakFbk = dir + QStringLiteral("/gbak.fbk");
    const QString gbakDb = dir + QStringLiteral("/gbak.fdb");
    QFile::remove(gbakFbk);
    QFile::remove(gbakDb);
    // gbak -b backs up and -c creates a database from that backup. Its files have names of their
    // own, so the program's backup and restored file are left as they are.
    const double gbakBackup = gbak({QStringLiteral("-b"), db, gbakFbk});
    const double gbakRestore = gbak({QStringLiteral("-c"), gbakFbk, gbakDb});

    std::printf("database            %8.1f MiB  %s\n", mib(QFileInfo(db).size()), qPrintable(db));
    std::printf("backup file         %8.1f MiB\n", mib(fbkSize));
    std::printf("restored database   %8.1f MiB\n", mib(restoredSize));
    std::printf("%-42s %8s %8s\n", "", "program", "gbak");
    std::printf("%-42s %8.2f %8.2f s\n", "backup", backupSeconds, gbakBackup);
    std::printf("%-42s %8.2f %8.2f s\n", "restore (program: trial, check, rename)", restoreSeconds, gbakRestore);
    std::printf("verbose lines read: %d\n", lines);
    // All four outputs are deleted, so repeated runs in one work folder start empty.
    for (const QString &f : {fbk, target, gbakFbk, gbakDb})
        QFile::remove(f);
    return 0;
}
