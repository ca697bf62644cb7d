#include "LoanDesk.h"
#include "DueListWindow.h"
#include "LoanFilterWindow.h"
#include "shell/MainWindow.h"
#include "shell/WindowRule.h"
#include <QAction>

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
    const struct { QAction *action; int page; } pages[] = {
        {ana.KitapOduncVer, 0}, {ana.KitapGeriAlma1, 1}, {ana.yeyeGreGeriAlam1, 6}, {ana.yelerinAldklarKitaplar1, 2},
        {ana.CezaAlanlarnListesi1, 3}, {ana.HasarlayanlarListesi1, 4}, {ana.KaybedenlerListesi1, 5}};
    for (const auto &p : pages) {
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

    // The loan table filter: two entries, one window.
    for (QAction *a : {ana.dnTablosuFiltreleme1, ana.dnTablosudetaylFiltreleme1}) {
        QObject::connect(a, &QAction::triggered, [] { openWindow<LoanFilterWindow>(true); });
        a->setEnabled(true);
    }
}
