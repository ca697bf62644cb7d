/*
 * Paints prepared pages onto any QPainter device, turning millimetre coordinates into device
 * pixels through the device's logical DPI, and writes whole reports to PDF by the same painting.
 * paintPage walks a page's objects, and paintObject draws each by kind. Text is clipped to its
 * box; barcodes are built as zint vectors and scaled into the box. Frames and lines are drawn with
 * pens, and pictures are centred at their aspect ratio. Pictures without a loaded image are read
 * from disk through a process-wide cache keyed by path and modification time. effectiveBarcode
 * decides when an EAN-13 request falls back to Code 128.
 */
#include "report/Render.h"
#include "common/Barcode.h"
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <zint.h>
#include <memory>

namespace report {
namespace {

// Device pixels per mm on each axis; len averages the two for sizes that have no direction, such
// as pen widths and corner radii.
struct Scale {
    double x, y;
    QRectF rect(const QRectF &mm) const { return {mm.x() * x, mm.y() * y, mm.width() * x, mm.height() * y}; }
    double len(double mm) const { return mm * (x + y) / 2; }
};

// Only ASCII 0 to 9 count, and an empty string is never all digits.
bool allDigits(const QString &s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Point size, so text keeps its physical size on screen, printer and PDF alike.
QFont fontOf(const Object &o)
{
    QFont f(o.font);
    f.setPointSizeF(o.size);
    f.setBold(o.bold);
    f.setItalic(o.italic);
    f.setUnderline(o.underline);
    return f;
}

void paintText(QPainter &p, const PreparedObject &o, const QRectF &r)
{
    if (o.text.isEmpty())
        return;
    const QFont font = fontOf(o.style);
    p.setFont(font);
    p.setPen(Qt::black);
    // Alignment maps to Qt flags, with left and top used for any other value.
    int flags = o.style.align == Align::Center ? Qt::AlignHCenter
              : o.style.align == Align::Right ? Qt::AlignRight : Qt::AlignLeft;
    flags |= o.style.valign == VAlign::Center ? Qt::AlignVCenter
           : o.style.valign == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignTop;
    QString text = o.text;
    if (o.style.wrap) {
        flags |= Qt::TextWordWrap;
    } else {
        // One line, cut where the box ends rather than running into the next label.
        text.replace(u'\n', u' ');
        const QFontMetricsF fm(font, p.device());
        // Measured on the painter's own device so widths match what is drawn; at least one
        // character is always kept, even when it is wider than the box.
        while (text.size() > 1 && fm.horizontalAdvance(text) > r.width())
            text.chop(1);
        flags |= Qt::TextSingleLine;
    }
    p.save();
    // Intersected with any existing clip and undone by restore, so wrapped text taller than its
    // box is cut at the box's edge.
    p.setClipRect(r, Qt::IntersectClip);
    p.drawText(r, flags, text);
    p.restore();
}

struct SymbolDeleter {
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

// Returns false when zint cannot create, encode or lay out the symbol, so the caller can try
// another symbology.
bool paintBarcode(QPainter &p, const PreparedObject &o, const QRectF &r, BarcodeType type)
{
    QString value = o.text.trimmed();
    std::unique_ptr<zint_symbol, SymbolDeleter> sym(ZBarcode_Create());
    if (!sym)
        return false;
    switch (type) {
    case BarcodeType::Ean13:
        sym->symbology = BARCODE_EANX;
        // A 13-digit value is cut to 12, so zint's own check digit replaces the given one, which
        // effectiveBarcode has already checked.
        value = value.left(12);   // zint adds the check digit
        break;
    case BarcodeType::Code39:
        sym->symbology = BARCODE_CODE39;
        break;
    case BarcodeType::Code128:
        sym->symbology = BARCODE_CODE128;
        break;
    }
    // digits switches zint's human-readable text on or off.
    sym->show_hrt = o.style.digits ? 1 : 0;
    const QByteArray data = value.toUtf8();
    // Code 128 takes the UTF-8 bytes in UNICODE_MODE; the other symbologies get the bytes without
    // that mode set.
    if (sym->symbology == BARCODE_CODE128)
        sym->input_mode = UNICODE_MODE;
    const int rc = ZBarcode_Encode_and_Buffer_Vector(sym.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                                                     int(data.size()), 0);
    // Results below ZINT_ERROR, which are warnings, still draw; errors and an empty vector give
    // false.
    if (rc >= ZINT_ERROR || !sym->vector || sym->vector->width <= 0 || sym->vector->height <= 0)
        return false;
    const zint_vector *v = sym->vector;
    // zint's vector units are scaled separately on each axis to fill the box, so the bars stretch
    // to its shape.
    const double sx = r.width() / v->width, sy = r.height() / v->height;
    p.save();
    p.setPen(Qt::NoPen);
    for (const zint_vector_rect *b = v->rectangles; b; b = b->next)
        p.fillRect(QRectF(r.x() + b->x * sx, r.y() + b->y * sy, b->width * sx, b->height * sy),
                   b->colour == 8 ? Qt::white : Qt::black);
    p.setPen(Qt::black);
    for (const zint_vector_string *s = v->strings; s; s = s->next) {
        QFont f(QStringLiteral("DejaVu Sans Mono"));
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(s->text), s->length);
        // Digits as tall as the bars were drawn, narrowed only where they would overrun them.
        f.setPixelSize(std::max(1, int(s->fsize * sy)));
        // Example: digits that measure 120 pixels at full height over bars spanning 100 pixels get
        // their size scaled by 100/120 and are measured again.
        double w = QFontMetricsF(f, p.device()).horizontalAdvance(text);
        const double room = (s->width > 0 ? s->width : v->width) * sx;
        if (w > room && w > 0) {
            f.setPixelSize(std::max(1, int(s->fsize * sy * room / w)));
            w = QFontMetricsF(f, p.device()).horizontalAdvance(text);
        }
        p.setFont(f);
        const double x = r.x() + s->x * sx;
        // halign 1 starts the text at x, 2 ends it at x, and anything else centres it on x.
        const double left = s->halign == 1 ? x : s->halign == 2 ? x - w : x - w / 2;
        p.drawText(QPointF(left, r.y() + s->y * sy), text);
    }
    p.restore();
    return true;
}

// Cards repeat one logo on every band: each file is read once until it changes.
const QImage &picture(const QString &source)
{
    // The key joins the path and the modification time, so an edited file gets a new entry while
    // the older ones stay. A file that cannot be read is cached as a null image too.
    static QHash<QString, QImage> cache;
    const QString key = source + u'|' + QFileInfo(source).lastModified().toString(Qt::ISODateWithMs);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, QImage(source));
    return *it;
}

void paintObject(QPainter &p, const PreparedObject &o, const Scale &s)
{
    const QRectF r = s.rect(o.rect);
    switch (o.style.kind) {
    case ObjectKind::Text:
        paintText(p, o, r);
        break;
    case ObjectKind::Barcode:
        if (!o.text.trimmed().isEmpty()) {
            // The type is decided once from the trimmed value; if it fails to encode, Code 128 is
            // tried as well, unless that was the type that failed.
            const BarcodeType type = effectiveBarcode(o.style.barcode, o.text.trimmed());
            // A text Code 39 cannot carry still gets a bar a scanner reads.
            if (!paintBarcode(p, o, r, type) && type != BarcodeType::Code128)
                paintBarcode(p, o, r, BarcodeType::Code128);
        }
        break;
    case ObjectKind::Frame:
    case ObjectKind::Line: {
        // Pen width is the millimetre width times the averaged scale, never below one device
        // pixel.
        QPen pen(Qt::black, std::max(s.len(o.style.lineWidth), 1.0));
        pen.setStyle(o.style.dotted ? Qt::DotLine : Qt::SolidLine);
        p.save();
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // A line runs corner to corner of its box, from top-left to bottom-right.
        if (o.style.kind == ObjectKind::Line)
            p.drawLine(r.topLeft(), r.bottomRight());
        else if (o.style.radius > 0)
            p.drawRoundedRect(r, s.len(o.style.radius), s.len(o.style.radius));
        else
            p.drawRect(r);
        p.restore();
        break;
    }
    case ObjectKind::Picture: {
        // An image loaded with the object, for instance from a prepared file, is used before the
        // source path is read.
        const QImage &img = o.image.isNull() ? picture(o.style.source) : o.image;
        if (img.isNull())
            break;
        QSizeF size = img.size();
        // Fits inside the box at the same aspect ratio, then centres it: a 200 x 100 image in a
        // 100 x 100 box draws at 100 x 50, placed 25 pixels from the top.
        size.scale(r.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(r.x() + (r.width() - size.width()) / 2, r.y() + (r.height() - size.height()) / 2,
                           size.width(), size.height()), img);
        break;
    }
    }
}

} // namespace

// Only EAN-13 can fall back. Twelve digits pass; thirteen digits pass only when CheckDigitAppend
// of the first twelve equals the whole value. Anything else, such as eleven digits or letters,
// becomes Code 128.
BarcodeType effectiveBarcode(BarcodeType wanted, const QString &value)
{
    if (wanted != BarcodeType::Ean13)
        return wanted;
    if (allDigits(value) && value.size() == 12)
        return wanted;
    if (allDigits(value) && value.size() == 13 && CheckDigitAppend(value.left(12)) == value)
        return wanted;
    return BarcodeType::Code128;
}

void paintPage(QPainter &painter, const PreparedPage &page)
{
    QPaintDevice *d = painter.device();
    // The scale comes from the device, so one page draws at its millimetre size on the preview
    // image, a printer or a PDF writer.
    const Scale s{d->logicalDpiX() / 25.4, d->logicalDpiY() / 25.4};
    painter.save();
    // Objects are drawn without antialiasing, and the caller's hints come back at restore.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const PreparedObject &o : page.objects)
        paintObject(painter, o, s);
    painter.restore();
}

bool exportPdf(const Report &report, const QString &path, QString *error)
{
    QPdfWriter pdf(path);
    // At 600 DPI each millimetre becomes 600 / 25.4 ≈ 23.6 units through paintPage.
    pdf.setResolution(600);
    pdf.setCreator(QStringLiteral("DAVRIK"));
    const auto pageSize = [&](int i) {
        const PreparedPage &pg = report.page(i);
        return QPageSize(QSizeF(pg.width, pg.height), QPageSize::Millimeter, {}, QPageSize::ExactMatch);
    };
    if (report.pageCount() > 0) {
        // Only the first page's size is set; later pages are started by newPage without a size
        // change.
        pdf.setPageSize(pageSize(0));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    }
    QPainter p;
    if (!p.begin(&pdf)) {
        if (error)
            *error = QStringLiteral("PDF dosyası yazılamadı: %1").arg(path);
        return false;
    }
    for (int i = 0; i < report.pageCount(); ++i) {
        if (i > 0)
            pdf.newPage();
        paintPage(p, report.page(i));
    }
    // end's result is checked as well, so a PDF that fails while being finished is reported like
    // one that could not be started.
    if (!p.end()) {
        if (error)
            *error = QStringLiteral("PDF dosyası yazılamadı: %1").arg(path);
        return false;
    }
    return true;
}

} // namespace report
