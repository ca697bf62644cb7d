#include "Pickers.h"
#include "shell/TfrmAna.h"
#include <QAction>

void wireCatalogueCommands(TfrmAna &ana)
{
    // Reference tables: the "Yeni" menu opens the same lists that serve as pickers.
    QObject::connect(ana.Yenisnf1, &QAction::triggered, [] { openClassList(); });
    QObject::connect(ana.Yeninvan1, &QAction::triggered, [] { openTitleList(); });
    QObject::connect(ana.YeniKitapKategorisi1, &QAction::triggered, [] { openCategoryList(); });
    QObject::connect(ana.YeniDolap1, &QAction::triggered, [] { openShelfList(); });
    QObject::connect(ana.YeniParaBirimi1, &QAction::triggered, [] { openCurrencyList(); });
    for (QAction *a : {ana.Yenisnf1, ana.Yeninvan1, ana.YeniKitapKategorisi1, ana.YeniDolap1, ana.YeniParaBirimi1})
        a->setEnabled(true);
}
