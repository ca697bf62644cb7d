/*
 * Converts between QTextDocument and RTF. write() walks each block and fragment, emitting
 * paragraph controls and one character group per fragment into a body while collecting a font
 * table and a colour table, then puts the tables in front of the body. read() checks for an RTF
 * header and runs Reader, a single-pass parser. Reader keeps a stack of group states and sends
 * each decoded character to the text, the font table, the colour table or bullet detection,
 * depending on the current destination. It buffers runs of equally formatted text before inserting
 * them. load() falls back to plain text, decoded as UTF-8 or else cp1254, when the data is not
 * RTF.
 */
#include "Rtf.h"
#include "common/Cp1254.h"
#include <QColor>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <cmath>
#include <vector>

namespace rtf {

namespace {

// Document units are screen pixels at 96 per inch: 15 twips each.
constexpr double kTwipsPerPx = 15.0;
// Indents beyond a page's width (22 inches) are nonsense from a bad file.
constexpr int kMaxTwips = 31680;

// A 40 px indent becomes 600 twips, and 600 twips read back as 40 px; lround rounds halves away
// from zero.
int pxToTwips(double px) { return int(std::lround(px * kTwipsPerPx)); }
double twipsToPx(int twips) { return twips / kTwipsPerPx; }

// ---------------------------------------------------------------- writing

void putText(QByteArray &out, const QString &text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\': out += "\\\\"; continue;
        case u'{': out += "\\{"; continue;
        case u'}': out += "\\}"; continue;
        case u'\t': out += "\\tab "; continue;
        case 0x2028: out += "\\line "; continue;  // QTextDocument's line break
        case 0x00A0: out += "\\~"; continue;
        default: break;
        }
        if (u >= 0x20 && u < 0x80) {
            out += char(u);
            continue;
        }
        if (u < 0x20)
            continue;
        // \uN takes a signed 16-bit number; the cp1254 byte follows for older readers.
        out += "\\u" + QByteArray::number(u > 32767 ? int(u) - 65536 : int(u));
        const QByteArray b = cp1254::encode(QString(c));
        // When cp1254::encode returns "?", a literal ? is the fallback instead of a hex byte.
        if (b != "?")
            out += "\\'" + QByteArray::number(uchar(b[0]), 16).rightJustified(2, '0');
        else
            out += '?';
    }
}

QString familyOf(const QTextCharFormat &f, const QTextDocument &doc)
{
    // The fragment's first non-empty family wins; otherwise the document's default family is used.
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return doc.defaultFont().family();
}

double pointSizeOf(const QTextCharFormat &f, const QTextDocument &doc)
{
    // Only an explicit positive size counts. Otherwise the document default is used, and 12 when
    // that font has no point size (pointSizeF is then not positive).
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        return f.fontPointSize();
    const double p = doc.defaultFont().pointSizeF();
    return p > 0 ? p : 12;
}

} // namespace

