#include "SplashWindow.h"
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

// A plain borderless window rather than a splash-screen type, which some window
// managers keep on top: a connection failure box shown meanwhile must not hide behind it.
SplashWindow::SplashWindow(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Tlogoform"));
    setFixedSize(410, 138);
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void SplashWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QSvgRenderer(QStringLiteral(":/img/splash.svg")).render(&p, rect());
}
