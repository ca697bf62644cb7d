/*
 * Installs the program's organisation and application names and turns exceptions thrown while an
 * event is delivered into an error box, so they do not leave the event loop.
 */
#include "Application.h"
#include "Messages.h"
#include <exception>

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Tornavix"));
    setApplicationName(QStringLiteral("DAVRIK"));
}

void Application::showException(const std::exception &e)
{
    msg::error(QString::fromUtf8(e.what()), QStringLiteral("Hata"));
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        // A handler that throws reaches the catch blocks below; the event then counts as not
        // handled (false) and the loop goes on.
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        showException(e);
    } catch (...) {
        msg::error(QStringLiteral("Beklenmeyen bir hata oluştu."), QStringLiteral("Hata"));
    }
    return false;
}
