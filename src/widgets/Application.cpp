/*
 * Keeps the program running when an event handler throws: notify wraps every event delivery,
 * passes standard exceptions to showException and answers anything else with a generic error box.
 */
#include "Application.h"
#include "MessageBoxes.h"
#include "common/Messages.h"
#include "data/ErrorText.h"
#include "fb/Error.h"
#include <exception>

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Tornavix"));
    setApplicationName(QStringLiteral("DAVRIK"));
    msg::installMessageBoxes();
}

void Application::showException(const std::exception &e)
{
    // A lost connection has its own question (reconnect or not), asked once it is seen.
    if (const auto *f = dynamic_cast<const fb::Error *>(&e); f && fb::Error::reconnectOffered())
        if (f->isConnectionLost() || f->isNotAttached())
            return;
    dberr::show(e);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        showException(e);
    } catch (...) {
        msg::error(QStringLiteral("Beklenmeyen bir hata oluştu."), QStringLiteral("Hata"));
    }
    // After an error box the event counts as not handled, and later events are delivered as usual.
    return false;
}
