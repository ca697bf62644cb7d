/*
 * Keeps one shared progress window in FBAR: progressWindow() creates it on first use, a
 * constructed window claims FBAR only while it is empty, and the destructor clears it. begin
 * resets the bar and shows the window, step advances it, and close only hides it.
 */
#include "ProgressWindow.h"
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>

ProgressWindow *FBAR = nullptr;

ProgressWindow *progressWindow()
{
    if (!FBAR)
        FBAR = new ProgressWindow(qApp->activeWindow());
    return FBAR;
}

ProgressWindow::ProgressWindow(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TFBAR"));
    setFixedSize(396, 40);
    PB1 = new QProgressBar(this);
    PB1->setObjectName(QStringLiteral("PB1"));
    PB1->setGeometry(8, 10, 380, 20);
    PB1->setTextVisible(false);
    if (!FBAR)
        FBAR = this;
}

ProgressWindow::~ProgressWindow()
{
    if (FBAR == this)
        FBAR = nullptr;
}

void ProgressWindow::begin(int maximum, const QString &caption)
{
    PB1->setMinimum(0);
    PB1->setMaximum(std::max(0, maximum));
    PB1->setValue(0);
    if (!caption.isNull())
        setWindowTitle(caption);
    show();
    raise();
    repaint();
}

void ProgressWindow::step(const QString &caption)
{
    // Extra steps past the maximum leave the bar full.
    PB1->setValue(std::min(PB1->value() + 1, PB1->maximum()));
    if (!caption.isNull())
        setWindowTitle(caption);
    // Painting every row would cost more than the rows themselves on a long list.
    static QElapsedTimer sinceLastPaint;
    // Example: 1000 quick rows repaint about once every 40 ms, and the final row always repaints,
    // so the bar ends full.
    if (isVisible() && (!sinceLastPaint.isValid() || sinceLastPaint.elapsed() >= 40 || PB1->value() == PB1->maximum())) {
        repaint();
        sinceLastPaint.start();
    }
}

void ProgressWindow::showEvent(QShowEvent *e)
{
    // Centred on the main window.
    QWidget *main = parentWidget() ? parentWidget()->window() : nullptr;
    if (main)
        move(main->geometry().center() - QPoint(width() / 2, height() / 2));
    QWidget::showEvent(e);
}

void ProgressWindow::closeEvent(QCloseEvent *e)
{
    hide();
    // Ignoring the close keeps the hidden window alive for the next begin.
    e->ignore();
}
