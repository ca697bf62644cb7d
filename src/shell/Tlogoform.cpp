#include "Tlogoform.h"
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

// A plain borderless window rather than a splash-screen type, which some window
// managers keep on top: a connection failure box shown meanwhile must not hide behind it.
Tlogoform::Tlogoform(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("logoform"));
    setFixedSize(410, 138);
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void Tlogoform::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QSvgRenderer(QStringLiteral(":/img/splash.svg")).render(&p, rect());
}
