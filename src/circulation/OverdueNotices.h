#pragma once
#include "data/SqlText.h"
#include <QDate>
#include <QList>
#include <QString>
#include <memory>

class TDM;
namespace report {
class Report;
class TableSource;
}

// Overdue notices, printed from the due list: one letter per member listing his overdue
// books with their fines so far, or one sheet per class for the class teacher. The rows go
// to the report engine as `frxIhtar`, the library's settings as `frxAyarlar`.
namespace circulation::notices {

enum class Kind { PerMember, PerClass };

// The template in R/Rapor/ for each kind.
QString templateFile(Kind kind);

// Every open loan due before day (0: every class, else that class only), ordered by class,
// member and due date, so a member's and a class's loans follow each other.
data::SqlText overdueLoans(const QDate &day, int sinifId = 0);
// The classes with overdue loans: SINIFID, SINIF and the number of such loans.
data::SqlText classesWithOverdue(const QDate &day);

struct ClassCount {
    int sinifId = 0;
    QString sinif;
    int loans = 0;
};
QList<ClassCount> classes(TDM &dm, const QDate &day);

// The report rows: the loan's fields with GECIKENGUN (late days) and CEZA (the fine so far,
// the member's daily fine times the days, as the return would write it), and the totals a
// letter or a sheet prints once: UYEKITAP, UYECEZA per member, SINIFUYE, SINIFKITAP,
// SINIFCEZA per class. Amounts as text with two decimals and the decimal comma.
std::shared_ptr<report::TableSource> rows(TDM &dm, const QDate &day, int sinifId = 0);

struct Prepared {
    std::shared_ptr<report::Report> report;   // null when there is nothing overdue
    QString problem;                          // the template reader's reason, if any
    int loans = 0, members = 0, classes = 0;
};
// Reads the rows and lays the kind's template out over them; day is the letters' date.
Prepared prepare(TDM &dm, Kind kind, const QDate &day, int sinifId = 0);

}
