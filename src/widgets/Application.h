#pragma once
#include <QApplication>

// Unexpected errors thrown by a handler (a Firebird error, a failed conversion)
// end here and are shown in the standard error box instead of ending the program.
class Application : public QApplication {
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
    // Database errors in Turkish with the engine's text as detail (dberr::describe).
    static void showException(const std::exception &e);
};
