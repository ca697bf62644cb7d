/*
 * Writes a laid-out Report to an XML file and reads it back into a Report. savePrepared writes a
 * preparedReport root, then one base64 PNG image element per distinct picture source, then one
 * page element per page. Each page carries its size attributes and every object, written through
 * xml::writeObject. parse reads the same shape: images go into a map by source, and each page's
 * objects take their image from that map. An image that appears after the page using it is
 * therefore not found. Every read problem is thrown as xml::Fault, which openPrepared turns into a
 * null result and a message with the reader's line.
 */
#include "report/PreparedFile.h"
#include "report/TemplateXml.h"
#include <QBuffer>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace report {
namespace {

// Upper limit in mm for a page side read from a file; applyPageSetup in the preview checks the
// same 10 to 5000 range.
const double kMaxLength = 5000;

// Throws instead of returning a flag for a missing or non-numeric attribute, NaN or infinity, or
// any length below 10 or above kMaxLength, so parse needs no checks of its own.
double pageLength(const QXmlStreamAttributes &a, const char *name)
{
    bool ok = false;
    const double v = a.value(QLatin1String(name)).toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 10 || v > kMaxLength)
        throw xml::Fault{QStringLiteral("sayfa ölçüsü geçersiz")};
    return v;
}

// Encodes the image as PNG in memory and returns base64 text, which is plain ASCII and so fits in
// XML character data.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toBase64();
}

QList<PreparedPage> parse(QXmlStreamReader &r)
{
    // The first element must be preparedReport; the version attribute that savePrepared writes is
    // not checked.
    if (!r.readNextStartElement() || r.name() != u"preparedReport")
        throw xml::Fault{QStringLiteral("kayıtlı rapor değil")};
    QHash<QString, QImage> images;
    QList<PreparedPage> pages;
    // Each child of the root must be an image or a page; readNextStartElement returns false at the
    // root's end tag, which ends the loop.
    while (r.readNextStartElement()) {
        if (r.name() == u"image") {
            const QString src = r.attributes().value(QStringLiteral("src")).toString();
            // Premultiplied, as pictures read from their files are painted.
            images.insert(src, QImage::fromData(QByteArray::fromBase64(r.readElementText().toLatin1()), "PNG")
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied));
        } else if (r.name() == u"page") {
            PreparedPage page;
            page.width = pageLength(r.attributes(), "width");
            page.height = pageLength(r.attributes(), "height");
            while (r.readNextStartElement()) {
                PreparedObject o;
                o.style = xml::readObject(r);
                // Text and box are taken from what readObject returned, and the picture from the
                // images read so far, looked up by source; an unknown source gives a null image.
                o.rect = QRectF(o.style.x, o.style.y, o.style.w, o.style.h);
                o.text = o.style.text;
                o.image = images.value(o.style.source);
                page.objects.append(std::move(o));
            }
            pages.append(std::move(page));
        } else {
            throw xml::Fault{QStringLiteral("bilinmeyen öğe <%1>").arg(r.name().toString())};
        }
    }
    // Reads on to the end so that an error after the root's children, such as a cut-off file,
    // still shows in hasError.
    while (!r.atEnd())
        r.readNext();
    if (r.hasError())
        throw xml::Fault{r.errorString()};
    // A root holding only images, or nothing at all, is refused.
    if (pages.isEmpty())
        throw xml::Fault{QStringLiteral("raporda sayfa yok")};
    return pages;
}

} // namespace

QString preparedFileFilter() { return QStringLiteral("Hazır rapor (*.drapor)"); }

bool savePrepared(const Report &report, const QString &path, QString *error)
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed save
    // leaves any earlier file at path untouched.
    QSaveFile f(path);
    // fail puts the file's own error string in the message; it is used only after the empty-report
    // check.
    const auto fail = [&] {
        if (error)
            *error = QStringLiteral("Rapor kaydedilemedi: %1: %2").arg(path, f.errorString());
        return false;
    };
    // An empty report is refused before any file is opened.
    if (report.isEmpty()) {
        if (error)
            *error = QStringLiteral("Kaydedilecek sayfa yok.");
        return false;
    }
    if (!f.open(QIODevice::WriteOnly))
        return fail();
    QXmlStreamWriter w(&f);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("preparedReport"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    // Each picture once, before the pages that show it.
    QSet<QString> written;
    // written records every Picture source tried, even one that yields no image, so each source is
    // looked at once.
    for (int i = 0; i < report.pageCount(); ++i)
        for (const PreparedObject &o : report.page(i).objects) {
            if (o.style.kind != ObjectKind::Picture || written.contains(o.style.source))
                continue;
            written.insert(o.style.source);
            // An object without a loaded image falls back to reading its source file now; if that
            // fails too, the image element is skipped and the picture reads back as null on
            // opening.
            const QImage image = o.image.isNull() ? QImage(o.style.source) : o.image;
            if (image.isNull())
                continue;
            w.writeStartElement(QStringLiteral("image"));
            w.writeAttribute(QStringLiteral("src"), o.style.source);
            w.writeCharacters(QString::fromLatin1(png(image)));
            w.writeEndElement();
        }
    for (int i = 0; i < report.pageCount(); ++i) {
        const PreparedPage &page = report.page(i);
        w.writeStartElement(QStringLiteral("page"));
        // FloatingPointShortest writes the fewest digits that read back as the same double, so
        // 215.9 is written as 215.9 and the size comes back exactly.
        w.writeAttribute(QStringLiteral("width"), QString::number(page.width, 'g', QLocale::FloatingPointShortest));
        w.writeAttribute(QStringLiteral("height"), QString::number(page.height, 'g', QLocale::FloatingPointShortest));
        for (const PreparedObject &o : page.objects) {
            Object style = o.style;
            style.text = o.text;   // the final text, expressions already filled in
            xml::writeObject(w, style, o.rect);
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    // commit is skipped when the writer reported an error, so a half-written document never
    // replaces the file.
    if (w.hasError() || !f.commit())
        return fail();
    return true;
}

std::shared_ptr<Report> openPrepared(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Rapor dosyası açılamadı: %1").arg(path);
        return nullptr;
    }
    QXmlStreamReader r(&f);
    // fromPages receives the pages only when parse finished without throwing.
    try {
        return Report::fromPages(parse(r));
    } catch (const xml::Fault &fault) {
        if (error)
            *error = QStringLiteral("Rapor dosyası okunamadı: %1: %2 (satır %3)").arg(path, fault.text).arg(r.lineNumber());
        return nullptr;
    }
}

} // namespace report
