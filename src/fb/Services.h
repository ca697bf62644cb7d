#pragma once
#include <QString>
#include <functional>

namespace fb {

struct ConnectParams;

// Backup and restore through the services API; each verbose output line goes to onLine.
// server empty = the embedded engine on this machine.
namespace services {
void backup(const QString &server, const ConnectParams &p, const QString &database, const QString &backupFile,
            const std::function<void(const QString &)> &onLine);
void restore(const QString &server, const ConnectParams &p, const QString &backupFile, const QString &database,
             bool replace, const std::function<void(const QString &)> &onLine);
}

}
