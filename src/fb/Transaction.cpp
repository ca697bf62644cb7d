/*
 * Owns one Firebird transaction of an attachment: start fills a parameter block and opens the
 * handle, commit, rollback and abandon end it and clear the handle, and the destructor commits
 * whatever is still open.
 */
#include "Transaction.h"
#include "Client.h"
#include "Error.h"
#include <ibase.h>

using namespace Firebird;

namespace fb {

Transaction::~Transaction()
{
    if (m_tr) {
        try {
            // A transaction still open at destruction is committed; if that throws, the handle is
            // released instead, so no exception leaves the destructor.
            commit();
        } catch (...) {
            if (m_tr)
                m_tr->release();
            m_tr = nullptr;
        }
    }
}

void Transaction::start(Access access)
{
    Status st;
    IXpbBuilder *tpb = util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
    tpb->insertTag(&st, isc_tpb_read_committed);
    tpb->insertTag(&st, isc_tpb_rec_version);
    tpb->insertTag(&st, isc_tpb_nowait);
    tpb->insertTag(&st, access == Access::ReadOnly ? isc_tpb_read : isc_tpb_write);
    st.check();
    m_tr = m_att.raw()->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
    // Disposed before the check, so the builder is freed even when starting the transaction
    // failed.
    tpb->dispose();
    st.check();
}

void Transaction::commitRetaining()
{
    Status st;
    m_tr->commitRetaining(&st);
    st.check();
}

void Transaction::commit()
{
    if (!m_tr)
        return;
    Status st;
    m_tr->commit(&st);
    st.check();
    m_tr = nullptr;
}

void Transaction::abandon()
{
    if (m_tr)
        m_tr->release();
    m_tr = nullptr;
}

void Transaction::rollback()
{
    if (!m_tr)
        return;
    Status st;
    m_tr->rollback(&st);
    m_tr = nullptr;
    st.check();
}

}
