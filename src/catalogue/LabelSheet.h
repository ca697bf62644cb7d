#pragma once
#include "report/Layout.h"
#include <QDialog>
#include <functional>
#include <memory>

class QDoubleSpinBox;
class QLabel;
class QSpinBox;

namespace data {
class Dataset;
}

// Label sheets: what a sheet printout needs beyond the template — the label position to
// start from on a partly used sheet and this workstation's printer offset — and the
// preparing of the report. Everything but the dialog and preview() works without widgets.
namespace labels {

// Kept per workstation (the printer's offset is the printer's, not the library's).
struct SheetSettings {
    int start = 1;            // 1-based label position on the first sheet
    double offsetX = 0;       // mm, positive moves the print right
    double offsetY = 0;       // mm, positive moves the print down
};
SheetSettings loadSettings();
void saveSettings(const SheetSettings &s);
// The position the next printout starts at, once `printed` labels went on from `start`.
int nextStart(int start, int printed, int cellsPerSheet);

// The template moved as a whole by the offset; the printable area keeps its size.
report::Template shifted(report::Template t, double dx, double dy);
// Labels on one sheet: the master band's columns times its rows per page.
int cellsPerSheet(const report::Template &t);

// The rows as they are now, copied: a preview left open keeps the labels or cards it was
// asked for even after the shared query is loaded with something else.
std::shared_ptr<report::TableSource> snapshot(data::Dataset &ds);
// The master rows under their report name, with the library's settings row (frxAyarlar).
report::Sources sourcesWithSettings(const QString &name, data::Dataset &rows);

// The label list's rows (TEMPB with the category code), read through a query of its own.
std::shared_ptr<report::TableSource> labelListRows();

struct Prepared {
    std::shared_ptr<report::Report> report;   // never null; empty when the template is bad
    QString problem;                          // why it is empty, naming the file
};
// Reads R/Rapor/<file> and lays it out over the sources, from sheet.start, shifted by
// the offset.
Prepared prepare(const QString &file, report::Sources sources, const SheetSettings &sheet);

// Asks the start position (and shows the offset), prepares and opens the preview; the
// answer is kept for the next sheet. Cancel prints nothing.
void preview(const QString &file, report::Sources sources, const QString &caption, QWidget *parent = nullptr);
// Who answers the start question (the dialog; tests answer it themselves). Returns false
// on cancel; may change the settings it is given.
void setSheetAsker(std::function<bool(SheetSettings &, int cells)> ask);

// "Etiket Sayfası": the start position on the sheet and the printer offset. Without a
// start row (cells = 0) it edits the offset alone.
class SheetDialog : public QDialog {
    Q_OBJECT
public:
    SheetDialog(const SheetSettings &s, int cells, QWidget *parent = nullptr);
    SheetSettings settings() const;

private:
    int m_cells;
    QSpinBox *m_start = nullptr;
    QDoubleSpinBox *m_x, *m_y;
};

// Opens the offset dialog and keeps what was set.
void editPrinterOffset(QWidget *parent = nullptr);

}
