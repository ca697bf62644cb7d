#include "SheetExport.h"
#include "common/Messages.h"

namespace sheet {

namespace {
Exporter &installed()
{
    static Exporter e;
    return e;
}
}

void setExporter(Exporter exporter) { installed() = std::move(exporter); }

bool exportRows(QWidget *parent, const Layout &layout, int rows, const RowSource &source, const QString &path)
{
    if (!installed()) {
        msg::warning(QStringLiteral("Excel dosyası yazılamadı: bu kurulumda Excel aktarımı yok."), QStringLiteral("Uyarı"));
        return false;
    }
    return installed()(parent, layout, rows, source, path);
}

}
