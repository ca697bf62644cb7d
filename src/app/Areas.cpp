#include "Areas.h"
#include "catalogue/BookSearchWindow.h"
#include "catalogue/Commands.h"
#include "exchange/Export.h"
#include "shell/SheetExport.h"
#include "circulation/Commands.h"
#include "circulation/MemberLoansWindow.h"
#include "maintenance/Commands.h"
#include "exchange/Commands.h"
#include "members/Commands.h"
#include "members/LoansWindow.h"
#include "shell/MainWindow.h"
#include "shell/WindowRule.h"
#include "writer/Commands.h"
#include "stats/Commands.h"
#include "stocktake/Commands.h"

void installAreas()
{
    // The order of the menu wiring is the order the modules were always wired in.
    addCommandWiring(wireCatalogueCommands);
    addCommandWiring(wireMemberCommands);
    addCommandWiring(wireCirculationCommands);
    addCommandWiring(wireWriterCommands);
    addCommandWiring(wireMaintenanceCommands);
    addCommandWiring(wireStatsCommands);
    addCommandWiring(wireExchangeCommands);
    addCommandWiring(wireStocktakeCommands);
    members::setLoansWindowOpener([] {
        // An open loans window follows the member asked for now: its caption and its rows.
        if (MemberLoansWindow *w = windowRef<MemberLoansWindow>()) {
            w->showMember();
            bringToFront(w);
            return;
        }
        openWindow<MemberLoansWindow>(false);
    });
    // The book search is the third window of the whole run.
    addWholeRunWindow(3, [](MainWindow &ana) { bookSearchWindow(&ana); });
    // The book search and the loan table filter export through the spreadsheet layer.
    sheet::setExporter([](QWidget *parent, const sheet::Layout &l, int rows, const sheet::RowSource &source,
                          const QString &path) {
        exchange::SheetLayout layout{l.title, l.headerColour, {}, l.barcodeColumn};
        for (int c = 0; c < l.headers.size(); ++c)
            layout.columns << exchange::SheetColumn{QString(), l.headers[c], l.widths.value(c)};
        if (!path.isEmpty())
            exchange::setNextSaveName(path);
        return exchange::exportWithDialog(parent, [&](const QString &file) {
            int row = 0;
            return exchange::writeSheet(layout, file, rows, [&](QVariantList &values) {
                if (row >= rows)
                    return false;
                values = source(row++);
                return true;
            });
        });
    });
}
