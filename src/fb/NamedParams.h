#pragma once
#include <QList>
#include <QString>

namespace fb {

// Splits "…:NAME…" into positional '?' and the names in order; ':' inside string
// literals, quoted names and comments is left alone.
QString convertNamedParams(const QString &sql, QList<QString> &names);

}
