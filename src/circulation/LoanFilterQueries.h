#pragma once
#include "data/SqlText.h"
#include <QString>

namespace fb { class Transaction; }

// The statements of the loan table filter (QOduncFiltre): loans joined with their book,
// member, class, title and category, found by one of thirteen criteria. No widgets.
// The operator's text and the chosen id are parameters, so a quote is searched for,
// never run.
namespace circulation::loanfilter {

// The criteria in the order of the window's radio group.
enum Criterion {
    Barcode, Title, Author, Publisher, InventoryNo, Isbn, Keyword, MemberNo, MemberName, MemberSurname,
    MemberClass, MemberTitle, BookCategory
};

// The criteria chosen from a list of ids (class, title, category) rather than typed.
inline bool isListCriterion(int c) { return c == MemberClass || c == MemberTitle || c == BookCategory; }

// The search button: open loans only, some criteria sorted as found.
data::SqlText search(int criterion, const QString &text, int id = 0);

// The base of a title click (the window appends the ORDER BY): returned loans too, and
// the member number found anywhere in the number rather than exactly.
data::SqlText titleBase(int criterion, const QString &text, int id = 0);

// A title click's statement: the base (titleBase's text, its parameters unchanged) ordered
// by field, direction "" on a first click, with the rows and order of base + ORDER BY.
// With `walk` the engine walks the clicked column's index and joins the rest by key, the
// criterion's table first, so the first screen comes at once however many loans the
// criterion finds; without it, it gathers what the criterion's own index finds and sorts
// that. A field no index walks is sorted so too; indexes not yet made, base + ORDER BY.
QString titleSorted(const QString &base, int criterion, const QString &field, const QString &direction, bool walk);

// Whether walking pays: the criterion finds at least about manyLoans(criterion) loans. Few
// loans are found by the criterion's own index and sorted at once; a walk would have to
// pass most of the loan table to gather them. A typed number or beginning usually finds a
// few books' loans, so it needs more before a walk pays. Counted on the criterion's own
// rows (books or members) at the average loans per row, as far as that many and no further.
constexpr int kManyLoans = 3000;
constexpr int kManyLoansTyped = 20000;
int manyLoans(int criterion);
bool findsMany(const data::SqlText &base, int criterion, fb::Transaction &tr);

}
