#pragma once
#include <QString>

// The logged-in operator, filled once by the login and read everywhere else.
struct Session {
    QString operatorName;
    QString level;    // authority level as text: "100", "99", "98"
    QString userId;   // KULLANICIID as text
};

Session &currentSession();

// Shown in the status bar: first the server's version, then the program's own label.
QString &programVersionText();
