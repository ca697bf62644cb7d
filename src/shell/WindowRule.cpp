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

void showAsChild(QWidget *w, bool mdiChild)
{
    if (mdiChild && mdiArea()) {
        QMdiSubWindow *sub = mdiArea()->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(w->windowIcon());
        sub->show();
        return;
    }
    w->show();
}
