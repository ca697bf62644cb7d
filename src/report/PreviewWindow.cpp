#include "report/PreviewWindow.h"
#include "report/Render.h"
#include <QComboBox>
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
QToolButton *button(QWidget *parent, const char *name, const QString &text, const QString &tip = {})
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(tip.isEmpty() ? text : tip);
    b->setAutoRaise(true);
    return b;
}
QPageSize pageSizeOf(const PreparedPage &pg)
{
    return QPageSize(QSizeF(pg.width, pg.height), QPageSize::Millimeter, {}, QPageSize::ExactMatch);
}
} // namespace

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
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cbZoom"));
    m_zoomBox->addItem(QStringLiteral("%50"), 50);
    m_zoomBox->addItem(QStringLiteral("%75"), 75);
    m_zoomBox->addItem(QStringLiteral("%100"), 100);
    m_zoomBox->addItem(QStringLiteral("%150"), 150);
    m_zoomBox->addItem(QStringLiteral("%200"), 200);
    m_zoomBox->addItem(QStringLiteral("Sayfa Genişliği"), -1);
    m_zoomBox->addItem(QStringLiteral("Tüm Sayfa"), -2);
    m_zoomBox->setCurrentIndex(2);
    for (QWidget *w : {static_cast<QWidget *>(m_print), static_cast<QWidget *>(m_export), static_cast<QWidget *>(m_zoomBox),
                       static_cast<QWidget *>(m_first), static_cast<QWidget *>(m_prev), static_cast<QWidget *>(m_next),
                       static_cast<QWidget *>(m_last)})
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
    connect(m_zoomBox, &QComboBox::activated, this, [this](int i) {
        const int v = m_zoomBox->itemData(i).toInt();
        setZoom(v == -1 ? Zoom::FitWidth : v == -2 ? Zoom::FitPage : Zoom::Percent, v > 0 ? v : m_percent);
    });
    new QShortcut(QKeySequence(Qt::Key_PageDown), this, this, &PreviewWindow::nextPage);
    new QShortcut(QKeySequence(Qt::Key_PageUp), this, this, &PreviewWindow::previousPage);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);

    const bool any = !m_report->isEmpty();
    for (QToolButton *b : {m_print, m_export})
        b->setEnabled(any);
    showPage(0);
}

void PreviewWindow::showPage(int index)
{
    const int count = m_report->pageCount();
    m_page = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    m_first->setEnabled(m_page > 0);
    m_prev->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < count);
    m_last->setEnabled(m_page + 1 < count);
    render();
    updateStatus();
}

void PreviewWindow::setZoom(Zoom mode, double percent)
{
    m_zoom = mode;
    if (mode == Zoom::Percent && percent > 0)
        m_percent = percent;
    // The list follows a zoom set from code (a percentage it does not offer leaves it as it was).
    const int wanted = mode == Zoom::FitWidth ? -1 : mode == Zoom::FitPage ? -2 : qRound(m_percent);
    const int at = m_zoomBox->findData(wanted);
    if (at >= 0)
        m_zoomBox->setCurrentIndex(at);
    render();
    updateStatus();
}

void PreviewWindow::render()
{
    const double screenPerMm = logicalDpiX() / 25.4;
    double w = 210, h = 297;   // an empty report shows a blank A4
    if (!m_report->isEmpty()) {
        const PreparedPage &pg = m_report->page(m_page);
        w = pg.width, h = pg.height;
    }
    const QSize room = m_scroll->viewport()->size() - QSize(12, 12);
    switch (m_zoom) {
    case Zoom::Percent:
        m_scale = screenPerMm * m_percent / 100;
        break;
    case Zoom::FitWidth:
        m_scale = std::max(room.width(), 50) / w;
        break;
    case Zoom::FitPage:
        m_scale = std::min(std::max(room.width(), 50) / w, std::max(room.height(), 50) / h);
        break;
    }
    QImage img(QSize(qRound(w * m_scale), qRound(h * m_scale)), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(m_scale * 1000));
    img.setDotsPerMeterY(qRound(m_scale * 1000));
    img.fill(Qt::white);
    if (!m_report->isEmpty()) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        paintPage(p, m_report->page(m_page));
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
    s += QStringLiteral("   Yakınlaştırma: %%1").arg(qRound(m_scale / (logicalDpiX() / 25.4) * 100));
    if (!m_message.isEmpty())
        s += QStringLiteral("   ") + m_message;
    m_status->setText(s);
}

void PreviewWindow::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (m_zoom != Zoom::Percent)
        render();
}

void PreviewWindow::print()
{
    if (m_report->isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);   // the default printer
    printer.setFullPage(true);
    printer.setPageSize(pageSizeOf(m_report->page(0)));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, m_report->pageCount());
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage
                      | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setWindowTitle(QStringLiteral("Yazdır"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    int from = 0, to = m_report->pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange) {
        from = std::max(printer.fromPage(), 1) - 1;
        to = std::min(printer.toPage(), m_report->pageCount()) - 1;
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = m_page;
    }
    QPainter p;
    if (!p.begin(&printer)) {
        QMessageBox::warning(this, QStringLiteral("Uyarı"), QStringLiteral("Yazıcıya yazdırılamadı."));
        return;
    }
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

PreviewWindow *showPreview(std::shared_ptr<Report> report, const QString &caption, const QString &status)
{
    auto *w = new PreviewWindow(std::move(report), caption, status);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

} // namespace report
