/*
 * Makes the main window's member menu action and toolbar button open the member list, then enables
 * both of them.
 */
#include "MemberListWindow.h"
#include "shell/MainWindow.h"
#include "shell/WindowRule.h"
#include <QAction>

void wireMemberCommands(MainWindow &ana)
{
    QObject::connect(ana.Yeniye1, &QAction::triggered, [] { openWindow<MemberListWindow>(true); });
    QObject::connect(ana.buye, &QToolButton::clicked, [] { openWindow<MemberListWindow>(true); });
    ana.Yeniye1->setEnabled(true);
    ana.buye->setEnabled(true);
}
