/*
 * Connects the main window's statistics menu entries and statistics tool button to openWindow and
 * enables each one. The reader and book lists open inside the main frame (true); the class,
 * category and program statistics open as separate windows. A later trigger brings an existing
 * window forward through openWindow instead of making a second one.
 */
#include "Commands.h"
#include "ProgramStatisticsWindow.h"
#include "TopBooksWindow.h"
#include "TopCategoriesWindow.h"
#include "TopClassesWindow.h"
#include "TopReadersWindow.h"
#include "shell/MainWindow.h"
#include "shell/WindowRule.h"
#include <QAction>

void wireStatsCommands(MainWindow &ana)
{
    auto wire = [](QAction *a, auto open) {
        QObject::connect(a, &QAction::triggered, open);
        a->setEnabled(true);
    };
    wire(ana.enokkitapOkuyanlar1, [] { openWindow<TopReadersWindow>(true); });
    wire(ana.EnokokunanKitaplar2, [] { openWindow<TopBooksWindow>(true); });
    wire(ana.EnokKitapOkuyanSnflar1, [] { openWindow<TopClassesWindow>(false); });
    wire(ana.EnokOkunanKategoriler1, [] { openWindow<TopCategoriesWindow>(false); });
    wire(ana.Istatistik, [] { openWindow<ProgramStatisticsWindow>(false); });
    QObject::connect(ana.bistatistik, &QToolButton::clicked, [] { openWindow<ProgramStatisticsWindow>(false); });
    ana.bistatistik->setEnabled(true);
}
