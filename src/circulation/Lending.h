#pragma once
#include "fb/Types.h"
#include <QDate>
#include <QString>

class TDM;
namespace data { class Dataset; }

// The loan desk's rules and writes, without windows: the lend checks in their order,
// the loan row, the fine, the damage and loss rows and the mark-returned update. The
// desk, the due list and the benchmark all go through here.
namespace circulation {

// Today for the desk; tests may pin it (a null date goes back to the clock).
QDate today();
void setToday(const QDate &date);

// The copy and the member as the desk's two grids show them.
struct Copy {
    int kitapId = 0;
    QString kitapAdi, yazar, barkodNo;
};
struct Member {
    int uyeId = 0;
    QString ad, soyad, barkodNo;
    int sure = 0;
    int maksKitap = 0;
};
// Reads the current rows of the book and member search results.
Copy copyFrom(data::Dataset *books);
Member memberFrom(data::Dataset *members);

// Outcome of the checks before the confirmation; text and title are the refusal box.
struct Check {
    enum Refusal { None, AlreadyLent, Lost, Damaged, Limit } refusal = None;
    int openLoans = 0;
    QString text, title;
    bool ok() const { return refusal == None; }
};
// Steps in order: open loans counted, already lent, lost, damaged, the title's limit.
Check checkLend(TDM &dm, const Copy &copy, const Member &member);

QDate dueDate(const QDate &lent, int sure);
QString confirmationText(const Copy &copy, const Member &member);

enum class WriteResult { Written, AlreadyLent, Failed };
// Locks the copy's row, looks once more for an open loan and inserts the loan through
// TOdunc (committed at once). Another desk writing the same copy at the same moment
// holds the lock, so this one fails at once instead of lending the copy twice.
WriteResult writeLoan(TDM &dm, const Copy &copy, const Member &member, int operatorId, QString *error = nullptr);

// Whole days late; 0 when the due date is today or later.
int lateDays(const QDate &due, const QDate &day);
// The member's daily fine (QCezaTop) times the days; 0 when the title is missing.
fb::Money fineFor(TDM &dm, int uyeId, int days);
// Appends and posts a CEZA row; throws what the post throws (the row is dropped).
void writeFine(TDM &dm, int uyeId, fb::Money amount, int days);
// Appends and posts a HASARLAYAN or KAYIP row (table = THasarlayan or TKayip).
void writeRecord(data::Dataset *table, int uyeId, int kitapId);
// Sets GELDIMI=1 and commits. False (with the server's text) when it could not.
bool markReturned(TDM &dm, int oduncId, QString *error = nullptr);

}
