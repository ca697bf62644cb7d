#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <span>

class QWidget;
namespace data { class Dataset; }

// Lists that windows below the spreadsheet layer send to a spreadsheet file. The window
// gives the sheet's layout and its rows; the spreadsheet layer (installed at start by
// app/Areas) asks for the file, writes it with the progress window and reports.
namespace sheet {

// What the window fixes about its sheet.
struct Layout {
    QString title;             // the sheet's name
    int headerColour = 0;      // index in the standard spreadsheet palette
    QStringList headers;       // row 1, columns A, B, …
    QList<double> widths;      // column widths in characters, A, B, …
    int barcodeColumn = -1;    // 0-based; shown with all 13 digits
};

// The values of data row r (0-based), in the order of the headers.
using RowSource = std::function<QVariantList(int row)>;
// Asks for the file when `path` is empty (cancel: nothing happens), writes the rows and
// says how it went; true when the file was written.
using Exporter = std::function<bool(QWidget *parent, const Layout &layout, int rows, const RowSource &source,
                                    const QString &path)>;

void setExporter(Exporter exporter);

bool exportRows(QWidget *parent, const Layout &layout, int rows, const RowSource &source, const QString &path = {});

// One column of a dataset's sheet: heading, width in characters, field.
struct Column {
    const char *header;
    double width;
    const char *field;
};

// Every row of a list window's dataset (fetched to the end) in the given columns. The
// grid does not repaint while the rows are walked.
bool exportDataset(QWidget *parent, QWidget *grid, data::Dataset &q, Layout layout, std::span<const Column> columns,
                   const QString &path = {});

}
