/*
 * Holds the template being edited in the designer, with its path and a modified flag. It turns
 * edit requests into changes on that template, keeping lengths in whole millimetres and sizes
 * within the page. Every edit that alters something goes through touch, which sets the flag and
 * emits changed. Edits that change nothing return early, so listeners hear only real changes.
 * Bands are placed on the page from the margins and the heights of the bands above them.
 * designPage and hit use those places to paint the layout and to find what lies under a point.
 */
#include "report/TemplateDocument.h"
#include <cmath>

namespace report {

TemplateDocument::TemplateDocument(QObject *parent) : QObject(parent) { m_template = emptyTemplate(); }

// Rounds to whole millimetres, halves away from zero: 12.5 becomes 13 and -2.5 becomes -3.
double TemplateDocument::snap(double mm) { return std::round(mm); }

// A missing or unreadable file is replaced by an empty template for the given data source, yet the
// path is kept, so save writes to that same file. *problem gets the reader's reason, which is
// empty on success. The document starts unmodified even when the fallback is used.
void TemplateDocument::load(const QString &path, const QString &dataset, QString *problem)
{
    QString why;
    Template t = readTemplate(path, &why);
    if (!t.valid)
        t = emptyTemplate(dataset);
    t.file = path;
    m_template = std::move(t);
    m_path = path;
    m_modified = false;
    if (problem)
        *problem = why;
    emit changed();
}

// On failure the modified flag stays set and no signal is sent.
bool TemplateDocument::save(QString *error)
{
    if (!saveTemplate(m_template, m_path, error))
        return false;
    m_modified = false;
    emit changed();
    emit saved(m_path);
    return true;
}

void TemplateDocument::touch()
{
    m_modified = true;
    emit changed();
}

// A header or footer exists only while its height is positive, whereas data and group bands exist
// by their flags.
bool TemplateDocument::hasBand(BandKind kind) const
{
    switch (kind) {
    case BandKind::PageHeader: return m_template.pageHeader.height > 0;
    case BandKind::PageFooter: return m_template.pageFooter.height > 0;
    case BandKind::Master: return m_template.hasMaster;
    case BandKind::GroupHeader: return m_template.hasGroup;
    }
    return false;
}

// Any kind not matched earlier, which here is Master, gives the data band. The derived bands are
// returned as their Band part.
const Band &TemplateDocument::band(BandKind kind) const
{
    return kind == BandKind::PageHeader ? m_template.pageHeader
         : kind == BandKind::PageFooter ? m_template.pageFooter
         : kind == BandKind::GroupHeader ? static_cast<const Band &>(m_template.group)
                                         : static_cast<const Band &>(m_template.master);
}

Band *TemplateDocument::bandOf(BandKind kind) { return const_cast<Band *>(&band(kind)); }

// For example, a printable width of 190 with 3 columns and a 5 mm gap gives (190 - 2 × 5) / 3 =
// 60.
double TemplateDocument::columnWidth() const
{
    const Template &t = m_template;
    const int cols = std::max(1, t.master.columns);
    return (t.width() - t.left - t.right - (cols - 1) * t.master.columnGap) / cols;
}

// The group band sits right under the page header, and the data band under both. With top 10, a 15
// mm header and a 15 mm group, the data band starts at 40. The data band is one column wide, and
// the footer is anchored to the bottom margin.
QRectF TemplateDocument::bandRect(BandKind kind) const
{
    const Template &t = m_template;
    const double printWidth = t.width() - t.left - t.right;
    switch (kind) {
    case BandKind::PageHeader:
        return {t.left, t.top, printWidth, t.pageHeader.height};
    case BandKind::GroupHeader:
        return {t.left, t.top + t.pageHeader.height, printWidth, t.group.height};
    case BandKind::Master:
        return {t.left, t.top + t.pageHeader.height + (t.hasGroup ? t.group.height : 0), columnWidth(), t.master.height};
    case BandKind::PageFooter:
        return {t.left, t.height() - t.bottom - t.pageFooter.height, printWidth, t.pageFooter.height};
    }
    return {};
}

// Gives null for any index out of range, including the -1 and -2 that hit returns.
const Object *TemplateDocument::object(const ObjectRef &ref) const
{
    const Band &b = band(ref.band);
    return ref.index >= 0 && ref.index < b.objects.size() ? &b.objects[ref.index] : nullptr;
}

QRectF TemplateDocument::objectRect(const ObjectRef &ref) const
{
    const Object *o = object(ref);
    if (!o)
        return {};
    // normalized turns the negative widths or heights that parse allows into an ordinary rectangle
    // before it is moved to page coordinates.
    return QRectF(o->x, o->y, o->w, o->h).normalized().translated(bandRect(ref.band).topLeft());
}

ObjectRef TemplateDocument::hit(QPointF p) const
{
    // Footer, data, group, header: the later painted lies on top.
    for (BandKind kind : {BandKind::PageFooter, BandKind::Master, BandKind::GroupHeader, BandKind::PageHeader}) {
        if (!hasBand(kind))
            continue;
        const Band &b = band(kind);
        for (int i = int(b.objects.size()) - 1; i >= 0; --i) {
            // Thin lines get a grip of a millimetre either side.
            if (objectRect({kind, i}).adjusted(-1, -1, 1, 1).contains(p))
                return {kind, i};
        }
    }
    // No object was hit: -1 marks a point on a band's empty area, and -2 a point outside every
    // band.
    for (BandKind kind : {BandKind::PageFooter, BandKind::Master, BandKind::GroupHeader, BandKind::PageHeader})
        if (hasBand(kind) && bandRect(kind).contains(p))
            return {kind, -1};
    return {BandKind::Master, -2};
}

PreparedPage TemplateDocument::designPage() const
{
    PreparedPage page;
    page.width = m_template.width();
    page.height = m_template.height();
    // Objects go in the order header, group, data, footer. hit searches in the reverse of this
    // order, so what is painted last is found first. Text is copied as written, with no
    // expressions filled in.
    for (BandKind kind : {BandKind::PageHeader, BandKind::GroupHeader, BandKind::Master, BandKind::PageFooter}) {
        if (!hasBand(kind))
            continue;
        const Band &b = band(kind);
        for (int i = 0; i < b.objects.size(); ++i) {
            PreparedObject p;
            p.style = b.objects[i];
            p.rect = objectRect({kind, i});
            p.text = p.style.text;
            // A barcode of an expression has no value yet: a sample shows its size and type.
            if (p.style.kind == ObjectKind::Barcode && p.text.contains(u'['))
                p.text = p.style.barcode == BarcodeType::Ean13 ? QStringLiteral("869000000001") : QStringLiteral("12345");
            page.objects.append(std::move(p));
        }
    }
    return page;
}

ObjectRef TemplateDocument::add(BandKind kind, ObjectKind objectKind)
{
    // A missing band yields index -1 and leaves the template unchanged.
    if (!hasBand(kind))
        return {kind, -1};
    Object o;
    o.kind = objectKind;
    o.x = 2, o.y = 2;
    const QRectF room = bandRect(kind);
    switch (objectKind) {
    case ObjectKind::Text:
        o.w = 40, o.h = 6;
        o.text = QStringLiteral("Metin");
        break;
    case ObjectKind::Barcode:
        o.w = 50, o.h = 15;
        o.barcode = BarcodeType::Code128;
        o.text = QStringLiteral("12345");
        break;
    case ObjectKind::Picture:
    case ObjectKind::Frame:
        o.w = 20, o.h = 20;
        break;
    case ObjectKind::Line:
        o.w = 40, o.h = 0;
        break;
    }
    // Kept inside a small band where it can be.
    o.w = std::min(o.w, std::max(1.0, snap(room.width() - 4)));
    o.h = std::min(o.h, std::max(objectKind == ObjectKind::Line ? 0.0 : 1.0, snap(room.height() - 4)));
    Band *b = bandOf(kind);
    b->objects.append(o);
    touch();
    return {kind, int(b->objects.size()) - 1};
}

bool TemplateDocument::remove(const ObjectRef &ref)
{
    if (!object(ref))
        return false;
    // Objects after the removed one move down one index, so ObjectRefs held to them now point one
    // object further.
    bandOf(ref.band)->objects.removeAt(ref.index);
    touch();
    return true;
}

void TemplateDocument::setObject(const ObjectRef &ref, const Object &o)
{
    // Comparing the whole object skips edits that change nothing, so no changed signal is sent for
    // them.
    if (!object(ref) || *object(ref) == o)
        return;
    bandOf(ref.band)->objects[ref.index] = o;
    touch();
}

// The rectangle is stored as given, so it must be relative to the band's corner rather than in the
// page coordinates that objectRect returns. Sizes are at least 1 mm, except a line's, which may be
// 0.
void TemplateDocument::setGeometry(const ObjectRef &ref, const QRectF &mm)
{
    const Object *current = object(ref);
    if (!current)
        return;
    Object o = *current;
    const double least = o.kind == ObjectKind::Line ? 0 : 1;
    o.x = snap(mm.x());
    o.y = snap(mm.y());
    o.w = std::max(least, snap(mm.width()));
    o.h = std::max(least, snap(mm.height()));
    setObject(ref, o);
}

void TemplateDocument::setText(const ObjectRef &ref, const QString &text)
{
    if (const Object *current = object(ref)) {
        Object o = *current;
        o.text = text;
        setObject(ref, o);
    }
}

void TemplateDocument::setBarcodeType(const ObjectRef &ref, BarcodeType type)
{
    if (const Object *current = object(ref)) {
        Object o = *current;
        o.barcode = type;
        setObject(ref, o);
    }
}

void TemplateDocument::setBandHeight(BandKind kind, double mm)
{
    // A data or group band needs a height; header and footer at 0 are simply gone.
    const double least = kind == BandKind::Master || kind == BandKind::GroupHeader ? 1 : 0;
    // The upper bound is the printable height, for example 297 - 10 - 10 = 277 on A4 portrait. A
    // header or footer set to 0 keeps its objects but is no longer painted or hit.
    const double h = std::clamp(mm, least, m_template.height() - m_template.top - m_template.bottom);
    if (bandOf(kind)->height == h)
        return;
    bandOf(kind)->height = h;
    touch();
}

void TemplateDocument::setPageHeader(bool on)
{
    if (on == hasBand(BandKind::PageHeader))
        return;
    // Switching a header on gives an empty 15 mm band; switching it off drops its objects.
    m_template.pageHeader = Band{on ? 15.0 : 0.0, {}};
    touch();
}

void TemplateDocument::setPageFooter(bool on)
{
    if (on == hasBand(BandKind::PageFooter))
        return;
    m_template.pageFooter = Band{on ? 10.0 : 0.0, {}};
    touch();
}

void TemplateDocument::setGroupHeader(bool on)
{
    // A group needs a data band. Each switch resets the field and newPage to their defaults.
    if (on == m_template.hasGroup || (on && !m_template.hasMaster))
        return;
    m_template.hasGroup = on;
    m_template.group = GroupBand{};
    if (on)
        m_template.group.height = 15;
    touch();
}

void TemplateDocument::setGroupField(const QString &field)
{
    // Trimmed as parse trims the attribute, so a saved and reloaded field compares equal.
    const QString f = field.trimmed();
    if (!m_template.hasGroup || m_template.group.field == f)
        return;
    m_template.group.field = f;
    touch();
}

void TemplateDocument::setGroupNewPage(bool on)
{
    if (!m_template.hasGroup || m_template.group.newPage == on)
        return;
    m_template.group.newPage = on;
    touch();
}

void TemplateDocument::setColumns(int columns)
{
    columns = std::clamp(columns, 1, 50);
    if (m_template.master.columns == columns)
        return;
    m_template.master.columns = columns;
    if (columns == 1)
        m_template.master.columnGap = 0;
    // Gaps that no longer fit are dropped rather than leaving columns of no width.
    if (columnWidth() < 1)
        m_template.master.columnGap = 0;
    touch();
}

void TemplateDocument::setColumnGap(double mm)
{
    const int cols = std::max(1, m_template.master.columns);
    const double printWidth = m_template.width() - m_template.left - m_template.right;
    // The largest gap that leaves each column 1 mm wide: with 190 mm and 3 columns this is (190 -
    // 3) / 2 = 93.5. With one column the gap is always 0.
    const double most = cols > 1 ? (printWidth - cols) / (cols - 1) : 0;
    const double gap = std::clamp(mm, 0.0, std::max(0.0, most));
    if (m_template.master.columnGap == gap)
        return;
    m_template.master.columnGap = gap;
    touch();
}

void TemplateDocument::setColumnWidth(double mm)
{
    const int cols = std::max(1, m_template.master.columns);
    if (cols == 1)
        return;   // one column is the printable width
    const double printWidth = m_template.width() - m_template.left - m_template.right;
    // The gap is derived from the width asked for: 190 mm with 3 columns of 60 gives (190 - 180) /
    // 2 = 5. A width too large for the page gives a negative gap, which setColumnGap clamps to 0.
    setColumnGap((printWidth - cols * mm) / (cols - 1));
}

void TemplateDocument::setDataset(const QString &name)
{
    if (m_template.master.dataset == name)
        return;
    m_template.master.dataset = name;
    touch();
}

} // namespace report
