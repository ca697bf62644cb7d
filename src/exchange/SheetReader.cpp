/*
 * Turns a spreadsheet file into a Sheet of text rows, picking the reader by the file's leading
 * bytes and zip parts rather than its name. readSheet dispatches to readXlsx or readOds, which
 * pull parts through a Zip and walk their XML with QXmlStreamReader, or to readXls, which goes
 * through freexl. Each reader turns values into text with numberText, serialDateText or a
 * dd.MM.yyyy date, so the three formats give matching text, and each caps rows and columns at
 * kMaxRows and kMaxColumns. Any failure is thrown as a Failure carrying a Turkish message and is
 * caught only in readSheet, which turns it into ReadResult.error with an empty sheet.
 */
#include "SheetReader.h"
#include "SheetWriter.h"
#include <QDate>
#include <algorithm>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <cmath>
#include <freexl.h>
#include <minizip/unzip.h>

namespace exchange {

namespace {

constexpr int kMaxRows = 1048576;                  // the most a sheet holds
constexpr qint64 kMaxPartBytes = 512ll << 20;      // a part larger than this is not a list

const QString kNotSpreadsheet = QStringLiteral("Dosya bir hesap tablosu değil (.xlsx, .xls ya da .ods olmalı).");
const QString kProtected = QStringLiteral("Dosya parola ile korunuyor; parolasız kaydedip yeniden deneyiniz.");

// Wraps a short detail, such as a part name, into the damaged-file message used for every
// structural failure.
QString damaged(const QString &detail)
{
    return QStringLiteral("Dosya bozuk ya da eksik (%1).").arg(detail);
}

// Thrown by the readers with a reason meant for the user; readSheet is where it is caught, so any
// helper may throw it from any depth.
struct Failure {
    QString reason;
};

// An attribute by its local name, whatever its prefix (table:, office:, r:); null if absent.
QStringView attr(const QXmlStreamAttributes &attributes, QStringView local)
{
    // Compares only the local name, so table:value-type and office:value-type both match
    // u"value-type"; the first match wins, and the null view for an absent attribute lets callers
    // tell absent from present but empty with isNull.
    for (const QXmlStreamAttribute &a : attributes)
        if (a.name() == local)
            return a.value();
    return {};
}

// Cells of one row gathered by column; turned into a list without trailing empties.
void putCell(QList<QStringList> &rows, int row, int column, const QString &text)
{
    // Out-of-range positions and empty text are dropped without error, so rows and cell lists only
    // grow as far as a non-empty value.
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns || text.isEmpty())
        return;
    // Rows and cells before the target are padded with empty entries: putting a value at row 2,
    // column 2 into an empty list gives three rows, the third holding three cells.
    while (rows.size() <= row)
        rows.append(QStringList());
    QStringList &cells = rows[row];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
}

// Only empty rows at the end are removed; empty rows between filled ones stay, so row numbers keep
// matching the sheet.
void dropTrailingEmptyRows(QList<QStringList> &rows)
{
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
}

// ---------------------------------------------------------------- zip parts

class Zip {
public:
    // The path is passed in the local 8-bit file name encoding; a failed open leaves m_zf null,
    // which isOpen reports and has treats as absent.
    explicit Zip(const QString &path) { m_zf = unzOpen64(QFile::encodeName(path).constData()); }
    ~Zip()
    {
        if (m_zf)
            unzClose(m_zf);
    }
    bool isOpen() const { return m_zf != nullptr; }
    // The 1 asks for a case-sensitive lookup, so part names must match exactly.
    bool has(const QString &name) const { return m_zf && unzLocateFile(m_zf, name.toUtf8().constData(), 1) == UNZ_OK; }
    // The part's bytes; throws Failure when it cannot be read whole.
    QByteArray read(const QString &name) const
    {
        // Locating makes the part the current entry; the info, open, read and close calls below
        // all act on that entry, so this order is required.
        if (unzLocateFile(m_zf, name.toUtf8().constData(), 1) != UNZ_OK)
            throw Failure{damaged(QStringLiteral("%1 yok").arg(name))};
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zf, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            throw Failure{damaged(name)};
        // Bit 0 of the zip general-purpose flag marks an encrypted entry, which is reported as a
        // protected file rather than as damage.
        if (info.flag & 1)
            throw Failure{kProtected};
        if (unzOpenCurrentFile(m_zf) != UNZ_OK)
            throw Failure{damaged(name)};
        QByteArray out;
        char buf[65536];
        int n;
        // Reads in 64 KiB chunks until minizip returns 0 at the end or a negative error; the size
        // is checked after each chunk, so reading stops at most one chunk past kMaxPartBytes.
        while ((n = unzReadCurrentFile(m_zf, buf, sizeof buf)) > 0) {
            out.append(buf, n);
            if (out.size() > kMaxPartBytes) {
                unzCloseCurrentFile(m_zf);
                throw Failure{damaged(QStringLiteral("%1 çok büyük").arg(name))};
            }
        }
        // The close result is checked too because minizip reports a CRC mismatch there; a negative
        // last read also counts as damage.
        const int closed = unzCloseCurrentFile(m_zf);
        if (n < 0 || closed != UNZ_OK)
            throw Failure{damaged(name)};
        return out;
    }

private:
    unzFile m_zf = nullptr;
};

// Called after a reader loop ends: a truncated document is reported as an incomplete part and any
// other XML error with the parser's own message.
void checkXml(const QXmlStreamReader &x, const QString &part)
{
    if (x.hasError() && x.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        throw Failure{damaged(QStringLiteral("%1: %2").arg(part, x.errorString()))};
    if (x.hasError())
        throw Failure{damaged(QStringLiteral("%1 yarım").arg(part))};
}

// ---------------------------------------------------------------- xlsx

// Built-in number formats that show dates.
bool isBuiltinDateFormat(int id)
{
    // Consulted only when styles.xml defines no custom code for the id; these ids are the ones
    // treated as date formats.
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

// Drops escaped characters, quoted literals and bracketed sections, then calls the code a date if
// a y or d remains. Example: "[Red]dd.mm.yyyy" leaves "dd.mm.yyyy" and is a date, since the d in
// Red sits inside brackets; "0.00\d" leaves "0.00" and is not.
bool isDateFormatCode(const QString &code)
{
    QString plain;
    bool quoted = false;
    int bracket = 0;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('['))
            ++bracket;
        else if (!quoted && c == QLatin1Char(']'))
            bracket = std::max(0, bracket - 1);
        else if (!quoted && !bracket)
            plain += c.toLower();
    }
    return plain.contains(QLatin1Char('y')) || plain.contains(QLatin1Char('d'));
}

// Lists indexed by the ids that styles.xml uses: a cell's s attribute picks a cellXfs entry, whose
// number format, font and fill ids select from formats, fontBold and fills.
struct XlsxStyles {
    QList<int> xfNumFmt, xfFont, xfFill;
    QHash<int, QString> formats;
    QList<bool> fontBold;
    QList<CellStyle> fills;
    bool isDate(int xf) const
    {
        // An unknown or out-of-range style index is not a date, so a bad style reference falls
        // back to plain number text.
        if (xf < 0 || xf >= xfNumFmt.size())
            return false;
        const int id = xfNumFmt.at(xf);
        return formats.contains(id) ? isDateFormatCode(formats.value(id)) : isBuiltinDateFormat(id);
    }
    CellStyle style(int xf) const
    {
        CellStyle s;
        if (xf < 0 || xf >= xfFont.size())
            return s;
        const int font = xfFont.at(xf), fill = xfFill.at(xf);
        s.bold = font >= 0 && font < fontBold.size() && fontBold.at(font);
        if (fill >= 0 && fill < fills.size()) {
            s.filled = fills.at(fill).filled;
            s.fill = fills.at(fill).fill;
        }
        return s;
    }
};

// An empty value counts as true because an element such as <b/> means on without a val; callers
// that need the attribute to be present must also test isNull.
bool truthy(const QStringView v) { return v.isEmpty() || v == u"1" || v == u"true"; }

// Collects formats, fonts, fills and cell formats in document order, so list positions equal the
// ids that cells refer to. section records the enclosing list, so font, fill and xf elements found
// elsewhere, such as in cellStyleXfs, do not shift those positions.
XlsxStyles parseStyles(const QByteArray &xml)
{
    XlsxStyles st;
    QXmlStreamReader x(xml);
    QString section;
    bool inFont = false, inFill = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const QStringView n = x.name();
            const auto a = x.attributes();
            if (n == u"numFmts" || n == u"fonts" || n == u"fills" || n == u"cellXfs" || n == u"cellStyleXfs")
                section = n.toString();
            else if (n == u"numFmt")
                st.formats.insert(attr(a, u"numFmtId").toInt(), attr(a, u"formatCode").toString());
            else if (n == u"font" && section == u"fonts") {
                inFont = true;
                // A font is not bold until a b child says so.
                st.fontBold.append(false);
            } else if (n == u"b" && inFont)
                st.fontBold.last() = truthy(attr(a, u"val"));
            else if (n == u"fill" && section == u"fills") {
                inFill = true;
                st.fills.append(CellStyle());
            } else if (n == u"patternFill" && inFill) {
                st.fills.last().filled = attr(a, u"patternType") == u"solid";
            } else if (n == u"fgColor" && inFill && st.fills.last().filled) {
                // rgb is ARGB hex; the mask keeps the low 24 bits, so FF336699 gives 0x336699.
                if (!attr(a, u"rgb").isNull())
                    st.fills.last().fill = attr(a, u"rgb").toUInt(nullptr, 16) & 0xFFFFFF;
                else if (!attr(a, u"indexed").isNull())
                    st.fills.last().fill = paletteColour(attr(a, u"indexed").toInt() - 7);
            } else if (n == u"xf" && section == u"cellXfs") {
                // A missing id reads as 0 through toInt on a null view.
                st.xfNumFmt.append(attr(a, u"numFmtId").toInt());
                st.xfFont.append(attr(a, u"fontId").toInt());
                st.xfFill.append(attr(a, u"fillId").toInt());
            }
        } else if (x.isEndElement()) {
            const QStringView n = x.name();
            // End tags reset the flags, so a b or fgColor outside a font or fill is ignored;
            // closing the recorded section clears it.
            if (n == u"font")
                inFont = false;
            else if (n == u"fill")
                inFill = false;
            else if (n == section)
                section.clear();
        }
    }
    checkXml(x, QStringLiteral("styles.xml"));
    return st;
}

