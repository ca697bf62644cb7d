#include "DeskQueries.h"
#include "common/Text.h"
#include "catalogue/BookQueries.h"
#include "data/Dataset.h"
#include "data/TDM.h"
#include "data/ListIndexes.h"
#include "data/LoanLists.h"

namespace circulation::queries {

namespace {
const QString kOpenLoanJoin = QStringLiteral(
    " O.UYEID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.KULLANICIID, O.ODUNCID from ODUNC O, KITAP K, UYELER U, KULLANICI KU "
    " WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID AND O.GELDIMI=0 ");

const QString kDueColumns = QStringLiteral(
    "select K.KITAPADI, U.AD, U.SOYAD, U.OGRENCINO, U.TCKIMLIKNO, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, O.UYEID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.ODUNCID,O.KULLANICIID, S.SINIF from "
    "ODUNC O, KITAP K, UYELER U, KULLANICI KU, SINIF S WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID AND S.SINIFID=U.SINIFID "
    "AND O.GELDIMI=0 ");

// The due lists start from the open loans' index (a day, or every day up to one, in date
// order), and look the copy, the member, the class and the operator up by key.
QString duePlan(const QString &scan)
{
    if (!listindex::ready())
        return {};
    return QStringLiteral(" PLAN JOIN (O %1, U INDEX (PK_UYELER), S INDEX (PK_SINIF), K INDEX (PK_KITAP), KU INDEX (PK_KULLANICI))").arg(scan);
}

// The same rows as kDueColumns with the columns in the order the overdue list has always had.
const QString kDueByColumns = QStringLiteral(
    "select K.KITAPADI, U.AD, O.ODUNCID, U.SOYAD, U.OGRENCINO, U.TCKIMLIKNO, S.SINIF, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, O.UYEID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.KULLANICIID from "
    "ODUNC O,  KITAP K, UYELER U, KULLANICI KU, SINIF S WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID AND S.SINIFID=U.SINIFID "
    "AND O.GELDIMI=0 ");

// A scan or a typed number finds the copy or the member by its index, then the member's
// or the copy's open loans by key: never merged with the open-loan index, which would
// read every open loan for one row.
QString copyFirst(const QString &index)
{
    if (!listindex::ready())
        return {};
    return QStringLiteral(" PLAN JOIN (K INDEX (%1), O INDEX (IX_ODUNC_KITAPID), U INDEX (PK_UYELER), KU INDEX (PK_KULLANICI))").arg(index);
}

QString memberFirst(const QString &index)
{
    if (!listindex::ready())
        return {};
    return QStringLiteral(" PLAN JOIN (U INDEX (%1), O INDEX (IX_ODUNC_UYEID), K INDEX (PK_KITAP), KU INDEX (PK_KULLANICI))").arg(index);
}

data::SqlText withText(QString sql, const QString &text)
{
    data::SqlText q{std::move(sql), {}};
    if (q.sql.contains(QLatin1String(":T")))
        q.bind(QStringLiteral("T"), text);
    return q;
}
}

data::SqlText returnByCopy(int item, const QString &text)
{
    const QString base = QStringLiteral("select K.KITAPADI, U.UYEID, U.AD, U.SOYAD, U.UNVAN_ID, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, ")
                         + kOpenLoanJoin;
    switch (item) {
    case 0: return withText(base + QStringLiteral(" AND K.BARKODNO=:T") + copyFirst(QStringLiteral("IX_KITAP_BARKODNO")), text);
    // Matching anywhere in the value can use no index: reading the open loans and their
    // copies is cheaper than reading every book.
    case 1:
        return withText(base + QStringLiteral(" AND (upper(K.KITAPADI collate PXW_TURK) LIKE '%' || :T || '%')") + data::loanlists::openLoansPlan(),
                        TurkishUpper(text));
    case 2:
        return withText(base + QStringLiteral(" AND ((upper(K.YAZAR collate PXW_TURK) LIKE '%' || :T || '%') OR (upper(K.YAZAR2 collate PXW_TURK) LIKE '%' || :T || '%')"
                                              " OR (upper(K.YAZAR3 collate PXW_TURK) LIKE '%' || :T || '%'))")
                            + data::loanlists::openLoansPlan(),
                        TurkishUpper(text));
    case 3:
        return withText(base + QStringLiteral(" AND (upper(K.YAYINEVI collate PXW_TURK) LIKE '%' || :T || '%')") + data::loanlists::openLoansPlan(),
                        TurkishUpper(text));
    case 4:
        return withText(base + QStringLiteral(" AND UPPER(K.DEMIRBASNO collate PXW_TURK) =:T") + copyFirst(QStringLiteral("IX_KITAP_UDEMIRBASNO")),
                        TurkishUpper(text));
    case 5: return withText(base + QStringLiteral(" AND K.ISBN =:T") + copyFirst(QStringLiteral("IX_KITAP_A_ISBN")), text);
    default: return {base, {}};
    }
}

data::SqlText returnByMember(int item, const QString &text)
{
    const QString base = QStringLiteral("select K.KITAPADI, U.BARKODNO,  U.UYEID, U.AD, U.SOYAD, U.UNVAN_ID, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, ")
                         + kOpenLoanJoin;
    switch (item) {
    case 0: return withText(base + QStringLiteral(" AND U.OGRENCINO=:T") + memberFirst(QStringLiteral("IX_UYELER_OGRENCINO")), text);
    case 1: return withText(base + QStringLiteral(" AND U.TCKIMLIKNO=:T") + memberFirst(QStringLiteral("IX_UYELER_A_TCKIMLIKNO")), text);
    case 2:
        return withText(base + QStringLiteral(" AND (upper(U.AD collate PXW_TURK) LIKE '%' || :T || '%')") + data::loanlists::openLoansPlan(true),
                        TurkishUpper(text));
    case 3:
        return withText(base + QStringLiteral(" AND (upper(U.SOYAD collate PXW_TURK) LIKE '%' || :T || '%')") + data::loanlists::openLoansPlan(true),
                        TurkishUpper(text));
    case 4: return withText(base + QStringLiteral(" AND U.BARKODNO =:T") + memberFirst(QStringLiteral("IX_UYELER_BARKODNO")), text);
    default: return {base, {}};
    }
}

namespace {
// A title or publisher search whose prefix gives no bounds (a wildcard, a letter from
// another alphabet) walks the column's index from this many books on, rather than
// sorting what it found (a sort of a thousand rows still comes at once).
constexpr int kWalkFrom = 1000;

bool manyBooks(TDM &dm, int item, const QString &text)
{
    if ((item != bookq::Title && item != bookq::Publisher) || !listindex::ready() || bookq::prefixBounds(item, text))
        return false;
    try {
        // a command of the data module, so a reconnect prepares it again
        const QString name = QStringLiteral("qKitapSay");
        auto *c = dm.findChild<data::Command *>(name, Qt::FindDirectChildrenOnly);
        if (!c)
            c = new data::Command(dm.IBTransaction, name, QString(), &dm);
        data::apply(bookq::deskPrefixCount(item, text, kWalkFrom), c);
        c->execute();
        return c->found() && c->field(QStringLiteral("SAYI")).toInt() >= kWalkFrom;
    } catch (const std::exception &) {
        return false;   // the search itself reports what went wrong
    }
}
}

data::SqlText deskBookSearch(TDM &dm, int item, const QString &text, const QString &choice)
{
    return bookq::findBooks(bookq::Finder::LoanDesk, item, text, choice, manyBooks(dm, item, text));
}

data::SqlText dueOn(const QDate &day)
{
    return data::SqlText{kDueColumns + QStringLiteral("AND O.GELISTAR=:GELISTAR") + duePlan(QStringLiteral("INDEX (IX_ODUNC_GELDIMI_GELISTAR)")), {}}
        .bind(QStringLiteral("GELISTAR"), day);
}

data::SqlText dueBy(const QDate &day)
{
    return data::SqlText{kDueByColumns + QStringLiteral("AND O.GELISTAR<=:GELISTAR") + duePlan(QStringLiteral("ORDER IX_ODUNC_GELDIMI_GELISTAR"))
                             + QStringLiteral(" ORDER BY GELISTAR"),
                         {}}
        .bind(QStringLiteral("GELISTAR"), day);
}

data::SqlText lostRecord(int kitapId)
{
    return data::SqlText{QStringLiteral("SELECT KITAPID FROM KAYIP WHERE KITAPID=:KITAPID"), {}}.bind(QStringLiteral("KITAPID"), kitapId);
}

data::SqlText damageRecord(int kitapId)
{
    return data::SqlText{QStringLiteral("SELECT KITAPID FROM HASARLAYAN WHERE KITAPID=:KITAPID"), {}}.bind(QStringLiteral("KITAPID"), kitapId);
}

// Locking the copy's row fires no trigger, so no KITAP event reaches the other desks.
data::SqlText lockCopy(int kitapId)
{
    return data::SqlText{QStringLiteral("SELECT KITAP_ID FROM KITAP WHERE KITAP_ID=:KITAP_ID WITH LOCK"), {}}.bind(QStringLiteral("KITAP_ID"), kitapId);
}

data::SqlText loanState(int oduncId)
{
    return data::SqlText{QStringLiteral("SELECT GELDIMI FROM ODUNC WHERE ODUNCID=:ODUNCID"), {}}.bind(QStringLiteral("ODUNCID"), oduncId);
}

data::SqlText lockLoan(int oduncId)
{
    return data::SqlText{QStringLiteral("SELECT GELDIMI FROM ODUNC WHERE ODUNCID=:ODUNCID WITH LOCK"), {}}.bind(QStringLiteral("ODUNCID"), oduncId);
}

data::SqlText markReturned(int oduncId)
{
    return data::SqlText{QStringLiteral("update ODUNC set GELDIMI=1 where ODUNCID=:ODUNCID"), {}}.bind(QStringLiteral("ODUNCID"), oduncId);
}

data::SqlText insertFine(int uyeId, const QVariant &amount, int days, const QDate &day)
{
    return data::SqlText{QStringLiteral("INSERT INTO CEZA (UYEID, TOPLAM, GECIKENGUN, TARIH) VALUES (:UYEID, :TOPLAM, :GECIKENGUN, :TARIH) RETURNING CEZAID"), {}}
        .bind(QStringLiteral("UYEID"), uyeId)
        .bind(QStringLiteral("TOPLAM"), amount)
        .bind(QStringLiteral("GECIKENGUN"), days)
        .bind(QStringLiteral("TARIH"), day);
}

data::SqlText insertRecord(bool damaged, int uyeId, int kitapId, const QDate &day)
{
    return data::SqlText{QStringLiteral("INSERT INTO %1 (UYEID, KITAPID, TARIH) VALUES (:UYEID, :KITAPID, :TARIH) RETURNING %2")
                             .arg(damaged ? QStringLiteral("HASARLAYAN") : QStringLiteral("KAYIP"),
                                  damaged ? QStringLiteral("HASARID") : QStringLiteral("KAYIPID")),
                         {}}
        .bind(QStringLiteral("UYEID"), uyeId)
        .bind(QStringLiteral("KITAPID"), kitapId)
        .bind(QStringLiteral("TARIH"), day);
}

}
