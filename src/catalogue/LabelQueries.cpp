#include "LabelQueries.h"

namespace labelq {
namespace {
// A book without a category row still gets its label, only without a code.
const QString kBooks = QStringLiteral("SELECT K.*, C.KOD FROM KITAP K LEFT JOIN KATEGORI C ON C.KATEGORIID = K.KATEGORIID ");
}

data::SqlText oneBarcode(const QString &barcode)
{
    // The server's = ignores trailing blanks; the lengths keep the match exact.
    return data::SqlText{kBooks + QStringLiteral("WHERE K.BARKODNO = :T AND CHAR_LENGTH(K.BARKODNO) = CHAR_LENGTH(CAST(:T AS VARCHAR(200))) "
                                                 "ORDER BY K.KITAP_ID"),
                         {}}
        .bind(QStringLiteral("T"), barcode);
}

data::SqlText category(int categoryId)
{
    return data::SqlText{kBooks + QStringLiteral("WHERE K.KATEGORIID = :ID ORDER BY K.KITAP_ID"), {}}.bind(QStringLiteral("ID"),
                                                                                                      categoryId);
}

data::SqlText labelList()
{
    return {QStringLiteral("SELECT T.*, C.KOD FROM TEMPB T LEFT JOIN KATEGORI C ON C.KATEGORIID = T.KATEGORIID ORDER BY T.TEMPB_ID"),
            {}};
}

}
