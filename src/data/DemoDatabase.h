#pragma once
#include <QDate>
#include <QString>

// A small school to try the program on: a lycée's library with a term of lending behind it.
namespace demo {

struct Summary {
    int categories = 0, shelves = 0, classes = 0, titles = 0, copies = 0, members = 0;
    int loans = 0, openLoans = 0, overdue = 0, fines = 0, damaged = 0, lost = 0;
};

// Creates the database PATH (a local file or host[/port]:path) from the schema and fills it
// in one transaction; the term ends on `today`. A local file that exists is refused. If the
// filling fails, the new database is dropped, so no half-filled demo is left. Throws.
Summary createDemoDatabase(const QString &path, const QDate &today = QDate::currentDate());

}
