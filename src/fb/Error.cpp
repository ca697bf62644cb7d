#include "Error.h"
#include "Client.h"
#include "common/Cp1254.h"
#include <firebird/Interface.h>
#include <ibase.h>
#include <atomic>
#include <initializer_list>

namespace fb {

namespace {
std::atomic<Error::LostHandler> g_lostHandler{nullptr};
std::atomic<bool> g_offered{false};

struct Rule {
    std::initializer_list<long> codes;
    Error::Kind kind;
};

// Checked in this order: the first rule with a code in the error wins, so the telling
// codes come before the general ones that accompany them.
const Rule kRules[] = {
    {{isc_net_read_err, isc_net_write_err, isc_att_shutdown, isc_shutdown, isc_lost_db_connection, isc_conn_lost,
      isc_net_server_shutdown}, Error::Kind::ConnectionLost},
    {{isc_lock_conflict, isc_deadlock, isc_update_conflict, isc_lock_timeout}, Error::Kind::LockConflict},
    {{isc_unique_key_violation, isc_no_dup}, Error::Kind::Duplicate},
    {{isc_foreign_key}, Error::Kind::ForeignKey},
    {{isc_transliteration_failed}, Error::Kind::Characters},
    {{isc_string_truncation, isc_numeric_out_of_range, isc_arith_except}, Error::Kind::TooLarge},
    {{isc_convert_error}, Error::Kind::Conversion},
    {{isc_not_valid, isc_check_constraint}, Error::Kind::Validation},
    {{isc_except}, Error::Kind::Rejected},
    {{isc_login}, Error::Kind::Login},
    {{isc_net_connect_err, isc_net_lookup_err, isc_network_error}, Error::Kind::Unreachable},
    {{isc_lock_dir_access}, Error::Kind::LockFolder},
    {{isc_sys_request}, Error::Kind::OsRefused},
    {{isc_bad_db_format, isc_wrong_ods}, Error::Kind::NotDatabase},
    {{isc_read_only_database}, Error::Kind::ReadOnly},
    {{isc_no_priv}, Error::Kind::NoPermission},
    {{isc_bad_db_handle, isc_bad_trans_handle}, Error::Kind::NotAttached},
    {{isc_dsql_error, isc_dsql_relation_err}, Error::Kind::Syntax},
};
}

Error::Kind Error::kind() const
{
    if (m_codes.isEmpty())
        return Kind::Program;
    // The engine's own lock on the file: another engine instance holds it.
    if (m_message.contains(QLatin1String("incompatible with current")))
        return Kind::InUse;
    for (const Rule &r : kRules)
        for (long c : r.codes)
            if (hasCode(c))
                return r.kind;
    if (hasCode(isc_io_error) || hasCode(isc_io_open_err) || hasCode(isc_io_access_err))
        return Kind::FileAccess;
    return Kind::Other;
}

bool Error::isNotAttached() const { return hasCode(isc_bad_db_handle); }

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
    if (LostHandler h = g_lostHandler.load(); h && (e.isConnectionLost() || e.isNotAttached()))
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

UnstorableText::UnstorableText(const QString &characters)
    : Error(cp1254::refusalText(characters), -303), m_characters(characters) {}

void UnstorableText::check(const QString &text)
{
    const QString bad = cp1254::unencodable(text);
    if (!bad.isEmpty())
        throw UnstorableText(bad);
}
}