// Text of a string item (<si> or <is>): its <t> runs, phonetic runs left out.
QString stringItem(QXmlStreamReader &x)
{
    // The item's own tag name is kept so the loop stops at its matching end, which leaves the
    // reader positioned for the caller's next element.
    const QString end = x.name().toString();
    QString out;
    int phonetic = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            // A counter rather than a flag, so t elements stay skipped throughout an rPh even if
            // rPh elements nest.
            if (x.name() == u"rPh")
                ++phonetic;
            else if (x.name() == u"t" && !phonetic)
                out += x.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (x.isEndElement()) {
            if (x.name() == u"rPh")
                --phonetic;
            else if (x.name() == end)
                break;
        }
    }
    return out;
}

QStringList parseSharedStrings(const QByteArray &xml)
{
    QStringList out;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        // Each si gives one entry, so list indexes match the numbers stored in s-typed cells.
        if (x.isStartElement() && x.name() == u"si")
            out << stringItem(x);
    }
    checkXml(x, QStringLiteral("sharedStrings.xml"));
    return out;
}

// "B12" → column 1, row 11; false when it is no cell reference.
bool cellRef(QStringView ref, int *row, int *column)
{
    // Letters build a base-26 column with A as 1 and digits build the 1-based row, both capped
    // early against overflow. Example: "AA3" gives col 27 and r 3, returned as column 26 and row
    // 2.
    int i = 0, col = 0, r = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        col = col * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (col > 20000)
            return false;
        ++i;
    }
    const int letters = i;
    while (i < ref.size() && ref[i].isDigit()) {
        r = r * 10 + (ref[i].unicode() - '0');
        if (r > kMaxRows * 2)
            return false;
        ++i;
    }
    // Rejected when there are no letters or no digits, anything follows the digits, or the row is
    // 0.
    if (!letters || i == letters || i != ref.size() || r < 1)
        return false;
    *row = r - 1;
    *column = col - 1;
    return true;
}

