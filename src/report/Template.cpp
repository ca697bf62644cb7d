/*
 * Reads and writes report templates as XML, turning each element and attribute into the Template,
 * Band and Object structures and back again. Parsing runs top down: parse checks the root, then
 * hands each band element to readObjects, which calls readObject for every child. Any bad value
 * throws a Fault, and parseTemplate turns that into an invalid template plus a message with the
 * reader's current line. writeTemplate emits the same element and attribute names that the reader
 * accepts, so a saved template reads back equal. saveTemplate and readTemplate add the file
 * handling around these two.
 */
#include "report/Template.h"
#include "report/TemplateXml.h"
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace report {
namespace {

using xml::Fault;

// Bounds every position, size and margin. A value outside the range is rejected as a fault rather
// than clamped.
const double kMaxLength = 5000;   // mm; anything larger is a broken file, not a page

// An absent attribute gives the fallback, which is not range-checked. A present one must parse as
// a finite double within [min, max] or a Fault is thrown with the attribute name and its raw text.
// For example, x="abc", x="inf" and x="6000" each throw.
double number(const QXmlStreamAttributes &a, const char *name, double fallback, double min, double max)
{
    const QString key = QLatin1String(name);
    if (!a.hasAttribute(key))
        return fallback;
    bool ok = false;
    const double v = a.value(key).toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < min || v > max)
        throw Fault{QStringLiteral("\"%1\" değeri geçersiz: %2").arg(key, a.value(key).toString())};
    return v;
}

// Only the exact spellings 1, true, 0 and false are accepted, so a value such as "yes" or "TRUE"
// throws.
bool flag(const QXmlStreamAttributes &a, const char *name, bool fallback)
{
    const QString key = QLatin1String(name);
    if (!a.hasAttribute(key))
        return fallback;
    const auto v = a.value(key);
    if (v == u"1" || v == u"true")
        return true;
    if (v == u"0" || v == u"false")
        return false;
    throw Fault{QStringLiteral("\"%1\" değeri geçersiz: %2").arg(key, v.toString())};
}

// Matches the attribute against each option's text exactly and case-sensitively, in list order. An
// absent attribute gives the fallback, and any unlisted text throws.
template <typename E>
E choice(const QXmlStreamAttributes &a, const char *name, E fallback,
         std::initializer_list<std::pair<const char *, E>> options)
{
    const QString key = QLatin1String(name);
    if (!a.hasAttribute(key))
        return fallback;
    for (const auto &[text, value] : options)
        if (a.value(key) == QLatin1String(text))
            return value;
    throw Fault{QStringLiteral("\"%1\" değeri geçersiz: %2").arg(key, a.value(key).toString())};
}

} // namespace

// The reader must be positioned on the object's start element. Every attribute is read whatever
// the kind, so fields the kind does not use still get their defaults or the file's values.
Object xml::readObject(QXmlStreamReader &r)
{
    Object o;
    const auto name = r.name();
    if (name == u"text") o.kind = ObjectKind::Text;
    else if (name == u"barcode") o.kind = ObjectKind::Barcode;
    else if (name == u"frame") o.kind = ObjectKind::Frame;
    else if (name == u"line") o.kind = ObjectKind::Line;
    else if (name == u"picture") o.kind = ObjectKind::Picture;
    else throw Fault{QStringLiteral("bilinmeyen nesne <%1>").arg(name.toString())};
    const auto a = r.attributes();
    o.x = number(a, "x", 0, -kMaxLength, kMaxLength);
    o.y = number(a, "y", 0, -kMaxLength, kMaxLength);
    o.w = number(a, "w", 0, -kMaxLength, kMaxLength);
    o.h = number(a, "h", 0, -kMaxLength, kMaxLength);
    // An absent font keeps the Object default rather than becoming an empty string.
    o.font = a.hasAttribute(QStringLiteral("font")) ? a.value(QStringLiteral("font")).toString() : o.font;
    o.size = number(a, "size", o.size, 1, 500);
    o.bold = flag(a, "bold", false);
    o.italic = flag(a, "italic", false);
    o.underline = flag(a, "underline", false);
    o.wrap = flag(a, "wrap", false);
    o.align = choice(a, "align", Align::Left,
                     {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}});
    o.valign = choice(a, "valign", VAlign::Top,
                      {{"top", VAlign::Top}, {"center", VAlign::Center}, {"bottom", VAlign::Bottom}});
    o.barcode = choice(a, "type", BarcodeType::Ean13,
                       {{"ean13", BarcodeType::Ean13}, {"code39", BarcodeType::Code39},
                        {"code128", BarcodeType::Code128}});
    o.digits = flag(a, "digits", true);
    o.dotted = choice(a, "style", false, {{"solid", false}, {"dotted", true}});
    o.radius = number(a, "radius", 0, 0, 1000);
    o.lineWidth = number(a, "lineWidth", 0.3, 0, 100);
    o.source = a.value(QStringLiteral("src")).toString();
    // Only text and barcode carry content. A child element inside them makes the reader itself
    // fail, which the loop in parse reports through hasError. Other kinds skip their whole
    // element, children included.
    if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Barcode)
        o.text = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    else
        r.skipCurrentElement();
    return o;
}

