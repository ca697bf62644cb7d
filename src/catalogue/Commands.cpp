#include "Pickers.h"
#include "DuplicateBarcodesWindow.h"
#include "BookListWindow.h"
#include "BookSearchWindow.h"
#include "shell/MainWindow.h"
#include "shell/WindowRule.h"
#include <QAction>

void wireCatalogueCommands(MainWindow &ana)
{
    // Reference tables: the "Yeni" menu opens the same lists that serve as pickers.
    QObject::connect(ana.Yenisnf1, &QAction::triggered, [] { openClassList(); });
    QObject::connect(ana.Yeninvan1, &QAction::triggered, [] { openTitleList(); });
    QObject::connect(ana.YeniKitapKategorisi1, &QAction::triggered, [] { openCategoryList(); });
    QObject::connect(ana.YeniDolap1, &QAction::triggered, [] { openShelfList(); });
    QObject::connect(ana.YeniParaBirimi1, &QAction::triggered, [] { openCurrencyList(); });
    for (QAction *a : {ana.Yenisnf1, ana.Yeninvan1, ana.YeniKitapKategorisi1, ana.YeniDolap1, ana.YeniParaBirimi1})
        a->setEnabled(true);

    // Books: the book list (menu and tool button) and the list of shared barcodes.
    QObject::connect(ana.YeniKitap1, &QAction::triggered, [] { openWindow<BookListWindow>(true); });
    QObject::connect(ana.bkitap, &QToolButton::clicked, [] { openWindow<BookListWindow>(true); });
    QObject::connect(ana.Ayn1, &QAction::triggered, [] { openWindow<DuplicateBarcodesWindow>(true); });
    ana.YeniKitap1->setEnabled(true);
    ana.bkitap->setEnabled(true);
    ana.Ayn1->setEnabled(true);

    // The book search: one window for the whole run, shown modally (menu and tool button).
    QObject::connect(ana.KitapArama1, &QAction::triggered, [] { showBookSearch(); });
    QObject::connect(ana.barama, &QToolButton::clicked, [] { showBookSearch(); });
    ana.KitapArama1->setEnabled(true);
    ana.barama->setEnabled(true);
}
