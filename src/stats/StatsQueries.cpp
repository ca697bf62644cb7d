#include "StatsQueries.h"

namespace stats::queries {

namespace {
const QString kSelect = QStringLiteral(
    "SELECT O.UYEID, u.ogrencino, s.sinif,  un.unvan, u.ad,u.soyad, COUNT(O.KITAPID)  AS KITAPSAY ");
const QString kFrom = QStringLiteral(" FROM ODUNC O, uyeler u, sinif s, unvan un ");
const QString kJoin = QStringLiteral(" where u.uyeid=o.uyeid and s.sinifid=u.sinifid and u.unvan_id=un.unvan_id ");
const QString kGroup = QStringLiteral(" GROUP BY O.UYEID, u.ad, u.soyad, s.sinif, un.unvan, u.ogrencino ");
const QString kOrder = QStringLiteral(" ORDER BY COUNT(O.KITAPID) desc");
}

// Every member's loans are counted first (one pass over the loan table, grouped on a key
// the engine cannot walk an index for), then joined to the few thousand members; the
// join-first statement fetches each loan by index, page by page. One class's members
// are few, so that statement stays join-first from the class's index.
namespace {
QString perMember(bool returnedOnly)
{
    return QStringLiteral("SELECT X.UYEID, u.ogrencino, s.sinif, un.unvan, u.ad, u.soyad, X.KITAPSAY "
                          "FROM (SELECT O.UYEID+0 AS UYEID, COUNT(O.KITAPID) AS KITAPSAY FROM ODUNC O%1 GROUP BY 1) X, "
                          "uyeler u, sinif s, unvan un "
                          "where u.uyeid=X.uyeid and s.sinifid=u.sinifid and u.unvan_id=un.unvan_id ORDER BY 7 desc")
        .arg(returnedOnly ? QStringLiteral(" WHERE O.GELDIMI=1") : QString());
}
}

data::SqlText topReadersOnShow()
{
    return {perMember(false), {}};
}

data::SqlText topReaders(int classId)
{
    if (classId == 0)
        return {perMember(true), {}};
    data::SqlText t;
    t.sql = kSelect + kFrom + kJoin + QStringLiteral("and o.geldimi=1 and s.sinifid=:SINIFID") + kGroup + kOrder;
    t.bind(QStringLiteral("SINIFID"), classId);
    return t;
}

QString bmpFilter() { return QStringLiteral("Bitmap resmi (*.bmp)"); }
QString pngFilter() { return QStringLiteral("PNG resmi (*.png)"); }
QString pdfFilter() { return QStringLiteral("PDF belgesi (*.pdf)"); }
QString chartFilters() { return bmpFilter() + QStringLiteral(";;") + pngFilter() + QStringLiteral(";;") + pdfFilter(); }

ChartFile chartFile(const QString &chosen, const QString &filter)
{
    const QString lower = chosen.toLower();
    if (lower.endsWith(QLatin1String(".png")))
        return {chosen, "PNG"};
    if (lower.endsWith(QLatin1String(".pdf")))
        return {chosen, "PDF"};
    if (filter == pngFilter())
        return {chosen + QStringLiteral(".png"), "PNG"};
    if (filter == pdfFilter())
        return {chosen + QStringLiteral(".pdf"), "PDF"};
    if (chosen.right(3).toUpper() == QLatin1String("BMP"))
        return {chosen, "BMP"};
    return {chosen + QStringLiteral(".BMP"), "BMP"};
}

}
