/*
 * Shows one prepared page at a time as a pixmap in a scroll area, and drives printing, PDF export,
 * saving and opening prepared files, page setup, find and the template designer from a toolbar.
 * m_report is never null: a null report is replaced by an empty one both in the constructor and in
 * setReport. Each change of report, page, zoom or match ends in render and updateStatus. render
 * draws the page into an image at m_scale pixels per mm; updateStatus builds the status line from
 * the page count, zoom, find note and message. Page setup and template reload do not edit the
 * report in place; they build a new one with withTemplate and install it through setReport.
 */
#include "report/PreviewWindow.h"
#include "report/DesignerWindow.h"
#include "report/PageSetupDialog.h"
#include "report/PreparedFile.h"
#include "report/Render.h"
#include <QLineEdit>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

namespace {
// The tooltip falls back to the label when none is given.
QToolButton *button(QWidget *parent, const char *name, const QString &text, const QString &tip = {})
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(tip.isEmpty() ? text : tip);
    b->setAutoRaise(true);
    return b;
}
// ExactMatch keeps the page's own millimetre size instead of snapping it to a nearby standard
// paper.
QPageSize pageSizeOf(const PreparedPage &pg)
{
    return QPageSize(QSizeF(pg.width, pg.height), QPageSize::Millimeter, {}, QPageSize::ExactMatch);
}
} // namespace