// Chooses by the t attribute: s looks up the shared list and throws on a bad index; str, e and
// inlineStr pass through; b becomes DOĞRU or YANLIŞ. An untyped value that parses as a number goes
// through serialDateText when its style is a date format and numberText otherwise; one that does
// not parse is returned as written.
QString xlsxCellText(const QString &type, const QString &v, int xf, const QStringList &shared,
                     const XlsxStyles &styles, bool date1904)
{
    if (type == u"s") {
        bool ok = false;
        const int i = v.toInt(&ok);
        if (!ok || i < 0 || i >= shared.size())
            throw Failure{damaged(QStringLiteral("paylaşılan metin %1 yok").arg(v))};
        return shared.at(i);
    }
    if (type == u"str" || type == u"e" || type == u"inlineStr")
        return v;
    if (type == u"b")
        return v.trimmed() == u"1" ? QStringLiteral("DOĞRU") : QStringLiteral("YANLIŞ");
    if (v.isEmpty())
        return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return v;
    if (type == u"d") // ISO date cell
        return QDate::fromString(v.left(10), Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy"));
    if (styles.isDate(xf))
        return serialDateText(d, date1904);
    return numberText(d);
}

// Resolves a relationship target against its owner's folder: a leading slash means a
// package-absolute path, .. drops a folder and . is ignored. Example: base "xl" with
// "../docProps/a.xml" gives "docProps/a.xml", and "worksheets/sheet2.xml" gives
// "xl/worksheets/sheet2.xml".
QString resolveTarget(const QString &base, QString target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList parts = base.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &p : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (p != u".")
            parts << p;
    }
    return parts.join(QLatin1Char('/'));
}

