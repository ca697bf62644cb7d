/*
 * A report template editor. DesignCanvas paints a TemplateDocument, kept in millimetres, scaled to
 * screen pixels, and lets mouse and arrow keys select, move and resize its objects. DesignerWindow
 * wraps the canvas with a toolbar for adding objects and switching bands, a property panel and a
 * status line. Every edit goes through the document's setters. Its changed signal makes the canvas
 * repair its selection and size, and the window refill the panel in showSelection, where m_filling
 * keeps the refill from writing back. Saving, and closing with unsaved changes, both go through
 * TemplateDocument::save.
 */
#include "report/DesignerWindow.h"
#include "common/Messages.h"
#include "report/Render.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {
namespace {

// Any kind other than the three named ones is labelled as the data band.
QString bandName(BandKind kind)
{
    return kind == BandKind::PageHeader ? QStringLiteral("Sayfa Başlığı")
         : kind == BandKind::PageFooter ? QStringLiteral("Sayfa Altlığı")
         : kind == BandKind::GroupHeader ? QStringLiteral("Grup Başlığı") : QStringLiteral("Ana Veri");
}

// A value outside the five kinds gets an empty name.
QString kindName(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Text: return QStringLiteral("Metin");
    case ObjectKind::Barcode: return QStringLiteral("Barkod");
    case ObjectKind::Picture: return QStringLiteral("Resim");
    case ObjectKind::Frame: return QStringLiteral("Çerçeve");
    case ObjectKind::Line: return QStringLiteral("Çizgi");
    }
    return {};
}

QToolButton *tool(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setAutoRaise(true);
    return b;
}

// A millimetre spin box. Keyboard tracking off means valueChanged fires when typing is finished or
// an arrow is used, not at each keystroke. The default range lets an object sit partly off the
// page at negative positions.
QDoubleSpinBox *mm(QWidget *parent, const char *name, double min = -1000, double max = 5000)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(min, max);
    s->setDecimals(2);
    s->setSingleStep(1);
    s->setSuffix(QStringLiteral(" mm"));
    s->setKeyboardTracking(false);
    return s;
}

} // namespace

// --- canvas ---------------------------------------------------------------------------

DesignCanvas::DesignCanvas(TemplateDocument *doc, QWidget *parent) : QWidget(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("designCanvas"));
    // Pixels per millimetre: at 96 logical dpi this is 96 / 25.4 ≈ 3.78, so a 210 mm wide page is
    // about 794 pixels plus the margins.
    m_scale = logicalDpiX() / 25.4;
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // The selection is repaired before the canvas is resized and repainted, so painting never
    // looks up a removed object or band.
    connect(doc, &TemplateDocument::changed, this, [this] {
        // A deleted object or band leaves nothing selected.
        if (m_selection.isObject() && !m_doc->object(m_selection))
            select({m_selection.band, -1});
        if (!m_doc->hasBand(m_selection.band))
            select({BandKind::Master, -1});
        // The page size may have changed, so the canvas takes its new size and the scroll area
        // follows.
        updateGeometry();
        resize(sizeHint());
        update();
    });
    resize(sizeHint());
}

// The page in pixels with kMargin on each side; e.g. 210 mm at 3.78 px/mm is 793 pixels plus 2 *
// kMargin.
QSize DesignCanvas::sizeHint() const
{
    const Template &t = m_doc->layout();
    return QSize(int(t.width() * m_scale) + 2 * kMargin, int(t.height() * m_scale) + 2 * kMargin);
}

void DesignCanvas::select(const ObjectRef &ref)
{
    // Selecting the current reference again emits nothing, so the panel is not refilled
    // needlessly.
    if (ref == m_selection)
        return;
    m_selection = ref;
    update();
    emit selectionChanged(ref);
}

// Eight grip squares in widget pixels, centred on the selected object's outline; their order is
// what mouseMoveEvent's edge tables index. There are none when a band, not an object, is selected.
QList<QRectF> DesignCanvas::handles() const
{
    if (!m_selection.isObject())
        return {};
    const QRectF mmRect = m_doc->objectRect(m_selection);
    const QRectF r(toPixels(mmRect.topLeft()), toPixels(mmRect.bottomRight()));
    const double s = 7;
    QList<QRectF> out;
    // Corners first, then edge middles: top left, top right, bottom right, bottom left, top, right, bottom, left.
    for (const QPointF &p : {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(), QPointF(r.center().x(), r.top()),
                             QPointF(r.right(), r.center().y()), QPointF(r.center().x(), r.bottom()),
                             QPointF(r.left(), r.center().y())})
        out.append(QRectF(p.x() - s / 2, p.y() - s / 2, s, s));
    return out;
}

