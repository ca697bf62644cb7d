#pragma once
#include <QStringList>

namespace fb {

// Cuts a script into its statements: ';' ends one, SET TERM changes the terminator
// for procedure and trigger bodies.
QStringList splitScript(const QString &script);

}
