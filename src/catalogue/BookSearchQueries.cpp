#include "BookSearchQueries.h"
#include "common/Text.h"
#include "BookQueries.h"
#include <QLocale>

namespace booksearch {

namespace {

QString notNull(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }

QString prefix(const QString &column) { return data::prefixLike(QStringLiteral("upper(K.%1 collate PXW_TURK)").arg(column)); }

void bindPrefix(data::SqlText &s, const QString &text)
{
    const QString upper = notNull(TurkishUpper(text));
    s.bind(QStringLiteral("P"), notNull(data::likeFixedPart(upper)));
    s.bind(QStringLiteral("T"), upper);
}

// A title or publisher prefix in the column's order: between the prefix's bounds the
// engine walks the column's index over the matching books alone and hands over the
// first screen at once; without bounds it gathers and sorts every match.
void orderedPrefix(data::SqlText &s, int criterion, const QString &text)
{
    const bookq::PrefixColumn c = *bookq::prefixColumn(criterion);
    s.sql += prefix(c.name);
    if (const auto b = bookq::prefixBounds(criterion, text)) {
        s.sql += QStringLiteral(" AND ") + data::withinBounds(QStringLiteral("K.") + c.name)
               + QStringLiteral(" PLAN JOIN (JOIN (K ORDER %1, KA INDEX (PK_KATEGORI), D INDEX (PK_DOLAP)), O INDEX (PK_ODUNC))").arg(c.orderIndex);
        data::bindBounds(s, *b);
    }
    s.sql += QStringLiteral(" ORDER BY K.") + c.name;
    bindPrefix(s, text);
}

// Every book joins at most its latest loan. The correlated MAX reads only that book's
// loans through the KITAPID index; a grouped list of every book's latest loan would be
// built anew for each book. The criterion stands in WHERE, so the engine can start from
// the column's index; it only ever names KITAP columns, which the joins do not change.
// "+ 0" keeps the engine from walking the small category table first and reaching every
// book through the category index in random order (twice the reads of a plain scan).
const QString kSelect = QStringLiteral(
    "SELECT K.KITAP_ID, O.KITAPID, O.GELDIMI, K.BARKODNO, K.KITAPADI, K.CILT, K.DEMIRBASNO, K.YAZAR, K.YAYINEVI, "
    "KA.KOD, KA.KATEGORI, D.DOLAPADI, K.YAZAR2, K.YAZAR3, O.ALISTAR, O.GELISTAR, K.BASKI, K.ISBN, K.BASIMTRH, "
    "K.SAYFASAY, K.KONUSU FROM KITAP K "
    "INNER JOIN KATEGORI KA ON KA.KATEGORIID = K.KATEGORIID + 0 "
    "INNER JOIN DOLAP D ON D.DOLAPID = K.DOLAPID + 0 "
    "LEFT JOIN ODUNC O ON O.KITAPID = K.KITAP_ID "
    "AND O.ODUNCID = (SELECT MAX(OD.ODUNCID) FROM ODUNC OD WHERE OD.KITAPID = K.KITAP_ID) WHERE ");

}

data::SqlText find(int criterion, const QString &text, int id)
{
    data::SqlText s{kSelect, {}};
    switch (criterion) {
    case Barcode:
        s.sql += QStringLiteral("K.BARKODNO = :T ORDER BY K.BARKODNO");
        s.bind(QStringLiteral("T"), notNull(text));
        break;
    case Title:
        orderedPrefix(s, bookq::Title, text);
        break;
    case Author:
        s.sql += u'(' + prefix(QStringLiteral("YAZAR")) + QStringLiteral(" OR ") + prefix(QStringLiteral("YAZAR2"))
               + QStringLiteral(" OR ") + prefix(QStringLiteral("YAZAR3")) + u')';
        bindPrefix(s, text);
        break;
    case Publisher:
        orderedPrefix(s, bookq::Publisher, text);
        break;
    case InventoryNo:
        // upper-cased by the locale's rules, as the inventory number always was
        s.sql += QStringLiteral("UPPER(K.DEMIRBASNO collate PXW_TURK) = :T");
        s.bind(QStringLiteral("T"), notNull(QLocale(QLocale::Turkish).toUpper(text)));
        break;
    case Isbn:
        // In the order of the prefix's own index: the engine walks it and hands over the
        // first screen at once, where gathering every match first (a short prefix finds
        // most books) held the window.
        s.sql += prefix(QStringLiteral("ISBN")) + QStringLiteral(" ORDER BY upper(K.ISBN collate PXW_TURK)");
        bindPrefix(s, text);
        break;
    case Keyword:
        s.sql += QStringLiteral("(upper(K.KONUSU collate PXW_TURK) LIKE '%' || :T || '%')");
        s.bind(QStringLiteral("T"), notNull(TurkishUpper(text)));
        break;
    case Category:
        s.sql += QStringLiteral("K.KATEGORIID = :ID");
        s.bind(QStringLiteral("ID"), id);
        break;
    case Shelf:
        s.sql += QStringLiteral("K.DOLAPID = :ID");
        s.bind(QStringLiteral("ID"), id);
        break;
    default:
        return {};
    }
    return s;
}

bool isLent(const QVariant &geldimi) { return !geldimi.isNull() && geldimi.toInt() == 0; }

}
