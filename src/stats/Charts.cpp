/*
 * Builds the two reading-statistics charts on a shared window base. ChartWindow places a chart
 * view above a row of print, save and close buttons, centres itself on the main window when first
 * shown, and renders the view to a printer page, a PDF page or an image. ClassPieChart and
 * CategoryBarChart fill their series in the constructor from the data module's QSinif and Qkate
 * datasets, opening them through ensureOpen when needed. They style the charts with decorate and
 * colourAt. The last save folder is read from QSettings before the dialog opens and written back
 * only after a file is written.
 */
#include "Charts.h"
#include <algorithm>
#include <QScreen>
#include "StatsKit.h"
#include "StatsQueries.h"
#include "common/Messages.h"
#include "data/TDM.h"
#include "widgets/Application.h"
#include "widgets/WindowKit.h"
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>
#include <QVBoxLayout>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QPieSlice>
#include <QtCharts/QValueAxis>
#include <cmath>

namespace {

// The chart draws the counts as the list window left them; opened here when no list
// window has opened them yet.
bool ensureOpen(data::Dataset *ds)
{
    // Any std::exception from opening or fetching closes the dataset and is shown to the user. The
    // false result leaves the chart with an empty series instead of failing the window.
    try {
        if (!ds->isActive()) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            // The guard's destructor restores the cursor whether open returns or throws.
            struct Restore { ~Restore() { QGuiApplication::restoreOverrideCursor(); } } restore;
            ds->open();
        }
        // The dataset is fetched to its end even when it is already open, so the rowCount loops
        // below see every row.
        ds->fetchAll();
        return true;
    } catch (const std::exception &e) {
        ds->close();
        Application::showException(e);
        return false;
    }
}

// A new QSettings is made on each call; the organisation and application names fix where
// kFolderKey is stored.
QSettings settings() { return QSettings(QStringLiteral("Tornavix"), QStringLiteral("DAVRIK")); }
const QString kFolderKey = QStringLiteral("Grafik/SonKlasor");

}

ChartWindow::ChartWindow(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_view = new QChartView(new QChart, this);
    m_view->setObjectName(QStringLiteral("dbc1"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setRubberBand(QChartView::NoRubberBand);   // no zooming or panning
    lay->addWidget(m_view, 1);

    m_print = new QPushButton(QIcon(QStringLiteral(":/img/ic_yazdir.svg")), QStringLiteral("Yazdır"), this);
    m_print->setObjectName(QStringLiteral("byazdir"));
    m_save = new QPushButton(QIcon(QStringLiteral(":/img/ic_kaydet.svg")), QStringLiteral("Kaydet"), this);
    m_save->setObjectName(QStringLiteral("bkaydet"));
    m_close = new QPushButton(QIcon(QStringLiteral(":/img/ic_kapat.svg")), QStringLiteral("Kapat"), this);
    m_close->setObjectName(QStringLiteral("bkapat"));
    auto *bar = new QWidget(this);
    auto *bl = new QHBoxLayout(bar);
    bl->setContentsMargins(6, 6, 6, 6);
    bl->addStretch();
    bl->addWidget(m_print);
    bl->addWidget(m_save);
    bl->addWidget(m_close);
    lay->addWidget(bar);
    // The window is sized from the 760 by 560 hint once the buttons are in; ClassPieChart may grow
    // the height later.
    resize(sizeHint());

    connect(m_print, &QPushButton::clicked, this, &ChartWindow::printChart);
    connect(m_save, &QPushButton::clicked, this, &ChartWindow::saveChart);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

void ChartWindow::showEvent(QShowEvent *e)
{
    // The window is centred only on its first show, so a window the user has moved is not pulled
    // back when it is shown again.
    if (!m_placed) {
        m_placed = true;
        stats::centreOnMainWindow(this);
    }
    QWidget::showEvent(e);
}

QColor ChartWindow::colourAt(int i)
{
    // clear colours that stay apart on paper and on a projector
    static const QColor colours[] = {
        QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c), QColor(0xd6, 0x27, 0x28),
        QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b), QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f),
        QColor(0xbc, 0xbd, 0x22), QColor(0x17, 0xbe, 0xcf), QColor(0x00, 0x33, 0x99), QColor(0xff, 0xc1, 0x07),
        QColor(0x00, 0x80, 0x60), QColor(0xa0, 0x00, 0x40), QColor(0x60, 0x60, 0xff), QColor(0x99, 0x66, 0x00)};
    // The index wraps round the sixteen colours: with i = 16 the seventeenth slice gets the first
    // colour again.
    return colours[i % int(std::size(colours))];
}

