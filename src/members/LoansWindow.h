#pragma once
#include <functional>

// The member list shows a member's loans in a window of the circulation area, which
// sits above this one (it lends to members), so the program installs that window at
// start instead of this area including it.
namespace members {

void setLoansWindowOpener(std::function<void()> open);
// Shows the loans of the member current in DM->Tuyeler (QOduncFiltre already holds them).
void openLoansWindow();

}
