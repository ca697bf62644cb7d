#pragma once
#include "Lending.h"

// The lend as the operator meets it: the checks with their refusal boxes, the
// confirmation (unless the workstation lends without asking) and the write with its
// failure message. The desk's lend button and the express desk share it.
namespace circulation {

struct LendOutcome {
    enum Kind { Lent, Refused, Declined, Failed } kind = Failed;
    Check::Refusal refusal = Check::None;
    int oduncId = 0;
    QString text;   // the refusal or failure as shown; empty when lent or declined
};
LendOutcome lendWithChecks(const Copy &copy, const Member &member, bool confirm);

}