// Reads workbook.xml for the date system and the relationship id of the first sheet element, maps
// that id and the shared strings and styles parts through workbook.xml.rels, then streams the
// sheet's cells. Shared strings and styles are parsed first because cell conversion needs both;
// either may be absent.
Sheet readXlsx(const Zip &zip)
{
    // The first sheet of the workbook, found through its relationship.
    QString firstSheetRel;
    bool date1904 = false;
    {
        const QByteArray xml = zip.read(QStringLiteral("xl/workbook.xml"));
        QXmlStreamReader x(xml);
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement())
                continue;
            if (x.name() == u"workbookPr")
                date1904 = truthy(attr(x.attributes(), u"date1904")) && !attr(x.attributes(), u"date1904").isNull();
            else if (x.name() == u"sheet" && firstSheetRel.isEmpty()) {
                // The sheet's relationship attribute carries a prefix, so its local name id is
                // matched here.
                for (const auto &a : x.attributes())
                    if (a.name() == u"id")
                        firstSheetRel = a.value().toString();
            }
        }
        checkXml(x, QStringLiteral("workbook.xml"));
    }
    QString sheetPart, sharedPart = QStringLiteral("xl/sharedStrings.xml"), stylesPart = QStringLiteral("xl/styles.xml");
    if (zip.has(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        QXmlStreamReader x(zip.read(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement() || x.name() != u"Relationship")
                continue;
            const auto a = x.attributes();
            const QString target = resolveTarget(QStringLiteral("xl"), attr(a, u"Target").toString());
            const QStringView type = attr(a, u"Type");
            // An entry whose Id matches the first sheet is taken as the sheet regardless of its
            // type.
            if (attr(a, u"Id") == firstSheetRel)
                sheetPart = target;
            else if (type.endsWith(u"/sharedStrings"))
                sharedPart = target;
            else if (type.endsWith(u"/styles"))
                stylesPart = target;
        }
        checkXml(x, QStringLiteral("workbook.xml.rels"));
    }
    // Without a relationships part or a matching entry the default sheet1 path is tried; zip.read
    // then throws if it is not there either.
    if (sheetPart.isEmpty())
        sheetPart = QStringLiteral("xl/worksheets/sheet1.xml");

    const QStringList shared = zip.has(sharedPart) ? parseSharedStrings(zip.read(sharedPart)) : QStringList();
    const XlsxStyles styles = zip.has(stylesPart) ? parseStyles(zip.read(stylesPart)) : XlsxStyles();

    Sheet sheet;
    const QByteArray xml = zip.read(sheetPart);
    QXmlStreamReader x(xml);
    // row and column carry the last position, so rows and cells without an r attribute continue
    // from the previous one.
    int row = -1, column = -1;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == u"row") {
            const int r = attr(x.attributes(), u"r").toInt();
            // A row without a valid r follows the previous row.
            row = r >= 1 ? r - 1 : row + 1;
            column = -1;
        } else if (x.name() == u"c") {
            const auto a = x.attributes();
            // A cell without r takes the next column of the current row; an r that is present but
            // malformed is treated as damage.
            int r = row, c = column + 1;
            if (!attr(a, u"r").isNull() && !cellRef(attr(a, u"r"), &r, &c))
                throw Failure{damaged(QStringLiteral("hücre adresi %1").arg(attr(a, u"r").toString()))};
            row = r;
            column = c;
            const QString type = attr(a, u"t").toString();
            const int xf = attr(a, u"s").toInt();
            QString v;
            // Consumes the cell's children up to its end tag, taking the value from v or an inline
            // is item and skipping formulas and any other child.
            while (!x.atEnd()) {
                x.readNext();
                if (x.isStartElement()) {
                    if (x.name() == u"v")
                        v = x.readElementText(QXmlStreamReader::IncludeChildElements);
                    else if (x.name() == u"is")
                        v = stringItem(x);
                    else
                        x.skipCurrentElement();
                } else if (x.isEndElement() && x.name() == u"c")
                    break;
            }
            putCell(sheet.rows, r, c, xlsxCellText(type, v, xf, shared, styles, date1904));
            // Styles are recorded only for cells in the sheet's first row, giving the heading look
            // per column; columns before a styled one are padded with default styles.
            if (r == 0 && c >= 0 && c < kMaxColumns) {
                while (sheet.firstRowStyles.size() <= c)
                    sheet.firstRowStyles.append(CellStyle());
                sheet.firstRowStyles[c] = styles.style(xf);
            }
        }
    }
    checkXml(x, sheetPart);
    dropTrailingEmptyRows(sheet.rows);
    return sheet;
}

