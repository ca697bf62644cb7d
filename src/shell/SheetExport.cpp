/*
 * Keeps one program-wide exporter function, set through setExporter, and sends every sheet export
 * through it. exportRows warns and returns false while no exporter is set. exportDataset first
 * fetches the dataset to its end and turns the column list into layout headers, widths and field
 * indexes. It then hands the rows to exportRows while the grid's repainting is paused.
 */
#include "SheetExport.h"
#include "common/Messages.h"
#include "data/Dataset.h"
#include <QWidget>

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

bool exportDataset(QWidget *parent, QWidget *grid, data::Dataset &q, Layout layout, std::span<const Column> columns,
                   const QString &path)
{
    if (q.isActive())
        q.fetchAll();
    QList<int> fields;
    for (const Column &c : columns) {
        layout.headers << QString::fromUtf8(c.header);
        layout.widths << c.width;
        // A field the dataset lacks gets index -1, and that column then holds an empty QVariant in
        // every row.
        fields << q.fieldIndex(QString::fromLatin1(c.field));
    }
    const int rows = q.isActive() ? q.rowCount() : 0;
    grid->setUpdatesEnabled(false);
    try {
        const bool ok = exportRows(parent, layout, rows, [&q, fields](int r) {
            QVariantList values;
            for (int f : fields)
                values << (f < 0 ? QVariant() : q.value(r, f));
            return values;
        }, path);
        grid->setUpdatesEnabled(true);
        return ok;
    } catch (...) {
        grid->setUpdatesEnabled(true);
        throw;
    }
}

}
