/*
 * Stores the installed loans opener in a function-local static; opening does nothing until an
 * opener is set.
 */
#include "LoansWindow.h"

namespace members {

static std::function<void()> &opener()
{
    static std::function<void()> open;
    return open;
}

void setLoansWindowOpener(std::function<void()> open) { opener() = std::move(open); }

void openLoansWindow()
{
    if (opener())
        opener()();
}

}
