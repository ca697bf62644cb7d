#pragma once
#include "fb/Types.h"
#include <QDate>
#include <QString>

class TDM;
namespace data { class Command; class Dataset; struct SqlText; }

// The loan desk's rules and writes, without windows: the lend checks in their order,
// the loan row, and the return with its fine, damage or loss row. The desk, the due
// list and the benchmark all go through here.
namespace circulation {

// A statement of the desk kept prepared on the data module's transaction under its
// name, given its parameters and run.
data::Command *deskCommand(TDM &dm, const QString &name, const data::SqlText &q);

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
// *oduncId receives the new loan's key.
WriteResult writeLoan(TDM &dm, const Copy &copy, const Member &member, int operatorId, QString *error = nullptr,
                      int *oduncId = nullptr);

// Whole days late; 0 when the due date is today or later.
int lateDays(const QDate &due, const QDate &day);
// The member's daily fine (QCezaTop) times the days; 0 when the title is missing.
fb::Money fineFor(TDM &dm, int uyeId, int days);
// What one return writes: the loan marked returned, with the fine and the damage or
// loss row when there are any. All of it in one transaction, or nothing.
enum class ReturnRecord { None, Damaged, Lost };
struct ReturnWrite {
    int oduncId = 0, uyeId = 0, kitapId = 0;
    bool fine = false;
    fb::Money amount;
    int days = 0;
    ReturnRecord record = ReturnRecord::None;
};
enum class ReturnResult { Written, NotOpen, Gone, Failed };
// The keys of the rows a return wrote (0 when it wrote none), so it can be taken back.
struct ReturnIds {
    int cezaId = 0, recordId = 0;
};
// Whether the loan is still open as committed now (Written when it is); no lock.
ReturnResult loanState(TDM &dm, int oduncId);
// Locks the loan row, reads it again and writes the return only while it is still open,
// so a loan returned on another desk (or from a stale list) is never returned and fined
// twice. Failed carries the server's text; *conflict tells a lock held elsewhere.
ReturnResult writeReturn(TDM &dm, const ReturnWrite &w, QString *error = nullptr, bool *conflict = nullptr,
                         ReturnIds *ids = nullptr);

}