// ---------------------------------------------------------------- ods

// The shown text of a cell: its paragraphs joined by line breaks; notes left out.
QString odsCellText(QXmlStreamReader &x)
{
    // Must be called right after the cell's start tag; it reads through the cell's end tag, so the
    // row loop resumes after the cell.
    QStringList paragraphs;
    QString current;
    int depth = 0;          // inside text:p
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const QStringView n = x.name();
            // Skipped whole because their text is not part of what the cell shows.
            if (n == u"annotation" || n == u"table") {
                x.skipCurrentElement();
            } else if (n == u"p" || n == u"h") {
                // Only an outermost paragraph starts new text; nested paragraphs add to it, and
                // the text is stored once depth returns to zero.
                if (depth == 0)
                    current.clear();
                ++depth;
            } else if (n == u"s") {
                // text:s stands for c spaces, 1 when c is absent; the count is clamped to 0..1000.
                const int c = !attr(x.attributes(), u"c").isNull() ? attr(x.attributes(), u"c").toInt() : 1;
                current += QString(std::clamp(c, 0, 1000), QLatin1Char(' '));
            } else if (n == u"tab")
                current += QLatin1Char('\t');
            else if (n == u"line-break")
                current += QLatin1Char('\n');
        } else if (x.isCharacters()) {
            if (depth > 0)
                current += x.text();
        } else if (x.isEndElement()) {
            const QStringView n = x.name();
            if (n == u"p" || n == u"h") {
                if (--depth == 0)
                    paragraphs << current;
            } else if (n == u"table-cell" || n == u"covered-table-cell")
                break;
        }
    }
    return paragraphs.join(QLatin1Char('\n'));
}

