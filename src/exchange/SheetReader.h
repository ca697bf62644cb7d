#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace exchange {

// How a cell looks (read for the heading row: bold and its fill).
struct CellStyle {
    bool bold = false;
    bool filled = false;
    quint32 fill = 0;          // 0xRRGGBB when filled
};

// The first sheet of a workbook as text, row by row (row 0 is the sheet's first row).
// Values become text the way the import shows them: text unchanged; a number in
// general form with up to 15 significant digits and the decimal comma (a 13-digit barcode
// stored as a number reads as its 13 digits); a date as dd.MM.yyyy; a boolean as
// "DOĞRU"/"YANLIŞ"; an empty cell as empty text.
struct Sheet {
    QList<QStringList> rows;             // trailing empty cells left out
    QList<CellStyle> firstRowStyles;     // per column of row 0 (xlsx only)

    int rowCount() const { return int(rows.size()); }
    QString text(int row, int column) const;
    CellStyle style(int column) const;
    bool isRowEmpty(int row) const;
};

struct ReadResult {
    bool ok = false;
    QString error;             // the reason, in Turkish, when !ok
    Sheet sheet;
};

// Reads .xlsx, .ods and .xls by their content (the extension is not trusted). A file that
// is not a spreadsheet, is damaged or password-protected gives ok = false with the reason.
ReadResult readSheet(const QString &path);

// The value-to-text rules, shared by the three formats.
QString numberText(double value);
QString serialDateText(double serial, bool from1904 = false);

// Columns read per row; cells further right are not part of any exchange layout.
constexpr int kMaxColumns = 256;

}
