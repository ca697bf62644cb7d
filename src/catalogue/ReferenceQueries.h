#pragma once
#include "data/SqlText.h"
#include <QString>

// The statements of the reference-table windows (shelves, categories, currencies,
// classes, titles), built from the operator's input. No widgets here.
namespace refquery {

// The searches compare the upper-cased column with the typed text upper-cased the
// Turkish way, as a prefix (STARTING WITH: it keeps using the column's expression
// index with a parameter, where LIKE :T || '%' would read the whole table, and it
// takes % and _ as the letters they are).

data::SqlText shelves();
data::SqlText shelvesNamed(const QString &typed);          // by name prefix, in name order

data::SqlText categories();                                 // in code order
data::SqlText categoriesByCode(const QString &typed);       // code prefix, code order
data::SqlText categoriesByName(const QString &typed);       // name prefix, name order
data::SqlText categoryCodeTaken(const QString &code);       // a row when another category has the code
data::SqlText deleteCategory(int id);

// In-use checks before a delete: a row when anything still refers to the id.
data::SqlText booksOnShelf(int id);
data::SqlText booksInCategory(int id);
data::SqlText booksInCurrency(int id);
data::SqlText membersInClass(int id);
data::SqlText membersWithTitle(int id);

}