void DesignCanvas::paintEvent(QPaintEvent *)
{
    const Template &t = m_doc->layout();
    QPainter p(this);
    p.fillRect(rect(), palette().dark());
    const QRectF page(toPixels({0, 0}), toPixels({t.width(), t.height()}));
    p.fillRect(page, Qt::white);
    // Margins and the bands, tinted so the operator sees where each object belongs.
    p.setPen(QPen(QColor(180, 180, 180), 1, Qt::DashLine));
    // The dashed rectangle lies inside the page by the template's left, top, right and bottom
    // margins.
    p.drawRect(QRectF(toPixels({t.left, t.top}), toPixels({t.width() - t.right, t.height() - t.bottom})));
    QFont small = font();
    small.setPointSizeF(7);
    p.setFont(small);
    for (BandKind kind : {BandKind::PageHeader, BandKind::GroupHeader, BandKind::Master, BandKind::PageFooter}) {
        if (!m_doc->hasBand(kind))
            continue;
        const QRectF b = m_doc->bandRect(kind);
        const QRectF px(toPixels(b.topLeft()), toPixels(b.bottomRight()));
        const bool current = m_selection.band == kind;
        // The band holding the selection is drawn more opaque (alpha 200 against 120). The data
        // band is tinted blue, the others yellow.
        p.fillRect(px, kind == BandKind::Master ? QColor(225, 240, 255, current ? 200 : 120)
                                                : QColor(240, 240, 225, current ? 200 : 120));
        p.setPen(QPen(QColor(120, 150, 190), 1));
        p.drawRect(px);
        if (kind == BandKind::Master) {
            // The other cells of the first row, as outlines.
            p.setPen(QPen(QColor(160, 180, 210), 1, Qt::DotLine));
            // Column c starts c times width plus gap after the band: a band at x 10 mm, 60 mm
            // wide, gap 5 mm and 3 columns gets outlines at 75 and 140 mm.
            for (int c = 1; c < t.master.columns; ++c) {
                const double x = b.x() + c * (b.width() + t.master.columnGap);
                p.drawRect(QRectF(toPixels({x, b.y()}), toPixels({x + b.width(), b.bottom()})));
            }
        }
        p.setPen(QColor(90, 110, 150));
        // The data band's label names its dataset, the group header's its grouping field.
        const QString name = kind == BandKind::Master      ? QStringLiteral("%1: %2").arg(bandName(kind), t.master.dataset)
                           : kind == BandKind::GroupHeader ? QStringLiteral("%1: %2").arg(bandName(kind), t.group.field)
                                                           : bandName(kind);
        p.drawText(px.adjusted(2, 1, -2, -1), Qt::AlignRight | Qt::AlignBottom, name);
    }
    // The objects exactly as printed, painted into an image of the canvas' resolution.
    QImage img(page.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // Dots per metre are pixels per millimetre times 1000: 3.78 px/mm gives 3780 after rounding.
    img.setDotsPerMeterX(qRound(m_scale * 1000));
    img.setDotsPerMeterY(qRound(m_scale * 1000));
    {
        QPainter ip(&img);
        ip.setRenderHint(QPainter::Antialiasing);
        ip.setRenderHint(QPainter::TextAntialiasing);
        paintPage(ip, m_doc->designPage());
    }
    p.drawImage(page.topLeft(), img);
    // Objects with no ink of their own (an empty picture, a text of nothing) still show.
    p.setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
    // Every object of every present band gets a light dotted outline, drawn over the rendered
    // image.
    for (BandKind kind : {BandKind::PageHeader, BandKind::GroupHeader, BandKind::Master, BandKind::PageFooter})
        if (m_doc->hasBand(kind))
            for (int i = 0; i < m_doc->band(kind).objects.size(); ++i) {
                const QRectF r = m_doc->objectRect({kind, i});
                p.drawRect(QRectF(toPixels(r.topLeft()), toPixels(r.bottomRight())));
            }
    if (m_selection.isObject()) {
        const QRectF r = m_doc->objectRect(m_selection);
        p.setPen(QPen(QColor(0, 90, 220), 1, Qt::DashLine));
        p.drawRect(QRectF(toPixels(r.topLeft()), toPixels(r.bottomRight())));
        p.setPen(QColor(0, 90, 220));
        p.setBrush(Qt::white);
        for (const QRectF &h : handles())
            p.drawRect(h);
    }
}

void DesignCanvas::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPointF at = e->position();
    m_handle = -1;
    const auto grips = handles();
    // The grips are hit with 2 pixels of slack. The loop does not stop at a match, so where grips
    // overlap on a tiny object the later one in handles() order wins.
    for (int i = 0; i < grips.size(); ++i)
        if (grips[i].adjusted(-2, -2, 2, 2).contains(at))
            m_handle = i;
    if (m_handle < 0) {
        const ObjectRef hit = m_doc->hit(toMm(at));
        // A hit with index -2 leaves the selection and the drag state as they were.
        if (hit.index == -2)
            return;
        select(hit);
    }
    // A drag starts only when an object is selected; pressing on a band selects it without
    // dragging. The rectangle and press point are kept so each move is measured from the press,
    // not added up step by step.
    if (const Object *o = m_doc->object(m_selection)) {
        m_dragging = true;
        m_pressMm = toMm(at);
        m_startRect = QRectF(o->x, o->y, o->w, o->h);
    }
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *e)
{
    // Without a drag, moving only sets the cursor: the size cursor over a grip, the arrow
    // elsewhere.
    if (!m_dragging) {
        bool onGrip = false;
        for (const QRectF &h : handles())
            onGrip = onGrip || h.adjusted(-2, -2, 2, 2).contains(e->position());
        setCursor(onGrip ? Qt::SizeAllCursor : Qt::ArrowCursor);
        return;
    }
    const QPointF d = toMm(e->position()) - m_pressMm;
    QRectF r = m_startRect;
    if (m_handle < 0) {
        r.translate(d);
    } else {
        // Which edges the grip moves: corners two, edge middles one.
        static const bool left[] = {1, 0, 0, 1, 0, 0, 0, 1}, right[] = {0, 1, 1, 0, 0, 1, 0, 0};
        // Indexed by m_handle in the order handles() builds: corners 0 to 3, then top, right,
        // bottom and left middles.
        static const bool top[] = {1, 1, 0, 0, 1, 0, 0, 0}, bottom[] = {0, 0, 1, 1, 0, 0, 1, 0};
        // Left and right edges keep at least 1 mm of width, top and bottom allow zero height. E.g.
        // dragging the right grip of a rect at x 10, w 40 by −50 mm gives max(0, 11) = 11, so the
        // width stays 1 mm.
        if (left[m_handle]) r.setLeft(std::min(r.left() + d.x(), r.right() - 1));
        if (right[m_handle]) r.setRight(std::max(r.right() + d.x(), r.left() + 1));
        if (top[m_handle]) r.setTop(std::min(r.top() + d.y(), r.bottom()));
        if (bottom[m_handle]) r.setBottom(std::max(r.bottom() + d.y(), r.top()));
    }
    // Each move writes the geometry into the document, whose changed signal repaints the canvas
    // and refills the panel's position fields.
    m_doc->setGeometry(m_selection, r);
}

