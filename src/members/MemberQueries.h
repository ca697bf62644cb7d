#pragma once
#include "data/SqlText.h"
#include <QString>

// The statements of the member register, shared by the member list and the loan desk.
// No widgets; the operator's text travels as a parameter.
namespace members::queries {

// Every member with class and title, the base of the list's title-click sort.
QString sortBase();
// Every member with class and the title's loan rules (period, daily fine, book limit).
QString searchBase();
// The member search of the list and of the desk: item 0 student/person number, 1 identity
// number, 2 first name, 3 surname (case-insensitive prefix), 4 member barcode; numbers
// and barcodes match exactly.
data::SqlText memberSearch(int item, const QString &text);
// The card window's member list: every UYELER column with class and title names.
QString cardSearchBase();
// The card window's search: the member search's five items over cardSearchBase(), the
// barcode upper-cased as well.
data::SqlText cardSearch(int item, const QString &text);
// Every loan of one member, returned or not (ORDER BY may be appended).
data::SqlText memberLoans(int uyeId);

}
