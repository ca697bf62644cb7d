/*
 * Builds the export of a whole book or member list: the sheet's title, heading colour, barcode
 * column and column widths, plus the SELECT whose rows fill it. Column fields and headings come
 * from exchangeColumns in its order; widths are matched to them by position.
 */
#include "Lists.h"

namespace exchange {

ListExport listExport(ListKind kind)
{
    ListExport e;
    const QList<ExchangeColumn> &cols = exchangeColumns(kind);
    QList<double> widths;
    if (kind == ListKind::Books) {
        e.layout.title = QStringLiteral("DAVRIK Kitaplar");
        e.layout.colourIndex = 36;
        e.layout.barcodeColumn = 0;
        // One width per exchange column by index; 0 keeps the default, as does any index past this
        // list.
        widths = {20, 20, 30, 10, 15, 15, 20, 20, 50, 20, 20, 20, 0, 0};
        // In id order, so a list exported twice reads the same.
        e.sql = QStringLiteral(
            "SELECT K.KITAPADI, K.ISBN, K.YAZAR, K.YAZAR3, K.YAZAR2, K.YAYINEVI, K.CILT, K.BASKI, K.BARKODNO, "
            "K.DEMIRBASNO, K.SAYFASAY, K.BASIMTRH, D.DOLAPADI, KG.KATEGORI FROM KITAP K, KATEGORI KG, DOLAP D "
            "WHERE K.KATEGORIID=KG.KATEGORIID AND K.DOLAPID= D.DOLAPID ORDER BY K.KITAP_ID");
    } else {
        e.layout.title = QStringLiteral("DAVRIK Kütüphane Üyeleri");
        e.layout.colourIndex = 35;
        widths = {20, 20, 30, 10, 15, 15, 40, 40, 0, 0};
        e.sql = memberExportSql();
    }
    for (int c = 0; c < cols.size(); ++c)
        e.layout.columns.append({cols.at(c).field, cols.at(c).exportHeading, widths.value(c)});
    return e;
}

// The inner joins leave out members with no matching title or class row; UYEID order keeps
// repeated exports the same.
QString memberExportSql()
{
    return QStringLiteral(
        "SELECT U.AD, U.SOYAD, U.OGRENCINO, U.CEPTEL, U.TCKIMLIKNO, U.SEHIR, U.EPOSTA,  U.ADRES, S.SINIF, UN.UNVAN "
        "FROM UYELER U, UNVAN UN, SINIF S WHERE U.UNVAN_ID=UN.UNVAN_ID AND S.SINIFID=U.SINIFID ORDER BY U.UYEID");
}

}
