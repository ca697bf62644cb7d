#pragma once
// A workstation of the test server (DAVRIK_TEST_SERVER): a new database on it, and the
// program's server file pointing there.
#include "common/Paths.h"
#include "data/Database.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <sys/stat.h>

// Creates DAVRIKDB.FDB in /tmp/<tag>-<pid>/ on the server; returns that folder.
inline QString createServerDatabase(const QString &host, const QString &tag)
{
    // The server runs as its own user: the folder must be writable for it.
    const QString folder = QStringLiteral("/tmp/%1-%2/").arg(tag).arg(QCoreApplication::applicationPid());
    QDir().mkpath(folder);
    ::chmod(folder.toLocal8Bit().constData(), 0777);
    database::create(host + u':' + folder + QStringLiteral("DAVRIKDB.FDB"));
    return folder;
}

// Makes `root` the program's folder (DAVRIK_ROOT) with a server file naming host and folder.
inline bool useServer(const QString &root, const QString &host, const QString &folder)
{
    qputenv("DAVRIK_ROOT", root.toLocal8Bit());
    QFile f(Paths::serverFile());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write((host + u'\n' + folder + u'\n').toUtf8());
    return true;
}
