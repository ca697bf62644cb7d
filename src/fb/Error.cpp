#include "Error.h"
#include "Client.h"
#include "common/Cp1254.h"
#include <firebird/Interface.h>
#include <ibase.h>

namespace fb {

Error::Error(const QString &message, int sqlCode, long gdsCode)
    : std::runtime_error(message.toStdString()), m_message(message), m_sqlCode(sqlCode), m_gdsCode(gdsCode) {}

bool Error::isLockConflict() const
{
    return m_gdsCode == isc_lock_conflict || m_gdsCode == isc_update_conflict || m_gdsCode == isc_deadlock
        || m_sqlCode == -913 || m_sqlCode == -901 && m_message.contains(QLatin1String("conflict"));
}

Error Error::fromStatus(Firebird::IStatus *status)
{
    char buffer[2048];
    util()->formatStatus(buffer, sizeof buffer, status);
    const intptr_t *vector = status->getErrors();
    const int sqlCode = isc_sqlcode(vector);
    long gds = 0;
    if (vector && vector[0] == isc_arg_gds)
        gds = static_cast<long>(vector[1]);
    // The message comes in the server's character set; plain ASCII in practice, UTF-8 otherwise.
    return Error(QString::fromLocal8Bit(buffer).trimmed(), sqlCode, gds);
}

UnstorableText::UnstorableText(const QString &characters)
    : Error(cp1254::refusalText(characters), -303), m_characters(characters) {}

void UnstorableText::check(const QString &text)
{
    const QString bad = cp1254::unencodable(text);
    if (!bad.isEmpty())
        throw UnstorableText(bad);
}
}
