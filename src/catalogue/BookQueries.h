#pragma once
#include "data/SqlText.h"
#include <QString>
#include <QVariant>
#include <optional>

// The statements of the book windows (entry, list, edit, shared barcodes) and of the
// loan desk's book finder. No widgets: each takes the operator's input and returns the
// statement with the input as parameters, so the text stays the same from one search to
// the next and a quote is searched for, never run. Prefix searches carry a STARTING
// WITH part as well (data::prefixLike), which keeps the column's index in use.
namespace bookq {

// The search criteria, in the order of the radio groups of the edit window and the desk.
enum Criterion { Barcode, Title, Author, Publisher, InventoryNo, Isbn, Keyword, Category, Shelf };

// Which window searches: the edit window lists KITAP rows only and picks category and
// shelf by id; the desk's finder joins the names, matches the second and third author
// anywhere, and picks category and shelf by name.
enum class Finder { EditWindow, LoanDesk };

// A column searched by prefix and listed in its own order (title, publisher): its
// length, its upper-case index and the index of its order.
struct PrefixColumn {
    QString name;
    int length;
    QString upperIndex;
    QString orderIndex;
};
std::optional<PrefixColumn> prefixColumn(int criterion);

// The book list's statement without its ORDER BY (the title clicks add it).
QString bookListBase();

// Stored books whose title begins with the typed text (the entry window's similar titles).
data::SqlText similarTitles(const QString &typed);

// A book search. `text` is the search box; `choice` is the chosen line of the category
// or shelf list: its id for the edit window, its name for the desk. An unknown
// criterion gives an empty statement.
// walk: the desk's title or publisher search walks the column's index in the list's
// order instead of sorting what it finds (for a prefix that matches thousands of books;
// for a few, the sort is quicker). Same rows, same order.
data::SqlText findBooks(Finder finder, int criterion, const QString &text, const QVariant &choice = {}, bool walk = false);

// The bounds of a title or publisher prefix on its column (data::upperPrefixBounds), once
// the list-order indexes are in: a walk of the column's index between them reads the
// matching rows alone, in order, at any count. None for other criteria.
std::optional<data::PrefixBounds> prefixBounds(int criterion, const QString &text);

// How many books (up to limit) the desk's title or publisher search finds: decides the walk.
data::SqlText deskPrefixCount(int criterion, const QString &text, int limit);

// Books whose non-empty barcode another book has too, grouped by barcode.
data::SqlText duplicateBarcodes();

}
