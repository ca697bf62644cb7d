#include "DeskQueries.h"
#include "common/Text.h"

namespace circulation::queries {

namespace {
const QString kOpenLoanJoin = QStringLiteral(
    " O.UYEID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.KULLANICIID, O.ODUNCID from ODUNC O, KITAP K, UYELER U, KULLANICI KU "
    " WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID AND O.GELDIMI=0 ");

const QString kDueColumns = QStringLiteral(
    "select K.KITAPADI, U.AD, U.SOYAD, U.OGRENCINO, U.TCKIMLIKNO, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, O.UYEID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.ODUNCID,O.KULLANICIID, S.SINIF from "
    "ODUNC O, KITAP K, UYELER U, KULLANICI KU, SINIF S WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID AND S.SINIFID=U.SINIFID "
    "AND O.GELDIMI=0 ");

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
    case 0: return withText(base + QStringLiteral(" AND K.BARKODNO=:T"), text);
    case 1: return withText(base + QStringLiteral(" AND (upper(K.KITAPADI collate PXW_TURK) LIKE '%' || :T || '%')"), TurkishUpper(text));
    case 2:
        return withText(base + QStringLiteral(" AND ((upper(K.YAZAR collate PXW_TURK) LIKE '%' || :T || '%') OR (upper(K.YAZAR2 collate PXW_TURK) LIKE '%' || :T || '%')"
                                              " OR (upper(K.YAZAR3 collate PXW_TURK) LIKE '%' || :T || '%'))"),
                        TurkishUpper(text));
    case 3: return withText(base + QStringLiteral(" AND (upper(K.YAYINEVI collate PXW_TURK) LIKE '%' || :T || '%')"), TurkishUpper(text));
    case 4: return withText(base + QStringLiteral(" AND UPPER(K.DEMIRBASNO collate PXW_TURK) =:T"), TurkishUpper(text));
    case 5: return withText(base + QStringLiteral(" AND K.ISBN =:T"), text);
    default: return {base, {}};
    }
}

data::SqlText returnByMember(int item, const QString &text)
{
    const QString base = QStringLiteral("select K.KITAPADI, U.BARKODNO,  U.UYEID, U.AD, U.SOYAD, U.UNVAN_ID, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, ")
                         + kOpenLoanJoin;
    switch (item) {
    case 0: return withText(base + QStringLiteral(" AND U.OGRENCINO=:T"), text);
    case 1: return withText(base + QStringLiteral(" AND U.TCKIMLIKNO=:T"), text);
    case 2: return withText(base + QStringLiteral(" AND (upper(U.AD collate PXW_TURK) LIKE '%' || :T || '%')"), TurkishUpper(text));
    case 3: return withText(base + QStringLiteral(" AND (upper(U.SOYAD collate PXW_TURK) LIKE '%' || :T || '%')"), TurkishUpper(text));
    case 4: return withText(base + QStringLiteral(" AND U.BARKODNO =:T"), text);
    default: return {base, {}};
    }
}

data::SqlText dueOn(const QDate &day)
{
    return data::SqlText{kDueColumns + QStringLiteral("AND O.GELISTAR=:GELISTAR"), {}}.bind(QStringLiteral("GELISTAR"), day);
}

data::SqlText dueBy(const QDate &day)
{
    return data::SqlText{kDueColumns + QStringLiteral("AND O.GELISTAR<=:GELISTAR ORDER BY GELISTAR"), {}}.bind(QStringLiteral("GELISTAR"), day);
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