void DesignCanvas::keyPressEvent(QKeyEvent *e)
{
    const Object *o = m_doc->object(m_selection);
    // Only the four arrows give a step; other keys, or no selected object, go to QWidget's
    // handling.
    const QPointF step = e->key() == Qt::Key_Left ? QPointF(-1, 0) : e->key() == Qt::Key_Right ? QPointF(1, 0)
                       : e->key() == Qt::Key_Up ? QPointF(0, -1) : e->key() == Qt::Key_Down ? QPointF(0, 1) : QPointF();
    if (!o || step.isNull()) {
        QWidget::keyPressEvent(e);
        return;
    }
    // The arrows nudge the selection a millimetre at a time.
    m_doc->setGeometry(m_selection, QRectF(o->x, o->y, o->w, o->h).translated(step));
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *)
{
    // Releasing ends any drag or resize; the next press chooses a grip again.
    m_dragging = false;
    m_handle = -1;
}

// --- window ---------------------------------------------------------------------------

DesignerWindow::DesignerWindow(const QString &path, const QString &dataset, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DesignerWindow"));
    resize(1200, 800);
    // A load problem is kept in m_problem and the window still opens, with the problem shown on
    // the status line and in the warning below.
    m_doc.load(path, dataset, &m_problem);
    m_canvas = new DesignCanvas(&m_doc, this);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    auto *save = tool(this, "btnSave", QStringLiteral("Kaydet"));
    bar->addWidget(save);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Ekle:"), this));
    const struct {
        const char *name;
        ObjectKind kind;
    } adds[] = {{"btnAddText", ObjectKind::Text}, {"btnAddBarcode", ObjectKind::Barcode}, {"btnAddPicture", ObjectKind::Picture},
                {"btnAddFrame", ObjectKind::Frame}, {"btnAddLine", ObjectKind::Line}};
    for (const auto &a : adds) {
        auto *b = tool(this, a.name, kindName(a.kind));
        const ObjectKind kind = a.kind;
        connect(b, &QToolButton::clicked, this, [this, kind] {
            // Into the band selected, else the data band.
            const BandKind band = m_doc.hasBand(m_canvas->selection().band) ? m_canvas->selection().band : BandKind::Master;
            // If add does not return an object reference, the selection stays where it was.
            const ObjectRef ref = m_doc.add(band, kind);
            if (ref.isObject())
                m_canvas->select(ref);
        });
        bar->addWidget(b);
    }
    m_delete = tool(this, "btnDelete", QStringLiteral("Sil"));
    bar->addWidget(m_delete);
    bar->addSpacing(12);
    m_header = tool(this, "btnPageHeader", QStringLiteral("Sayfa Başlığı"));
    m_footer = tool(this, "btnPageFooter", QStringLiteral("Sayfa Altlığı"));
    m_group = tool(this, "btnGroupHeader", QStringLiteral("Grup Başlığı"));
    // The band buttons are checkable; their toggled signals switch the bands on and off in the
    // document.
    for (QToolButton *b : {m_header, m_footer, m_group}) {
        b->setCheckable(true);
        bar->addWidget(b);
    }
    bar->addStretch(1);
    lay->addLayout(bar);

    auto *middle = new QHBoxLayout;
    auto *scroll = new QScrollArea(this);
    scroll->setBackgroundRole(QPalette::Dark);
    scroll->setWidget(m_canvas);
    middle->addWidget(scroll, 1);
    // buildPanel creates m_objectPanel and m_bandPanel, which the side panel's layout adds just
    // below.
    buildPanel();
    auto *panel = new QWidget(this);
    auto *panelLay = new QVBoxLayout(panel);
    m_panelTitle = new QLabel(panel);
    m_panelTitle->setObjectName(QStringLiteral("panelTitle"));
    QFont bold = m_panelTitle->font();
    bold.setBold(true);
    m_panelTitle->setFont(bold);
    panelLay->addWidget(m_panelTitle);
    panelLay->addWidget(m_objectPanel);
    panelLay->addWidget(m_bandPanel);
    panelLay->addStretch(1);
    panel->setFixedWidth(380);
    middle->addWidget(panel);
    lay->addLayout(middle, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusLine"));
    m_status->setContentsMargins(6, 2, 6, 2);
    // The status line shows the file's path, or the load problem when there was one.
    m_status->setText(m_problem.isEmpty() ? path : m_problem);
    lay->addWidget(m_status);

    connect(save, &QToolButton::clicked, this, &DesignerWindow::save);
    connect(m_delete, &QToolButton::clicked, this, [this] { m_doc.remove(m_canvas->selection()); });
    // Only while the canvas has the focus: Delete in a text field of the panel edits the text.
    auto *del = new QShortcut(QKeySequence::Delete, m_canvas, [this] { m_doc.remove(m_canvas->selection()); });
    del->setContext(Qt::WidgetShortcut);
    new QShortcut(QKeySequence::Save, this, this, &DesignerWindow::save);
    // These go straight to the document with no m_filling guard, so showSelection blocks their
    // signals while it syncs their checked state.
    connect(m_header, &QToolButton::toggled, &m_doc, &TemplateDocument::setPageHeader);
    connect(m_footer, &QToolButton::toggled, &m_doc, &TemplateDocument::setPageFooter);
    connect(m_group, &QToolButton::toggled, &m_doc, &TemplateDocument::setGroupHeader);
    connect(m_canvas, &DesignCanvas::selectionChanged, this, &DesignerWindow::showSelection);
    // Any document change refills the panel and refreshes the title's modified mark.
    connect(&m_doc, &TemplateDocument::changed, this, [this] {
        showSelection();
        updateTitle();
    });
    connect(&m_doc, &TemplateDocument::saved, this, &DesignerWindow::saved);
    showSelection();
    updateTitle();
    if (!m_problem.isEmpty())
        msg::warning(m_problem + QStringLiteral("\nBoş bir şablonla başlanıyor; kaydedince dosyanın yerine yazılır."));
}

// m_doc is a member and so is destroyed before QWidget's destructor deletes the children; the
// controls' handlers would otherwise run against a destroyed document.
DesignerWindow::~DesignerWindow()
{
    // The controls go first, while the document they write into is still there.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

// Builds two panels, one for the selected object and one for a band. The object rows are kept in
// m_rows by their field widget, so showSelection can hide the rows that do not fit the object's
// kind.
void DesignerWindow::buildPanel()
{
    m_objectPanel = new QWidget(this);
    // One row widget per property, so a hidden row takes no room.
    auto *rows = new QVBoxLayout(m_objectPanel);
    rows->setContentsMargins(0, 0, 0, 0);
    // The label has a fixed width so all fields line up; the row widget, not the field, is what
    // gets hidden.
    const auto addRow = [this, rows](const QString &label, QWidget *field) {
        auto *row = new QWidget(m_objectPanel);
        auto *lay = new QHBoxLayout(row);
        lay->setContentsMargins(0, 0, 0, 0);
        auto *l = new QLabel(label, row);
        l->setFixedWidth(105);
        lay->addWidget(l);
        lay->addWidget(field, 1);
        rows->addWidget(row);
        m_rows.insert(field, row);
    };
    m_text = new QPlainTextEdit(m_objectPanel);
    m_text->setObjectName(QStringLiteral("edText"));
    m_text->setFixedHeight(60);
    m_text->setToolTip(QStringLiteral("Sabit metin ve [veri."
                                      "\"ALAN\"], [Page], [TotalPages], [Date] ifadeleri"));
    m_font = new QFontComboBox(m_objectPanel);
    m_font->setObjectName(QStringLiteral("cbFont"));
    m_size = new QDoubleSpinBox(m_objectPanel);
    m_size->setObjectName(QStringLiteral("edFontSize"));
    m_size->setRange(1, 500);
    m_size->setDecimals(1);
    m_size->setSuffix(QStringLiteral(" pt"));
    m_size->setKeyboardTracking(false);
    auto *styles = new QWidget(m_objectPanel);
    auto *styleLay = new QHBoxLayout(styles);
    styleLay->setContentsMargins(0, 0, 0, 0);
    m_bold = new QCheckBox(QStringLiteral("Kalın"), styles);
    m_italic = new QCheckBox(QStringLiteral("İtalik"), styles);
    m_underline = new QCheckBox(QStringLiteral("Altı çizili"), styles);
    m_wrap = new QCheckBox(QStringLiteral("Sar"), styles);
    m_bold->setObjectName(QStringLiteral("chkBold"));
    m_italic->setObjectName(QStringLiteral("chkItalic"));
    m_underline->setObjectName(QStringLiteral("chkUnderline"));
    m_wrap->setObjectName(QStringLiteral("chkWrap"));
    for (QCheckBox *c : {m_bold, m_italic, m_underline, m_wrap})
        styleLay->addWidget(c);
    m_align = new QComboBox(m_objectPanel);
    m_align->setObjectName(QStringLiteral("cbAlign"));
    m_align->addItems({QStringLiteral("Sola"), QStringLiteral("Ortaya"), QStringLiteral("Sağa")});
    m_barcode = new QComboBox(m_objectPanel);
    m_barcode->setObjectName(QStringLiteral("cbBarcodeType"));
    m_barcode->addItems({QStringLiteral("EAN-13"), QStringLiteral("Code 39"), QStringLiteral("Code 128")});
    m_digits = new QCheckBox(QStringLiteral("Rakamlar altında"), m_objectPanel);
    m_digits->setObjectName(QStringLiteral("chkDigits"));
    m_lineStyle = new QComboBox(m_objectPanel);
    m_lineStyle->setObjectName(QStringLiteral("cbLineStyle"));
    m_lineStyle->addItems({QStringLiteral("Düz"), QStringLiteral("Noktalı")});
    m_corners = new QComboBox(m_objectPanel);
    m_corners->setObjectName(QStringLiteral("cbCorners"));
    m_corners->addItems({QStringLiteral("Köşeli"), QStringLiteral("Yuvarlak")});
    m_radius = mm(m_objectPanel, "edRadius", 0, 1000);
    m_lineWidth = mm(m_objectPanel, "edLineWidth", 0, 100);
    // The line width moves by 0.1 mm per arrow step, the other millimetre boxes by 1 mm.
    m_lineWidth->setSingleStep(0.1);
    m_source = new QLineEdit(m_objectPanel);
    m_source->setObjectName(QStringLiteral("edPicture"));
    auto *browse = new QToolButton(m_objectPanel);
    browse->setText(QStringLiteral("…"));
    auto *pictureRow = new QWidget(m_objectPanel);
    auto *pictureLay = new QHBoxLayout(pictureRow);
    pictureLay->setContentsMargins(0, 0, 0, 0);
    pictureLay->addWidget(m_source, 1);
    pictureLay->addWidget(browse);
    m_x = mm(m_objectPanel, "edX");
    m_y = mm(m_objectPanel, "edY");
    m_w = mm(m_objectPanel, "edW");
    m_h = mm(m_objectPanel, "edH");

    addRow(QStringLiteral("Metin:"), m_text);
    addRow(QStringLiteral("Yazı tipi:"), m_font);
    addRow(QStringLiteral("Boyut:"), m_size);
    addRow(QString(), styles);
    addRow(QStringLiteral("Hizalama:"), m_align);
    addRow(QStringLiteral("Barkod türü:"), m_barcode);
    addRow(QString(), m_digits);
    addRow(QStringLiteral("Çizgi:"), m_lineStyle);
    addRow(QStringLiteral("Köşeler:"), m_corners);
    addRow(QStringLiteral("Köşe yarıçapı:"), m_radius);
    addRow(QStringLiteral("Çizgi kalınlığı:"), m_lineWidth);
    addRow(QStringLiteral("Dosya:"), pictureRow);
    addRow(QStringLiteral("Sol (X):"), m_x);
    addRow(QStringLiteral("Üst (Y):"), m_y);
    addRow(QStringLiteral("Genişlik:"), m_w);
    addRow(QStringLiteral("Yükseklik:"), m_h);

    // Every object control feeds objectEdited, which tells them apart by sender().
    connect(m_text, &QPlainTextEdit::textChanged, this, &DesignerWindow::objectEdited);
    connect(m_font, &QFontComboBox::currentFontChanged, this, &DesignerWindow::objectEdited);
    for (QDoubleSpinBox *s : {m_size, m_radius, m_lineWidth, m_x, m_y, m_w, m_h})
        connect(s, &QDoubleSpinBox::valueChanged, this, &DesignerWindow::objectEdited);
    for (QCheckBox *c : {m_bold, m_italic, m_underline, m_wrap, m_digits})
        connect(c, &QCheckBox::toggled, this, &DesignerWindow::objectEdited);
    for (QComboBox *c : {m_align, m_barcode, m_lineStyle})
        connect(c, &QComboBox::currentIndexChanged, this, &DesignerWindow::objectEdited);
    // Rounded corners need a radius; square ones have none.
    connect(m_corners, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Choosing rounded raises the radius to at least 3 mm (0 becomes 3, 5 stays 5); square
        // sets it to 0. The radius box's own valueChanged then carries the change into
        // objectEdited. During a refill this is skipped, so a radius read from the document is not
        // overwritten.
        if (!m_filling)
            m_radius->setValue(i == 1 ? std::max(m_radius->value(), 3.0) : 0);
    });
    connect(m_source, &QLineEdit::editingFinished, this, &DesignerWindow::objectEdited);
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Resim Seç"), {},
                                                          QStringLiteral("Resimler (*.png *.jpg *.jpeg *.bmp *.svg)"));
        if (!file.isEmpty()) {
            m_source->setText(file);
            // Emitting editingFinished on m_source makes objectEdited see m_source as sender, as
            // if the path had been typed.
            emit m_source->editingFinished();
        }
    });

    m_bandPanel = new QWidget(this);
    auto *bandForm = new QFormLayout(m_bandPanel);
    bandForm->setContentsMargins(0, 0, 0, 0);
    m_bandHeight = mm(m_bandPanel, "edBandHeight", 0, 5000);
    m_dataset = new QComboBox(m_bandPanel);
    m_dataset->setObjectName(QStringLiteral("cbDataset"));
    // Editable, so a dataset not in the list can be typed; currentTextChanged sends each edit,
    // trimmed, to the document.
    m_dataset->setEditable(true);
    m_dataset->addItems({QStringLiteral("frxQRapor"), QStringLiteral("frxTempB"), QStringLiteral("frxQKitapp"),
                         QStringLiteral("frxKimlik"), QStringLiteral("frxAyarlar"), QStringLiteral("frxIhtar"),
                         QStringLiteral("frxFis")});
    m_columns = new QSpinBox(m_bandPanel);
    m_columns->setObjectName(QStringLiteral("edColumns"));
    m_columns->setRange(1, 50);
    m_columns->setKeyboardTracking(false);
    m_columnWidth = mm(m_bandPanel, "edColumnWidth", 1, 5000);
    m_columnGap = mm(m_bandPanel, "edColumnGap", 0, 5000);
    bandForm->addRow(QStringLiteral("Yükseklik:"), m_bandHeight);
    bandForm->addRow(QStringLiteral("Veri:"), m_dataset);
    bandForm->addRow(QStringLiteral("Sütun sayısı:"), m_columns);
    bandForm->addRow(QStringLiteral("Sütun genişliği:"), m_columnWidth);
    bandForm->addRow(QStringLiteral("Sütun arası:"), m_columnGap);
    m_groupField = new QLineEdit(m_bandPanel);
    m_groupField->setObjectName(QStringLiteral("edGroupField"));
    m_groupField->setToolTip(QStringLiteral("Bu alanın değeri değişince yeni grup başlar (ör. UYEID)"));
    m_groupNewPage = new QCheckBox(QStringLiteral("Her grup yeni sayfada"), m_bandPanel);
    m_groupNewPage->setObjectName(QStringLiteral("chkGroupNewPage"));
    bandForm->addRow(QStringLiteral("Grup alanı:"), m_groupField);
    bandForm->addRow(QString(), m_groupNewPage);
    connect(m_groupField, &QLineEdit::editingFinished, this, [this] {
        if (!m_filling)
            m_doc.setGroupField(m_groupField->text());
    });
    connect(m_groupNewPage, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling)
            m_doc.setGroupNewPage(on);
    });
    // The height goes to the band in the canvas' current selection.
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!m_filling)
            m_doc.setBandHeight(m_canvas->selection().band, v);
    });
    connect(m_dataset, &QComboBox::currentTextChanged, this, [this](const QString &v) {
        if (!m_filling)
            m_doc.setDataset(v.trimmed());
    });
    connect(m_columns, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_filling)
            m_doc.setColumns(v);
    });
    connect(m_columnWidth, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!m_filling)
            m_doc.setColumnWidth(v);
    });
    connect(m_columnGap, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!m_filling)
            m_doc.setColumnGap(v);
    });
}

