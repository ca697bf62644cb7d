#pragma once
#include <QDateTime>
#include <QString>

// The date and time of the last backup, written by the backup window and read by the
// exit sequence. They live in the settings of organisation "Tornavix", application
// "DAVRIK" (the registry key Software\Tornavix\DAVRIK on Windows), as text.
namespace backupStamp {

inline constexpr char kDateKey[] = "Yedekleme Tarihi";
inline constexpr char kTimeKey[] = "Yedekleme Saati";

// The texts the stamp is written in: the short date and the long time format.
QString shortDate(const QDate &date);    // dd.MM.yyyy
QString longTime(const QTime &time);     // HH:mm:ss

struct Stamp {
    QString date;   // empty when no backup was ever recorded
    QString time;
};

// Reads without creating anything; a missing value reads as empty text.
Stamp read();
// Called after a successful backup.
void write(const QDateTime &when = QDateTime::currentDateTime());
}
