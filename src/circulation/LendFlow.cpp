/*
 * Runs one lend as the operator sees it. It calls checkLend on the shared data module and shows a
 * refusal box when a rule stops the lend, then asks for confirmation if that is wanted. It then
 * calls writeLoan and turns each result into a LendOutcome whose kind, refusal and text the caller
 * can act on.
 */
#include "LendFlow.h"
#include "common/Messages.h"
#include "common/Session.h"
#include "data/ErrorText.h"
#include "widgets/Application.h"
#include "data/TDM.h"

namespace circulation {

LendOutcome lendWithChecks(const Copy &copy, const Member &member, bool confirm)
{
    // kind starts as Failed, so an exception from the checks returns Failed with the server's text
    // and no refusal.
    LendOutcome out;
    Check check;
    try {
        check = checkLend(*DM, copy, member);
    } catch (const std::exception &e) {
        out.text = dberr::describe(e);
        Application::showException(e);
        return out;
    }
    if (!check.ok()) {
        out.kind = LendOutcome::Refused;
        out.refusal = check.refusal;
        out.text = check.text;
        msg::warning(check.text, check.title);
        return out;
    }
    // Declined leaves text empty, so a caller can tell a cancelled confirmation from a refusal.
    if (confirm && !msg::question(confirmationText(copy, member), QStringLiteral("Bilgi"))) {
        out.kind = LendOutcome::Declined;
        return out;
    }
    QString error;
    switch (writeLoan(*DM, copy, member, currentSession().userId.toInt(), &error, &out.oduncId)) {
    case WriteResult::Written:
        out.kind = LendOutcome::Lent;
        break;
    // writeLoan's second look found an open loan that appeared after checkLend passed, and it is
    // reported with the same refusal and text as checkLend's.
    case WriteResult::AlreadyLent:
        out.kind = LendOutcome::Refused;
        out.refusal = Check::AlreadyLent;
        out.text = QStringLiteral("Bu kitap başka kullanıcıya verilmiş!");
        msg::warning(out.text, QStringLiteral("Uyarı"));
        break;
    case WriteResult::Failed:
        // With error "x" the text is the message, a blank line and "x". With an empty error it is
        // the message alone.
        out.text = QStringLiteral("Bir sorun oluştu, kaydedilemedi!") + (error.isEmpty() ? QString() : QStringLiteral("\n\n") + error);
        msg::showMessage(out.text);
        break;
    }
    return out;
}

}
