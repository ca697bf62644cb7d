/*
 * Opens the member entry dialog for a new member, then blocks in a local event loop until the
 * dialog is destroyed. It returns whether memberSaved was emitted.
 */
#include "MemberEntry.h"
#include "MemberEntryWindow.h"
#include "catalogue/ReferenceCommon.h"
#include "shell/WindowRule.h"
#include <QEventLoop>
#include <QPointer>

bool addMemberThroughEntryDialog()
{
    // A member already being entered keeps its dialog; nothing new is started.
    if (MemberEntryWindow *open = windowRef<MemberEntryWindow>()) {
        bringToFront(open);
        return false;
    }
    QPointer<MemberEntryWindow> w = openWindow<MemberEntryWindow>(false, MemberEntryWindow::adding());
    bool saved = false;
    QObject::connect(w, &MemberEntryWindow::memberSaved, [&saved] { saved = true; });
    refwin::liftAboveModal(w);
    QEventLoop loop;
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    // If the window is already gone, the QPointer is null and nothing would ever quit the loop, so
    // exec is skipped.
    if (w)
        loop.exec();
    return saved;
}
