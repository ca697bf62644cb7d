#include "LoanFilterQueries.h"
#include "common/Text.h"
#include "data/Dataset.h"
#include "data/ListIndexes.h"
#include <QLocale>
#include <cmath>
#include <QStringList>

namespace circulation::loanfilter {

namespace {

const QString kSelect = QStringLiteral(
    "SELECT O.UYEID, O.KITAPID, O.ALISTAR, O.GELISTAR, O.GELDIMI, K.KITAP_ID, K.KITAPADI, K.BARKODNO, K.SAYFASAY, "
    "K.CILT, K.BASKI, K.YAZAR, K.YAZAR2, K.YAZAR3, K.DEMIRBASNO, K.ISBN, K.KONUSU, K.YAYINEVI, K.KATEGORIID, "
    "KA.KATEGORI, U.UYEID, U.AD, U.SOYAD, U.OGRENCINO, U.CEPTEL, U.TCKIMLIKNO, U.SINIFID, U.UNVAN_ID, UN.UNVAN, S.SINIF "
    "FROM UYELER U, ODUNC O, KITAP K, SINIF S, KATEGORI KA, UNVAN UN WHERE O.KITAPID=K.KITAP_ID AND O.UYEID=U.UYEID "
    "AND U.SINIFID=S.SINIFID AND K.KATEGORIID=KA.KATEGORIID AND UN.UNVAN_ID=U.UNVAN_ID AND ");

QString notNull(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }

QString prefix(const QString &column) { return data::prefixLike(QStringLiteral("upper(%1 collate PXW_TURK)").arg(column)); }

QString anywhere(const QString &column)
{
    return QStringLiteral("(upper(%1 collate PXW_TURK) LIKE '%' || :T || '%')").arg(column);
}

// The condition of a criterion, the same for the search and the title click except the
// member number, which the title click matches anywhere.
QString condition(int criterion, bool titleClick)
{
    switch (criterion) {
    case Barcode: return QStringLiteral("K.BARKODNO = :T");
    case Title: return prefix(QStringLiteral("K.KITAPADI"));
    case Author:
        return u'(' + prefix(QStringLiteral("K.YAZAR")) + QStringLiteral(" OR ") + prefix(QStringLiteral("K.YAZAR2"))
             + QStringLiteral(" OR ") + prefix(QStringLiteral("K.YAZAR3")) + u')';
    case Publisher: return prefix(QStringLiteral("K.YAYINEVI"));
    case InventoryNo: return QStringLiteral("UPPER(K.DEMIRBASNO collate PXW_TURK) = :T");
    case Isbn: return prefix(QStringLiteral("K.ISBN"));
    case Keyword: return anywhere(QStringLiteral("K.KONUSU"));
    case MemberNo: return titleClick ? anywhere(QStringLiteral("U.OGRENCINO")) : QStringLiteral("U.OGRENCINO = :T");
    case MemberName: return anywhere(QStringLiteral("U.AD"));
    case MemberSurname: return anywhere(QStringLiteral("U.SOYAD"));
    case MemberClass: return QStringLiteral("U.SINIFID = :ID");
    case MemberTitle: return QStringLiteral("U.UNVAN_ID = :ID");
    case BookCategory: return QStringLiteral("K.KATEGORIID = :ID");
    default: return {};
    }
}

// The parameters the condition names: the text as typed for exact numbers, upper-cased
// the Turkish way for the others (the locale's way for the inventory number), and the
// prefix's fixed part.
void bind(data::SqlText &s, int criterion, const QString &text, int id, bool titleClick)
{
    if (isListCriterion(criterion)) {
        s.bind(QStringLiteral("ID"), id);
        return;
    }
    const bool exact = criterion == Barcode || (criterion == MemberNo && !titleClick);
    const QString t = exact                      ? notNull(text)
                    : criterion == InventoryNo ? notNull(QLocale(QLocale::Turkish).toUpper(text))
                                               : notNull(TurkishUpper(text));
    s.bind(QStringLiteral("T"), t);
    if (criterion == Title || criterion == Author || criterion == Publisher || criterion == Isbn)
        s.bind(QStringLiteral("P"), notNull(data::likeFixedPart(t)));
}

}

namespace {

// A sortable column of the grid: the table that owns it and the indexes that walk it.
struct Order {
    const char *field;
    const char *alias;
    const char *ascending;
    const char *descending;
};

const Order kOrders[] = {
    {"AD", "U", "IX_UYELER_A_AD", "IX_UYELER_D_AD"},
    {"SOYAD", "U", "IX_UYELER_A_SOYAD", "IX_UYELER_D_SOYAD"},
    {"OGRENCINO", "U", "IX_UYELER_OGRENCINO", "IX_UYELER_D_OGRENCINO"},
    {"CEPTEL", "U", "IX_UYELER_A_CEPTEL", "IX_UYELER_D_CEPTEL"},
    {"TCKIMLIKNO", "U", "IX_UYELER_A_TCKIMLIKNO", "IX_UYELER_D_TCKIMLIKNO"},
    {"BARKODNO", "K", "IX_KITAP_BARKODNO", "IX_KITAP_D_BARKODNO"},
    {"KITAPADI", "K", "IX_KITAP_KITAPADI", "IX_KITAP_D_KITAPADI"},
    {"DEMIRBASNO", "K", "IX_KITAP_DEMIRBASNO", "IX_KITAP_D_DEMIRBASNO"},
    {"SAYFASAY", "K", "IX_KITAP_A_SAYFASAY", "IX_KITAP_D_SAYFASAY"},
    {"CILT", "K", "IX_KITAP_A_CILT", "IX_KITAP_D_CILT"},
    {"BASKI", "K", "IX_KITAP_A_BASKI", "IX_KITAP_D_BASKI"},
    {"YAZAR", "K", "IX_KITAP_A_YAZAR", "IX_KITAP_D_YAZAR"},
    {"YAZAR2", "K", "IX_KITAP_A_YAZAR2", "IX_KITAP_D_YAZAR2"},
    {"YAZAR3", "K", "IX_KITAP_A_YAZAR3", "IX_KITAP_D_YAZAR3"},
    {"ISBN", "K", "IX_KITAP_A_ISBN", "IX_KITAP_D_ISBN"},
    {"YAYINEVI", "K", "IX_KITAP_A_YAYINEVI", "IX_KITAP_D_YAYINEVI"},
    {"KONUSU", "K", "IX_KITAP_A_KONUSU", "IX_KITAP_D_KONUSU"},
    {"ALISTAR", "O", "IX_ODUNC_A_ALISTAR", "IX_ODUNC_D_ALISTAR"},
    {"GELISTAR", "O", "IX_ODUNC_A_GELISTAR", "IX_ODUNC_D_GELISTAR"},
    {"SINIF", "S", "IX_SINIF_A_SINIF", "IX_SINIF_D_SINIF"},
    {"UNVAN", "UN", "IX_UNVAN_A_UNVAN", "IX_UNVAN_D_UNVAN"},
    {"KATEGORI", "KA", "IX_KATEGORI_A_KATEGORI", "IX_KATEGORI_D_KATEGORI"},
};

bool onBooks(int criterion)
{
    switch (criterion) {
    case Barcode: case Title: case Author: case Publisher: case InventoryNo: case Isbn: case Keyword: case BookCategory:
        return true;
    default: return false;
    }
}

// The index that finds the criterion's own rows; empty where none finds text inside a word.
QString criterionIndex(int criterion)
{
    switch (criterion) {
    case Barcode: return QStringLiteral("IX_KITAP_BARKODNO");
    case Title: return QStringLiteral("IX_KITAP_UKITAPADI");
    case Author: return QStringLiteral("IX_KITAP_UYAZAR, IX_KITAP_UYAZAR2, IX_KITAP_UYAZAR3");
    case Publisher: return QStringLiteral("IX_KITAP_UYAYINEVI");
    case InventoryNo: return QStringLiteral("IX_KITAP_UDEMIRBASNO");
    case Isbn: return QStringLiteral("IX_KITAP_UISBN");
    case BookCategory: return QStringLiteral("IX_KITAP_KATEGORIID");
    case MemberClass: return QStringLiteral("IX_UYELER_SINIFID");
    case MemberTitle: return QStringLiteral("IX_UYELER_UNVAN_ID");
    default: return {};   // keyword, member number, name, surname: anywhere in the text
    }
}

// Where the criterion's own rows are found: its index, or every row.
QString criterionStart(int criterion)
{
    const QString table = onBooks(criterion) ? QStringLiteral("K") : QStringLiteral("U");
    const QString ix = criterionIndex(criterion);
    return ix.isEmpty() ? table + QStringLiteral(" NATURAL") : table + QStringLiteral(" INDEX (") + ix + u')';
}

// A lookup of alias by keyIndex, and where the criterion tests that table through an index
// of its own, by that too: the engine then skips the rows it rejects on the index alone,
// without reading them. Only where the lookup runs a few times (the walk's first table, or
// under a class, title or category), since the criterion's index is read anew each time.
QString withCriterion(const QString &alias, const QString &keyIndex, int criterion)
{
    const QString ix = criterionIndex(criterion);
    const bool own = alias == (onBooks(criterion) ? QLatin1String("K") : QLatin1String("U"));
    if (!own || ix.isEmpty() || ix == keyIndex)
        return alias + QStringLiteral(" INDEX (") + keyIndex + u')';
    return alias + QStringLiteral(" INDEX (") + keyIndex + QStringLiteral(", ") + ix + u')';
}

const QString o_member = QStringLiteral("O INDEX (IX_ODUNC_UYEID)"), o_book = QStringLiteral("O INDEX (IX_ODUNC_KITAPID)"),
              k = QStringLiteral("K INDEX (PK_KITAP)"), u = QStringLiteral("U INDEX (PK_UYELER)"),
              s = QStringLiteral("S INDEX (PK_SINIF)"), ka = QStringLiteral("KA INDEX (PK_KATEGORI)"),
              un = QStringLiteral("UN INDEX (PK_UNVAN)");

// From the table that owns the sort column, every other table reached by key, in an order
// where each step has a key to look up. The table the criterion tests comes as early as it
// can, so a loan it rejects costs no lookup of the other side; the small reference tables
// come last, read only for the rows that stay.
QStringList joinsFrom(const QString &alias, int criterion)
{
    const bool books = onBooks(criterion);
    if (alias == QLatin1String("U"))
        return {o_member, k, ka, s, un};
    if (alias == QLatin1String("K"))
        return {o_book, u, s, un, ka};
    if (alias == QLatin1String("O"))
        return books ? QStringList{k, u, s, un, ka} : QStringList{u, k, s, un, ka};
    if (alias == QLatin1String("S"))
        return {withCriterion(QStringLiteral("U"), QStringLiteral("IX_UYELER_SINIFID"), criterion), o_member, k, ka, un};
    if (alias == QLatin1String("UN"))
        return {withCriterion(QStringLiteral("U"), QStringLiteral("IX_UYELER_UNVAN_ID"), criterion), o_member, k, s, ka};
    return {withCriterion(QStringLiteral("K"), QStringLiteral("IX_KITAP_KATEGORIID"), criterion), o_book, u, s, un};   // KA
}

// The sort's join: the criterion's rows by its own index, then their loans and the rest by
// key. Left to itself the optimiser starts from the categories and ANDs each with the
// criterion's index, reading every book's category entry.
QStringList sortJoins(int criterion)
{
    if (onBooks(criterion))   // the category once per book, not per loan
        return {criterionStart(criterion), ka, o_book, u, s, un};
    return {criterionStart(criterion), o_member, s, un, k, ka};
}

}

data::SqlText search(int criterion, const QString &text, int id)
{
    const QString c = condition(criterion, false);
    if (c.isEmpty())
        return {};
    data::SqlText s{kSelect + QStringLiteral("O.GELDIMI=0 AND ") + c, {}};
    // A title or publisher prefix starts from its books, as the sort of a title click does.
    const QString fromBooks = listindex::ready() ? QStringLiteral(" PLAN SORT (JOIN (") + sortJoins(criterion).join(QStringLiteral(", ")) + QStringLiteral("))")
                                                 : QString();
    if (criterion == Barcode)
        s.sql += QStringLiteral(" ORDER BY K.BARKODNO");
    else if (criterion == Title)
        s.sql += fromBooks + QStringLiteral(" ORDER BY K.KITAPADI");
    else if (criterion == Publisher)
        s.sql += fromBooks + QStringLiteral(" ORDER BY K.YAYINEVI");
    else if (criterion == Keyword || criterion == MemberName || criterion == MemberSurname)
        // No index finds text anywhere in a word: start from the open loans (the recent
        // rows, few and close together) rather than from every book or member.
        s.sql += QStringLiteral(" PLAN JOIN (O INDEX (IX_ODUNC_GELDIMI_GELISTAR), K INDEX (PK_KITAP), U INDEX (PK_UYELER), "
                                "S INDEX (PK_SINIF), KA INDEX (PK_KATEGORI), UN INDEX (PK_UNVAN))");
    bind(s, criterion, text, id, false);
    return s;
}

QString titleSorted(const QString &base, int criterion, const QString &field, const QString &direction, bool walk)
{
    const QString order = QStringLiteral(" ORDER BY ") + field + (direction.isEmpty() ? QString() : u' ' + direction);
    const Order *o = nullptr;
    for (const Order &candidate : kOrders)
        if (field == QLatin1String(candidate.field))
            o = &candidate;
    if (!listindex::ready())
        return base + order;
    if (!walk || !o)
        return base + QStringLiteral(" PLAN SORT (JOIN (") + sortJoins(criterion).join(QStringLiteral(", ")) + QStringLiteral("))")
             + order;
    const QString alias = QLatin1String(o->alias);
    const bool descending = direction.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    QString sql = base;
    // The walk starts at the sort table; where the chosen class, title or category is that
    // table's own row, say so there too, so rows of the others are never visited.
    if (alias == QLatin1String("S") && criterion == MemberClass)
        sql += QStringLiteral(" AND S.SINIFID = :ID");
    else if (alias == QLatin1String("UN") && criterion == MemberTitle)
        sql += QStringLiteral(" AND UN.UNVAN_ID = :ID");
    else if (alias == QLatin1String("KA") && criterion == BookCategory)
        sql += QStringLiteral(" AND KA.KATEGORIID = :ID");
    QString walked = alias + QStringLiteral(" ORDER ") + QLatin1String(descending ? o->descending : o->ascending);
    // The criterion's rows on the walked table are told apart on its index alone, so a stretch
    // of the order where the criterion finds nothing costs index pages, not row reads.
    const QString ix = criterionIndex(criterion);
    if (!ix.isEmpty() && alias == (onBooks(criterion) ? QLatin1String("K") : QLatin1String("U")))
        walked += QStringLiteral(" INDEX (") + ix + u')';
    const QStringList plan = QStringList{walked} + joinsFrom(alias, criterion);
    return sql + QStringLiteral(" PLAN JOIN (") + plan.join(QStringLiteral(", ")) + u')' + order;
}

int manyLoans(int criterion)
{
    switch (criterion) {
    case Barcode: case Title: case Author: case Publisher: case InventoryNo: case Isbn: return kManyLoansTyped;
    default: return kManyLoans;
    }
}

namespace {

// Loans per book (books) or per member so far, from the id generators: every row the
// program adds takes the next id, so they hold the table sizes without reading a row.
// 0 where they tell nothing (rows given ids of their own, or fewer loans than rows).
double loansPerRow(bool books, fb::Transaction &tr)
{
    data::Command ids(tr, QStringLiteral("QOduncOran"),
                      QStringLiteral("SELECT GEN_ID(GEN_ODUNC_ID, 0) AS L, GEN_ID(%1, 0) AS R FROM RDB$DATABASE")
                          .arg(books ? QStringLiteral("GEN_KITAPID") : QStringLiteral("GEN_UYELER_ID")));
    ids.execute();
    const double loans = ids.field(QStringLiteral("L")).toDouble(), rows = ids.field(QStringLiteral("R")).toDouble();
    return loans > 0 && rows > 0 && loans >= rows ? loans / rows : 0;
}

}

bool findsMany(const data::SqlText &base, int criterion, fb::Transaction &tr)
{
    const QString c = condition(criterion, true);
    if (c.isEmpty() || !listindex::ready())   // nothing to walk
        return false;
    const bool books = onBooks(criterion);
    const int many = manyLoans(criterion);
    // The criterion's own rows, so many that at the average loans per row they lend about
    // `many`: a read per book or member instead of one per loan (the loans lie scattered
    // over the whole table). Without an average, the loans themselves, still only with the
    // criterion's table: the other lookups change the count only for a loan whose book or
    // member row is gone.
    const double per = loansPerRow(books, tr);
    const int enough = per > 0 ? int(std::ceil(many / per)) : many;
    const QString table = books ? QStringLiteral("KITAP K") : QStringLiteral("UYELER U");
    const QString from = per > 0 ? QStringLiteral("FROM %1 WHERE %2 PLAN (%3)").arg(table, c, criterionStart(criterion))
                       : books ? QStringLiteral("FROM KITAP K JOIN ODUNC O ON O.KITAPID=K.KITAP_ID WHERE %1 PLAN JOIN (%2, %3)")
                                     .arg(c, criterionStart(criterion), o_book)
                               : QStringLiteral("FROM UYELER U JOIN ODUNC O ON O.UYEID=U.UYEID WHERE %1 PLAN JOIN (%2, %3)")
                                     .arg(c, criterionStart(criterion), o_member);
    data::Command count(tr, QStringLiteral("QOduncFiltreSay"),
                        QStringLiteral("SELECT COUNT(*) AS N FROM (SELECT FIRST %1 1 AS X ").arg(enough) + from + u')');
    for (const auto &[name, value] : base.params)
        count.setParam(name, value);
    count.execute();
    return count.field(QStringLiteral("N")).toInt() >= enough;
}

data::SqlText titleBase(int criterion, const QString &text, int id)
{
    const QString c = condition(criterion, true);
    if (c.isEmpty())
        return {};
    data::SqlText s{kSelect + c, {}};
    bind(s, criterion, text, id, true);
    return s;
}

}
