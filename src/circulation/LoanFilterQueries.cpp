#include "LoanFilterQueries.h"
#include "common/Text.h"
#include <QLocale>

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

data::SqlText search(int criterion, const QString &text, int id)
{
    const QString c = condition(criterion, false);
    if (c.isEmpty())
        return {};
    data::SqlText s{kSelect + QStringLiteral("O.GELDIMI=0 AND ") + c, {}};
    if (criterion == Barcode)
        s.sql += QStringLiteral(" ORDER BY K.BARKODNO");
    else if (criterion == Title)
        s.sql += QStringLiteral(" ORDER BY K.KITAPADI");
    else if (criterion == Publisher)
        s.sql += QStringLiteral(" ORDER BY K.YAYINEVI");
    bind(s, criterion, text, id, false);
    return s;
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