QByteArray write(const QTextDocument &doc)
{
    // Font 0 is the document default, matching \deff0, and font 1 is kept for Symbol, which the
    // bullet text uses. Fragment families are added after these, once per distinct name.
    QStringList fonts{doc.defaultFont().family(), QStringLiteral("Symbol")};
    QList<QColor> colours;
    QByteArray body;

    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        body += "\\pard";
        const QTextList *list = block.textList();
        int left = pxToTwips(bf.leftMargin());
        int first = pxToTwips(bf.textIndent());
        if (list) {
            // The list's own indent holds the bullet; in the file it is a hanging indent.
            const int hang = pxToTwips(doc.indentWidth() * std::max(1, list->format().indent()));
            left += hang;
            first = -std::min(left, pxToTwips(doc.indentWidth()));
            body += "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}";
        }
        // Centre is tested first, then justify, then right. Anything else, including no horizontal
        // flag, is written as \ql.
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            body += "\\qc";
        else if (a & Qt::AlignJustify)
            body += "\\qj";
        else if (a & Qt::AlignRight)
            body += "\\qr";
        else
            body += "\\ql";
        body += "\\fi" + QByteArray::number(first) + "\\li" + QByteArray::number(left) + "\\ri"
                + QByteArray::number(pxToTwips(bf.rightMargin())) + ' ';

        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat cf = frag.charFormat();
            const QString family = familyOf(cf, doc);
            qsizetype fi = fonts.indexOf(family);
            if (fi < 0) {
                fonts << family;
                fi = fonts.size() - 1;
            }
            // \fs takes half-points: 11 pt gives \fs22 and 10.5 pt gives \fs21.
            body += "{\\f" + QByteArray::number(fi) + "\\fs"
                    + QByteArray::number(int(std::lround(pointSizeOf(cf, doc) * 2)));
            if (cf.foreground().style() != Qt::NoBrush) {
                const QColor c = cf.foreground().color().toRgb();
                qsizetype ci = colours.indexOf(c);
                if (ci < 0) {
                    colours << c;
                    ci = colours.size() - 1;
                }
                // Colours are numbered once each, in order of first use.
                body += "\\cf" + QByteArray::number(ci + 1);  // 0 is the automatic colour
            }
            // Each fragment is its own group, so its bold, italic and underline end at its closing
            // brace and need no switching off.
            if (cf.fontWeight() >= QFont::Bold)
                body += "\\b";
            if (cf.fontItalic())
                body += "\\i";
            if (cf.fontUnderline())
                body += "\\ul";
            body += ' ';
            // An embedded object (a picture) has no place in our files: its stand-in is dropped.
            QString text = frag.text();
            text.remove(QChar::ObjectReplacementCharacter);
            putText(body, text);
            body += '}';
        }
        // Every block, the last included, ends with \par. On reading, finishDocument removes the
        // empty paragraph this would leave at the end.
        body += "\\par\n";
    }

    // The header is built after the body because the font and colour tables are complete only once
    // every fragment has been seen.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1254\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        // Index 1 is declared as a symbol font with charset 2. Every other font gets charset 162,
        // which codePageOfCharset reads back as 1254.
        out += "{\\f" + QByteArray::number(i) + (i == 1 ? "\\ftech\\fcharset2 " : "\\fnil\\fcharset162 ");
        putText(out, fonts[i]);
        out += ";}";
    }
    // The leading ';' is the empty automatic entry, so the first collected colour is \cf1.
    out += "}\n{\\colortbl ;";
    for (const QColor &c : colours)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
               + QByteArray::number(c.blue()) + ';';
    out += "}\n\\viewkind4\n";
    out += body;
    out += "}\n";
    return out;
}

// ---------------------------------------------------------------- reading

bool isRtf(const QByteArray &data)
{
    // A UTF-8 byte-order mark and leading whitespace are skipped; what follows must begin with
    // "{\rtf".
    qsizetype i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

QString decodePlainText(const QByteArray &data)
{
    QByteArray bytes = data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data;
    // Stateless decoding of the whole buffer. On any invalid UTF-8, all the bytes are decoded
    // again as cp1254.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = cp1254::decode(bytes);
    // CRLF is replaced before lone CR, so "a\r\nb" gets one line break, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // Control characters are no text of a letter, and a rich text file could not keep them.
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\n' && c != u'\t'; });
    return text;
}

namespace {

// One byte of a single-byte Windows code page. 1254 is ours; 1252 differs from it in
// eight places; others through the system's converters when it has them.
class CodePages {
public:
    // Bytes below 0x80 are the same on every code page handled here.
    QString decode(int cp, uchar b)
    {
        if (b < 0x80)
            return QString(QChar(b));
        if (cp == 1252) {
            switch (b) {
            case 0x8E: return QString(QChar(0x017D));
            case 0x9E: return QString(QChar(0x017E));
            // These six bytes decode to the code point equal to the byte. Every other 1252 byte
            // falls through to cp1254.
            case 0xD0: case 0xDD: case 0xDE: case 0xF0: case 0xFD: case 0xFE: return QString(QChar(b));
            default: break;
            }
        } else if (cp != 1254 && cp > 0) {
            // One decoder per code page is created and cached. A decoder the system cannot build
            // stays cached as invalid, and its bytes fall back to cp1254, as do code pages of zero
            // or below.
            auto it = m_decoders.find(cp);
            if (it == m_decoders.end())
                it = m_decoders.insert(cp, std::make_shared<QStringDecoder>(
                                               QStringLiteral("windows-%1").arg(cp).toLatin1().constData()));
            if ((*it)->isValid()) {
                const char c = char(b);
                const QString s = (*it)->decode(QByteArrayView(&c, 1));
                if (!s.isEmpty())
                    return s;
            }
        }
        return cp1254::decode(reinterpret_cast<const char *>(&b), 1);
    }

private:
    QHash<int, std::shared_ptr<QStringDecoder>> m_decoders;
};

// Maps a font's \fcharset number to a code page; 0 means the document's \ansicpg applies.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 162: return 1254;
    case 161: return 1253;
    case 204: return 1251;
    case 238: return 1250;
    case 186: return 1257;
    case 177: return 1255;
    case 178: return 1256;
    default: return 0;  // the document's code page
    }
}

