/*
 * Writes a single-sheet .xlsx with libxlsxwriter in constant-memory mode to a temporary file
 * beside the target and renames it over the target in close. The expected order is open, then
 * column widths, headings and row values, then close; write calls before a successful open do
 * nothing, and a writer destroyed without close deletes its temporary file. Only the first error
 * is kept, phrased with the target path. The barcode column gets its own number format, so digit
 * strings stored as numbers show without an exponent.
 */
#include "SheetWriter.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <xlsxwriter.h>

namespace exchange {

// Counts table entries from 1; any index outside 1..56 gives 0.
quint32 paletteColour(int index)
{
    static const quint32 palette[56] = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
        0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
        0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
        0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
        0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
        0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
    return index >= 1 && index <= 56 ? palette[index - 1] : 0;
}

// Appends .xlsx unless the name already ends with it in any case: "liste" gives "liste.xlsx",
// while "liste.XLSX" stays as it is.
QString xlsxSaveName(const QString &chosen)
{
    if (chosen.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QLatin1String(".xlsx");
}

QString xlsxSaveFilter()
{
    return QStringLiteral("Excel 2007 Dosyaları (*.xlsx *.XLSX)");
}

namespace {
// Sheet names may not hold these, and at most 31 characters.
QString sheetName(const QString &title)
{
    QString s = title;
    for (QChar c : QStringLiteral("[]:*?/\\"))
        s.replace(c, QLatin1Char(' '));
    // Truncation happens before trimming, so the result may be shorter than 31 characters; a title
    // that ends up blank becomes Sayfa1.
    s = s.left(31).trimmed();
    return s.isEmpty() ? QStringLiteral("Sayfa1") : s;
}

bool isBarcodeNumber(const QString &s)
{
    // Up to 15 digits survive as a number; a leading zero would not.
    if (s.isEmpty() || s.size() > 15 || s.at(0) == QLatin1Char('0'))
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
}

SheetWriter::SheetWriter() = default;

SheetWriter::~SheetWriter()
{
    if (m_book) {
        // Never finished: nothing is left behind under the chosen name.
        workbook_close(m_book);
        // m_tmpDir holds the temporary file's path in the local 8-bit encoding; workbook_close
        // just above writes that file.
        QFile::remove(QString::fromLocal8Bit(m_tmpDir));
    }
}

// Keeps only the first failure, so later errors that follow from it do not hide the cause.
void SheetWriter::fail(const QString &cause)
{
    if (m_error.isEmpty())
        m_error = QCoreApplication::translate("exchange", "%1 dosyası yazılamadı: %2")
                      .arg(QDir::toNativeSeparators(m_path), cause);
}

// Clears any earlier error; on failure m_book stays null, which close reports as an error.
bool SheetWriter::open(const QString &path, const QString &sheetTitle)
{
    m_path = path;
    m_error.clear();
    const QFileInfo fi(path);
    if (!fi.absoluteDir().exists()) {
        fail(QStringLiteral("klasör yok."));
        return false;
    }
    // Written beside the target and renamed over it when complete, so a failed write
    // never leaves a half file under the chosen name.
    m_tmpDir = QFile::encodeName(fi.absoluteFilePath() + QStringLiteral(".%1.yaziliyor").arg(QCoreApplication::applicationPid()));
    lxw_workbook_options options = {};
    // In constant-memory mode rows are flushed as they are written, so rows must come in
    // increasing order.
    options.constant_memory = LXW_TRUE;
    m_book = workbook_new_opt(m_tmpDir.constData(), &options);
    if (!m_book) {
        fail(QStringLiteral("dosya oluşturulamadı."));
        return false;
    }
    m_sheet = workbook_add_worksheet(m_book, sheetName(sheetTitle).toUtf8().constData());
    m_barcodeFormat = workbook_add_format(m_book);
    format_set_num_format(m_barcodeFormat, "#############");
    m_dateFormat = workbook_add_format(m_book);
    format_set_num_format(m_dateFormat, "dd.mm.yyyy");
    // The formats are created before the sheet check; a null sheet makes every later write call do
    // nothing.
    if (!m_sheet) {
        fail(QStringLiteral("sayfa oluşturulamadı."));
        return false;
    }
    return true;
}

void SheetWriter::setColumnWidth(int column, double width)
{
    if (m_sheet && width > 0)
        worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr);
}

void SheetWriter::writeHeadings(const QStringList &headings, int colourIndex)
{
    if (!m_sheet)
        return;
    lxw_format *head = workbook_add_format(m_book);
    format_set_bold(head);
    format_set_align(head, LXW_ALIGN_CENTER);
    // Index 1 maps to a table value of 0, which would otherwise read as no colour, so it is tested
    // on its own; indexes outside 1..56 leave the heading unfilled.
    if (const quint32 rgb = paletteColour(colourIndex); rgb || colourIndex == 1) {
        format_set_pattern(head, LXW_PATTERN_SOLID);
        format_set_bg_color(head, lxw_color_t(rgb));
    }
    for (int c = 0; c < headings.size(); ++c)
        worksheet_write_string(m_sheet, 0, lxw_col_t(c), headings.at(c).toUtf8().constData(), head);
}

void SheetWriter::writeText(int row, int column, const QString &text)
{
    if (!m_sheet || text.isEmpty())
        return;
    // Text in the barcode column also gets the barcode format.
    lxw_format *f = column == m_barcodeColumn ? m_barcodeFormat : nullptr;
    const lxw_error e = worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), f);
    // An out-of-range position is not recorded as a failure; that cell is simply not written.
    if (e != LXW_NO_ERROR && e != LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
        fail(QString::fromUtf8(lxw_strerror(e)));
}

void SheetWriter::writeNumber(int row, int column, double value)
{
    if (!m_sheet)
        return;
    lxw_format *f = column == m_barcodeColumn ? m_barcodeFormat : nullptr;
    worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, f);
}