// The attributes are read before odsCellText advances the reader, since they belong to the cell's
// start tag. Numbers, dates and booleans use their stored value; a number or date that does not
// parse falls back to the shown text, as does every other type.
QString odsValue(QXmlStreamReader &x)
{
    const auto a = x.attributes();
    const QString type = attr(a, u"value-type").toString();
    const QString value = attr(a, u"value").toString();
    const QString dateValue = attr(a, u"date-value").toString();
    const QString boolValue = attr(a, u"boolean-value").toString();
    const QString shown = odsCellText(x);
    if (type == u"float" || type == u"percentage" || type == u"currency") {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? numberText(d) : shown;
    }
    if (type == u"date") {
        const QDate d = QDate::fromString(dateValue.left(10), Qt::ISODate);
        return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : shown;
    }
    if (type == u"boolean")
        return boolValue == u"true" ? QStringLiteral("DOĞRU") : QStringLiteral("YANLIŞ");
    return shown;
}

// Reads only the first table in content.xml. Empty cells and rows are counted as pending and added
// only when a non-empty cell or row follows, so the large repeat counts used for blank space at a
// table's end never become real cells or rows.
Sheet readOds(const Zip &zip)
{
    if (zip.has(QStringLiteral("META-INF/manifest.xml"))) {
        const QByteArray manifest = zip.read(QStringLiteral("META-INF/manifest.xml"));
        // An encrypted package names encryption-data in its manifest, so a plain byte search finds
        // it.
        if (manifest.contains("encryption-data"))
            throw Failure{kProtected};
    }
    Sheet sheet;
    const QByteArray xml = zip.read(QStringLiteral("content.xml"));
    QXmlStreamReader x(xml);
    bool inTable = false, done = false;
    int tableDepth = 0, depth = 0;
    qint64 pendingEmptyRows = 0;
    while (!x.atEnd() && !done) {
        x.readNext();
        if (x.isStartElement()) {
            // depth counts open elements so that the end of the first table can be told apart from
            // the end of a nested one.
            ++depth;
            if (x.name() == u"table" && !inTable) {
                inTable = true;
                tableDepth = depth;
            } else if (inTable && x.name() == u"table-row") {
                // A missing or unparsable repeat count reads as 0 and is raised to 1.
                const qint64 repeat = std::max<qint64>(1, attr(x.attributes(), u"number-rows-repeated").toLongLong());
                QStringList cells;
                qint64 pendingEmptyCells = 0;
                while (!x.atEnd()) {
                    x.readNext();
                    if (x.isStartElement() && (x.name() == u"table-cell" || x.name() == u"covered-table-cell")) {
                        const qint64 span = std::max<qint64>(1, attr(x.attributes(), u"number-columns-repeated").toLongLong());
                        const QString text = odsValue(x);
                        if (text.isEmpty()) {
                            pendingEmptyCells += span;
                            continue;
                        }
                        // Pending empties and repeated copies are added only while the row stays
                        // under kMaxColumns. Example: "a", three empty cells, "b" gives a, three
                        // empty strings, b.
                        for (qint64 i = 0; i < pendingEmptyCells && cells.size() < kMaxColumns; ++i)
                            cells << QString();
                        pendingEmptyCells = 0;
                        for (qint64 i = 0; i < span && cells.size() < kMaxColumns; ++i)
                            cells << text;
                    } else if (x.isStartElement()) {
                        x.skipCurrentElement();
                    } else if (x.isEndElement() && x.name() == u"table-row")
                        break;
                }
                --depth;   // the row's end was consumed here
                if (cells.isEmpty()) {
                    pendingEmptyRows += repeat;
                    continue;
                }
                for (qint64 i = 0; i < pendingEmptyRows && sheet.rows.size() < kMaxRows; ++i)
                    sheet.rows << QStringList();
                pendingEmptyRows = 0;
                // A non-empty row repeated 3 times is appended 3 times, bounded by kMaxRows.
                for (qint64 i = 0; i < repeat && sheet.rows.size() < kMaxRows; ++i)
                    sheet.rows << cells;
            }
        } else if (x.isEndElement()) {
            if (inTable && depth == tableDepth && x.name() == u"table")
                done = true;
            --depth;
        }
    }
    // Stopping at the first table's end leaves the rest unparsed, so XML errors are checked only
    // when the loop ran to the end of the document.
    if (!done)
        checkXml(x, QStringLiteral("content.xml"));
    if (!inTable)
        throw Failure{damaged(QStringLiteral("sayfa yok"))};
    return sheet;
}

