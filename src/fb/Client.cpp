/*
 * Holds the process-wide Firebird master, utility and dispatcher interfaces, each fetched once on
 * first use. Status pairs a master-issued status with a checking wrapper and turns a failed call
 * into fb::Error.
 */
#include "Client.h"
#include "Error.h"

namespace fb {

Firebird::IMaster *master()
{
    static Firebird::IMaster *m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil *util()
{
    static Firebird::IUtil *u = master()->getUtilInterface();
    return u;
}

Firebird::IProvider *provider()
{
    static Firebird::IProvider *p = master()->getDispatcher();
    return p;
}

Status::Status() : m_status(master()->getStatus()), m_wrapper(m_status) {}

Status::~Status() { m_status->dispose(); }

void Status::check()
{
    if (m_wrapper.getState() & Firebird::IStatus::STATE_ERRORS) {
        Error e = Error::fromStatus(m_status);
        // Cleared before throwing so this Status can serve further calls once the caller catches
        // the error.
        m_wrapper.init();
        Error::reportIfConnectionLost(e);
        throw e;
    }
}
}