void ChartWindow::decorate(QChart *chart, const QString &title, int titlePixels)
{
    chart->setTitle(title);
    QFont f = chart->titleFont();
    f.setPixelSize(titlePixels);
    f.setBold(true);
    chart->setTitleFont(f);
    chart->setTitleBrush(QColor(0x00, 0x00, 0x80));
    QLinearGradient g(0, 0, 0, 1);
    // In object-bounding coordinates, 0 to 1 runs from the top to the bottom of the chart at any
    // size, white above and grey below.
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(0xc0, 0xc0, 0xc0));
    chart->setBackgroundBrush(g);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setVisible(true);
    QFont lf = chart->legend()->font();
    lf.setPointSize(10);
    chart->legend()->setFont(lf);
}

void ChartWindow::printOn(QPrinter &printer)
{
    QPainter p;
    // begin fails when the printer cannot be opened; the user is told, and nothing is drawn.
    if (!p.begin(&printer)) {
        msg::error(QStringLiteral("Yazıcıya yazdırılamadı."), QStringLiteral("Hata"));
        return;
    }
    // The printable rectangle in device pixels is moved so its top-left is 0,0, because the
    // painter's origin already sits at that corner.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution()).translated(
        -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft());
    m_view->render(&p, page, m_view->viewport()->rect(), Qt::IgnoreAspectRatio);
    p.end();
}

