#pragma once
#include "data/SqlText.h"
#include <QDate>
#include <QString>

class TDM;

// The statements of the loan desk, the due list and a member's loans, built from the
// operator's input. No widgets: the windows give the result to their dataset or command.
// The operator's text always travels as a parameter; the statement text depends only on
// the search item, so a scan reuses the statement prepared for the previous scan.
namespace circulation::queries {

// Open loans found by the copy (item 0 barcode … 5 ISBN) or by the member (item 0 number
// … 4 member barcode), for the two return pages.
data::SqlText returnByCopy(int item, const QString &text);
data::SqlText returnByMember(int item, const QString &text);

// The desk's book finder (item 0 barcode … 8 shelf, choice the chosen category or shelf):
// a title or publisher prefix that matches many books walks the column's index in order,
// one that matches a few is sorted (asks the database how many first).
data::SqlText deskBookSearch(TDM &dm, int item, const QString &text, const QString &choice);

// Open loans due on the day, or due by the day (oldest first).
data::SqlText dueOn(const QDate &day);
data::SqlText dueBy(const QDate &day);

// The lend checks and the writes of a loan and a return.
data::SqlText lostRecord(int kitapId);
data::SqlText damageRecord(int kitapId);
data::SqlText lockCopy(int kitapId);
data::SqlText loanState(int oduncId);
data::SqlText lockLoan(int oduncId);
data::SqlText markReturned(int oduncId);
data::SqlText insertFine(int uyeId, const QVariant &amount, int days, const QDate &day);
data::SqlText insertRecord(bool damaged, int uyeId, int kitapId, const QDate &day);

}
