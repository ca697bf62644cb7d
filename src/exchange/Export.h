#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;
namespace data { class Dataset; }
namespace fb { class Transaction; }

namespace exchange {

// One column of an exported sheet: the field written below its heading, and the width
// in characters (0 keeps the default).
struct SheetColumn {
    QString field;
    QString heading;
    double width = 0;
};

// What a window's export writes: the sheet title, the heading fill (palette index), the
// columns in order and the column whose barcode numbers show with all 13 digits.
struct SheetLayout {
    QString title;
    int colourIndex = 0;
    QList<SheetColumn> columns;
    int barcodeColumn = -1;    // 0-based, -1 none
};

struct ExportResult {
    bool ok = false;
    int rows = 0;
    QString error;             // names the file and the cause
};

// Rows come from a source until it returns false; `total` is the count the progress bar
// and its caption show (n/total " Excel  dosyasına aktarılıyor...").
using RowSource = std::function<bool(QVariantList &values)>;
ExportResult writeSheet(const SheetLayout &layout, const QString &path, int total, const RowSource &next,
                        bool progress = true);

// The rows of a dataset, in its order, without moving its current row (a grid on it does
// not scroll); rows not fetched yet are fetched on the way.
ExportResult writeDataset(data::Dataset &ds, const SheetLayout &layout, const QString &path, bool progress = true);

// The rows of a SELECT streamed from the server (nothing is kept: memory stays flat
// whatever the length of the list); `total` is counted first.
ExportResult writeQuery(fb::Transaction &tr, const QString &sql, const SheetLayout &layout, const QString &path,
                        bool progress = true);

// The windows' export button: the save dialog (".xlsx" appended unless given), the write,
// then the success message, or a warning naming the file. Returns whether it was written.
bool exportWithDialog(QWidget *parent, const std::function<ExportResult(const QString &path)> &write);
bool exportDatasetWithDialog(QWidget *parent, data::Dataset &ds, const SheetLayout &layout);

// The messages after a write (used by exportWithDialog; the command line prints instead).
void reportExport(const ExportResult &result);

// For tests and the command line: the dialog is skipped and this name is used, once.
void setNextSaveName(const QString &path);

}
