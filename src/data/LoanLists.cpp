/*
 * Builds the loan desk's four list statements and hands them to the data module's datasets. Each
 * statement goes through planned, which checks listindex::ready() at the moment of the call. A
 * text built before the indexes exist is therefore the plain one, and apply must run again after
 * ensure for the plans to appear. openLoansPlan gives the same open-loan plan as a bare clause,
 * for statements built elsewhere.
 */
#include "LoanLists.h"
#include "ListIndexes.h"
#include "TDM.h"

namespace data::loanlists {

namespace {
// text (without its closing ';') + plan, the plan before ORDER BY as the grammar wants it.
QString planned(const QString &select, const QString &plan, const QString &order = QString())
{
    // Without the indexes the statement keeps its ORDER BY and ends with ';'. The planned form has
    // a PLAN and no ';', so the two texts of one list always differ, which apply relies on.
    if (!listindex::ready())
        return select + order + u';';
    // For example, fines() becomes select … WHERE U.UYEID=C.UYEID PLAN JOIN (C ORDER
    // IX_CEZA_D_TARIH, U INDEX (PK_UYELER)) ORDER BY TARIH DESC.
    return select + QStringLiteral(" PLAN ") + plan + order;
}
}

// memberFirst only swaps whether the member or the copy is joined right after the open loans; both
// forms start from the open-loan index and reach the other tables by primary key. The leading
// space lets a caller append the clause straight after its WHERE.
QString openLoansPlan(bool memberFirst)
{
    if (!listindex::ready())
        return {};
    // Driven from the open loans: a join led by the operators (three rows) made the engine
    // merge the operator index with the open loans, reading a third of all loans.
    return memberFirst
               ? QStringLiteral(" PLAN JOIN (O INDEX (IX_ODUNC_GELDIMI_GELISTAR), U INDEX (PK_UYELER), K INDEX (PK_KITAP), KU INDEX (PK_KULLANICI))")
               : QStringLiteral(" PLAN JOIN (O INDEX (IX_ODUNC_GELDIMI_GELISTAR), K INDEX (PK_KITAP), U INDEX (PK_UYELER), KU INDEX (PK_KULLANICI))");
}

QString openLoans()
{
    // The same plan as openLoansPlan() with the copy before the member, written inline because
    // this text has no ORDER BY for it to precede.
    return planned(QStringLiteral("select K.KITAPADI, U.AD, U.SOYAD, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, O.UYEID, O.ODUNCID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.KULLANICIID, KU.KULLANICIAD from ODUNC O, KITAP K, UYELER U, KULLANICI KU WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID AND GELDIMI=0"),
                   QStringLiteral("JOIN (O INDEX (IX_ODUNC_GELDIMI_GELISTAR), K INDEX (PK_KITAP), U INDEX (PK_UYELER), KU INDEX (PK_KULLANICI))"));
}

QString fines()
{
    // ORDER makes the engine read the fines in the named index's order, matching ORDER BY TARIH
    // DESC, so the first screen needs no sort of every fine.
    return planned(QStringLiteral("select U.AD, U.SOYAD, U.OGRENCINO, U.TCKIMLIKNO, C.UYEID, C.TARIH,U.CEPTEL, U.EPOSTA, C.CEZAID, C.GECIKENGUN, C.TOPLAM from CEZA C, UYELER U WHERE U.UYEID=C.UYEID"),
                   QStringLiteral("JOIN (C ORDER IX_CEZA_D_TARIH, U INDEX (PK_UYELER))"), QStringLiteral(" ORDER BY TARIH DESC"));
}

QString damage()
{
    // The same date walk as the fines, with the member and the book each fetched by primary key.
    return planned(QStringLiteral("select U.AD, U.SOYAD, U.OGRENCINO, U.TCKIMLIKNO, H.UYEID, H.TARIH,U.CEPTEL, U.EPOSTA, H.HASARID, K.KITAPADI, K.BARKODNO, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.CILT, K.BASKI, K.ISBN,K.DEMIRBASNO, K.KITAP_ID, K.FIYAT from HASARLAYAN H, UYELER U, KITAP K WHERE U.UYEID=H.UYEID AND K.KITAP_ID=H.KITAPID"),
                   QStringLiteral("JOIN (H ORDER IX_HASARLAYAN_D_TARIH, U INDEX (PK_UYELER), K INDEX (PK_KITAP))"), QStringLiteral(" ORDER BY TARIH DESC"));
}

QString losses()
{
    // A loss may have no member, so the member is a LEFT JOIN. The WHERE keeps those member-less
    // rows and, of the rest, only those whose member row still exists. The plan nests the same
    // way: losses by date, then the book by key, then the outer member lookup.
    return planned(QStringLiteral("select U.AD, U.SOYAD, U.OGRENCINO, U.TCKIMLIKNO, KA.UYEID, KA.TARIH,U.CEPTEL, U.EPOSTA, KA.KAYIPID, K.KITAPADI, K.BARKODNO, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.CILT, K.BASKI, K.ISBN,K.DEMIRBASNO, K.KITAP_ID, K.FIYAT from KAYIP KA JOIN KITAP K ON K.KITAP_ID=KA.KITAPID LEFT JOIN UYELER U ON U.UYEID=KA.UYEID WHERE KA.UYEID IS NULL OR U.UYEID IS NOT NULL"),
                   QStringLiteral("JOIN (JOIN (KA ORDER IX_KAYIP_D_TARIH, K INDEX (PK_KITAP)), U INDEX (PK_UYELER))"), QStringLiteral(" ORDER BY TARIH DESC"));
}

void apply(TDM &dm)
{
    // The datasets were created with texts built from whatever ready() said at construction; this
    // pairs each with the text the current index state calls for.
    const std::pair<data::Dataset *, QString> lists[] = {
        {dm.QOdunc, openLoans()}, {dm.QCeza, fines()}, {dm.QHasar, damage()}, {dm.QKayip, losses()}};
    for (const auto &[ds, text] : lists)
        if (ds->sql() != text)   // a reconnect leaves an open list as it is
            ds->setSql(text);
}

}
