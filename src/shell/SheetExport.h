#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Lists sent to a spreadsheet file: the save dialog, the progress window, the writer and
// the closing message, one flow for every window that exports. The writer itself lives
// above the areas (the spreadsheet layer) and is installed at start (app/Areas).
namespace sheet {

// What the window fixes about its sheet.
struct Layout {
    QString title;             // the sheet's name
    int headerColour = 0;      // index in the standard spreadsheet palette
    QStringList headers;       // row 1, columns A, B, …
    QList<double> widths;      // column widths in characters, A, B, …
    int barcodeColumn = -1;    // 0-based; shown with all 13 digits
};

// The cell texts of data row r (0-based), in the order of the headers.
using RowSource = std::function<QStringList(int row)>;
// Called after each data row is written, with the number of rows written so far.
using Progress = std::function<void(int written)>;
// Writes the whole file and closes it; returns the reason when it could not.
using Writer = std::function<QString(const QString &path, const Layout &layout, int rows, const RowSource &source,
                                     const Progress &progress)>;

void setWriter(Writer writer);

// The save dialog's choice with the extension of what is written: ".xlsx" unless the
// name ends in it already (in any case of letters).
QString saveName(const QString &chosen);

// The export: asks for the file when `path` is empty (cancel: nothing happens), shows the
// progress window, writes, and says "Veriler Excel dosyasına başarıyla aktarıldı." only
// once the file is written and closed; a failure names the file and the reason. True
// when the file was written.
bool exportRows(QWidget *parent, const Layout &layout, int rows, const RowSource &source, const QString &path = {});

}