// A null report becomes an empty Report here, so every method may dereference m_report.
PreviewWindow::PreviewWindow(std::shared_ptr<Report> report, const QString &caption, const QString &status, QWidget *parent)
    : QWidget(parent), m_report(report ? std::move(report) : std::make_shared<Report>()), m_message(status)
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Önizleme") : caption);
    resize(900, 760);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    m_print = button(this, "btnPrint", QStringLiteral("Yazdır"));
    m_export = button(this, "btnExportPdf", QStringLiteral("PDF'e Aktar"));
    m_first = button(this, "btnFirst", QStringLiteral("|<"), QStringLiteral("İlk Sayfa"));
    m_prev = button(this, "btnPrevious", QStringLiteral("<"), QStringLiteral("Önceki Sayfa"));
    m_next = button(this, "btnNext", QStringLiteral(">"), QStringLiteral("Sonraki Sayfa"));
    m_last = button(this, "btnLast", QStringLiteral(">|"), QStringLiteral("Son Sayfa"));
    m_open = button(this, "btnOpen", QStringLiteral("Aç"), QStringLiteral("Kayıtlı Raporu Aç"));
    m_save = button(this, "btnSave", QStringLiteral("Kaydet"), QStringLiteral("Raporu Kaydet"));
    m_setup = button(this, "btnPageSetup", QStringLiteral("Sayfa Düzeni"));
    m_findBox = new QLineEdit(this);
    m_findBox->setObjectName(QStringLiteral("edFind"));
    m_findBox->setPlaceholderText(QStringLiteral("Bul (Ctrl+F)"));
    m_findBox->setClearButtonEnabled(true);
    m_findBox->setMaximumWidth(180);
    m_findNext = button(this, "btnFindNext", QStringLiteral("Sonrakini Bul"), QStringLiteral("Sonrakini Bul (F3)"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cbZoom"));
    m_zoomBox->addItem(QStringLiteral("%50"), 50);
    m_zoomBox->addItem(QStringLiteral("%75"), 75);
    m_zoomBox->addItem(QStringLiteral("%100"), 100);
    m_zoomBox->addItem(QStringLiteral("%150"), 150);
    m_zoomBox->addItem(QStringLiteral("%200"), 200);
    m_zoomBox->addItem(QStringLiteral("Sayfa Genişliği"), -1);
    m_zoomBox->addItem(QStringLiteral("Tüm Sayfa"), -2);
    // Index 2 is the 100 percent item, matching the initial m_percent and Zoom::Percent. Item data
    // is the percentage, or -1 and -2 for the two fit modes; setZoom and the activated handler
    // translate between the two forms.
    m_zoomBox->setCurrentIndex(2);
    m_edit = button(this, "btnEdit", QStringLiteral("Düzenle"), QStringLiteral("Şablonu Düzenle"));
    for (QWidget *w : std::initializer_list<QWidget *>{m_print, m_open, m_save, m_export, m_setup, m_edit, m_zoomBox,
                                                      m_findBox, m_findNext, m_first, m_prev, m_next, m_last})
        bar->addWidget(w);
    bar->addStretch(1);
    lay->addLayout(bar);

    m_canvas = new QLabel;
    m_canvas->setObjectName(QStringLiteral("pageCanvas"));
    m_canvas->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_canvas);
    // Not resizable: the canvas keeps the size render gives it, so a page larger than the viewport
    // scrolls.
    m_scroll->setWidgetResizable(false);
    lay->addWidget(m_scroll, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusLine"));
    m_status->setContentsMargins(6, 2, 6, 2);
    lay->addWidget(m_status);

    connect(m_first, &QToolButton::clicked, this, &PreviewWindow::firstPage);
    connect(m_prev, &QToolButton::clicked, this, &PreviewWindow::previousPage);
    connect(m_next, &QToolButton::clicked, this, &PreviewWindow::nextPage);
    connect(m_last, &QToolButton::clicked, this, &PreviewWindow::lastPage);
    connect(m_print, &QToolButton::clicked, this, &PreviewWindow::print);
    connect(m_export, &QToolButton::clicked, this, &PreviewWindow::exportPdf);
    // For a fit item, the percent passed is the current m_percent, which setZoom ignores outside
    // Percent mode.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int i) {
        const int v = m_zoomBox->itemData(i).toInt();
        setZoom(v == -1 ? Zoom::FitWidth : v == -2 ? Zoom::FitPage : Zoom::Percent, v > 0 ? v : m_percent);
    });
    connect(m_open, &QToolButton::clicked, this, &PreviewWindow::openPrepared);
    connect(m_save, &QToolButton::clicked, this, &PreviewWindow::savePrepared);
    connect(m_setup, &QToolButton::clicked, this, &PreviewWindow::pageSetup);
    connect(m_edit, &QToolButton::clicked, this, &PreviewWindow::edit);
    connect(m_findBox, &QLineEdit::returnPressed, this, [this] { find(m_findBox->text()); });
    // Editing the text drops the current match, so the next search starts afresh rather than after
    // a hit for the old text.
    connect(m_findBox, &QLineEdit::textEdited, this, [this] { m_match = {}; });
    connect(m_findNext, &QToolButton::clicked, this, [this] { find(m_findBox->text()); });
    // Ctrl+F focuses the find box and selects its text so typing replaces it; the shortcuts belong
    // to this window.
    new QShortcut(QKeySequence::Find, this, this, [this] { m_findBox->setFocus(); m_findBox->selectAll(); });
    new QShortcut(QKeySequence::FindNext, this, this, [this] { find(m_findBox->text()); });
    new QShortcut(QKeySequence(Qt::Key_PageDown), this, this, &PreviewWindow::nextPage);
    new QShortcut(QKeySequence(Qt::Key_PageUp), this, this, &PreviewWindow::previousPage);
    // Escape closes the window, which deletes it when it was opened through showPreview.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);

    updateButtons();
    // showPage also renders, so the first page is drawn at construction using the viewport's size
    // at that moment.
    showPage(0);
}

// Print, export, save and find need at least one page; page setup needs a layout marked valid;
// edit needs a template file name.
void PreviewWindow::updateButtons()
{
    const bool any = !m_report->isEmpty();
    for (QToolButton *b : {m_print, m_export, m_save, m_findNext})
        b->setEnabled(any);
    m_findBox->setEnabled(any);
    m_setup->setEnabled(m_report->layout().valid);
    m_edit->setEnabled(!m_report->templateFile().isEmpty());
}

// Keeps m_page and lets showPage clamp it to the new page count. The match and find note are
// cleared because they index the old report's objects.
void PreviewWindow::setReport(std::shared_ptr<Report> report, const QString &message)
{
    m_report = report ? std::move(report) : std::make_shared<Report>();
    m_message = message;
    m_match = {};
    m_findNote.clear();
    updateButtons();
    showPage(m_page);
}

void PreviewWindow::showPage(int index)
{
    const int count = m_report->pageCount();
    // Any index is clamped, so callers may pass m_page - 1 or m_page + 1 freely. Example: index 7
    // on a 5-page report shows page 4 (0-based), and an empty report always gives 0.
    m_page = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    m_first->setEnabled(m_page > 0);
    m_prev->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < count);
    m_last->setEnabled(m_page + 1 < count);
    render();
    updateStatus();
}

