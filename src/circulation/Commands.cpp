/*
 * Connects the circulation area's menu entries and tool buttons in the main window to the windows
 * they open, and enables each one. The loan desk's entries share one helper that opens the desk
 * and turns it to a page, and the due-list entries choose between its two lists. An express-desk
 * menu entry and tool button are created here. The new button's enabled state follows the loan
 * desk's button through an event filter parented to that button. Two filter entries open the same
 * filter window.
 */
#include "LoanDesk.h"
#include "DueListWindow.h"
#include "ExpressDesk.h"
#include "LoanFilterWindow.h"
#include "shell/MainWindow.h"
#include "shell/WindowRule.h"
#include <QAction>
#include <QEvent>
#include <QMenu>

namespace {
// The desk's commands end on their page, whether the desk was open or not.
void openDesk(int page)
{
    LoanDesk *desk = openWindow<LoanDesk>(true);
    desk->showPage(page);
}

void openDueList(bool soFar)
{
    DueListWindow *w = openWindow<DueListWindow>(true);
    if (soFar)
        w->showDueSoFar();
    else
        w->showDueToday();
}
}

void wireCirculationCommands(MainWindow &ana)
{
    // Each action maps to the desk page it opens, and the pages are not in menu order:
    // yeyeGreGeriAlam1 opens page 6, between the entries for pages 1 and 2.
    const struct { QAction *action; int page; } pages[] = {
        {ana.KitapOduncVer, 0}, {ana.KitapGeriAlma1, 1}, {ana.yeyeGreGeriAlam1, 6}, {ana.yelerinAldklarKitaplar1, 2},
        {ana.CezaAlanlarnListesi1, 3}, {ana.HasarlayanlarListesi1, 4}, {ana.KaybedenlerListesi1, 5}};
    for (const auto &p : pages) {
        // The pages array is local and is gone once this function returns, so each lambda captures
        // its own copy of the page number.
        const int page = p.page;
        QObject::connect(p.action, &QAction::triggered, [page] { openDesk(page); });
        p.action->setEnabled(true);
    }
    QObject::connect(ana.bkitapver, &QToolButton::clicked, [] { openDesk(0); });
    ana.bkitapver->setEnabled(true);

    QObject::connect(ana.BugunGelecek, &QAction::triggered, [] { openDueList(false); });
    QObject::connect(ana.GeciktirenlerListesi1, &QAction::triggered, [] { openDueList(true); });
    QObject::connect(ana.bbugun, &QToolButton::clicked, [] { openDueList(false); });
    ana.BugunGelecek->setEnabled(true);
    ana.GeciktirenlerListesi1->setEnabled(true);
    ana.bbugun->setEnabled(true);

    // The express desk: an entry under the desk's first one and a tool button beside the
    // last, usable whenever the desk's own button is.
    auto *express = new QAction(QStringLiteral("&Hızlı Ödünç Masası"), ana.mkitapver);
    express->setObjectName(QStringLiteral("HizliMasa1"));
    express->setShortcut(QKeySequence(Qt::Key_F9));
    const QList<QAction *> entries = ana.mkitapver->actions();
    // If KitapOduncVer is missing, indexOf gives -1, so the index is 0 and the entry goes before
    // the first action. If KitapOduncVer is last, value() past the end gives a null pointer, and
    // insertAction then appends.
    ana.mkitapver->insertAction(entries.value(entries.indexOf(ana.KitapOduncVer) + 1), express);
    QObject::connect(express, &QAction::triggered, [] { openWindow<ExpressDesk>(true); });
    auto *bhizli = new QToolButton(ana.Panel1);
    bhizli->setObjectName(QStringLiteral("bhizli"));
    bhizli->setText(QStringLiteral("Hızlı Masa"));
    bhizli->setIcon(ana.bkitapver->icon());
    bhizli->setIconSize(ana.bkitapver->iconSize());
    bhizli->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bhizli->setAutoRaise(true);
    bhizli->setFocusPolicy(Qt::NoFocus);
    // Absolute geometry inside Panel1: one pixel right of btnCikis, at y 3, with a fixed size of
    // 81×51.
    bhizli->setGeometry(ana.btnCikis->geometry().right() + 1, 3, 81, 51);
    // The filter below only sees later changes, so the current state is copied once here.
    bhizli->setEnabled(ana.bkitapver->isEnabled());
    QObject::connect(bhizli, &QToolButton::clicked, [] { openWindow<ExpressDesk>(true); });
    // Parented to the leader button, so it is deleted with it. It copies each EnabledChange of the
    // leader onto the follower and returns false so the leader still handles the event.
    struct FollowEnabled : QObject {
        QToolButton *follower;
        FollowEnabled(QToolButton *leader, QToolButton *f) : QObject(leader), follower(f) {}
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::EnabledChange)
                follower->setEnabled(static_cast<QWidget *>(o)->isEnabled());
            return false;
        }
    };
    ana.bkitapver->installEventFilter(new FollowEnabled(ana.bkitapver, bhizli));

    // The loan table filter: two entries, one window.
    for (QAction *a : {ana.dnTablosuFiltreleme1, ana.dnTablosudetaylFiltreleme1}) {
        QObject::connect(a, &QAction::triggered, [] { openWindow<LoanFilterWindow>(true); });
        a->setEnabled(true);
    }
}
