#pragma once
#include "data/SqlText.h"
#include <QString>

// The statements of the reference-table windows (shelves, categories, currencies,
// classes, titles), built from the operator's input. No widgets here.
namespace refquery {

// Typed search text as the pattern of a prefix search: upper-cased the Turkish way,
// with the pattern characters %, _ and the escape character itself taken literally
// (the statements say ESCAPE '\').
QString likePattern(const QString &typed);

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