// ---------------------------------------------------------------- xls

struct XlsHandle {
    // Closes the freexl handle on every exit from readXls, including thrown Failures.
    const void *h = nullptr;
    ~XlsHandle()
    {
        if (h)
            freexl_close(h);
    }
};

Sheet readXls(const QString &path)
{
    XlsHandle xls;
    const int rc = freexl_open(QFile::encodeName(path).constData(), &xls.h);
    if (rc != FREEXL_OK) {
        if (rc == FREEXL_BIFF_OBFUSCATED)
            throw Failure{kProtected};
        throw Failure{damaged(QStringLiteral("xls, kod %1").arg(rc))};
    }
    unsigned int info = 0;
    if (freexl_get_info(xls.h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        throw Failure{kProtected};
    unsigned int datemode = 0;
    freexl_get_info(xls.h, FREEXL_BIFF_DATEMODE, &datemode);
    // Only the first worksheet is read.
    if (freexl_select_active_worksheet(xls.h, 0) != FREEXL_OK)
        throw Failure{damaged(QStringLiteral("sayfa yok"))};
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(xls.h, &rows, &columns) != FREEXL_OK)
        throw Failure{damaged(QStringLiteral("sayfa boyutu"))};
    Sheet sheet;
    // Dimensions are capped before the loop, so cells beyond kMaxRows or kMaxColumns are never
    // requested.
    rows = std::min<unsigned>(rows, kMaxRows);
    const int cols = std::min<int>(columns, kMaxColumns);
    for (unsigned r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            FreeXL_CellValue v{};
            // A cell that freexl cannot return is left empty rather than failing the whole read.
            if (freexl_get_cell_value(xls.h, r, static_cast<unsigned short>(c), &v) != FREEXL_OK)
                continue;
            QString text;
            // Integers print plainly, doubles go through numberText, text and times keep freexl's
            // UTF-8 text, and dates keep only their date as dd.MM.yyyy when the first ten
            // characters parse as ISO; other types give empty text, which putCell ignores.
            switch (v.type) {
            case FREEXL_CELL_INT:
                text = QString::number(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = numberText(v.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_TIME:
                text = v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME: {
                const QString iso = v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
                const QDate d = QDate::fromString(iso.left(10), Qt::ISODate);
                text = d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : iso;
                break;
            }
            default:
                break;
            }
            putCell(sheet.rows, int(r), c, text);
        }
    }
    dropTrailingEmptyRows(sheet.rows);
    return sheet;
}

}

// ---------------------------------------------------------------- shared

QString Sheet::text(int row, int column) const
{
    // Missing rows and columns read as empty text, since trailing empty cells are not stored.
    if (row < 0 || row >= rows.size())
        return {};
    const QStringList &cells = rows.at(row);
    return column >= 0 && column < cells.size() ? cells.at(column) : QString();
}

// Columns without a recorded heading style get a default CellStyle.
CellStyle Sheet::style(int column) const
{
    return column >= 0 && column < firstRowStyles.size() ? firstRowStyles.at(column) : CellStyle();
}

// Whitespace-only cells count as empty, and a row outside the sheet is empty.
bool Sheet::isRowEmpty(int row) const
{
    if (row < 0 || row >= rows.size())
        return true;
    for (const QString &s : rows.at(row))
        if (!s.trimmed().isEmpty())
            return false;
    return true;
}

// General form with 15 significant digits and a decimal comma; non-finite values give empty text.
// Example: 2.5 gives "2,5" and 8690000000012 gives its 13 digits without an exponent.
QString numberText(double value)
{
    if (!std::isfinite(value))
        return {};
    // Negative zero also compares equal here and so reads "0".
    if (value == 0)
        return QStringLiteral("0");
    QString s = QString::number(value, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// Turns a day serial into a date, dropping any time fraction; a non-finite serial or one outside
// 1..2958465 falls back to numberText.
QString serialDateText(double serial, bool from1904)
{
    if (!std::isfinite(serial) || serial < 1 || serial > 2958465)
        return numberText(serial);
    const qint64 day = qint64(std::floor(serial));
    QDate d;
    // In the 1904 system serial 0 is 1 January 1904. In the 1900 system serials from 61 count from
    // 30 December 1899 and those below 60 from 31 December 1899: serial 1 gives 01.01.1900, 59
    // gives 28.02.1900 and 61 gives 01.03.1900.
    if (from1904)
        d = QDate(1904, 1, 1).addDays(day);
    else if (day >= 61)
        d = QDate(1899, 12, 30).addDays(day);
    else if (day == 60)
        return QStringLiteral("29.02.1900");   // the day the 1900 system counts and the calendar lacks
    else
        d = QDate(1899, 12, 31).addDays(day);
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// Sniffs the first eight bytes: a zip signature goes to the ODS or XLSX reader according to its
// parts, the compound-file signature to the XLS reader, and anything else is not a spreadsheet.
ReadResult readSheet(const QString &path)
{
    ReadResult result;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Dosya açılamadı: %1.").arg(f.errorString());
        return result;
    }
    const QByteArray head = f.read(8);
    const bool ole = head == QByteArray::fromHex("D0CF11E0A1B11AE1");
    bool encryptedPackage = false;
    if (ole) {
        // A password-protected .xlsx is a compound file holding the encrypted package.
        const QByteArray all = head + f.read(64ll << 20);
        encryptedPackage = all.contains(QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e", 31));
    }
    // Closed before the readers reopen the file by its path.
    f.close();
    try {
        if (head.startsWith("PK\x03\x04")) {
            Zip zip(path);
            if (!zip.isOpen())
                throw Failure{damaged(QStringLiteral("zip"))};
            // A mimetype part must name an ODS spreadsheet, so other OpenDocument files are
            // rejected; without it, workbook.xml marks XLSX and content.xml is still read as ODS.
            if (zip.has(QStringLiteral("mimetype"))) {
                const QByteArray mime = zip.read(QStringLiteral("mimetype")).trimmed();
                if (mime != "application/vnd.oasis.opendocument.spreadsheet")
                    throw Failure{kNotSpreadsheet};
                result.sheet = readOds(zip);
            } else if (zip.has(QStringLiteral("xl/workbook.xml"))) {
                result.sheet = readXlsx(zip);
            } else if (zip.has(QStringLiteral("content.xml"))) {
                result.sheet = readOds(zip);
            } else {
                throw Failure{kNotSpreadsheet};
            }
        } else if (ole) {
            if (encryptedPackage)
                throw Failure{kProtected};
            result.sheet = readXls(path);
        } else {
            throw Failure{kNotSpreadsheet};
        }
    } catch (const Failure &e) {
        result.error = e.reason;
        result.sheet = Sheet();
        return result;
    } catch (const std::bad_alloc &) {
        result.error = damaged(QStringLiteral("bellek yetmedi"));
        result.sheet = Sheet();
        return result;
    }
    result.ok = true;
    return result;
}

}
