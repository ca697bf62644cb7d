#include "BackupCore.h"
#include "common/Paths.h"
#include "data/Database.h"
#include "data/TDM.h"
#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Services.h"
#include "fb/Cursor.h"
#include "fb/Statement.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <filesystem>

namespace backupcore {

Location locate(const QString &name)
{
    if (!fb::isRemoteName(name))
        return {QString(), name};
    qsizetype colon = name.startsWith(u'[') ? name.indexOf(u':', name.indexOf(u']')) : name.indexOf(u':');
    return {name.left(colon), name.mid(colon + 1)};
}

Location current() { return locate(DM->DatabaseFullName); }

QString folderOf(const QString &path)
{
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return cut < 0 ? QString() : path.left(cut + 1);
}

QString defaultBackupName(const QString &databasePath, const QDate &day)
{
    return folderOf(databasePath) + QStringLiteral("BK_") + day.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".FBK");
}

QString safetyBackupName(const QString &databasePath, const QDateTime &when)
{
    return folderOf(databasePath) + QStringLiteral("BK_") + when.toString(QStringLiteral("ddMMyyyy_HHmmss"))
        + QStringLiteral(".FBK");
}

QStringList readHistory()
{
    QFile f(Paths::backupHistory());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    QTextStream in(&f);
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

bool writeHistory(const QStringList &lines)
{
    // Whole or not at all: a full disk must not leave half a history.
    QSaveFile f(Paths::backupHistory());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&f);
    for (const QString &l : lines)
        out << l << '\n';
    out.flush();
    return f.commit();
}

namespace {
// The server's verbose lines are the only sure word on how a run ended: a truncated
// backup file ends a restore with "ERROR: Backup incomplete" and no error status, and a
// half-restored database opens with every table. A run counts only when its closing
// line came and no error line did.
class Watch {
public:
    Watch(const LineFn &onLine, const char *closing) : m_onLine(onLine), m_closing(QLatin1String(closing)) {}
    LineFn fn()
    {
        return [this](const QString &l) {
            if (l.contains(QLatin1String("ERROR:")) && m_error.isEmpty())
                m_error = l.trimmed();
            if (l.contains(m_closing))
                m_closed = true;
            if (m_onLine)
                m_onLine(l);
        };
    }
    void check(const QString &what) const
    {
        if (!m_error.isEmpty() || !m_closed)
            throw fb::Error(QStringLiteral("%1 tamamlanmadı: %2")
                                .arg(what, m_error.isEmpty() ? QStringLiteral("sunucu işlemi bitirmeden durdu") : m_error),
                            -902);
    }

private:
    LineFn m_onLine;
    QString m_closing;
    QString m_error;
    bool m_closed = false;
};
}

qint64 backup(const QString &server, const QString &database, const QString &file, const LineFn &onLine)
{
    Watch watch(onLine, "closing file, committing, and finishing");
    fb::services::backup(server, TDM::params(), database, file, watch.fn());
    watch.check(QStringLiteral("Yedekleme"));
    // A server's file is readable here only when the server is this machine.
    const QFileInfo info(file);
    return info.exists() ? info.size() : -1;
}

namespace {
// The program's tables, each counted; throws fb::Error.
qint64 countRows(fb::Transaction &tr)
{
    qint64 total = 0;
    for (const QString &table : database::requiredTables()) {
        fb::Statement s(tr);
        s.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        s.execute();
        total += s.outputs().value(0).toLongLong();
    }
    return total;
}

void dropQuietly(const QString &name)
{
    const Location l = locate(name);
    if (l.server.isEmpty()) {
        QFile::remove(name);
        return;
    }
    try {
        fb::Attachment att;
        att.attach(name, TDM::params());
        att.drop();
    } catch (const std::exception &) {
        // nothing was created
    }
}

// The restored file opens and holds every table of the program.
void check(const QString &name)
{
    fb::Attachment att;
    att.attach(name, TDM::params());
    QStringList missing;
    {
        fb::Transaction tr(att);
        tr.start(fb::Transaction::Access::ReadOnly);
        missing = database::missingTables(tr);
        if (missing.isEmpty())
            countRows(tr);   // every table reads to its end
        tr.commit();
    }
    att.detach();
    if (!missing.isEmpty())
        throw fb::Error(QStringLiteral("Geri yüklenen veritabanında programın tabloları eksik: %1").arg(missing.join(u',')), -901);
}
}

qint64 programRows(const QString &databaseName)
{
    fb::Attachment att;
    att.attach(databaseName, TDM::params());
    qint64 n = 0;
    {
        fb::Transaction tr(att);
        tr.start(fb::Transaction::Access::ReadOnly);
        n = countRows(tr);
        tr.commit();
    }
    att.detach();
    return n;
}

QString checkFileName(const QString &target) { return target + QStringLiteral(".geriyukleme"); }

void restore(const QString &server, const QString &backupFile, const QString &target, const LineFn &onLine,
             const std::function<void()> &beforeReplace)
{
    const QString trial = checkFileName(target);
    const QString trialName = Location{server, trial}.fullName();
    // A trial file left by an earlier attempt is replaced; the target is not touched.
    try {
        Watch watch(onLine, "finishing, closing, and going home");
        fb::services::restore(server, TDM::params(), backupFile, trial, true, watch.fn());
        watch.check(QStringLiteral("Geri yükleme"));
        check(trialName);
    } catch (...) {
        dropQuietly(trialName);
        throw;
    }
    if (beforeReplace)
        beforeReplace();
    if (server.isEmpty()) {
        std::error_code ec;
        std::filesystem::rename(QFile::encodeName(trial).toStdString(), QFile::encodeName(target).toStdString(), ec);
        if (ec) {
            QFile::remove(trial);
            throw fb::Error(QStringLiteral("Yeni veritabanı %1 yerine konamadı: %2")
                                .arg(target, QString::fromLocal8Bit(ec.message().c_str())),
                            -902);
        }
        return;
    }
    // On a server the files are out of reach: the backup that has just restored without
    // fault restores once more, over the target. The server refuses while the target is
    // in use, before it changes anything.
    try {
        Watch watch(onLine, "finishing, closing, and going home");
        fb::services::restore(server, TDM::params(), backupFile, target, true, watch.fn());
        watch.check(QStringLiteral("Geri yükleme"));
    } catch (...) {
        dropQuietly(trialName);
        throw;
    }
    dropQuietly(trialName);
}

QStringList otherAttachments()
{
    QStringList out;
    // A transaction of its own: the monitoring tables keep their first snapshot for the
    // whole of a transaction, and the shared one lives for the whole run.
    fb::Transaction tr(DM->IBDB);
    tr.start(fb::Transaction::Access::ReadOnly);
    {
        fb::Statement s(tr);
        s.prepare(QStringLiteral("SELECT MON$REMOTE_ADDRESS, MON$REMOTE_PROCESS FROM MON$ATTACHMENTS "
                                 "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0 "
                                 "AND COALESCE(MON$REMOTE_PID, 0) <> :PID"));
        // Attachments of this very program (the SQL tool, index statistics) do not count.
        s.setParam(QStringLiteral("PID"), QCoreApplication::applicationPid());
        auto cursor = s.openCursor();
        QByteArray row;
        while (cursor->fetch(row)) {
            const QVariantList v = fb::row::fields(row, s.columns());
            const QString address = v.value(0).toString().trimmed();
            const QString process = QFileInfo(v.value(1).toString().trimmed()).fileName();
            out << (address.isEmpty() ? QStringLiteral("bu bilgisayar") : address)
                       + (process.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(process));
        }
        cursor->close();
    }
    tr.commit();
    return out;
}
}
