/*
 * Stores the last backup's date and time as two text values in the program's settings and reads
 * them back.
 */
#include "BackupStamp.h"
#include <QSettings>

namespace backupStamp {

QString shortDate(const QDate &date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

QString longTime(const QTime &time) { return time.toString(QStringLiteral("HH:mm:ss")); }

Stamp read()
{
    QSettings s(QStringLiteral("Tornavix"), QStringLiteral("DAVRIK"));
    // A key that was never written gives an invalid QVariant, whose toString() is empty, so a
    // missing stamp reads as two empty texts.
    return {s.value(QLatin1String(kDateKey)).toString(), s.value(QLatin1String(kTimeKey)).toString()};
}

void write(const QDateTime &when)
{
    QSettings s(QStringLiteral("Tornavix"), QStringLiteral("DAVRIK"));
    s.setValue(QLatin1String(kDateKey), shortDate(when.date()));
    s.setValue(QLatin1String(kTimeKey), longTime(when.time()));
    // Flushes to storage now instead of waiting for the settings object to go out of scope.
    s.sync();
}
}
