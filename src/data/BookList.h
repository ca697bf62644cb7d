#pragma once
#include <QString>

namespace data {

// The shared book list TKitap: every book with its category, shelf and currency names.
// Inner joins, so a book whose category, shelf or currency row is missing is not listed.
// The book list's title clicks append their ORDER BY to this text.
inline QString bookListSelect()
{
    return QStringLiteral("SELECT K.BARKODNO, K.PARAID, K.BASIMTRH, K.BASKI, K.CILT, K.DEMIRBASNO, K.DOLAPID, K.FIYAT, K.ISBN, K.KATEGORIID, K.KITAPADI, KA.KATEGORI, D.DOLAPADI,")
         + QStringLiteral(" K.KITAP_ID, K.KONUSU,  K.SAYFASAY, K.STOKSAY, K.YAYINEVI, K.YAZAR, K.YAZAR2, K.YAZAR3, P.PARA_KISA ")
         + QStringLiteral(" FROM KITAP K, KATEGORI KA, DOLAP D,  PARA P  WHERE K.KATEGORIID=KA.KATEGORIID AND D.DOLAPID=K.DOLAPID AND P.PARA_ID=K.PARAID ");
}

// The same list sorted by one of its columns, as a title click asks (direction empty,
// "ASC" or "DESC"): the same rows and columns as bookListSelect() + ORDER BY. When the
// sort indexes are in, the plan walks the sort column's index (the table owning the
// column drives the join), so the first screen comes without sorting every book.
QString bookListSorted(const QString &field, const QString &direction);

}
