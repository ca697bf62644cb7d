#include "Database.h"
#include "fb/Attachment.h"
#include "common/Resources.h"
#include "fb/Error.h"
#include "TDM.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

void create(const QString &path)
{
    if (!fb::isRemoteName(path))
        QDir().mkpath(QFileInfo(path).absolutePath());
    fb::Attachment att;
    att.create(path, TDM::params());
    try {
        runScript(att, schemaText());
    } catch (...) {
        att.detach();
        // A half-built database must not be mistaken for a good one on the next start.
        if (!fb::isRemoteName(path))
            QFile::remove(path);
        throw;
    }
    att.detach();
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
