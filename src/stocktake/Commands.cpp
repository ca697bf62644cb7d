#include "Commands.h"
#include "StocktakeWindow.h"
#include "shell/MainWindow.h"
#include "shell/WindowRule.h"
#include <QAction>
#include <QMenu>

void wireStocktakeCommands(MainWindow &ana)
{
    // At the end of the desk's menu, after the loss list it may add to.
    ana.mkitapver->addSeparator()->setObjectName(QStringLiteral("N_sayim"));
    auto *count = ana.mkitapver->addAction(QStringLiteral("Kitap &Sayımı"));
    count->setObjectName(QStringLiteral("KitapSayimi1"));
    QObject::connect(count, &QAction::triggered, [] { openWindow<StocktakeWindow>(true); });
}
