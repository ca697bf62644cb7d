#pragma once
#include "Lending.h"
#include "data/SqlText.h"

// What one scan at the express desk means, and taking back the desk's last lend or
// return. No widgets.
namespace circulation::scan {

// The shape of the program's barcode numbers: digits only, "869" first, 13 or more
// long. A member search tries such a text as a member barcode whatever its criterion.
bool looksLikeBarcode(const QString &text);

// In this order: a copy's barcode, a member's barcode, student/person number, TC number.
struct Result {
    enum Kind { Empty, CopyOut, CopyIn, FoundMember, Ambiguous, Unknown } kind = Empty;
    Copy copy;
    int oduncId = 0;   // the open loan of a copy that is out
    Member member;
    QString text;      // the scanned text, trimmed
};
Result recognise(TDM &dm, const QString &text);

// The open loan of a copy as the returns read it (ODUNCID, UYEID, KITAPID, GELISTAR …).
data::SqlText loanById(int oduncId);
// A member's open loans and the sum of his fines.
data::SqlText openLoansOf(int uyeId);
fb::Money finesOf(TDM &dm, int uyeId);

enum class UndoResult { Done, Touched, Failed };
// Deletes the loan while it is still open as it was written.
UndoResult undoLoan(TDM &dm, int oduncId, QString *why);
// Reopens the loan and removes the fine and the damage or loss row the return wrote,
// while the loan is still closed, the copy not lent again and those rows still there.
UndoResult undoReturn(TDM &dm, int oduncId, int kitapId, const ReturnIds &ids, ReturnRecord record, QString *why);

}
