#pragma once
#include "shell/WindowRule.h"
#include "widgets/WindowKit.h"
#include <QApplication>
#include <QString>

namespace data { class Command; class Dataset; struct SqlText; }

// Window steps of the reference tables and of the entry windows that use them as
// pickers; the general kit (button bars, shortcuts, the pick) is in widgets/WindowKit.
namespace refwin {

using widgets::barButton;
using widgets::buttonBar;
using widgets::centerOnScreen;
using widgets::closeWindow;
using widgets::headerPanel;
using widgets::pick;
using widgets::shortcut;

// The steps of "Sil" shared by every list: the question, the protected seed row
// (always id 1, whatever its name now is), and the in-use test, run through the data
// module's command. True = delete it.
bool confirmDelete(int id, const QString &protectedText, data::Command *inUse, const data::SqlText &inUseQuery,
                   const QString &inUseText);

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

// The window rule, made usable from inside a modal window. The arguments go to the
// constructor of a window that is not open yet.
template <class W, class... Args> W *openWindowAboveModal(bool mdiChild, Args &&...args)
{
    const bool modal = QApplication::activeModalWidget() != nullptr;
    W *w = openWindow<W>(mdiChild && !modal, std::forward<Args>(args)...);
    if (modal)
        liftAboveModal(w);
    return w;
}

}
