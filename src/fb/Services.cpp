/*
 * Drives backup and restore through the Firebird services manager. backup and restore each build a
 * start request and hand it to run. run attaches to the service manager, starts the action, then
 * polls for output lines and passes each one to onLine until the server reports none left. run
 * owns the start builder and disposes of it on every path, and it detaches the service whether
 * polling ends normally or through an exception.
 */
#include "Services.h"
#include "Attachment.h"
#include "Client.h"
#include "Error.h"
#include "common/Cp1254.h"
#include <QScopeGuard>
#include <ibase.h>

using namespace Firebird;

namespace fb::services {

namespace {

IService *attachService(Status &st, const QString &server, const ConnectParams &p)
{
    IXpbBuilder *spb = util()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
    st.check();
    spb->insertString(&st, isc_spb_user_name, p.user.toUtf8().constData());
    spb->insertString(&st, isc_spb_password, p.password.toUtf8().constData());
    // With no server name, the attach is local with the provider list set to the embedded engine.
    if (server.isEmpty())
        spb->insertString(&st, isc_spb_config, "Providers=Engine12");
    st.check();
    const QByteArray name = server.isEmpty() ? QByteArray("service_mgr") : (server + QStringLiteral(":service_mgr")).toLocal8Bit();
    IService *svc = provider()->attachServiceManager(&st, name.constData(), spb->getBufferLength(&st), spb->getBuffer(&st));
    // The attach parameter block is disposed of before the status is checked, so it is freed even
    // when attaching failed.
    spb->dispose();
    st.check();
    return svc;
}

// Runs the service request built in start and disposes of it, also when it fails.
void run(const QString &server, const ConnectParams &p, IXpbBuilder *start, Status &st,
         const std::function<void(const QString &)> &onLine)
{
    const auto dispose = qScopeGuard([start] { start->dispose(); });
    IService *svc = attachService(st, server, p);
    try {
        svc->start(&st, start->getBufferLength(&st), start->getBuffer(&st));
        st.check();
        const unsigned char items[] = {isc_info_svc_line};
        for (;;) {
            unsigned char buf[4096] = {};
            svc->query(&st, 0, nullptr, sizeof items, items, sizeof buf, buf);
            st.check();
            if (buf[0] != isc_info_svc_line)
                break;
            // Each reply is the item tag, a two-byte little-endian length, then the text. A zero
            // length means the service has no more output.
            const unsigned len = buf[1] | (buf[2] << 8);
            if (len == 0)
                break;
            if (onLine)
                onLine(QString::fromUtf8(reinterpret_cast<const char *>(buf + 3), int(len)));
        }
    } catch (...) {
        // Detaching uses a separate status, so a failure there does not replace the error being
        // rethrown.
        Status s2;
        svc->detach(&s2);
        throw;
    }
    svc->detach(&st);
}
}

void backup(const QString &server, const ConnectParams &p, const QString &database, const QString &backupFile,
            const std::function<void(const QString &)> &onLine)
{
    Status st;
    IXpbBuilder *b = util()->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
    b->insertTag(&st, isc_action_svc_backup);
    b->insertString(&st, isc_spb_dbname, database.toLocal8Bit().constData());
    b->insertString(&st, isc_spb_bkp_file, backupFile.toLocal8Bit().constData());
    b->insertTag(&st, isc_spb_verbose);
    st.check();
    run(server, p, b, st, onLine);
}

void restore(const QString &server, const ConnectParams &p, const QString &backupFile, const QString &database,
             bool replace, const std::function<void(const QString &)> &onLine)
{
    Status st;
    IXpbBuilder *b = util()->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
    b->insertTag(&st, isc_action_svc_restore);
    b->insertString(&st, isc_spb_bkp_file, backupFile.toLocal8Bit().constData());
    b->insertString(&st, isc_spb_dbname, database.toLocal8Bit().constData());
    // replace picks between overwriting an existing database and creating a new one only.
    b->insertInt(&st, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
    b->insertTag(&st, isc_spb_verbose);
    st.check();
    run(server, p, b, st, onLine);
}
}
