#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace exchange {

// The standard 56-colour spreadsheet palette (colour index 1..56) as 0xRRGGBB;
// 0 for an index outside it.
quint32 paletteColour(int index);

// The name a chosen save name is written under: ".xlsx" is appended unless the name
// already ends in it (any case), since that is the format written.
QString xlsxSaveName(const QString &chosen);
// The save dialog's filter for what the writer writes.
QString xlsxSaveFilter();

// Writes one .xlsx sheet, row by row (constant memory: rows must come in order, and
// the cells of a row left to right). Row 0 is the heading row; data start at row 1.
//
//   exchange::SheetWriter w;
//   w.open(path, "DAVRIK Kitaplar");
//   w.setColumnWidth(0, 20);                 // before the first row
//   w.setBarcodeColumn(0);
//   w.writeHeadings({"Barkod No", ...}, 36); // bold, centred, palette fill
//   w.writeValue(1, 0, "8690001000015");      // or writeText / writeNumber / writeDate
//   if (!w.close()) show(w.errorText());
class SheetWriter {
public:
    SheetWriter();
    ~SheetWriter();
    SheetWriter(const SheetWriter &) = delete;
    SheetWriter &operator=(const SheetWriter &) = delete;

    bool open(const QString &path, const QString &sheetTitle);
    bool isOpen() const { return m_book != nullptr; }
    // Widths in characters, as spreadsheets count them; set before writing rows.
    void setColumnWidth(int column, double width);
    // The barcode column shows its numbers with all 13 digits.
    void setBarcodeColumn(int column) { m_barcodeColumn = column; }
    void writeHeadings(const QStringList &headings, int colourIndex);

    void writeText(int row, int column, const QString &text);
    void writeNumber(int row, int column, double value);
    void writeDate(int row, int column, const QDate &date);
    // By the value's type: numbers as numbers, dates as dates, the rest as text; a null
    // value leaves the cell empty. In the barcode column a barcode of digits is a number.
    void writeValue(int row, int column, const QVariant &value);

    // Writes the file and closes it; false with errorText() naming the file and the cause.
    bool close();
    QString errorText() const { return m_error; }
    QString path() const { return m_path; }

private:
    void fail(const QString &cause);
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_barcodeFormat = nullptr;
    lxw_format *m_dateFormat = nullptr;
    QByteArray m_tmpDir;
    QString m_path;
    QString m_error;
    int m_barcodeColumn = -1;
};

}
