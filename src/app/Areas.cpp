#include "Areas.h"
#include "catalogue/Commands.h"
#include "circulation/Commands.h"
#include "circulation/MemberLoansWindow.h"
#include "exchange/Commands.h"
#include "members/Commands.h"
#include "members/LoansWindow.h"
#include "shell/MainWindow.h"
#include "shell/WindowRule.h"

void installAreas()
{
    // The order of the menu wiring is the order the modules were always wired in.
    addCommandWiring(wireCatalogueCommands);
    addCommandWiring(wireMemberCommands);
    addCommandWiring(wireCirculationCommands);
    addCommandWiring(wireExchangeCommands);
    members::setLoansWindowOpener([] {
        // An open loans window follows the member asked for now: its caption and its rows.
        if (MemberLoansWindow *w = windowRef<MemberLoansWindow>()) {
            w->showMember();
            bringToFront(w);
            return;
        }
        openWindow<MemberLoansWindow>(false);
    });
}
