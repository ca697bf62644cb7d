#include "Database.h"
#include "fb/ScriptSplitter.h"
#include "fb/Statement.h"
#include "common/Resources.h"
#include "fb/Error.h"
#include "StocktakeTables.h"
#include "TDM.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace database {

QString schemaText()
{
    initDavrikResources();
    QFile f(QStringLiteral(":/data/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw fb::Error(QStringLiteral("Veritabanı şeması programda bulunamadı."), -902);
    return QString::fromUtf8(f.readAll());
}

void runScript(fb::Attachment &att, const QString &script)
{
    // Each statement in its own transaction: DDL must be committed before later statements use it.
    for (const QString &stmtText : fb::splitScript(script)) {
        fb::Transaction tr(att);
        tr.start();
        try {
            fb::Statement stmt(tr);
            stmt.prepare(stmtText, false);
            stmt.execute();
            stmt.unprepare();
            tr.commit();
        } catch (const fb::Error &e) {
            tr.rollback();
            throw fb::Error(e.message() + QStringLiteral("\n\n") + stmtText.left(200), e.sqlCode(), e.gdsCode());
        }
    }
}

namespace {
// The name a local database is built under: same folder, so the final rename stays
// on one file system; the pid keeps two first starts apart.
QString buildingName(const QString &path, qint64 pid)
{
    return QStringLiteral("%1.%2.kuruluyor").arg(path).arg(pid);
}

// Half-built files of a creation that was killed (its process is gone).
void removeAbandoned(const QString &path)
{
    const QFileInfo target(path);
    const QString prefix = target.fileName() + u'.';
    const QString suffix = QStringLiteral(".kuruluyor");
    for (const QFileInfo &f : QDir(target.absolutePath()).entryInfoList({prefix + u'*' + suffix}, QDir::Files)) {
        bool ok = false;
        const qint64 pid = f.fileName().mid(prefix.size()).chopped(suffix.size()).toLongLong(&ok);
#ifdef Q_OS_UNIX
        if (ok && pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH))
            continue;   // still being built by a running start
#endif
        if (ok)
            QFile::remove(f.absoluteFilePath());
    }
}
}

namespace {
// Every schema statement commits on its own; with forced writes each commit waits for
// the disk, which makes a creation take seconds. Nobody else uses the database until it
// is built, so it is built without them and switched to forced writes at the end.
fb::ConnectParams buildingParams()
{
    fb::ConnectParams p = TDM::params();
    p.forcedWrites = false;
    return p;
}

void writeThrough(const QString &name)
{
    fb::ConnectParams p = TDM::params();
    p.forcedWrites = true;
    fb::Attachment att;
    att.attach(name, p);
    att.detach();
}
}

QStringList schemaTables(const QString &script)
{
    static const QRegularExpression table(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    QStringList names;
    for (auto it = table.globalMatch(script); it.hasNext();)
        names << it.next().captured(1).toUpper();
    return names;
}

void create(const QString &path) { create(path, schemaText()); }

void create(const QString &path, const QString &script)
{
    if (fb::isRemoteName(path)) {
        // On a server the file cannot be renamed from here; a failed build is dropped.
        fb::Attachment att;
        att.create(path, buildingParams());
        try {
            runScript(att, script);
        } catch (...) {
            try {
                att.drop();
            } catch (const fb::Error &) {
            }
            throw;
        }
        att.detach();
        writeThrough(path);
        return;
    }
    // Built under a name of its own and renamed into place only when the schema and the
    // seed rows are in, so a start that is killed half-way leaves no file that looks
    // like a database; the next start builds it again.
    const QString target = QFileInfo(path).absoluteFilePath();
    QDir().mkpath(QFileInfo(target).absolutePath());
    removeAbandoned(target);
    const QString building = buildingName(target, QCoreApplication::applicationPid());
    QFile::remove(building);
    {
        fb::Attachment att;
        att.create(building, buildingParams());
        try {
            runScript(att, script);
            att.detach();
            writeThrough(building);
        } catch (...) {
            if (att.isAttached())
                att.detach();
            QFile::remove(building);
            throw;
        }
    }
    // QFile::rename never replaces: a database that appeared meanwhile (another first
    // start) is kept and ours is dropped.
    if (!QFile::rename(building, target)) {
        QFile::remove(building);
        if (!QFile::exists(target))
            throw fb::Error(QStringLiteral("Veritabanı dosyası yerine konamadı: %1").arg(target), -902);
    }
}

QStringList requiredTables()
{
    QStringList wanted = schemaTables(schemaText());
    for (const QString &t : stocktables::tables())
        wanted.removeAll(t);
    return wanted;
}

QStringList missingTables(fb::Transaction &tr)
{
    const QStringList wanted = requiredTables();
    fb::Statement s(tr);
    s.prepare(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    auto cursor = s.openCursor();
    QStringList present;
    QByteArray row;
    while (cursor->fetch(row))
        present << fb::row::field(row, s.columns(), 0).toString().toUpper();
    cursor->close();
    QStringList missing;
    for (const QString &t : wanted)
        if (!present.contains(t))
            missing << t;
    return missing;
}

void refreshIndexStatistics(const QString &name)
{
    fb::Attachment att;
    att.attach(name, TDM::params());
    fb::Transaction tr(att);
    tr.start();
    QStringList indexes;
    {
        fb::Statement list(tr);
        list.prepare(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        auto cursor = list.openCursor();
        QByteArray row;
        while (cursor->fetch(row))
            indexes << fb::row::field(row, list.columns(), 0).toString();
    }
    for (const QString &index : indexes) {
        fb::Statement s(tr);
        s.prepare(QStringLiteral("SET STATISTICS INDEX %1").arg(index), false);
        s.execute();
    }
    tr.commit();
    att.detach();
}

}
