/*
 * Builds the SQL text of the member register: plain join bases for listing and sorting, and
 * parameterised searches over them, all over UYELER joined to SINIF and UNVAN. The operator's text
 * never enters the SQL string itself; search() appends a fixed condition chosen by the criterion
 * index and binds the text as a parameter.
 */
#include "MemberQueries.h"
#include "common/Text.h"

namespace members::queries {

// The inner joins leave out any member whose SINIFID or UNVAN_ID has no matching row in SINIF or
// UNVAN.
QString sortBase()
{
    return QStringLiteral("SELECT U.AD,U.ADRES, U.BARKODNO,U.CEPTEL,U.EPOSTA,U.OGRENCINO,U.SEHIR,U.SINIFID, U.SOYAD, U.TCKIMLIKNO, U.UNVAN_ID, U.UYEID,  S.SINIF, UN.UNVAN ")
         + QStringLiteral(" FROM UYELER U, SINIF S, UNVAN UN WHERE S.SINIFID=U.SINIFID AND UN.UNVAN_ID=U.UNVAN_ID ");
}

QString searchBase()
{
    return QStringLiteral("select U.UYEID, U.BARKODNO, U.AD, U.SOYAD, S.SINIF, U.SINIFID, U.UNVAN_ID, U.TCKIMLIKNO, U.OGRENCINO, U.EPOSTA, U.CEPTEL,U. ADRES, U.SEHIR, UN.UNVAN, UN.SURE, UN.GUNBASCEZA,UN.MAKSKITAP ")
         + QStringLiteral("from UYELER U, SINIF S,  UNVAN UN WHERE U.UNVAN_ID= UN.UNVAN_ID AND U.SINIFID=S.SINIFID ");
}

namespace {
// The item picks the condition; an item outside 0 to 4 returns the base unfiltered with nothing
// bound, so every member is listed.
data::SqlText search(const QString &base, int item, const QString &text)
{
    QString cond;
    QString value = text;
    switch (item) {
    case 0: cond = QStringLiteral(" AND U.OGRENCINO=:T"); break;
    case 1: cond = QStringLiteral(" AND U.TCKIMLIKNO=:T"); break;
    case 2: cond = QStringLiteral(" AND ") + data::prefixLike(QStringLiteral("upper(U.AD collate PXW_TURK)")); value = TurkishUpper(text); break;
    case 3: cond = QStringLiteral(" AND ") + data::prefixLike(QStringLiteral("upper(U.SOYAD collate PXW_TURK)")); value = TurkishUpper(text); break;
    case 4: cond = QStringLiteral(" AND U.BARKODNO=:T"); break;
    default: return {base, {}};
    }
    data::SqlText q{base + cond, {}};
    // Only the name and surname conditions bind P, taken by likeFixedPart from the already
    // upper-cased value; every filtering item binds T.
    if (item == 2 || item == 3)
        q.bind(QStringLiteral("P"), data::likeFixedPart(value));
    return q.bind(QStringLiteral("T"), value);
}
}

data::SqlText memberSearch(int item, const QString &text) { return search(searchBase(), item, text); }

QString cardSearchBase()
{
    return QStringLiteral("SELECT U.*,  S.SINIF, UN.UNVAN FROM UYELER U, SINIF S, UNVAN UN WHERE S.SINIFID=U.SINIFID AND UN.UNVAN_ID=U.UNVAN_ID");
}

data::SqlText cardSearch(int item, const QString &text)
{
    // A barcode is upper-cased too, so one typed with small letters still matches.
    return search(cardSearchBase(), item, item == 4 ? TurkishUpper(text) : text);
}

// A loan appears only when its book, member and KULLANICI rows all exist, since all four tables
// are inner-joined.
data::SqlText memberLoans(int uyeId)
{
    return data::SqlText{
        QStringLiteral("select k.KITAP_ID , K.KONUSU, K.KATEGORIID, K.KITAPADI, K.SAYFASAY, U.AD, U.SOYAD, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, ")
            + QStringLiteral(" O.UYEID, O.ODUNCID, O.BARKODNO, O.UBARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.KULLANICIID, KU.KULLANICIAD from ODUNC O, KITAP K, UYELER U, ")
            + QStringLiteral(" KULLANICI KU WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID  and U.UYEID=:UYEID"),
        {}}
        .bind(QStringLiteral("UYEID"), uyeId);
}

}