namespace {

void readObjects(QXmlStreamReader &r, Band &band)
{
    using xml::readObject;
    // The height has to be taken before the loop moves the reader onto the band's children. Every
    // child must be a known object kind, or readObject throws.
    band.height = number(r.attributes(), "height", 0, 0, kMaxLength);
    while (r.readNextStartElement())
        band.objects.append(readObject(r));
}

// Children of the root may come in any order. valid is set only after every check below has
// passed, so an early throw leaves a default, invalid template.
Template parse(QXmlStreamReader &r)
{
    Template t;
    if (!r.readNextStartElement() || r.name() != u"report")
        throw Fault{QStringLiteral("<report> bulunamadı")};
    bool pageSeen = false;
    while (r.readNextStartElement()) {
        const auto a = r.attributes();
        if (r.name() == u"page") {
            // Orientation is read before the margins, because the margin check uses width() and
            // height(), which swap with landscape. In portrait A4 the width is 210, so left 100
            // and right 110 already throw, since 210 is not less than 210.
            t.pageWidth = number(a, "width", 210, 10, kMaxLength);
            t.pageHeight = number(a, "height", 297, 10, kMaxLength);
            t.landscape = choice(a, "orientation", false, {{"portrait", false}, {"landscape", true}});
            t.left = number(a, "left", 10, 0, kMaxLength);
            t.top = number(a, "top", 10, 0, kMaxLength);
            t.right = number(a, "right", 10, 0, kMaxLength);
            t.bottom = number(a, "bottom", 10, 0, kMaxLength);
            if (t.left + t.right >= t.width() || t.top + t.bottom >= t.height())
                throw Fault{QStringLiteral("kenar boşlukları sayfadan büyük")};
            pageSeen = true;
            r.skipCurrentElement();
        } else if (r.name() == u"pageHeader") {
            readObjects(r, t.pageHeader);
        } else if (r.name() == u"pageFooter") {
            readObjects(r, t.pageFooter);
        } else if (r.name() == u"masterData") {
            t.master.dataset = a.value(QStringLiteral("dataset")).toString();
            // The count arrives as a double and is cut to int, so 2.7 becomes 2.
            t.master.columns = int(number(a, "columns", 1, 1, 50));
            t.master.columnGap = number(a, "columnGap", 0, 0, kMaxLength);
            readObjects(r, t.master);
            // A data band of no height could never advance down the page, so it is refused here.
            // emptyTemplate gives 30 mm to stay readable.
            if (t.master.height <= 0)
                throw Fault{QStringLiteral("veri bandının yüksekliği yok")};
            t.hasMaster = true;
        } else if (r.name() == u"groupHeader") {
            t.group.field = a.value(QStringLiteral("field")).toString().trimmed();
            t.group.newPage = flag(a, "newPage", true);
            readObjects(r, t.group);
            if (t.group.height <= 0)
                throw Fault{QStringLiteral("grup bandının yüksekliği yok")};
            t.hasGroup = true;
        } else {
            throw Fault{QStringLiteral("bilinmeyen öğe <%1>").arg(r.name().toString())};
        }
    }
    // readNextStartElement returns false on a reader error as well as at the root's end. This
    // check tells the two apart.
    if (r.hasError())
        throw Fault{r.errorString()};
    if (!pageSeen)
        throw Fault{QStringLiteral("<page> bulunamadı")};
    if (t.hasGroup && !t.hasMaster)
        throw Fault{QStringLiteral("grup bandı veri bandı olmadan kullanılamaz")};
    // Whatever follows the root must be nothing but the end of the document.
    while (!r.atEnd())
        r.readNext();
    // A second root element or text after the root surfaces here as a reader error.
    if (r.hasError())
        throw Fault{r.errorString()};
    t.valid = true;
    return t;
}

// Each of these writes the spelling that the matching choice() list in readObject accepts. Unknown
// values fall back to the same defaults that reading uses.
const char *alignText(Align a) { return a == Align::Center ? "center" : a == Align::Right ? "right" : "left"; }
const char *valignText(VAlign a) { return a == VAlign::Center ? "center" : a == VAlign::Bottom ? "bottom" : "top"; }
const char *kindText(ObjectKind k)
{
    switch (k) {
    case ObjectKind::Text: return "text";
    case ObjectKind::Barcode: return "barcode";
    case ObjectKind::Frame: return "frame";
    case ObjectKind::Line: return "line";
    case ObjectKind::Picture: return "picture";
    }
    return "text";
}
const char *barcodeText(BarcodeType b)
{
    return b == BarcodeType::Code39 ? "code39" : b == BarcodeType::Code128 ? "code128" : "ean13";
}

} // namespace

