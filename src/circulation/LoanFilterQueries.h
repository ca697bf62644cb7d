#pragma once
#include "data/SqlText.h"
#include <QString>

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

}