// The percentage is stored only in Percent mode and only when positive, so a fit mode keeps the
// old m_percent for a later return to a fixed zoom.
void PreviewWindow::setZoom(Zoom mode, double percent)
{
    m_zoom = mode;
    if (mode == Zoom::Percent && percent > 0)
        m_percent = percent;
    // The list follows a zoom set from code (a percentage it does not offer leaves it as it was).
    const int wanted = mode == Zoom::FitWidth ? -1 : mode == Zoom::FitPage ? -2 : qRound(m_percent);
    // findData gives -1 for a value the list lacks, such as 120; the box then keeps its previous
    // choice while the zoom is set anyway.
    const int at = m_zoomBox->findData(wanted);
    if (at >= 0)
        m_zoomBox->setCurrentIndex(at);
    render();
    updateStatus();
}

void PreviewWindow::render()
{
    // Pixels per mm from the logical DPI: 96 DPI gives 96 / 25.4 ≈ 3.78, so at 100 percent a 210
    // mm page is about 794 pixels wide.
    const double screenPerMm = logicalDpiX() / 25.4;
    double w = 210, h = 297;   // an empty report shows a blank A4
    if (!m_report->isEmpty()) {
        const PreparedPage &pg = m_report->page(m_page);
        w = pg.width, h = pg.height;
    }
    // The viewport less a 12-pixel margin; the 50-pixel floor used below keeps the scale positive
    // in a tiny window.
    const QSize room = m_scroll->viewport()->size() - QSize(12, 12);
    switch (m_zoom) {
    case Zoom::Percent:
        m_scale = screenPerMm * m_percent / 100;
        break;
    case Zoom::FitWidth:
        // Example: a room 900 pixels wide and a 210 mm page give about 4.29 pixels per mm.
        m_scale = std::max(room.width(), 50) / w;
        break;
    case Zoom::FitPage:
        // The smaller of the two ratios, so the whole page fits both across and down.
        m_scale = std::min(std::max(room.width(), 50) / w, std::max(room.height(), 50) / h);
        break;
    }
    QImage img(QSize(qRound(w * m_scale), qRound(h * m_scale)), QImage::Format_RGB32);
    // paintPage scales by the device's logical DPI, which a QImage derives from dots per metre;
    // setting m_scale * 1000 here makes that scale equal m_scale, up to the DPI's rounding to an
    // integer.
    img.setDotsPerMeterX(qRound(m_scale * 1000));
    img.setDotsPerMeterY(qRound(m_scale * 1000));
    img.fill(Qt::white);
    if (!m_report->isEmpty()) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const PreparedPage &page = m_report->page(m_page);
        paintPage(p, page);
        // The highlight is drawn only on the match's own page, and only when the object index is
        // in range for it.
        if (m_match.page == m_page && m_match.object < page.objects.size()) {
            const QRectF r = page.objects[m_match.object].rect;
            const QRectF px(r.x() * m_scale, r.y() * m_scale, r.width() * m_scale, r.height() * m_scale);
            p.fillRect(px, QColor(255, 220, 0, 110));
            p.setPen(QPen(QColor(230, 120, 0), 2));
            p.drawRect(px.adjusted(-1, -1, 1, 1));
        }
    }
    m_canvas->setPixmap(QPixmap::fromImage(img));
    m_canvas->resize(img.size());
}

QString PreviewWindow::statusText() const { return m_status->text(); }

void PreviewWindow::updateStatus()
{
    const int count = m_report->pageCount();
    QString s = count == 0 ? QStringLiteral("Raporda sayfa yok")
                           : QStringLiteral("Sayfa %1 / %2").arg(m_page + 1).arg(count);
    // The percentage is derived back from m_scale, so fit modes show their actual zoom. Example:
    // 4.29 pixels per mm at 96 DPI shows as 113 percent.
    s += QStringLiteral("   Yakınlaştırma: %%1").arg(qRound(m_scale / (logicalDpiX() / 25.4) * 100));
    if (!m_findNote.isEmpty())
        s += QStringLiteral("   ") + m_findNote;
    if (!m_message.isEmpty())
        s += QStringLiteral("   ") + m_message;
    m_status->setText(s);
}

