#include "Tlogoform.h"
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

Tlogoform::Tlogoform(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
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
