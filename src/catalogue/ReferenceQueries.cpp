/*
 * Builds the parameterised SQL statements that the reference-table windows run: full listings,
 * prefix searches on a name or code column, a category-code lookup, a category delete and the
 * in-use checks made before a delete. Each function returns a data::SqlText whose text is fixed
 * and whose values are bound by name, and the caller hands it to a dataset or command. The two
 * local helpers, prefixSearch and byId, hold the shared shapes, so the public functions only
 * supply table, column and parameter names.
 */
#include "ReferenceQueries.h"
#include "common/Text.h"

namespace refquery {

namespace {
// Appends "WHERE (upper(column collate PXW_TURK) STARTING WITH :T) ORDER BY order" to the select
// and binds T to the typed text upper-cased by TurkishUpper. For example, select "SELECT * FROM
// DOLAP", column and order DOLAPADI, and typed "ab" give "SELECT * FROM DOLAP WHERE
// (upper(DOLAPADI collate PXW_TURK) STARTING WITH :T) ORDER BY DOLAPADI" with T bound to "AB".
data::SqlText prefixSearch(const QString &select, const QString &column, const QString &order, const QString &typed)
{
    // The text stays the same from one keystroke to the next: one prepared statement.
    return data::SqlText{select + QStringLiteral(" WHERE (upper(") + column
                             + QStringLiteral(" collate PXW_TURK) STARTING WITH :T) ORDER BY ") + order,
                         {}}
        .bind(QStringLiteral("T"), TurkishUpper(typed));
}

// Binds one integer under the given name, and that name must match the placeholder written in sql.
data::SqlText byId(const QString &sql, const QString &param, int id)
{
    return data::SqlText{sql, {}}.bind(param, id);
}
}

// There is no ORDER BY here, so the shelves come in whatever order the database returns them.
data::SqlText shelves() { return {QStringLiteral("SELECT * FROM DOLAP"), {}}; }

data::SqlText shelvesNamed(const QString &typed)
{
    return prefixSearch(QStringLiteral("SELECT * FROM DOLAP"), QStringLiteral("DOLAPADI"), QStringLiteral("DOLAPADI"), typed);
}

data::SqlText categories() { return {QStringLiteral("SELECT * FROM KATEGORI ORDER BY KOD"), {}}; }

data::SqlText categoriesByCode(const QString &typed)
{
    return prefixSearch(QStringLiteral("SELECT * FROM KATEGORI"), QStringLiteral("KOD"), QStringLiteral("KOD"), typed);
}

data::SqlText categoriesByName(const QString &typed)
{
    return prefixSearch(QStringLiteral("SELECT * FROM KATEGORI"), QStringLiteral("KATEGORI"), QStringLiteral("KATEGORI"), typed);
}

// The code is bound exactly as given, with no upper-casing, so it only matches a KOD that is equal
// character for character.
data::SqlText categoryCodeTaken(const QString &code)
{
    return data::SqlText{QStringLiteral("SELECT KOD FROM KATEGORI WHERE KOD = :KOD"), {}}.bind(QStringLiteral("KOD"), code);
}

data::SqlText deleteCategory(int id)
{
    return byId(QStringLiteral("DELETE FROM KATEGORI WHERE KATEGORIID = :KATEGORIID"), QStringLiteral("KATEGORIID"), id);
}

// FIRST 1 is enough because the check only asks whether any book still refers to the shelf, so at
// most one row is read.
data::SqlText booksOnShelf(int id)
{
    return byId(QStringLiteral("SELECT FIRST 1 DOLAPID FROM KITAP WHERE DOLAPID = :DOLAPID"), QStringLiteral("DOLAPID"), id);
}

data::SqlText booksInCategory(int id)
{
    return byId(QStringLiteral("SELECT FIRST 1 KATEGORIID FROM KITAP WHERE KATEGORIID = :KATEGORIID"),
                QStringLiteral("KATEGORIID"), id);
}

data::SqlText booksInCurrency(int id)
{
    return byId(QStringLiteral("SELECT FIRST 1 PARAID FROM KITAP WHERE PARAID = :PARAID"), QStringLiteral("PARAID"), id);
}

data::SqlText membersInClass(int id)
{
    return byId(QStringLiteral("SELECT FIRST 1 SINIFID FROM UYELER WHERE SINIFID = :SINIFID"), QStringLiteral("SINIFID"), id);
}

// The placeholder is :UNVANID while the column is UNVAN_ID, so the value is bound under UNVANID to
// match the placeholder.
data::SqlText membersWithTitle(int id)
{
    return byId(QStringLiteral("SELECT FIRST 1 UNVAN_ID FROM UYELER WHERE UNVAN_ID = :UNVANID"), QStringLiteral("UNVANID"), id);
}

}