void DesignerWindow::showSelection()
{
    // While m_filling is set, the setValue and setChecked calls below fire the controls' signals,
    // but objectEdited and the band handlers ignore them.
    m_filling = true;
    const ObjectRef sel = m_canvas->selection();
    const Object *o = m_doc.object(sel);
    m_objectPanel->setVisible(o);
    m_bandPanel->setVisible(!o);
    m_delete->setEnabled(o);
    {
        // The band buttons' toggled signals go directly to the document's setters, so they are
        // blocked here rather than guarded by m_filling.
        const QSignalBlocker a(m_header), b(m_footer), c(m_group);
        m_header->setChecked(m_doc.hasBand(BandKind::PageHeader));
        m_footer->setChecked(m_doc.hasBand(BandKind::PageFooter));
        m_group->setChecked(m_doc.hasBand(BandKind::GroupHeader));
    }
    if (o) {
        m_panelTitle->setText(QStringLiteral("%1 (%2)").arg(kindName(o->kind), bandName(sel.band)));
        const bool text = o->kind == ObjectKind::Text, barcode = o->kind == ObjectKind::Barcode;
        const bool frame = o->kind == ObjectKind::Frame, line = o->kind == ObjectKind::Line;
        // The styles row and the picture row are keyed by their container widgets, which is why
        // those two are reached through parentWidget().
        const auto show = [this](QWidget *w, bool on) { m_rows.value(w)->setVisible(on); };
        show(m_text, text || barcode);
        show(m_font, text);
        show(m_size, text);
        show(m_bold->parentWidget(), text);
        show(m_align, text);
        show(m_barcode, barcode);
        show(m_digits, barcode);
        show(m_lineStyle, frame || line);
        show(m_corners, frame);
        show(m_radius, frame);
        show(m_lineWidth, frame || line);
        show(m_source->parentWidget(), o->kind == ObjectKind::Picture);
        // Each keystroke comes back here through the changed signal; rewriting the same text would
        // reset the cursor and the undo history while the operator types.
        if (m_text->toPlainText() != o->text)
            m_text->setPlainText(o->text);
        m_font->setCurrentFont(QFont(o->font));
        m_size->setValue(o->size);
        m_bold->setChecked(o->bold);
        m_italic->setChecked(o->italic);
        m_underline->setChecked(o->underline);
        m_wrap->setChecked(o->wrap);
        m_align->setCurrentIndex(int(o->align));
        m_barcode->setCurrentIndex(int(o->barcode));
        m_digits->setChecked(o->digits);
        m_lineStyle->setCurrentIndex(o->dotted ? 1 : 0);
        // The corner style is derived from the radius: any radius above 0 shows as rounded.
        m_corners->setCurrentIndex(o->radius > 0 ? 1 : 0);
        m_radius->setValue(o->radius);
        m_lineWidth->setValue(o->lineWidth);
        m_source->setText(o->source);
        m_x->setValue(o->x);
        m_y->setValue(o->y);
        m_w->setValue(o->w);
        m_h->setValue(o->h);
    } else {
        // With no object selected, the panel shows the selected band, or the data band if that
        // band is gone.
        const BandKind kind = m_doc.hasBand(sel.band) ? sel.band : BandKind::Master;
        m_panelTitle->setText(m_doc.hasBand(kind) ? bandName(kind) : QString());
        const bool master = kind == BandKind::Master;
        m_bandHeight->setValue(m_doc.band(kind).height);
        // The data band and the group header need at least 1 mm of height; page header and footer
        // may be 0.
        m_bandHeight->setMinimum(master || kind == BandKind::GroupHeader ? 1 : 0);
        for (QWidget *w : std::initializer_list<QWidget *>{m_dataset, m_columns, m_columnWidth, m_columnGap})
            w->setEnabled(master);
        m_dataset->setCurrentText(m_doc.layout().master.dataset);
        m_columns->setValue(m_doc.layout().master.columns);
        m_columnWidth->setValue(m_doc.columnWidth());
        // A column width only matters with more than one column, so it is enabled only then and
        // only for the data band.
        m_columnWidth->setEnabled(master && m_doc.layout().master.columns > 1);
        m_columnGap->setValue(m_doc.layout().master.columnGap);
        const bool group = kind == BandKind::GroupHeader;
        m_groupField->setEnabled(group);
        m_groupNewPage->setEnabled(group);
        // Like the text field, the group field is left alone when unchanged, so the cursor stays
        // put while editing.
        if (m_groupField->text() != m_doc.layout().group.field)
            m_groupField->setText(m_doc.layout().group.field);
        m_groupNewPage->setChecked(m_doc.layout().group.newPage);
    }
    m_filling = false;
}