void ChartWindow::printChart()
{
    // Printing goes ahead when either a default printer or any installed printer is known. The
    // user is warned only when there is neither.
    if (QPrinterInfo::defaultPrinter().isNull() && QPrinterInfo::availablePrinters().isEmpty()) {
        msg::warning(QStringLiteral("Bu bilgisayarda tanımlı bir yazıcı bulunamadı."), QStringLiteral("Yazdır"));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    printOn(printer);
}

void ChartWindow::saveChart()
{
    QFileDialog dlg(this, QStringLiteral("Grafiği Kaydet"));
    dlg.setObjectName(QStringLiteral("sv1"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters(stats::queries::chartFilters().split(QStringLiteral(";;")));
    // The dialog opens in the last folder a file was written to, or in the home folder before any
    // save.
    dlg.setDirectory(settings().value(kFolderKey, QDir::homePath()).toString());
    // the file rule adds the ending itself
    dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
    // A cancel, or a dialog that returns no file, ends the save with nothing written.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    const QString chosen = dlg.selectedFiles().constFirst();
    // the dialog asked about the name as typed; the ending added since may hit another file
    const QString path = stats::queries::chartFile(chosen, dlg.selectedNameFilter()).path;
    // The user is asked again only when the file rule changed the name and the changed name
    // already exists; answering no ends the save.
    if (path != chosen && QFileInfo::exists(path)
        && !msg::question(QDir::toNativeSeparators(path) + QStringLiteral(" zaten var. Üzerine yazılsın mı?"),
                          QStringLiteral("Kaydet")))
        return;
    // saveTo works out the same path again from the chosen name and filter. The folder is
    // remembered only when a path comes back.
    const QString written = saveTo(chosen, dlg.selectedNameFilter());
    if (!written.isEmpty())
        settings().setValue(kFolderKey, QFileInfo(written).absolutePath());
}

QString ChartWindow::saveTo(const QString &chosen, const QString &filter)
{
    const stats::queries::ChartFile file = stats::queries::chartFile(chosen, filter);
    // The output takes the viewport's size in pixels, so the saved picture matches the chart as it
    // appears on screen.
    const QSize size = m_view->viewport()->size();
    bool ok = false;
    if (file.format == "PDF") {
        QPdfWriter pdf(file.path);
        pdf.setResolution(96);
        // At 96 dots per inch a pixel is 72/96 of a point. A 760 by 500 pixel viewport therefore
        // gives a 570 by 375 point page with no margins.
        pdf.setPageSize(QPageSize(QSizeF(size) * 72.0 / 96.0, QPageSize::Point));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p;
        if (p.begin(&pdf)) {
            p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
            m_view->render(&p, QRectF(QPointF(0, 0), QSizeF(size)), m_view->viewport()->rect());
            ok = p.end();
        }
        // A PDF counts as written only when painting ended without error and the file on disk is
        // not empty.
        ok = ok && QFileInfo(file.path).size() > 0;
    } else {
        // Every other format goes through QImage, whose save picks the writer from file.format and
        // returns false when it cannot write the file.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            m_view->render(&p, QRectF(image.rect()), m_view->viewport()->rect());
        }
        ok = image.save(file.path, file.format.constData());
    }
    if (!ok) {
        msg::error(QStringLiteral("Grafik kaydedilemedi: ") + QDir::toNativeSeparators(file.path) +
                       QStringLiteral("\nKlasörün var olduğunu ve yazma izniniz olduğunu denetleyin."),
                   QStringLiteral("Hata"));
        return {};
    }
    return file.path;
}

ClassPieChart::ClassPieChart(QWidget *parent) : ChartWindow(parent)
{
    setObjectName(QStringLiteral("Tfgraf"));
    setWindowTitle(QStringLiteral("Grafik"));
    QChart *c = chart();
    decorate(c, QStringLiteral("En Çok Okuyan Sınıflar"), 19);
    c->legend()->setAlignment(Qt::AlignRight);
    m_series = new QPieSeries(c);
    m_series->setObjectName(QStringLiteral("Series2"));
    m_series->setName(QStringLiteral("Veriler"));
    m_series->setPieSize(0.78);

    data::Dataset *q = DM->QSinif;
    // When the dataset cannot be opened, the pie gets no slices but is still added to the chart.
    if (ensureOpen(q)) {
        const int label = q->fieldIndex(QStringLiteral("SINIF")), value = q->fieldIndex(QStringLiteral("KITAPSAY"));
        for (int r = 0; r < q->rowCount(); ++r) {
            // Each row becomes one slice labelled with its class and sized by its count; row r
            // takes colour r.
            QPieSlice *s = m_series->append(q->value(r, label).toString(), q->value(r, value).toDouble());
            s->setBrush(colourAt(r));
            s->setBorderColor(Qt::white);
        }
    }
    c->addSeries(m_series);
    // A school has 20 to 40 classes: to keep every class in the legend the window grows as
    // far as the screen lets it and the legend's font shrinks.
    // Thin slices write their share outside: leave them room round the pie.
    if (m_series->count() > 12)
        m_series->setPieSize(0.66);
    // Example: 30 classes give a legend font of max(7, 10*18/30 = 6) = 7 points and a height 21*12
    // = 252 pixels taller. The height is capped at the screen's free height less 40, or at 900
    // when there is no screen; 24 classes give 7.5 points.
    if (const int n = m_series->count(); n > 18) {
        QFont lf = c->legend()->font();
        lf.setPointSizeF(std::max(7.0, 10.0 * 18 / n));
        c->legend()->setFont(lf);
        const int room = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry().height() - 40
                                                          : 900;
        resize(width(), std::min(room, height() + 21 * (n - 18)));
    }
    // Slices carry their share; the legend names each class with its count.
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    // Markers are read once, after all slices exist. Marker i is matched to slice i, and the size
    // check skips any slice without a marker.
    const QList<QLegendMarker *> markers = c->legend()->markers(m_series);
    for (int i = 0; i < m_series->count(); ++i) {
        QPieSlice *s = m_series->slices().at(i);
        // The class name is kept before the slice label is replaced, for the legend text below.
        const QString name = s->label();
        // percentage() is a fraction, so 0.234 becomes "%23,4" with one decimal through the
        // Turkish locale.
        s->setLabel(QStringLiteral("%") + tr.toString(s->percentage() * 100, 'f', 1));
        s->setLabelVisible(true);
        // A thin slice has no room inside: its share stands outside, beside it.
        const bool thin = s->percentage() < 0.05;
        s->setLabelPosition(thin ? QPieSlice::LabelOutside : QPieSlice::LabelInsideHorizontal);
        s->setLabelColor(thin ? QColor(0x20, 0x20, 0x20) : QColor(Qt::white));
        QFont f = s->labelFont();
        f.setBold(true);
        s->setLabelFont(f);
        if (i < markers.size())
            markers[i]->setLabel(name + QStringLiteral(": ") + tr.toString(qlonglong(s->value())));
    }
}

CategoryBarChart::CategoryBarChart(QWidget *parent) : ChartWindow(parent)
{
    setObjectName(QStringLiteral("TFBGraf"));
    setWindowTitle(QStringLiteral("En Çok Okunan Kategorilerin Bar Grafiği"));
    QChart *c = chart();
    decorate(c, QStringLiteral("Kategorilere Göre En Çok Okunanlar\n"), 13);
    c->legend()->setAlignment(Qt::AlignRight);
    m_series = new QBarSeries(c);
    m_series->setObjectName(QStringLiteral("Series1"));
    m_series->setName(QStringLiteral("Kategoriler"));
    m_series->setBarWidth(0.9);
    m_series->setLabelsVisible(true);
    m_series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    m_series->setLabelsFormat(QStringLiteral("@value"));

    // Holds the tallest bar's value for sizing the value axis; it stays 0 when no rows are read.
    double top = 0;
    data::Dataset *q = DM->Qkate;
    if (ensureOpen(q)) {
        const int label = q->fieldIndex(QStringLiteral("KATEGORI")), value = q->fieldIndex(QStringLiteral("KITAPSAY"));
        // the bottom axis runs from 0 to 15: the sixteen most read categories
        for (int r = 0; r < q->rowCount() && r < kBars; ++r) {
            // Each category gets its own bar set with a single value, so the legend lists every
            // category and each bar has its own colour, with a darker border.
            auto *set = new QBarSet(q->value(r, label).toString());
            const double v = q->value(r, value).toDouble();
            set->append(v);
            set->setColor(colourAt(r));
            set->setBorderColor(colourAt(r).darker(130));
            set->setLabelColor(Qt::black);
            m_series->append(set);
            top = std::max(top, v);
        }
    }
    c->addSeries(m_series);
    // A single blank category with hidden labels puts all bar sets side by side at that one place.
    auto *x = new QBarCategoryAxis(c);
    x->append(QStringLiteral(" "));
    x->setLabelsVisible(false);
    x->setGridLineVisible(false);
    c->addAxis(x, Qt::AlignBottom);
    m_series->attachAxis(x);
    auto *y = new QValueAxis(c);
    y->setTitleText(QStringLiteral("En Çok Okunan Kategori Değerleri"));
    y->setLabelFormat(QStringLiteral("%d"));
    // room above the tallest bar for its value
    const double ceiling = top <= 0 ? 5 : std::ceil(top * 1.15);
    y->setRange(0, ceiling);
    y->applyNiceNumbers();
    c->addAxis(y, Qt::AlignLeft);
    m_series->attachAxis(y);
}