// Where decoded characters currently go: the document, a table being read, the bullet check, or
// nowhere.
enum class Dest { Text, FontTable, ColourTable, Bullet, Skip };

struct CharState {
    int font = -1;
    // 12 pt until a \fs says otherwise.
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false;
    int colour = 0;
    // A run is flushed when this state changes, so the comparison covers every field.
    bool operator==(const CharState &) const = default;
};

struct ParaState {
    int align = 0;  // 0 left, 1 centre, 2 right, 3 justified
    int first = 0, left = 0, right = 0;
    bool bullet = false;
};

// There is one entry per open group. A copy is pushed on '{' and popped on '}', so formatting set
// inside a group ends with it.
struct State {
    Dest dest = Dest::Text;
    CharState ch;
    ParaState para;
    int uc = 1;
};

struct Font {
    QString name;
    int codePage = 0;
};

// Groups deeper than this are not parsed. They are counted in m_overflow, and everything up to
// their matching braces is skipped.
constexpr int kMaxDepth = 1000;

class Reader {
public:
    Reader(const QByteArray &data, QTextDocument &doc) : m_data(data), m_doc(doc), m_cursor(&doc) {}

    void run()
    {
        // The document is cleared, so reading replaces its content rather than adding to it.
        m_doc.clear();
        m_cursor = QTextCursor(&m_doc);
        m_stack.reserve(64);
        m_stack.push_back(State{});
        const qsizetype n = m_data.size();
        qsizetype i = 0;
        while (i < n) {
            const char c = m_data[i];
            if (c == '{') {
                ++i;
                m_skip = 0;
                if (m_overflow > 0 || m_stack.size() >= kMaxDepth) {
                    ++m_overflow;
                    continue;
                }
                // Text before the brace is inserted with the outer group's formatting.
                flushRun();
                m_stack.push_back(m_stack.back());
                // Lets a following \* know that it opens its group.
                m_groupStart = true;
                continue;
            }
            if (c == '}') {
                ++i;
                m_skip = 0;
                if (m_overflow > 0) {
                    --m_overflow;
                    continue;
                }
                popGroup();
                continue;
            }
            if (m_overflow > 0) {
                ++i;
                continue;
            }
            if (c == '\\') {
                i = controlWord(i + 1);
                m_groupStart = false;
                continue;
            }
            ++i;
            m_groupStart = false;
            // Raw line ends in RTF are not text; only \par, a backslash before a line end, and the
            // like end a paragraph.
            if (c == '\r' || c == '\n')
                continue;
            if (m_skip > 0) {
                --m_skip;
                continue;
            }
            textByte(uchar(c));
        }
        // A truncated file ends here: what was read stays.
        flushRun();
        finishDocument();
    }

private:
    State &top() { return m_stack.back(); }

    void popGroup()
    {
        // The base state is never popped, so top() always has an entry.
        if (m_stack.size() <= 1)
            return;  // a stray brace after the end
        flushRun();
        const State closed = m_stack.back();
        m_stack.pop_back();
        // "{\f0 Arial}" with no semicolon is still stored when its group closes.
        if (closed.dest == Dest::FontTable && m_fontNumber >= 0 && !m_fontName.trimmed().isEmpty()) {
            // The last entry may lack its semicolon.
            storeFont();
        }
        // The bullet found inside a numbering group belongs to the paragraph around it.
        if (closed.dest == Dest::Bullet && top().dest != Dest::Bullet) {
            // m_bulletSeen is set by the pnlvl words inside the bullet group and is cleared here,
            // so it cannot mark a later paragraph.
            if (m_bulletSeen)
                top().para.bullet = true;
            m_bulletSeen = false;
        }
    }

