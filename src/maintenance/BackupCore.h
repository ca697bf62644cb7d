#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

// Backup and restore without windows: the names, the history file and the restore that
// never destroys the database it replaces until the new one has proved itself.
namespace backupcore {

using LineFn = std::function<void(const QString &)>;

// A database name split into the services' server (empty: the embedded engine) and
// the path as the server reads it.
struct Location {
    QString server;
    QString path;
    QString fullName() const { return server.isEmpty() ? path : server + u':' + path; }
};
Location locate(const QString &databaseName);
// The database the program works on.
Location current();
// The folder of a path, with its separator ('\' or '/', as the path uses).
QString folderOf(const QString &path);

// "BK_" + DDMMYYYY + ".FBK" in the database's folder.
QString defaultBackupName(const QString &databasePath, const QDate &day);
// The safety net's own name, with the time: it never overwrites the backup being restored.
QString safetyBackupName(const QString &databasePath, const QDateTime &when);

// The history file R/Data/Yedek.dat: one backup name a line, oldest first.
QStringList readHistory();
bool writeHistory(const QStringList &lines);

// Backs the database up through the services API (throws fb::Error). The size of the
// file when it can be read from here, else -1.
qint64 backup(const QString &server, const QString &database, const QString &file, const LineFn &onLine);

// Rows in the program's tables of a database (throws fb::Error).
qint64 programRows(const QString &databaseName);

// Restores into "<target>.geriyukleme" beside the target, checks that file (it opens
// and holds every table of the program), and only then puts it in the target's place:
// a rename for a file of this machine, a second restore from the now proven backup on
// a server. beforeReplace runs just before the target is touched (the program lets go
// of the database there). Throws fb::Error; on failure the target is as it was and
// the new file is gone.
void restore(const QString &server, const QString &backupFile, const QString &target, const LineFn &onLine,
             const std::function<void()> &beforeReplace = {});
QString checkFileName(const QString &target);

// The attachments to the program's database other than this program's own ones
// (client address and process), read from the monitoring tables.
QStringList otherAttachments();
}
