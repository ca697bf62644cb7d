#pragma once
#include <QString>

class TDM;

// The loan desk's list pages as the data module holds them: all open loans, the fines,
// the damage and the loss records. Once the list indexes are in (listindex::ready), each
// carries a plan that starts from the open loans or walks the date index newest first,
// so the first screen comes without reading or sorting every row; otherwise the plain
// text. Same rows, columns and order either way.
namespace data::loanlists {

QString openLoans();
QString fines();
QString damage();
QString losses();

// The plan every open-loan statement of the desk shares: the open loans by their index,
// the copy, the member and the operator by key. Empty while the indexes are missing.
QString openLoansPlan(bool memberFirst = false);

// Gives QOdunc, QCeza, QHasar and QKayip the texts above (after the indexes are made).
void apply(TDM &dm);

}
