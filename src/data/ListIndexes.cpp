/*
 * Keeps the catalogue of indexes that the book list, member list and loan pages sort by, and
 * builds sorted SELECTs that walk those indexes. all() gathers every index name with its table and
 * column; missing() compares it with RDB$INDICES and ensure() creates the missing ones, one
 * transaction each. Once setReady(true) is called, bookListSorted and memberListSorted return
 * statements with an explicit PLAN that reads the sort column's index in order; until then, or for
 * a field outside a list's columns, they return a plain ORDER BY.
 */
#include "ListIndexes.h"
#include "BookList.h"
#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include <QSet>

namespace listindex {

namespace {

// False until setReady(true); while false the sorted builders return only the plain ORDER BY
// statement.
bool g_ready = false;

// A list's sortable columns: the table that owns each, and its ascending index when one
// was there before (key, barcode, number and title lookups).
struct Sortable {
    const char *field;
    const char *table;
    const char *ascending;   // nullptr: IX_<table>_A_<field>
};

// A lookup table joined to the list's own table by key.
struct Lookup {
    const char *table;
    const char *alias;
    const char *foreignKey;   // column of the list's own table
    const char *key;
    const char *keyIndex;     // the lookup's primary key
    const char *fkIndex;      // the list table's index on foreignKey
};

// A list's own table and alias, the lookups joined to it and its sortable columns; every sortable
// column's table is either the list's own or one of its lookups, which sortedSelect relies on.
struct Shape {
    const char *table;
    const char *alias;
    std::vector<Lookup> lookups;
    std::vector<Sortable> columns;
};

const Shape kBooks{"KITAP", "K",
    {{"KATEGORI", "KA", "KATEGORIID", "KATEGORIID", "PK_KATEGORI", "IX_KITAP_KATEGORIID"},
     {"DOLAP", "D", "DOLAPID", "DOLAPID", "PK_DOLAP", "IX_KITAP_DOLAPID"},
     {"PARA", "P", "PARAID", "PARA_ID", "PK_PARA", "IX_KITAP_PARAID"}},
    {{"BARKODNO", "KITAP", "IX_KITAP_BARKODNO"},
     {"KITAPADI", "KITAP", "IX_KITAP_KITAPADI"},
     {"DEMIRBASNO", "KITAP", "IX_KITAP_DEMIRBASNO"},
     {"CILT", "KITAP", nullptr},
     {"YAYINEVI", "KITAP", nullptr},
     {"YAZAR", "KITAP", nullptr},
     {"YAZAR2", "KITAP", nullptr},
     {"YAZAR3", "KITAP", nullptr},
     {"ISBN", "KITAP", nullptr},
     {"BASIMTRH", "KITAP", nullptr},
     {"BASKI", "KITAP", nullptr},
     {"SAYFASAY", "KITAP", nullptr},
     {"STOKSAY", "KITAP", nullptr},
     {"FIYAT", "KITAP", nullptr},
     {"KATEGORI", "KATEGORI", nullptr},
     {"DOLAPADI", "DOLAP", nullptr},
     {"PARA_KISA", "PARA", nullptr}}};

const Shape kMembers{"UYELER", "U",
    {{"SINIF", "S", "SINIFID", "SINIFID", "PK_SINIF", "IX_UYELER_SINIFID"},
     {"UNVAN", "UN", "UNVAN_ID", "UNVAN_ID", "PK_UNVAN", "IX_UYELER_UNVAN_ID"}},
    {{"UYEID", "UYELER", "PK_UYELER"},
     {"BARKODNO", "UYELER", "IX_UYELER_BARKODNO"},
     {"AD", "UYELER", nullptr},
     {"SOYAD", "UYELER", nullptr},
     {"TCKIMLIKNO", "UYELER", nullptr},
     {"OGRENCINO", "UYELER", "IX_UYELER_OGRENCINO"},
     {"CEPTEL", "UYELER", nullptr},
     {"EPOSTA", "UYELER", nullptr},
     {"ADRES", "UYELER", nullptr},
     {"SEHIR", "UYELER", nullptr},
     {"SINIF", "SINIF", nullptr},
     {"UNVAN", "UNVAN", nullptr}}};

// all() walks these in this order, so the books' indexes come before the members'.
const Shape *const kShapes[] = {&kBooks, &kMembers};

// Columns only the loan table filter sorts by (the others it shares with the two lists).
const Sortable kLoanFilterColumns[] = {{"ALISTAR", "ODUNC", nullptr}, {"GELISTAR", "ODUNC", nullptr}, {"KONUSU", "KITAP", nullptr}};

// A linear, case-sensitive match on the column name; nullptr when the list has no such column.
const Sortable *sortable(const Shape &shape, const QString &field)
{
    for (const Sortable &s : shape.columns)
        if (field == QLatin1String(s.field))
            return &s;
    return nullptr;
}

// Only ascending indexes can reuse an existing name; descending YAZAR on KITAP gives
// IX_KITAP_D_YAZAR, ascending YAZAR gives IX_KITAP_A_YAZAR and ascending BARKODNO gives
// IX_KITAP_BARKODNO.
QString indexName(const Sortable &s, bool descending)
{
    if (!descending && s.ascending)
        return QLatin1String(s.ascending);
    return QStringLiteral("IX_%1_%2_%3").arg(QLatin1String(s.table), descending ? QStringLiteral("D") : QStringLiteral("A"),
                                              QLatin1String(s.field));
}

// For the DOLAP lookup of KITAP this yields " JOIN DOLAP D ON D.DOLAPID=K.DOLAPID".
QString join(const Shape &shape, const Lookup &l)
{
    return QStringLiteral(" JOIN %1 %2 ON %2.%3=%4.%5")
        .arg(QLatin1String(l.table), QLatin1String(l.alias), QLatin1String(l.key), QLatin1String(shape.alias),
             QLatin1String(l.foreignKey));
}

// columns (the select list of the plain statement) + the join driven by the sort column's
// owner in index order; every other table is looked up by key per row, so no step has to
// see all rows before the first is out. Empty when the field is not one of the list's.
QString sortedSelect(const Shape &shape, const QString &columns, const QString &field, const QString &direction)
{
    const Sortable *s = sortable(shape, field);
    if (!s)
        return {};
    // The same ORDER BY as the plain statement; the PLAN only names how the rows are reached.
    const QString order = QStringLiteral(" ORDER BY ") + field + (direction.isEmpty() ? QString() : u' ' + direction);
    // Only a direction equal to DESC, in any case, selects the descending index; empty or ASC
    // selects the ascending one.
    const QString ix = indexName(*s, direction.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0);
    const QString own = QLatin1String(shape.table) + u' ' + QLatin1String(shape.alias);
    // Sorting by KITAPADI yields FROM KITAP K with the three joins and PLAN JOIN (K ORDER
    // IX_KITAP_KITAPADI, KA INDEX (PK_KATEGORI), D INDEX (PK_DOLAP), P INDEX (PK_PARA)).
    if (QLatin1String(s->table) == QLatin1String(shape.table)) {
        QString from = QStringLiteral(" FROM ") + own;
        QStringList plan{QStringLiteral("%1 ORDER %2").arg(QLatin1String(shape.alias), ix)};
        for (const Lookup &l : shape.lookups) {
            from += join(shape, l);
            plan << QStringLiteral("%1 INDEX (%2)").arg(QLatin1String(l.alias), QLatin1String(l.keyIndex));
        }
        return columns + from + QStringLiteral(" PLAN JOIN (") + plan.join(QStringLiteral(", ")) + u')' + order;
    }
    // A column of a lookup table makes that lookup lead: sorting by DOLAPADI DESC reads DOLAP in
    // IX_DOLAP_D_DOLAPADI order and reaches KITAP through IX_KITAP_DOLAPID.
    const Lookup *driver = nullptr;
    for (const Lookup &l : shape.lookups)
        if (QLatin1String(l.table) == QLatin1String(s->table))
            driver = &l;
    QString from = QStringLiteral(" FROM %1 %2 JOIN %3 ON %2.%4=%5.%6")
                       .arg(QLatin1String(driver->table), QLatin1String(driver->alias), own, QLatin1String(driver->key),
                            QLatin1String(shape.alias), QLatin1String(driver->foreignKey));
    QStringList plan{QStringLiteral("%1 ORDER %2").arg(QLatin1String(driver->alias), ix),
                     QStringLiteral("%1 INDEX (%2)").arg(QLatin1String(shape.alias), QLatin1String(driver->fkIndex))};
    for (const Lookup &l : shape.lookups) {
        if (&l == driver)
            continue;
        from += join(shape, l);
        plan << QStringLiteral("%1 INDEX (%2)").arg(QLatin1String(l.alias), QLatin1String(l.keyIndex));
    }
    return columns + from + QStringLiteral(" PLAN JOIN (") + plan.join(QStringLiteral(", ")) + u')' + order;
}

// Everything before the first " FROM ", in any case; with no FROM the whole text is kept, since
// left() of a negative count returns the entire string.
QString selectList(const QString &plain)
{
    return plain.left(plain.indexOf(QLatin1String(" FROM "), 0, Qt::CaseInsensitive));
}

QSet<QString> presentIndexes(fb::Attachment &att)
{
    fb::Transaction tr(att);
    tr.start(fb::Transaction::Access::ReadOnly);
    fb::Statement s(tr);
    // TRIM drops the padding of the fixed-length system name, so names compare equal to the plain
    // strings in all().
    s.prepare(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES"));
    auto cursor = s.openCursor();
    QSet<QString> names;
    QByteArray row;
    while (cursor->fetch(row))
        names << fb::row::field(row, s.columns(), 0).toString();
    cursor->close();
    tr.commit();
    return names;
}

}

// Built once on first use. Columns with an existing ascending index add only their descending one
// (BARKODNO adds IX_KITAP_D_BARKODNO); the rest add both directions. Existing ascending indexes
// are left out, so missing() never reports them.
const std::vector<Index> &all()
{
    static const std::vector<Index> list = [] {
        std::vector<Index> v;
        for (const Shape *shape : kShapes)
            for (const Sortable &s : shape->columns) {
                if (!s.ascending)
                    v.push_back({indexName(s, false), QLatin1String(s.table), QLatin1String(s.field), false});
                v.push_back({indexName(s, true), QLatin1String(s.table), QLatin1String(s.field), true});
            }
        for (const Index &ix : loanIndexes())
            v.push_back(ix);
        for (const Sortable &s : kLoanFilterColumns) {
            v.push_back({indexName(s, false), QLatin1String(s.table), QLatin1String(s.field), false});
            v.push_back({indexName(s, true), QLatin1String(s.table), QLatin1String(s.field), true});
        }
        return v;
    }();
    return list;
}

// The fines, damage and loss pages list the newest first; the due lists and the open-loan
// list start from the open loans; the desk finds an inventory number case-blind.
const std::vector<Index> &loanIndexes()
{
    // The last entry is computed: it has no column, and its expression makes ddl emit COMPUTED BY.
    static const std::vector<Index> list{
        {QStringLiteral("IX_ODUNC_GELDIMI_GELISTAR"), QStringLiteral("ODUNC"), QStringLiteral("GELDIMI, GELISTAR"), false, {}},
        {QStringLiteral("IX_CEZA_D_TARIH"), QStringLiteral("CEZA"), QStringLiteral("TARIH"), true, {}},
        {QStringLiteral("IX_HASARLAYAN_D_TARIH"), QStringLiteral("HASARLAYAN"), QStringLiteral("TARIH"), true, {}},
        {QStringLiteral("IX_KAYIP_D_TARIH"), QStringLiteral("KAYIP"), QStringLiteral("TARIH"), true, {}},
        {QStringLiteral("IX_KITAP_UDEMIRBASNO"), QStringLiteral("KITAP"), {}, false,
         QStringLiteral("UPPER(DEMIRBASNO COLLATE PXW_TURK)")},
    };
    return list;
}

// IX_CEZA_D_TARIH gives "CREATE DESCENDING INDEX IX_CEZA_D_TARIH ON CEZA (TARIH)"; an entry with
// an expression ignores its column.
QString ddl(const Index &ix)
{
    if (!ix.expression.isEmpty())
        return QStringLiteral("CREATE %1INDEX %2 ON %3 COMPUTED BY (%4)")
            .arg(ix.descending ? QStringLiteral("DESCENDING ") : QString(), ix.name, ix.table, ix.expression);
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(ix.descending ? QStringLiteral("DESCENDING ") : QString(), ix.name, ix.table, ix.column);
}

// Names come out in all() order, which is the order ensure() creates them in.
QStringList missing(fb::Attachment &att)
{
    const QSet<QString> present = presentIndexes(att);
    QStringList out;
    for (const Index &ix : all())
        if (!present.contains(ix.name))
            out << ix.name;
    return out;
}

// Each index gets its own transaction, so one that fails does not undo those created before it;
// only fb::Error is caught, and any other exception stops the loop.
QStringList ensure(fb::Attachment &att)
{
    const QStringList names = missing(att);
    QStringList failed;
    for (const Index &ix : all()) {
        if (!names.contains(ix.name))
            continue;
        fb::Transaction tr(att);
        try {
            tr.start();
            fb::Statement s(tr);
            s.prepare(ddl(ix), false);
            s.execute();
            tr.commit();
        } catch (const fb::Error &) {
            // start() itself may have thrown, leaving nothing to roll back.
            if (tr.isActive())
                tr.rollback();
            // The failed names are returned and the loop goes on to the next index.
            failed << ix.name;
        }
    }
    return failed;
}

bool ready() { return g_ready; }
void setReady(bool on) { g_ready = on; }

}

namespace data {

// field and direction go into the SQL text as given; the plain statement is returned when the
// indexes are not ready or the field is not a book-list column.
QString bookListSorted(const QString &field, const QString &direction)
{
    const QString plain = bookListSelect() + QStringLiteral(" ORDER BY ") + field + (direction.isEmpty() ? QString() : u' ' + direction);
    if (!listindex::ready())
        return plain;
    const QString sorted = listindex::sortedSelect(listindex::kBooks, listindex::selectList(bookListSelect()), field, direction);
    return sorted.isEmpty() ? plain : sorted;
}

// Works like bookListSorted, except that the caller supplies the plain statement whose select list
// is kept.
QString memberListSorted(const QString &plain, const QString &field, const QString &direction)
{
    const QString fallback = plain + QStringLiteral(" ORDER BY ") + field + (direction.isEmpty() ? QString() : u' ' + direction);
    if (!listindex::ready())
        return fallback;
    const QString sorted = listindex::sortedSelect(listindex::kMembers, listindex::selectList(plain), field, direction);
    return sorted.isEmpty() ? fallback : sorted;
}

}
