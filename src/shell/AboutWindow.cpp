/*
 * Builds a fixed-size dialog with the product picture, the notice lines and two memory labels, and
 * fills the labels when FormShow runs. The memory figures come from memoryStatus, which asks
 * Windows directly and elsewhere reads /proc/meminfo through parseMeminfo. The two text helpers
 * turn the result into the label texts. The constructor leaves the labels empty, so FormShow must
 * be called before the window is shown, and each call reads memory afresh.
 */
#include "AboutWindow.h"
#include "MainWindow.h"
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>
#include <QPainter>
#include <QVBoxLayout>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace about {

MemoryStatus parseMeminfo(const QByteArray &meminfo)
{
    // Total, available and free start at -1 so a missing key can be told from a zero; buffers and
    // cached start at 0 because they only add to free.
    qint64 total = -1, available = -1, free = -1, buffers = 0, cached = 0;
    for (const QByteArray &line : meminfo.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon).trimmed();
        // A line such as "MemTotal:  8000000 kB" gives key "MemTotal" and parts {"8000000", "kB"};
        // lines without a colon or without a number first are skipped.
        const QList<QByteArray> parts = line.mid(colon + 1).simplified().split(' ');
        bool ok = false;
        const qint64 kb = parts.value(0).toLongLong(&ok);
        if (!ok)
            continue;
        if (key == "MemTotal")
            total = kb;
        else if (key == "MemAvailable")
            available = kb;
        else if (key == "MemFree")
            free = kb;
        else if (key == "Buffers")
            buffers = kb;
        else if (key == "Cached")
            cached = kb;
    }
    MemoryStatus s;
    // Without a usable MemTotal the status stays zero: 0 bytes, 0 %.
    if (total <= 0)
        return s;
    // Example: MemFree 1000000, Buffers 200000 and Cached 800000 with no MemAvailable give
    // available 2000000; with no MemFree either, available equals total and the load is 0 %.
    if (available < 0)
        available = free < 0 ? total : free + buffers + cached;
    // The clamp keeps the load within 0..100; total 8000000 with available 2000000 gives 6000000 *
    // 100 / 8000000 = 75.
    available = std::clamp<qint64>(available, 0, total);
    s.totalBytes = quint64(total) * 1024;
    s.loadPercent = int((total - available) * 100 / total);
    return s;
}

MemoryStatus memoryStatus()
{
#ifdef Q_OS_WIN
    MEMORYSTATUSEX m;
    // GlobalMemoryStatusEx needs dwLength set before the call; a failed call leaves the status
    // zero.
    m.dwLength = sizeof(m);
    MemoryStatus s;
    if (GlobalMemoryStatusEx(&m)) {
        s.totalBytes = m.ullTotalPhys;
        s.loadPercent = int(m.dwMemoryLoad);
    }
    return s;
#else
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return parseMeminfo(f.readAll());
#endif
}

QString physicalMemoryText(quint64 totalBytes)
{
    // The grouping is the Turkish one whatever the machine's locale: the program is Turkish.
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(totalBytes / 1024) + QStringLiteral(" KB");
}

QString loadText(int percent) { return QStringLiteral("% %1 ").arg(percent); }

QStringList noticeLines()
{
    return {QStringLiteral("© Tornavix Yazılım. Tüm hakları saklıdır."), MainWindow::webAddress(),
            QStringLiteral("destek@tornavix.com.tr")};
}

}

AboutWindow::AboutWindow(QWidget *parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("TFHakkinda"));
    setWindowTitle(QStringLiteral("Tornavix DAVRIK * %1 *").arg(MainWindow::webAddress()));
    setFixedSize(383, 228);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(27, 8, 27, 8);
    v->setSpacing(3);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setFixedSize(329, 97);
    picture->setFrameShape(QFrame::Panel);
    picture->setFrameShadow(QFrame::Raised);
    picture->setLineWidth(2);
    {
        // The pixmap is 4 pixels smaller than the label each way to leave room for the 2-pixel
        // raised frame, and the logo is scaled into a further 2-pixel inset and centred; an
        // invalid logo leaves it plain white.
        QPixmap pm(325, 93);
        pm.fill(Qt::white);
        QPainter p(&pm);
        QSvgRenderer logo(QStringLiteral(":/img/logo.svg"));
        if (logo.isValid()) {
            QSizeF s = logo.defaultSize();
            s.scale(QSizeF(321, 89), Qt::KeepAspectRatio);
            logo.render(&p, QRectF((325 - s.width()) / 2, (93 - s.height()) / 2, s.width(), s.height()));
        }
        picture->setPixmap(pm);
    }
    v->addWidget(picture, 0, Qt::AlignHCenter);
    for (const QString &line : about::noticeLines()) {
        auto *l = new QLabel(line, this);
        l->setAlignment(Qt::AlignHCenter);
        v->addWidget(l);
    }
    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    v->addWidget(rule);
    auto *g = new QGridLayout;
    g->setVerticalSpacing(1);
    g->addWidget(new QLabel(QStringLiteral("Toplam Fiziksel Hafıza:"), this), 0, 0);
    PhysMem = new QLabel(this);
    PhysMem->setObjectName(QStringLiteral("PhysMem"));
    g->addWidget(PhysMem, 0, 1, Qt::AlignRight);
    g->addWidget(new QLabel(QStringLiteral("Kullanılan Hafıza "), this), 1, 0);
    FreeRes = new QLabel(this);
    FreeRes->setObjectName(QStringLiteral("FreeRes"));
    g->addWidget(FreeRes, 1, 1, Qt::AlignRight);
    v->addLayout(g);
    auto *ok = new QPushButton(QStringLiteral("&Tamam"), this);
    ok->setObjectName(QStringLiteral("bokey"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    v->addWidget(ok, 0, Qt::AlignHCenter);
}

void AboutWindow::FormShow()
{
    const about::MemoryStatus m = about::memoryStatus();
    PhysMem->setText(about::physicalMemoryText(m.totalBytes));
    FreeRes->setText(about::loadText(m.loadPercent));
    // Centres the window on its screen's available area using its fixed 383 × 228 size.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}