void PreviewWindow::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Only fit modes depend on the viewport's size; a fixed percentage does not need redrawing on
    // resize.
    if (m_zoom != Zoom::Percent)
        render();
}

void PreviewWindow::print()
{
    if (m_report->isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);   // the default printer
    printer.setFullPage(true);
    // The paper is set from the first page only, while each page is still drawn at its own
    // millimetre size.
    printer.setPageSize(pageSizeOf(m_report->page(0)));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPrintDialog dialog(&printer, this);
    // The dialog counts pages from 1.
    dialog.setMinMax(1, m_report->pageCount());
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage
                      | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setWindowTitle(QStringLiteral("Yazdır"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Converts the dialog's 1-based range to 0-based and clamps it to the report: a range of 2 to
    // 99 on a 5-page report prints indexes 1 to 4.
    int from = 0, to = m_report->pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange) {
        from = std::max(printer.fromPage(), 1) - 1;
        to = std::min(printer.toPage(), m_report->pageCount()) - 1;
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = m_page;
    }
    QPainter p;
    // begin fails when the printer cannot be opened, and nothing is printed then.
    if (!p.begin(&printer)) {
        QMessageBox::warning(this, QStringLiteral("Uyarı"), QStringLiteral("Yazıcıya yazdırılamadı."));
        return;
    }
    // newPage comes between pages, never before the first, so no blank page leads.
    for (int i = from; i <= to; ++i) {
        if (i > from)
            printer.newPage();
        paintPage(p, m_report->page(i));
    }
    p.end();
}

void PreviewWindow::exportPdf()
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("PDF Olarak Kaydet"), windowTitle() + QStringLiteral(".pdf"),
                                                QStringLiteral("PDF dosyası (*.pdf)"));
    if (path.isEmpty())
        return;
    // The extension is appended only when missing, compared case-insensitively, so a name ending
    // in .PDF is kept as it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString error;
    if (!exportPdfTo(path, &error))
        QMessageBox::warning(this, QStringLiteral("Uyarı"), error);
}

bool PreviewWindow::exportPdfTo(const QString &path, QString *error)
{
    return report::exportPdf(*m_report, path, error);
}

bool PreviewWindow::find(const QString &text)
{
    // Blank or whitespace-only text does nothing and leaves the match and note as they were.
    if (text.trimmed().isEmpty())
        return false;
    // Searching from m_match continues after the hit shown; a cleared match searches from the
    // first page.
    const Report::Match next = m_report->find(text, m_match);
    m_findNote = next.found() ? QString() : QStringLiteral("\"%1\" bulunamadı.").arg(text.trimmed());
    m_match = next;
    if (next.found()) {
        // m_match is already set, so the showPage render draws the highlight on the new page.
        showPage(next.page);
        // Scroll the match into view when the page is larger than the window.
        const QRectF r = m_report->page(next.page).objects[next.object].rect;
        m_scroll->ensureVisible(int((r.center().x()) * m_scale), int((r.center().y()) * m_scale), 60, 60);
    } else {
        // When nothing is found, m_match takes the not-found result, which removes the highlight
        // on re-render and lets the next search start over; the page stays the same.
        render();
        updateStatus();
    }
    return next.found();
}

void PreviewWindow::savePrepared()
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Raporu Kaydet"), windowTitle() + QStringLiteral(".drapor"),
                                                preparedFileFilter());
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".drapor"), Qt::CaseInsensitive))
        path += QStringLiteral(".drapor");
    QString error;
    if (!savePreparedTo(path, &error))
        QMessageBox::warning(this, QStringLiteral("Uyarı"), error);
}

bool PreviewWindow::savePreparedTo(const QString &path, QString *error)
{
    // The wait cursor covers laying out and writing every page, and is restored before returning,
    // whether the save succeeded or not.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = report::savePrepared(*m_report, path, error);
    QApplication::restoreOverrideCursor();
    return ok;
}

void PreviewWindow::openPrepared()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Kayıtlı Raporu Aç"), {}, preparedFileFilter());
    if (path.isEmpty())
        return;
    QString error;
    if (!openPreparedFrom(path, &error))
        QMessageBox::warning(this, QStringLiteral("Uyarı"), error);
}

