#pragma once
#include "shell/WindowRule.h"
#include <QApplication>
#include <QKeySequence>
#include <QString>
#include <QToolButton>

class QAbstractButton;
class QLabel;
namespace data { class Command; class Dataset; }

// Pieces shared by the reference-table lists and dialogs (shelves, categories,
// currencies, classes, titles) and the member windows that use them as pickers.
namespace refwin {

// A bottom-bar button: picture beside the caption.
QToolButton *barButton(QWidget *parent, const QString &name, const QString &caption, const QString &icon,
                       const QString &hint = QString());
// The bottom bar holding the buttons, left to right.
QWidget *buttonBar(QWidget *parent, const QList<QAbstractButton *> &buttons);
// A navy caption strip over a list.
QLabel *headerPanel(QWidget *parent, const QString &text);
// Presses the button on the key while the window or one of its controls has the focus.
void shortcut(QWidget *window, const QKeySequence &key, QAbstractButton *button);
void centerOnScreen(QWidget *w);
// Closes a window, or the frame around it when it lives inside the main window.
void closeWindow(QWidget *w);

// The steps of "Sil" shared by every list: the question, the protected seed row
// (always id 1, whatever its name now is), and the in-use test. True = delete it.
bool confirmDelete(int id, const QString &protectedText, data::Command *inUse, const QString &param,
                   const QString &inUseText);

// "Seç": writes the list's current id into the book or member being entered.
// Refuses (with its message) when nothing is being entered or the list is empty.
bool pick(data::Dataset *target, const QString &targetField, data::Dataset *list, const QString &listKey);

// Posts the row an entry window holds; false when it was not saved. Text the database
// cannot hold is reported and the window stays open with the row as typed. A row that
// another workstation deleted meanwhile is reported and the window closes without
// counting as saved; the list has reloaded. Other errors go on to the caller.
bool postEntry(data::Dataset *ds, QWidget *window);

// After a pick: the focus goes on to the given box of the entry window, which is a
// window of its own and is brought back to the front. Called after the list has closed:
// closing a child window activates the main window again.
void focusEntryBox(QWidget *box);

// A window opened while a modal window is active (a picker opened from the member
// dialog that the loan desk shows modally) would be blocked by it; such a window is
// shown as a modal window of its own instead, above the one that opened it.
void liftAboveModal(QWidget *w);

// The window rule, made usable from inside a modal window.
template <class W> W *openWindowAboveModal(bool mdiChild)
{
    const bool modal = QApplication::activeModalWidget() != nullptr;
    W *w = openWindow<W>(mdiChild && !modal);
    if (modal)
        liftAboveModal(w);
    return w;
}

}
