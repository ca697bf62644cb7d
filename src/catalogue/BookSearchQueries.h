#pragma once
#include "data/SqlText.h"
#include <QString>

// The statement of the book search window (QKitapAra): every book found by one
// criterion, with its category and shelf and the data of its most recent loan (the
// loan with the highest ODUNCID; none for a book never lent). No widgets. The
// operator's text is a parameter, so a quote is searched for, never run, and one
// prepared statement serves every search of a criterion.
namespace booksearch {

// The criteria in the order of the window's radio group (the same order as bookq's).
enum Criterion { Barcode, Title, Author, Publisher, InventoryNo, Isbn, Keyword, Category, Shelf };

// `text` is the search box; `id` the category or shelf id of the chosen line. An
// unknown criterion gives an empty statement.
data::SqlText find(int criterion, const QString &text, int id = 0);

// Lent when the most recent loan is still open (GELDIMI 0); a book never lent, or
// whose last loan came back, is in the library.
bool isLent(const QVariant &geldimi);

}
