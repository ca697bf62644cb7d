#include "BookQueries.h"
#include "common/Text.h"
#include "data/BookList.h"
#include "data/ListIndexes.h"
#include <QLocale>

namespace bookq {

namespace {

// A null text would make `:T || '%'` NULL and match nothing; the empty text matches all.
QString notNull(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }

QString upper(const QString &s) { return notNull(TurkishUpper(s)); }

// The inventory number is upper-cased by the locale's rules, not the Turkish table alone.
QString localeUpper(const QString &s) { return notNull(QLocale(QLocale::Turkish).toUpper(s)); }

// A prefix match on an upper-cased column with the text as :T (and its fixed part as
// :P, which keeps the column's expression index in use). % and _ in the text keep their
// LIKE meaning, as they always had.
QString prefix(const QString &column) { return data::prefixLike(QStringLiteral("upper(%1 collate PXW_TURK)").arg(column)); }

void bindPrefix(data::SqlText &s, const QString &upperText)
{
    s.bind(QStringLiteral("P"), notNull(data::likeFixedPart(upperText)));
    s.bind(QStringLiteral("T"), upperText);
}

// The desk's finder joins the shelf, currency and category: left to itself the engine
// starts from the currencies (a handful of rows) and merges the book's currency index,
// every book, with the search's index. The book comes first: by the search's index, or
// walking `walk` in the list's order (filtered through `index`'s rows when given).
QString deskPlan(bool desk, const QString &index, const QString &walk = QString())
{
    if (!desk || !listindex::ready())
        return {};
    const QString through = index.isEmpty() ? QString() : QStringLiteral("INDEX (%1)").arg(index);
    const QString scan = !walk.isEmpty()     ? QStringLiteral("ORDER %1 %2").arg(walk, through).trimmed()
                         : !through.isEmpty() ? through
                                              : QStringLiteral("NATURAL");
    return QStringLiteral(" PLAN JOIN (K %1, P INDEX (PK_PARA), KA INDEX (PK_KATEGORI), D INDEX (PK_DOLAP))").arg(scan);
}

QString anywhere(const QString &column) { return QStringLiteral("(upper(%1 collate PXW_TURK) LIKE '%' || :T || '%')").arg(column); }

QString anywhereGiven(const QString &column)
{
    return QStringLiteral("(upper(%1 collate PXW_TURK) > '' AND upper(%1 collate PXW_TURK) LIKE '%' || :T || '%')").arg(column);
}

}

std::optional<PrefixColumn> prefixColumn(int criterion)
{
    if (criterion == Title)
        return PrefixColumn{QStringLiteral("KITAPADI"), 100, QStringLiteral("IX_KITAP_UKITAPADI"), QStringLiteral("IX_KITAP_KITAPADI")};
    if (criterion == Publisher)
        return PrefixColumn{QStringLiteral("YAYINEVI"), 25, QStringLiteral("IX_KITAP_UYAYINEVI"), QStringLiteral("IX_KITAP_A_YAYINEVI")};
    return std::nullopt;
}

QString bookListBase() { return data::bookListSelect(); }

data::SqlText similarTitles(const QString &typed)
{
    data::SqlText s{QStringLiteral("SELECT * FROM KITAP WHERE ") + prefix(QStringLiteral("KITAPADI")), {}};
    bindPrefix(s, upper(typed));
    return s;
}

std::optional<data::PrefixBounds> prefixBounds(int criterion, const QString &text)
{
    const auto column = prefixColumn(criterion);
    if (!column || !listindex::ready())
        return std::nullopt;
    return data::upperPrefixBounds(upper(text), column->length);
}

data::SqlText deskPrefixCount(int criterion, const QString &text, int limit)
{
    const QString column = criterion == Publisher ? QStringLiteral("K.YAYINEVI") : QStringLiteral("K.KITAPADI");
    data::SqlText s{QStringLiteral("SELECT COUNT(*) AS SAYI FROM (SELECT FIRST %1 K.KITAP_ID FROM KITAP K WHERE %2)").arg(limit).arg(prefix(column)), {}};
    bindPrefix(s, upper(text));
    return s;
}

data::SqlText findBooks(Finder finder, int criterion, const QString &text, const QVariant &choice, bool walk)
{
    const bool desk = finder == Finder::LoanDesk;
    const QString k = desk ? QStringLiteral("K.") : QString();
    data::SqlText s;
    s.sql = desk ? QStringLiteral("SELECT  K.KITAP_ID, KA.KOD, K.BARKODNO, K.DEMIRBASNO, K.KITAPADI, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, D.DOLAPADI, KA.KATEGORI, K.FIYAT, P.PARA_KISA, K.SAYFASAY, K.CILT, K.BASKI, K.BASIMTRH, K.KONUSU, K.KATEGORIID ")
                       + QStringLiteral(" FROM KITAP K, DOLAP D, PARA P, KATEGORI KA WHERE (K.KATEGORIID=KA.KATEGORIID) AND (K.DOLAPID=D.DOLAPID) AND  (K.PARAID=P.PARA_ID) AND ")
                 : QStringLiteral("SELECT  KITAP_ID, ISBN,STOKSAY, DOLAPID, BARKODNO, DEMIRBASNO, KITAPADI, YAZAR, YAZAR2, YAZAR3, YAYINEVI, FIYAT,  PARAID, SAYFASAY, CILT, BASKI, BASIMTRH, KONUSU, KATEGORIID ")
                       + QStringLiteral(" FROM KITAP WHERE ");
    const QString T = QStringLiteral("T");
    switch (criterion) {
    case Barcode:
        s.sql += k + QStringLiteral("BARKODNO = :T ORDER BY ") + k + QStringLiteral("BARKODNO");
        s.bind(T, notNull(text));
        break;
    case Title:
    case Publisher: {
        const PrefixColumn c = *prefixColumn(criterion);
        const QString column = k + c.name;
        s.sql += prefix(column);
        if (const auto b = desk ? prefixBounds(criterion, text) : std::nullopt) {
            // between the prefix's bounds the walk reads the matching rows alone
            s.sql += QStringLiteral(" AND ") + data::withinBounds(column) + deskPlan(desk, QString(), c.orderIndex);
            data::bindBounds(s, *b);
        } else {
            s.sql += deskPlan(desk, c.upperIndex, walk ? c.orderIndex : QString());
        }
        s.sql += QStringLiteral(" ORDER BY ") + column;
        bindPrefix(s, upper(text));
        break;
    }
    case Author:
        // The desk finds the second and third author anywhere in the name; the edit
        // window finds each author by its beginning.
        if (desk && !QString(upper(text)).remove(u'%').isEmpty() && listindex::ready()) {
            // The books whose first author begins with the text come first, walking that
            // author's index, so the first screen never waits on a full read (a name no
            // book has read every book). The second and third authors follow from their
            // indexes: "> ''" holds for every one that can hold the text (a text of
            // wildcards alone, which an empty name matches, keeps the full read).
            const QString head = s.sql;
            s.sql = QStringLiteral("SELECT * FROM (") + head + prefix(QStringLiteral("K.YAZAR"))
                  + deskPlan(desk, QString(), QStringLiteral("IX_KITAP_UYAZAR")) + QStringLiteral(" ORDER BY upper(K.YAZAR collate PXW_TURK)) UNION ALL ")
                  + head + u'(' + anywhereGiven(QStringLiteral("K.YAZAR2")) + QStringLiteral(" OR ") + anywhereGiven(QStringLiteral("K.YAZAR3"))
                  + QStringLiteral(") AND NOT (K.YAZAR IS NOT NULL AND upper(K.YAZAR collate PXW_TURK) LIKE :T || '%')")
                  + deskPlan(desk, QStringLiteral("IX_KITAP_UYAZAR2, IX_KITAP_UYAZAR3"));
        } else if (desk) {
            s.sql += u'(' + prefix(k + QStringLiteral("YAZAR")) + QStringLiteral(" OR ") + anywhere(k + QStringLiteral("YAZAR2"))
                   + QStringLiteral(" OR ") + anywhere(k + QStringLiteral("YAZAR3")) + u')' + deskPlan(desk, QString());
        } else {
            s.sql += u'(' + prefix(QStringLiteral("YAZAR")) + QStringLiteral(" OR ") + prefix(QStringLiteral("YAZAR2"))
                   + QStringLiteral(" OR ") + prefix(QStringLiteral("YAZAR3")) + u')';
        }
        bindPrefix(s, upper(text));
        break;
    case InventoryNo:
        s.sql += QStringLiteral("UPPER(") + k + QStringLiteral("DEMIRBASNO collate PXW_TURK) = :T");
        s.bind(T, localeUpper(text));
        break;
    case Isbn:
        s.sql += prefix(k + QStringLiteral("ISBN")) + deskPlan(desk, QStringLiteral("IX_KITAP_UISBN"));
        bindPrefix(s, upper(text));
        break;
    case Keyword:
        s.sql += anywhere(k + QStringLiteral("KONUSU"));
        s.bind(T, upper(text));
        break;
    case Category:
        if (desk) {
            s.sql += QStringLiteral("UPPER(KA.KATEGORI collate PXW_TURK) = :C");
            s.bind(QStringLiteral("C"), upper(choice.toString()));
        } else {
            s.sql += QStringLiteral("KATEGORIID = :ID");
            s.bind(QStringLiteral("ID"), choice.toInt());
        }
        break;
    case Shelf:
        if (desk) {
            s.sql += QStringLiteral("UPPER(D.DOLAPADI collate PXW_TURK) = :C");
            s.bind(QStringLiteral("C"), upper(choice.toString()));
        } else {
            s.sql += QStringLiteral("DOLAPID = :ID");
            s.bind(QStringLiteral("ID"), choice.toInt());
        }
        break;
    default:
        return {};
    }
    return s;
}

// The server compares texts with trailing blanks ignored ('869…' = '869… '), and empty
// texts are equal to each other: both would be listed as shared barcodes. The test
// here is exact (same text, same length) and leaves empty barcodes out.
data::SqlText duplicateBarcodes()
{
    return {QStringLiteral("SELECT K.BARKODNO, K.KITAPADI, K.CILT, K.DEMIRBASNO, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.ISBN, K.SAYFASAY "
                           "FROM KITAP K WHERE K.BARKODNO <> '' AND EXISTS (SELECT 1 FROM KITAP K2 WHERE K2.BARKODNO = K.BARKODNO "
                           "AND CHAR_LENGTH(K2.BARKODNO) = CHAR_LENGTH(K.BARKODNO) AND K2.KITAP_ID <> K.KITAP_ID) "
                           "ORDER BY K.BARKODNO, CHAR_LENGTH(K.BARKODNO)"),
            {}};
}

}
