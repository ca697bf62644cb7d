#pragma once
#include <QWidget>
#include <QtGlobal>

namespace windowtests {

// A control of a window by its documented name (its objectName), so tests do not
// depend on the members that hold it.
template <class T = QWidget> T *control(const QWidget *window, const char *name)
{
    T *c = window->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("%s has no control %s", qPrintable(window->objectName()), name);
    return c;
}

}
