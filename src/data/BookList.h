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

}