// Geometry comes from at, not from the object's own fields, so a caller can save the object at
// another rectangle. Shortest round-trip formatting means a written number parses back to the same
// double. Only the attributes the kind uses are written, and flags only when set, since readObject
// defaults them to false.
void xml::writeObject(QXmlStreamWriter &w, const Object &o, const QRectF &at)
{
    w.writeStartElement(QLatin1String(kindText(o.kind)));
    const auto num = [&](const char *n, double v) { w.writeAttribute(QLatin1String(n), QString::number(v, 'g', QLocale::FloatingPointShortest)); };
    num("x", at.x()); num("y", at.y()); num("w", at.width()); num("h", at.height());
    switch (o.kind) {
    case ObjectKind::Text:
        w.writeAttribute(QStringLiteral("font"), o.font);
        num("size", o.size);
        if (o.bold) w.writeAttribute(QStringLiteral("bold"), QStringLiteral("1"));
        if (o.italic) w.writeAttribute(QStringLiteral("italic"), QStringLiteral("1"));
        if (o.underline) w.writeAttribute(QStringLiteral("underline"), QStringLiteral("1"));
        if (o.wrap) w.writeAttribute(QStringLiteral("wrap"), QStringLiteral("1"));
        w.writeAttribute(QStringLiteral("align"), QLatin1String(alignText(o.align)));
        w.writeAttribute(QStringLiteral("valign"), QLatin1String(valignText(o.valign)));
        w.writeCharacters(o.text);
        break;
    case ObjectKind::Barcode:
        w.writeAttribute(QStringLiteral("type"), QLatin1String(barcodeText(o.barcode)));
        w.writeAttribute(QStringLiteral("digits"), o.digits ? QStringLiteral("1") : QStringLiteral("0"));
        w.writeCharacters(o.text);
        break;
    case ObjectKind::Frame:
        num("radius", o.radius);
        // Frame shares the style and line-width attributes with Line.
        [[fallthrough]];
    case ObjectKind::Line:
        w.writeAttribute(QStringLiteral("style"), o.dotted ? QStringLiteral("dotted") : QStringLiteral("solid"));
        num("lineWidth", o.lineWidth);
        break;
    case ObjectKind::Picture:
        w.writeAttribute(QStringLiteral("src"), o.source);
        break;
    }
    w.writeEndElement();
}

