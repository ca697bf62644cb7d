#pragma once
#include "Lending.h"

namespace data { class Dataset; }

// Taking a copy back from a list of open loans (its current row is the loan): the desk's
// return pages and the due list share these procedures and their questions.
namespace circulation {

// What a return wrote; written is false when it was refused, declined or failed.
struct ReturnOutcome {
    bool written = false;
    ReturnWrite write;
    ReturnIds ids;
};

// Offers a fine when the copy is late, marks the loan returned, re-queries the list.
ReturnOutcome returnWithOptionalFine(data::Dataset *list);

enum class Record { Damaged, Lost };
// The book page marks the loan returned only with a fine or a record; the member page
// always takes the copy back.
enum class Form { BookPage, MemberPage };
ReturnOutcome damagedOrLostReturn(data::Dataset *list, Record record, Form form);

}
