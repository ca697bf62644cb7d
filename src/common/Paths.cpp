#include "Paths.h"
#include <QDir>
#include <QStandardPaths>

namespace Paths {

QString root()
{
    QString r = qEnvironmentVariable("DAVRIK_ROOT");
    if (r.isEmpty()) {
#ifdef Q_OS_WIN
        r = QStringLiteral("C:/DAVRIK");
#else
        r = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/DAVRIK");
#endif
    }
    r = QDir::cleanPath(QDir(r).absolutePath());
    return r.endsWith(u'/') ? r : r + u'/';
}

QString serverFile() { return root() + QStringLiteral("Sunucu.TXT"); }
QString dataDir() { return root() + QStringLiteral("Data/"); }
QString databaseFile() { return dataDir() + QStringLiteral("DAVRIKDB.FDB"); }
QString reportDir() { return root() + QStringLiteral("Rapor/"); }
QString backupHistory() { return dataDir() + QStringLiteral("Yedek.dat"); }
}
