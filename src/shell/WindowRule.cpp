#include "WindowRule.h"

QMdiArea *&mdiArea()
{
    static QMdiArea *area = nullptr;
    return area;
}

void bringToFront(QWidget *w)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget())) {
        if (sub->isMinimized())
            sub->showNormal();
        sub->mdiArea()->setActiveSubWindow(sub);
        sub->raise();
        return;
    }
    if (w->isMinimized())
        w->showNormal();
    w->raise();
    w->activateWindow();
}

void maximiseInFrame(QWidget *w)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        sub->showMaximized();
    else
        w->showMaximized();
}

void showAsChild(QWidget *w, bool mdiChild)
{
    if (mdiChild && mdiArea()) {
        QMdiSubWindow *sub = mdiArea()->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(w->windowIcon());
        // A window that closes itself (its "Kapat" button) takes its frame along. Safe
        // also while the frame itself is being deleted: its pending deletion is dropped.
        QObject::connect(w, &QObject::destroyed, sub, &QObject::deleteLater);
        sub->show();
        return;
    }
    w->show();
}
