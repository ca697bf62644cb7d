/*
 * Process-wide singletons, created empty on first call and shared by reference.
 */
#include "Session.h"

Session &currentSession()
{
    static Session s;
    return s;
}

QString &programVersionText()
{
    static QString v;
    return v;
}
