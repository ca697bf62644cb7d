/*
 * Connects the three exchange menu actions of the main window to their windows and enables the
 * actions. Each action shows a window that lives for the whole run and calls its FormShow only
 * when the window was hidden, so a window already on screen keeps its state.
 */
#include "Commands.h"
#include "ExchangeWindow.h"
#include "OverdueExportWindow.h"
#include "shell/MainWindow.h"
#include "shell/WindowRule.h"
#include <QAction>

namespace {
// The exchange windows live for the whole run: a command shows one and runs its show step.
template <class W> void showWholeRun(W *w)
{
    const bool wasVisible = w->isVisible();
    w->show();
    bringToFront(w);
    if (!wasVisible)
        w->FormShow();
}
}

void wireExchangeCommands(MainWindow &ana)
{
    QObject::connect(ana.ExceldenKitapListesi1, &QAction::triggered,
                     [] { showWholeRun(exchange::BookExchangeWindow::instance()); });
    QObject::connect(ana.ExceldenyeListesiAl1, &QAction::triggered,
                     [] { showWholeRun(exchange::MemberExchangeWindow::instance()); });
    QObject::connect(ana.dnalpgetirmeyenlerlistesi1, &QAction::triggered,
                     [] { showWholeRun(exchange::OverdueExportWindow::instance()); });
    for (QAction *a : {ana.ExceldenKitapListesi1, ana.ExceldenyeListesiAl1, ana.dnalpgetirmeyenlerlistesi1})
        a->setEnabled(true);
}