    int codePage()
    {
        // A font's own charset wins over the document's \ansicpg. A font without a charset, or an
        // unknown font number, uses the document page, which starts at 1254.
        const int f = top().ch.font;
        const auto it = m_fonts.constFind(f);
        if (it != m_fonts.constEnd() && it->codePage)
            return it->codePage;
        return m_codePage;
    }

    void textByte(uchar b) { appendText(m_codePages.decode(codePage(), b)); }

    void appendText(const QString &s)
    {
        State &st = top();
        switch (st.dest) {
        case Dest::Text:
            // The run is flushed when formatting changes, so each insertText call carries one
            // uniform format.
            if (!m_run.isEmpty() && !(m_runState == st.ch))
                flushRun();
            m_runState = st.ch;
            for (QChar c : s) {
                // Control characters and object stand-ins are no text of a letter.
                if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::ObjectReplacementCharacter)
                    continue;
                m_run += c;
            }
            break;
        case Dest::FontTable:
            // A font name ends at ';', and storeFont then resets for the next entry.
            for (QChar c : s) {
                if (c == u';')
                    storeFont();
                else
                    m_fontName += c;
            }
            break;
        case Dest::ColourTable:
            // Each ';' completes one colour from the components seen since the previous one. The
            // table's leading ';' gives entry 0 as black, which charFormat treats as automatic.
            for (QChar c : s)
                if (c == u';') {
                    m_colours << QColor(std::clamp(m_red, 0, 255), std::clamp(m_green, 0, 255),
                                        std::clamp(m_blue, 0, 255));
                    m_red = m_green = m_blue = 0;
                }
            break;
        case Dest::Bullet:
        case Dest::Skip:
            break;
        }
    }

    void storeFont()
    {
        if (m_fontNumber >= 0) {
            // A later entry with the same number overwrites the earlier one.
            Font &f = m_fonts[m_fontNumber];
            f.name = m_fontName.trimmed();
            // Without \fcharset, m_fontCharset is -1, which maps to 0, and the font then follows
            // the document's code page.
            f.codePage = codePageOfCharset(m_fontCharset);
        }
        m_fontName.clear();
        m_fontNumber = -1;
        m_fontCharset = -1;
    }

    QTextCharFormat charFormat(const CharState &s) const
    {
        QTextCharFormat f;
        const auto it = m_fonts.constFind(s.font);
        if (it != m_fonts.constEnd() && !it->name.isEmpty())
            f.setFontFamilies({it->name});
        // \fs21 gives 10.5 pt.
        f.setFontPointSize(s.halfPoints / 2.0);
        f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.italic);
        f.setFontUnderline(s.underline);
        // Colour 0 is the automatic one; the table's first entry is the empty "auto".
        if (s.colour > 0 && s.colour < m_colours.size())
            f.setForeground(m_colours[s.colour]);
        return f;
    }

    void flushRun()
    {
        if (m_run.isEmpty())
            return;
        // The run keeps the formatting that was current when it started.
        m_cursor.insertText(m_run, charFormat(m_runState));
        m_run.clear();
        m_blockHasText = true;
    }

    void applyParagraph(const ParaState &p)
    {
        QTextBlockFormat bf;
        static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
        // align is always 0 to 3, since handleWord sets no other value.
        bf.setAlignment(aligns[p.align]);
        const int right = std::clamp(p.right, 0, kMaxTwips);
        bf.setRightMargin(twipsToPx(right));
        const int left = std::clamp(p.left, 0, kMaxTwips);
        if (p.bullet) {
            // The list's own indent supplies one indentWidth, so that much is taken off the file's
            // left indent, reversing write's hang. \li600 with indentWidth 40 px gives a left
            // margin of 0.
            bf.setLeftMargin(std::max(0.0, twipsToPx(left) - m_doc.indentWidth()));
            m_cursor.setBlockFormat(bf);
            const QTextBlock prev = m_cursor.block().previous();
            // Consecutive bullet paragraphs join the previous block's list. A non-bullet paragraph
            // between them makes the next bullet start a new list.
            if (prev.isValid() && prev.textList() && m_lastWasBullet) {
                prev.textList()->add(m_cursor.block());
            } else {
                QTextListFormat lf;
                lf.setStyle(QTextListFormat::ListDisc);
                lf.setIndent(1);
                m_cursor.createList(lf);
            }
        } else {
            bf.setLeftMargin(twipsToPx(left));
            // The first-line indent may not pull text left of the page: \li300 with \fi-600 gives
            // -300 twips.
            bf.setTextIndent(twipsToPx(std::clamp(p.first, -left, kMaxTwips)));
            m_cursor.setBlockFormat(bf);
        }
        m_lastWasBullet = p.bullet;
    }

    void endParagraph()
    {
        flushRun();
        applyParagraph(top().para);
        // The new block starts with default formats; its own paragraph format is applied when it
        // ends.
        m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        m_blockHasText = false;
        m_paragraphs++;
    }

    void finishDocument()
    {
        // The trailing block gets the last paragraph's format when it holds text, or when no
        // paragraph ever ended, so an empty file leaves one block.
        if (m_blockHasText || m_paragraphs == 0) {
            applyParagraph(top().para);
            return;
        }
        // The file's last \par closes the last paragraph; it opens no empty one.
        m_cursor.deletePreviousChar();
    }

    // Reads the control word or symbol after a backslash at i; returns the position after it.
    qsizetype controlWord(qsizetype i)
    {
        const qsizetype n = m_data.size();
        if (i >= n)
            return i;
        const char c = m_data[i];
        // A non-letter after a backslash is a control symbol.
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return controlSymbol(i);
        const qsizetype start = i;
        while (i < n && ((m_data[i] >= 'a' && m_data[i] <= 'z') || (m_data[i] >= 'A' && m_data[i] <= 'Z')))
            ++i;
        // Words longer than 32 letters are cut to 32 before matching.
        const QByteArray word = m_data.mid(start, std::min<qsizetype>(i - start, 32));
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        // A '-' counts as a sign only when a digit follows.
        if (i < n && m_data[i] == '-' && i + 1 < n && m_data[i + 1] >= '0' && m_data[i + 1] <= '9') {
            negative = true;
            ++i;
        }
        while (i < n && m_data[i] >= '0' && m_data[i] <= '9') {
            hasParam = true;
            // Digits are still consumed past 1,000,000,000 but no longer added, so a huge
            // parameter cannot overflow: \fs99999999999 stops near 10^10, clamps to 10^9, and \fs
            // then clamps it to 3276.
            if (param < 1000000000)
                param = param * 10 + (m_data[i] - '0');
            ++i;
        }
        if (negative)
            param = -param;
        param = std::clamp(param, -1000000000LL, 1000000000LL);
        // One space after the word is its delimiter and is consumed with it.
        if (i < n && m_data[i] == ' ')
            ++i;
        // \bin data is skipped even while a fallback is pending, and its length is cut at the end
        // of the data.
        if (word == "bin") {
            // Raw bytes follow; they are never text.
            const qsizetype len = hasParam && param > 0 ? qsizetype(param) : 0;
            return std::min(n, i + len);
        }
        // While a fallback is pending, each control word except \par counts as one fallback
        // character and is dropped.
        if (m_skip > 0 && word != "par") {
            --m_skip;
            return i;
        }
        handleWord(word, hasParam, int(param));
        return i;
    }

    qsizetype controlSymbol(qsizetype i)
    {
        const char c = m_data[i];
        switch (c) {
        case '\'': {
            // \'hh needs two hex digits. Anything shorter or invalid adds no text, but the
            // characters are still consumed.
            const QByteArray hex = m_data.mid(i + 1, 2);
            bool ok = false;
            const int b = hex.size() == 2 ? hex.toInt(&ok, 16) : 0;
            const qsizetype after = std::min(m_data.size(), i + 1 + hex.size());
            // A \'hh escape counts as one fallback character.
            if (m_skip > 0) {
                --m_skip;
                return after;
            }
            if (ok)
                textByte(uchar(b));
            return after;
        }
        case '*':
            // An optional destination: skipped unless it is one we read.
            if (m_groupStart) {
                const qsizetype j = i + 1;
                const QByteArray next = m_data.mid(j, 4);
                if (next.startsWith("\\pn") && !(m_data.mid(j, 8).startsWith("\\pntext")))
                    top().dest = top().dest == Dest::Text ? Dest::Bullet : Dest::Skip;
                else
                    top().dest = Dest::Skip;
            }
            return i + 1;
        case '\r':
        case '\n':
            // In text, a backslash before a line end ends the paragraph like \par.
            if (top().dest == Dest::Text)
                endParagraph();
            return i + 1;
        default:
            break;
        }
        if (m_skip > 0) {
            --m_skip;
            return i + 1;
        }
        switch (c) {
        case '\\': appendText(QStringLiteral("\\")); break;
        case '{': appendText(QStringLiteral("{")); break;
        case '}': appendText(QStringLiteral("}")); break;
        case '~': appendText(QString(QChar(0x00A0))); break;
        case '_': appendText(QString(QChar(0x2011))); break;
        case '\t': appendText(QStringLiteral("\t")); break;
        default: break;  // \- optional hyphen, \| \: and the rest: nothing to show
        }
        return i + 1;
    }

    void handleWord(const QByteArray &w, bool hasParam, int p)
    {
        State &st = top();
        // \b and \b1 turn bold on and \b0 turns it off; the same goes for the other switches.
        const bool on = !hasParam || p != 0;

        // Destinations: a group of things that are not the document's text.
        static const QSet<QByteArray> skipped = {
            "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf", "footer",
            "footerl", "footerr", "footerf", "footnote", "annotation", "listtable", "listoverridetable",
            "revtbl", "rsidtbl", "generator", "pntext", "listtext", "fldinst", "themedata",
            "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "mmathPr", "bkmkstart", "bkmkend",
            "shp", "shpinst", "shppict", "nonshppict", "pgdsctbl", "filetbl", "atnid", "atnauthor", "xe", "tc",
            "txe", "userprops", "docvar", "template", "title", "subject", "author", "operator", "keywords",
            "comment", "doccomm", "company", "wgrffmtfilter", "passwordhash", "blipuid", "objdata", "result"};
        // The destination holds only for this group and returns to the outer one when the group
        // closes.
        if (skipped.contains(w)) {
            st.dest = Dest::Skip;
            return;
        }
        if (w == "fonttbl") {
            // A font table opens only from text; one nested anywhere else is skipped. The colour
            // table works the same way.
            st.dest = st.dest == Dest::Text ? Dest::FontTable : Dest::Skip;
            m_fontNumber = -1;
            m_fontName.clear();
            return;
        }
        if (w == "colortbl") {
            st.dest = st.dest == Dest::Text ? Dest::ColourTable : Dest::Skip;
            m_colours.clear();
            m_red = m_green = m_blue = 0;
            return;
        }
        if (w == "u" && hasParam) {
            if (p >= -32768 && p <= 65535)
                appendText(QString(QChar(char16_t(p < 0 ? p + 65536 : p))));
            m_skip = st.uc;
            return;
        }
        if (w == "uc") {
            // uc is clamped to the range 0 to 8.
            st.uc = std::clamp(p, 0, 8);
            return;
        }

        // Inside a table or bullet group only that group's own words matter.
        switch (st.dest) {
        case Dest::FontTable:
            if (w == "f") {
                if (!m_fontName.trimmed().isEmpty())
                    storeFont();
                m_fontNumber = p;
                m_fontName.clear();
            } else if (w == "fcharset") {
                m_fontCharset = p;
            }
            return;
        case Dest::ColourTable:
            if (w == "red")
                m_red = p;
            else if (w == "green")
                m_green = p;
            else if (w == "blue")
                m_blue = p;
            return;
        case Dest::Bullet:
            if (w == "pnlvlblt")
                m_bulletSeen = true;
            else if (w == "pnlvlbody" || w == "pnlvlcont" || w.startsWith("pnlvl"))
                m_bulletSeen = true;  // numbered items are shown as bullets
            return;
        case Dest::Skip:
            return;
        case Dest::Text:
            break;
        }

        // \ansicpg changes the decoding of later \' bytes in fonts without a charset.
        if (w == "ansicpg") {
            if (p > 0)
                m_codePage = p;
        } else if (w == "deff") {
            m_defaultFont = p;
            st.ch.font = p;
        } else if (w == "par" || w == "sect" || w == "page" || w == "row") {
            endParagraph();
        } else if (w == "line") {
            appendText(QString(QChar(0x2028)));
        } else if (w == "tab" || w == "cell" || w == "nestcell") {
            appendText(QStringLiteral("\t"));
        } else if (w == "plain") {
            st.ch = CharState{};
            st.ch.font = m_defaultFont;
        } else if (w == "pard") {
            st.para = ParaState{};
        } else if (w == "b") {
            st.ch.bold = on;
        } else if (w == "i") {
            st.ch.italic = on;
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulwave"
                   || w == "ulth" || w == "uldashd" || w == "uldashdd" || w == "ulhwave" || w == "ulldash") {
            st.ch.underline = on;
        } else if (w == "ulnone") {
            st.ch.underline = false;
        } else if (w == "f") {
            st.ch.font = p;
        } else if (w == "fs") {
            // \fs0 and negative sizes are ignored; others are clamped to 2 to 3276 half-points.
            if (p > 0)
                st.ch.halfPoints = std::clamp(p, 2, 3276);
        } else if (w == "cf") {
            // A negative colour becomes 0, the automatic colour.
            st.ch.colour = std::max(0, p);
        } else if (w == "ql") {
            st.para.align = 0;
        } else if (w == "qc") {
            st.para.align = 1;
        } else if (w == "qr") {
            st.para.align = 2;
        } else if (w == "qj") {
            st.para.align = 3;
        } else if (w == "fi") {
            // Indents are clamped here to ±kMaxTwips, and applyParagraph also rejects negative
            // left and right margins.
            st.para.first = std::clamp(p, -kMaxTwips, kMaxTwips);
        } else if (w == "li") {
            st.para.left = std::clamp(p, -kMaxTwips, kMaxTwips);
        } else if (w == "ri") {
            st.para.right = std::clamp(p, -kMaxTwips, kMaxTwips);
        } else if (w == "ls") {
            // Any positive \ls marks a bullet paragraph.
            if (p > 0)
                st.para.bullet = true;
        } else if (w == "emdash") {
            appendText(QString(QChar(0x2014)));
        } else if (w == "endash") {
            appendText(QString(QChar(0x2013)));
        } else if (w == "bullet") {
            appendText(QString(QChar(0x2022)));
        } else if (w == "lquote") {
            appendText(QString(QChar(0x2018)));
        } else if (w == "rquote") {
            appendText(QString(QChar(0x2019)));
        } else if (w == "ldblquote") {
            appendText(QString(QChar(0x201C)));
        } else if (w == "rdblquote") {
            appendText(QString(QChar(0x201D)));
        }
        // Every other word is formatting we do not carry: ignored.
    }

    const QByteArray &m_data;
    QTextDocument &m_doc;
    QTextCursor m_cursor;
    std::vector<State> m_stack;
    // The depth of open groups beyond kMaxDepth, whose content is skipped.
    int m_overflow = 0;
    int m_skip = 0;
    bool m_groupStart = false;
    int m_codePage = 1254;
    // -1 until \deff names a default font.
    int m_defaultFont = -1;
    CodePages m_codePages;

    QHash<int, Font> m_fonts;
    int m_fontNumber = -1;
    int m_fontCharset = -1;
    QString m_fontName;
    QList<QColor> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_bulletSeen = false;

    // Text buffered for one insertText call, and the formatting it carries.
    QString m_run;
    CharState m_runState;
    bool m_blockHasText = false;
    bool m_lastWasBullet = false;
    // The number of paragraphs ended, used by finishDocument.
    int m_paragraphs = 0;
};

} // namespace

bool read(const QByteArray &data, QTextDocument &doc)
{
    if (!isRtf(data))
        return false;
    // Undo is off during the import and back on afterwards, so the import is not recorded as undo
    // steps.
    doc.setUndoRedoEnabled(false);
    Reader(data, doc).run();
    doc.setUndoRedoEnabled(true);
    return true;
}

void load(const QByteArray &data, QTextDocument &doc)
{
    if (read(data, doc))
        return;
    // Data without an RTF header is loaded as plain text.
    doc.setPlainText(decodePlainText(data));
}

}
