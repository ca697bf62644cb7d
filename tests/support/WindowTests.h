#pragma once
#include "widgets/DBControls.h"
#include "widgets/DBGrid.h"
#include "data/Dataset.h"
#include "shell/WindowRule.h"
#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QtTest>

// Small pieces the window tests share.
namespace windowtests {

// Closes and frees a window of the window rule if it is open.
template <class W> void closeIfOpen()
{
    if (W *w = windowRef<W>()) {
        w->close();
        delete w;
    }
}

// Closes every listed window that is open, in the order given.
template <class... W> void closeAll() { (closeIfOpen<W>(), ...); }

// Lets the change events of committed statements arrive before a case goes on.
inline void settle(int ms = 60) { QTest::qWait(ms); }

inline void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Chooses a line of a lookup list as the operator does.
inline void choose(widgets::DBLookupComboBox *box, int id)
{
    const int i = box->findData(id);
    QVERIFY2(i >= 0, qPrintable(QString::number(id)));
    box->setCurrentIndex(i);
    emit box->activated(i);
}

// A control of a window by its documented name (its objectName). A missing one ends the
// run: the test would otherwise go on against nothing.
template <class T = QWidget> T *control(const QObject *window, const QString &name)
{
    T *c = window->findChild<T *>(name);
    if (!c)
        qFatal("no control %s in %s", qPrintable(name), qPrintable(window->objectName()));
    return c;
}

// Chooses item i of a radio group, as a click does (its buttons are named group_i).
inline void pick(const QObject *window, const QString &group, int i)
{
    control<QAbstractButton>(window, QStringLiteral("%1_%2").arg(group).arg(i))->click();
}

// Every value of one column, all rows fetched.
inline QStringList column(data::Dataset *ds, const QString &field)
{
    ds->fetchAll();
    QStringList out;
    for (int r = 0; r < ds->rowCount(); ++r)
        out << ds->value(r, ds->fieldIndex(field)).toString();
    return out;
}

}