void DesignerWindow::objectEdited()
{
    if (m_filling)
        return;
    const ObjectRef sel = m_canvas->selection();
    const Object *current = m_doc.object(sel);
    if (!current)
        return;
    // Only the property whose control changed: the others keep their exact values even
    // where a control cannot show them (a font this machine lacks, a finer position).
    Object o = *current;
    // Only the property of the control that sent the signal is taken over, identified by comparing
    // sender() with each control.
    const QObject *from = sender();
    if (from == m_text) o.text = m_text->toPlainText();
    else if (from == m_font) o.font = m_font->currentFont().family();
    else if (from == m_size) o.size = m_size->value();
    else if (from == m_bold) o.bold = m_bold->isChecked();
    else if (from == m_italic) o.italic = m_italic->isChecked();
    else if (from == m_underline) o.underline = m_underline->isChecked();
    else if (from == m_wrap) o.wrap = m_wrap->isChecked();
    else if (from == m_align) o.align = Align(m_align->currentIndex());
    else if (from == m_barcode) o.barcode = BarcodeType(m_barcode->currentIndex());
    else if (from == m_digits) o.digits = m_digits->isChecked();
    else if (from == m_lineStyle) o.dotted = m_lineStyle->currentIndex() == 1;
    else if (from == m_radius || from == m_corners) o.radius = m_radius->value();
    else if (from == m_lineWidth) o.lineWidth = m_lineWidth->value();
    else if (from == m_source) o.source = m_source->text().trimmed();
    else if (from == m_x) o.x = m_x->value();
    else if (from == m_y) o.y = m_y->value();
    else if (from == m_w) o.w = m_w->value();
    else if (from == m_h) o.h = m_h->value();
    // The whole object is written back, its other properties exactly as read from the document.
    m_doc.setObject(sel, o);
}

void DesignerWindow::updateTitle()
{
    // E.g. "Rapor Tasarımı - ihtar.fr3 *" while there are unsaved changes, without the star after
    // saving.
    setWindowTitle(QStringLiteral("Rapor Tasarımı - %1%2").arg(QFileInfo(m_doc.path()).fileName(),
                                                               m_doc.isModified() ? QStringLiteral(" *") : QString()));
}

bool DesignerWindow::save()
{
    QString error;
    if (!m_doc.save(&error)) {
        msg::warning(error);
        return false;
    }
    // After a save the load problem no longer applies, and the status line shows where the file
    // was written.
    m_problem.clear();
    m_status->setText(QStringLiteral("Kaydedildi: %1").arg(m_doc.path()));
    return true;
}

void DesignerWindow::closeEvent(QCloseEvent *e)
{
    // Unmodified, or the operator declines to save, the window closes and any changes are dropped.
    // Only a save that was wanted and failed keeps it open.
    if (m_doc.isModified() && msg::question(QStringLiteral("Şablondaki değişiklikler kaydedilsin mi?")) && !save()) {
        e->ignore();   // the save failed: the changes stay on screen
        return;
    }
    e->accept();
}

} // namespace report