void SheetWriter::writeDate(int row, int column, const QDate &date)
{
    if (!m_sheet || !date.isValid())
        return;
    lxw_datetime dt = {};
    dt.year = date.year();
    dt.month = date.month();
    dt.day = date.day();
    worksheet_write_datetime(m_sheet, lxw_row_t(row), lxw_col_t(column), &dt, m_dateFormat);
}

void SheetWriter::writeValue(int row, int column, const QVariant &value)
{
    // A null value leaves the cell blank.
    if (value.isNull())
        return;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        // Numeric types are stored as numbers; dates and date-times become date cells in
        // dd.mm.yyyy, dropping any time.
        writeNumber(row, column, value.toDouble());
        return;
    case QMetaType::QDate:
        writeDate(row, column, value.toDate());
        return;
    case QMetaType::QDateTime:
        writeDate(row, column, value.toDateTime().date());
        return;
    default:
        break;
    }
    const QString text = value.toString();
    // Digit strings in the barcode column become numbers when isBarcodeNumber allows it, so
    // 8690000000012 is stored as a number; "0123" stays text to keep its leading zero.
    if (column == m_barcodeColumn && isBarcodeNumber(text))
        writeNumber(row, column, text.toDouble());
    else
        writeText(row, column, text);
}

// workbook_close writes the temporary file. The target is removed first because QFile::rename does
// not replace an existing file; on any error the temporary file is deleted and false is returned.
bool SheetWriter::close()
{
    if (!m_book) {
        fail(QStringLiteral("dosya açılamadı."));
        return false;
    }
    const lxw_error e = workbook_close(m_book);
    m_book = nullptr;
    m_sheet = nullptr;
    const QString tmp = QFile::decodeName(m_tmpDir);
    if (e != LXW_NO_ERROR)
        fail(QString::fromUtf8(lxw_strerror(e)));
    if (m_error.isEmpty()) {
        QFile::remove(m_path);
        if (!QFile::rename(tmp, m_path))
            fail(QStringLiteral("dosyanın yerine yazılamadı (açık ya da yazmaya kapalı olabilir)."));
    }
    if (!m_error.isEmpty()) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

}