bool PreviewWindow::openPreparedFrom(const QString &path, QString *error)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto opened = report::openPrepared(path, error);
    QApplication::restoreOverrideCursor();
    if (!opened)
        return false;   // the report shown stays as it was
    // Reset before setReport, which would otherwise keep the old page number, so the opened report
    // starts at its first page.
    m_page = 0;
    // The file name becomes the status message.
    setReport(std::move(opened), QFileInfo(path).fileName());
    return true;
}

PageSetup PreviewWindow::currentPageSetup() const
{
    const Template &t = m_report->layout();
    // Fields follow PageSetup's order: size, orientation, then the left, top, right and bottom
    // margins.
    return {t.pageWidth, t.pageHeight, t.landscape, t.left, t.top, t.right, t.bottom};
}

void PreviewWindow::pageSetup()
{
    if (!m_report->layout().valid)
        return;
    PageSetupDialog dialog(currentPageSetup(), this);
    // Reopens the same dialog, keeping the user's entries, after each refused setup, until one
    // applies or the dialog is cancelled.
    while (dialog.exec() == QDialog::Accepted) {
        QString error;
        if (applyPageSetup(dialog.setup(), &error))
            return;
        QMessageBox::warning(this, QStringLiteral("Uyarı"), error);
    }
}

bool PreviewWindow::applyPageSetup(const PageSetup &setup, QString *error)
{
    // A copy of the layout; the shown report is replaced only when the new values pass the checks
    // below.
    Template t = m_report->layout();
    if (!t.valid) {
        if (error)
            *error = QStringLiteral("Bu raporun sayfa düzeni değiştirilemez.");
        return false;
    }
    t.pageWidth = setup.width;
    t.pageHeight = setup.height;
    t.landscape = setup.landscape;
    t.left = setup.left, t.top = setup.top, t.right = setup.right, t.bottom = setup.bottom;
    // Sizes must lie within 10 to 5000 mm, the same limits a prepared file is read with, and no
    // margin may be negative. The margin sums are then compared with the Template's width() and
    // height(), taken after the new size and orientation are stored.
    const bool sane = setup.width >= 10 && setup.height >= 10 && setup.width <= 5000 && setup.height <= 5000
                   && std::min({setup.left, setup.top, setup.right, setup.bottom}) >= 0;
    // Each failure here, including a bad size, gets the margins message.
    if (!sane || t.left + t.right >= t.width() || t.top + t.bottom >= t.height()) {
        if (error)
            *error = QStringLiteral("Kenar boşlukları sayfadan büyük olamaz.");
        return false;
    }
    setReport(m_report->withTemplate(std::move(t)), m_message);   // stays on its page where it can
    return true;
}

DesignerWindow *PreviewWindow::edit()
{
    const QString file = m_report->templateFile();
    if (file.isEmpty())
        return nullptr;
    // m_designer is a QPointer, so it turns null once the designer window closes and deletes
    // itself, and the next call then makes a new one.
    if (m_designer) {
        m_designer->raise();
        m_designer->activateWindow();
        return m_designer;
    }
    // An unreadable template starts the designer empty, on the report's own data.
    QString dataset = m_report->layout().master.dataset;
    // Without a master dataset in the layout, the last source name other than frxAyarlar is used;
    // if there is none, dataset stays empty.
    if (dataset.isEmpty())
        for (const QString &name : m_report->sourceNames())
            if (name != u"frxAyarlar")
                dataset = name;
    m_designer = new DesignerWindow(file, dataset);
    m_designer->setAttribute(Qt::WA_DeleteOnClose);
    // Each save in the designer reads the template again and rebuilds the report.
    connect(m_designer, &DesignerWindow::saved, this, &PreviewWindow::reloadTemplate);
    m_designer->show();
    return m_designer;
}

void PreviewWindow::reloadTemplate()
{
    QString problem;
    // The problem text from reading the template becomes the status message, replacing the earlier
    // one.
    Template t = readTemplate(m_report->templateFile(), &problem);
    setReport(m_report->withTemplate(std::move(t)), problem);
}

// Made without a parent, so the window is top-level and deletes itself on close; the returned
// pointer is valid only until then.
PreviewWindow *showPreview(std::shared_ptr<Report> report, const QString &caption, const QString &status)
{
    auto *w = new PreviewWindow(std::move(report), caption, status);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

} // namespace report
