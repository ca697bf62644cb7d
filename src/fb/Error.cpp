#include "Error.h"
#include "Client.h"
#include <firebird/Interface.h>
#include <ibase.h>
#include <atomic>

namespace fb {

namespace {
std::atomic<Error::LostHandler> g_lostHandler{nullptr};
std::atomic<bool> g_offered{false};
}

Error::Error(const QString &message, int sqlCode, long gdsCode)
    : std::runtime_error(message.toStdString()), m_message(message), m_sqlCode(sqlCode), m_gdsCode(gdsCode)
{
    if (gdsCode)
        m_codes.append(gdsCode);
}

bool Error::isLockConflict() const
{
    for (long c : m_codes)
        if (c == isc_lock_conflict || c == isc_update_conflict || c == isc_deadlock || c == isc_lock_timeout)
            return true;
    return m_sqlCode == -913 || (m_sqlCode == -901 && m_message.contains(QLatin1String("conflict")));
}

bool Error::isConnectionLost() const
{
    // Not isc_network_error alone: it also comes with a refused first connect, which is
    // a failed start, not a lost connection; a refused connect carries isc_net_connect_err.
    for (long c : m_codes)
        switch (c) {
        case isc_net_read_err: case isc_net_write_err: case isc_att_shutdown: case isc_shutdown:
        case isc_lost_db_connection: case isc_conn_lost: case isc_net_server_shutdown:
            return true;
        default:
            break;
        }
    return false;
}

void Error::setConnectionLostHandler(LostHandler handler) { g_lostHandler = handler; }

bool Error::reconnectOffered() { return g_offered; }
void Error::setReconnectOffered(bool on) { g_offered = on; }

void Error::reportIfConnectionLost(const Error &e)
{
    // "Not attached" too: after a failed reconnect the program may want to offer again.
    if (LostHandler h = g_lostHandler.load(); h && (e.isConnectionLost() || e.hasCode(isc_bad_db_handle)))
        h(e);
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
    Error e(QString::fromLocal8Bit(buffer).trimmed(), sqlCode, gds);
    // Every code of the vector: the telling one is often not the first
    // ("lock conflict on no wait transaction" - "update conflicts with concurrent update").
    for (const intptr_t *p = vector; p && *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        if (kind == isc_arg_cstring) {
            p += 2;
            continue;
        }
        if (kind == isc_arg_gds && *p && !e.m_codes.contains(long(*p)))
            e.m_codes.append(long(*p));
        ++p;
    }
    return e;
}
}
