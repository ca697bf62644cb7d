/*
 * Writes the rows of a query or a dataset into a spreadsheet file through SheetWriter. writeQuery
 * and writeDataset each wrap their source in a RowSource callback that fills one row of values per
 * call, in layout column order. writeSheet drives that callback, writing headings, widths and
 * values and stepping an optional progress window. exportWithDialog asks for a file name unless
 * setNextSaveName has stored one, runs the given writer and reports the result in a message box.
 */
#include "Export.h"
#include "SheetWriter.h"
#include "common/Messages.h"
#include "data/Dataset.h"
#include "fb/Row.h"
#include "fb/Statement.h"
#include "fb/Types.h"
#include "shell/ProgressWindow.h"
#include <QFileDialog>
#include <QPointer>

namespace exchange {

namespace {
// Used once: exportWithDialog takes the name and clears it, so a stored name applies to the next
// export only.
QString g_nextSaveName;

QVariant plain(const QVariant &v)
{
    // Money values are written as doubles; other types pass through unchanged.
    if (v.metaType() == QMetaType::fromType<fb::Money>())
        return v.value<fb::Money>().toDouble();
    return v;
}

QString progressCaption(int n, int total)
{
    return QStringLiteral("%1/%2 Excel  dosyasına aktarılıyor...").arg(n).arg(total);
}

// Closes the progress window on every way out.
struct ProgressGuard {
    bool on;
    // The window is shown only when progress is requested, and the destructor closes it only then,
    // so an exception from the row source still closes it.
    explicit ProgressGuard(bool shown, int total) : on(shown)
    {
        if (on)
            progressWindow()->begin(total);
    }
    ~ProgressGuard()
    {
        if (on && FBAR)
            FBAR->close();
    }
};
}

void setNextSaveName(const QString &path) { g_nextSaveName = path; }

ExportResult writeSheet(const SheetLayout &layout, const QString &path, int total, const RowSource &next, bool progress)
{
    ExportResult result;
    SheetWriter w;
    // If the file cannot be opened, this returns at once with ok false and the writer's error
    // text, before any progress is shown.
    if (!w.open(path, layout.title)) {
        result.error = w.errorText();
        return result;
    }
    QStringList headings;
    for (int c = 0; c < layout.columns.size(); ++c) {
        headings << layout.columns.at(c).heading;
        w.setColumnWidth(c, layout.columns.at(c).width);
    }
    w.setBarcodeColumn(layout.barcodeColumn);
    w.writeHeadings(headings, layout.colourIndex);
    {
        ProgressGuard guard(progress, total);
        QVariantList values;
        int row = 0;
        while (next(values)) {
            // row is increased before use, so the first data row is written at 1 and row 0 is left
            // for the headings.
            ++row;
            // Values beyond the layout's columns are dropped, and a short row leaves its remaining
            // cells unwritten.
            for (int c = 0; c < values.size() && c < layout.columns.size(); ++c)
                w.writeValue(row, c, plain(values.at(c)));
            if (progress)
                FBAR->step(progressCaption(row, std::max(total, row)));
        }
        result.rows = row;
    }
    // ok comes from close, so a failure while saving is reported as failure even after every row
    // was written.
    result.ok = w.close();
    result.error = w.errorText();
    return result;
}

ExportResult writeDataset(data::Dataset &ds, const SheetLayout &layout, const QString &path, bool progress)
{
    QList<int> fields;
    for (const SheetColumn &c : layout.columns)
        fields << ds.fieldIndex(c.field);
    if (ds.isActive())
        ds.fetchAll();   // the count the bar shows must be exact
    // An inactive dataset gives 0 rows, and the file gets only its headings.
    const int total = ds.isActive() ? ds.rowCount() : 0;
    int row = 0;
    return writeSheet(layout, path, total, [&](QVariantList &values) {
        if (row >= total)
            return false;
        values.clear();
        for (int f : fields)
            values << (f >= 0 ? ds.value(row, f) : QVariant());
        ++row;
        return true;
    }, progress);
}

ExportResult writeQuery(fb::Transaction &tr, const QString &sql, const SheetLayout &layout, const QString &path,
                        bool progress)
{
    int total = 0;
    {
        fb::Statement count(tr);
        // A COUNT(*) over the same SQL in the same transaction gives the progress total before any
        // row is fetched.
        count.prepare(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(sql));
        auto c = count.openCursor();
        QByteArray r;
        if (c->fetch(r))
            total = fb::row::field(r, c->columns(), 0).toInt();
    }
    fb::Statement st(tr);
    st.prepare(sql);
    auto cursor = st.openCursor();
    QList<int> fields;
    for (const SheetColumn &col : layout.columns) {
        int found = -1;
        // Names are matched without regard to case; if a name occurs twice the last match wins,
        // and a field with no match gives empty cells.
        for (int i = 0; i < cursor->columns().size(); ++i)
            if (cursor->columns().at(i).name.compare(col.field, Qt::CaseInsensitive) == 0)
                found = i;
        fields << found;
    }
    QByteArray packed;
    return writeSheet(layout, path, total, [&](QVariantList &values) {
        if (!cursor->fetch(packed))
            return false;
        values.clear();
        for (int f : fields)
            values << (f >= 0 ? fb::row::field(packed, cursor->columns(), f) : QVariant());
        return true;
    }, progress);
}

void reportExport(const ExportResult &result)
{
    if (result.ok)
        msg::information(QStringLiteral("Veriler Excel dosyasına başarıyla aktarıldı."), QStringLiteral("İşlam Tamam"));
    else
        msg::warning(result.error, QStringLiteral("Uyarı"));
}

bool exportWithDialog(QWidget *parent, const std::function<ExportResult(const QString &path)> &write)
{
    QString chosen = g_nextSaveName;
    g_nextSaveName.clear();
    if (chosen.isEmpty()) {
        QPointer<QWidget> guard(parent);
        chosen = QFileDialog::getSaveFileName(parent, QStringLiteral("Kaydet"), QString(), xlsxSaveFilter());
        // Cancelling the dialog returns false without writing anything or showing a message.
        if (chosen.isEmpty())
            return false;
    }
    ExportResult result;
    try {
        // The chosen name goes through xlsxSaveName before the writer sees it.
        result = write(xlsxSaveName(chosen));
    } catch (const std::exception &) {
        if (FBAR)
            FBAR->close();
        throw;   // the general error handler shows it
    }
    reportExport(result);
    return result.ok;
}

bool exportDatasetWithDialog(QWidget *parent, data::Dataset &ds, const SheetLayout &layout)
{
    return exportWithDialog(parent, [&](const QString &path) { return writeDataset(ds, layout, path); });
}

}