namespace {

// The height must be written while the band's start element is still open, before any child
// element is written; a writer cannot add an attribute after content.
void writeBand(QXmlStreamWriter &w, const Band &band)
{
    w.writeAttribute(QStringLiteral("height"), QString::number(band.height, 'g', QLocale::FloatingPointShortest));
    for (const Object &o : band.objects)
        xml::writeObject(w, o, QRectF(o.x, o.y, o.w, o.h));
}

} // namespace

// A Fault never escapes. The line number is the reader's position when the fault was thrown. On
// failure a default Template is returned, which has valid false.
Template parseTemplate(const QByteArray &xml, QString *error)
{
    QXmlStreamReader r(xml);
    try {
        Template t = parse(r);
        if (error)
            error->clear();
        return t;
    } catch (const Fault &f) {
        if (error)
            *error = QStringLiteral("%1 (satır %2)").arg(f.text).arg(r.lineNumber());
        return {};
    }
}

// On both success and failure, file is set to the path; on success *error is cleared.
Template readTemplate(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Rapor şablonu bulunamadı: %1").arg(path);
        Template none;
        none.file = path;
        return none;
    }
    QString why;
    Template t = parseTemplate(f.readAll(), &why);
    t.file = path;
    if (error)
        *error = t.valid ? QString() : QStringLiteral("Rapor şablonu okunamadı: %1: %2").arg(path, why);
    return t;
}

// Bands are written in the order page, page header, group header, data band, page footer; parse
// accepts them in any order. A header or footer with no height but with objects is still written,
// so those objects are not lost. The version attribute is not read back by parse.
QByteArray writeTemplate(const Template &t)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    w.writeStartElement(QStringLiteral("page"));
    const auto num = [&](const char *n, double v) {
        w.writeAttribute(QLatin1String(n), QString::number(v, 'g', QLocale::FloatingPointShortest));
    };
    num("width", t.pageWidth);
    num("height", t.pageHeight);
    w.writeAttribute(QStringLiteral("orientation"), t.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    num("left", t.left); num("top", t.top); num("right", t.right); num("bottom", t.bottom);
    w.writeEndElement();
    if (t.pageHeader.height > 0 || !t.pageHeader.objects.isEmpty()) {
        w.writeStartElement(QStringLiteral("pageHeader"));
        writeBand(w, t.pageHeader);
        w.writeEndElement();
    }
    if (t.hasGroup) {
        w.writeStartElement(QStringLiteral("groupHeader"));
        w.writeAttribute(QStringLiteral("field"), t.group.field);
        w.writeAttribute(QStringLiteral("newPage"), t.group.newPage ? QStringLiteral("1") : QStringLiteral("0"));
        writeBand(w, t.group);
        w.writeEndElement();
    }
    if (t.hasMaster) {
        w.writeStartElement(QStringLiteral("masterData"));
        w.writeAttribute(QStringLiteral("dataset"), t.master.dataset);
        num("columns", t.master.columns);
        num("columnGap", t.master.columnGap);
        writeBand(w, t.master);
        w.writeEndElement();
    }
    if (t.pageFooter.height > 0 || !t.pageFooter.objects.isEmpty()) {
        w.writeStartElement(QStringLiteral("pageFooter"));
        writeBand(w, t.pageFooter);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

bool saveTemplate(const Template &t, const QString &path, QString *error)
{
    // Written whole or not at all: a half-written template would print garbage.
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and commit replaces the target, so on any failure the
    // old file stays as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(writeTemplate(t)) < 0 || !f.commit()) {
        if (error)
            *error = QStringLiteral("Rapor şablonu kaydedilemedi: %1: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

// The page keeps the Template defaults of A4 portrait with 10 mm margins.
Template emptyTemplate(const QString &dataset)
{
    Template t;
    t.hasMaster = true;
    t.master.dataset = dataset;
    t.master.height = 30;
    t.valid = true;
    return t;
}

} // namespace report
