/*
 * Maps the program's fixed folders under one root and finds a per-user lock folder for the
 * embedded engine. Every path is built from root(), so it keeps the same trailing '/' form.
 */
#include "Paths.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Paths {

QString root()
{
    QString r = qEnvironmentVariable("DAVRIK_ROOT");
    if (r.isEmpty()) {
#ifdef Q_OS_WIN
        r = QStringLiteral("C:/DAVRIK");
#else
        // Off Windows the root lives in the platform's per-user generic data location.
        r = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/DAVRIK");
#endif
    }
    // A relative $DAVRIK_ROOT becomes absolute against the current directory. cleanPath drops a
    // trailing '/' except on a bare root such as "/", so the check below adds one only when it is
    // missing.
    r = QDir::cleanPath(QDir(r).absolutePath());
    return r.endsWith(u'/') ? r : r + u'/';
}

QString serverFile() { return root() + QStringLiteral("Sunucu.TXT"); }
QString dataDir() { return root() + QStringLiteral("Data/"); }
QString databaseFile() { return dataDir() + QStringLiteral("DAVRIKDB.FDB"); }
QString reportDir() { return root() + QStringLiteral("Rapor/"); }
QString backupHistory() { return dataDir() + QStringLiteral("Yedek.dat"); }

QString engineLockFolder()
{
#ifdef Q_OS_UNIX
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString dir = !runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable()
                          ? runtime + QStringLiteral("/davrik-firebird")
                          : QDir::tempPath() + QStringLiteral("/davrik-firebird-%1").arg(::getuid());
    // The result of mkdir is not checked: an existing folder is fine, and the lstat checks below
    // decide whether the folder can be used.
    const QByteArray path = QFile::encodeName(dir);
    ::mkdir(path.constData(), 0700);
    // Only a real folder of this user's (root's folder the engine hands to its own user).
    struct stat st {};
    // lstat does not follow links, so a symbolic link fails the directory test. The folder must
    // belong to the current user (any owner is accepted when running as uid 0) and be writable and
    // searchable.
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_uid != ::getuid() && ::getuid() != 0)
        || ::access(path.constData(), W_OK | X_OK) != 0)
        return {};
    return dir;
#else
    return {};   // the engine's own default is per machine and usable there
#endif
}
}
