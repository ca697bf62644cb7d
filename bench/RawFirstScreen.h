#pragma once
// The yardstick of the timing programs: a statement as first written, through the raw API.
#include "common/Cp1254.h"
#include "fb/Client.h"
#include "fb/Transaction.h"
#include "fb/Attachment.h"
#include <QElapsedTimer>
#include <QString>
#include <vector>

namespace bench {

// The raw engine: prepare, open, fetch the first 100 rows into one buffer, close. -2 when
// the engine failed (a cancelled statement), everything freed all the same.
inline double rawFirstScreenMs(fb::Transaction &tr, const QString &sql)
{
    QElapsedTimer e;
    e.start();
    fb::Status st;
    const QByteArray text = cp1254::encode(sql);
    Firebird::IStatement *stmt = tr.attachment().raw()->prepare(&st, tr.raw(), text.size(), text.constData(), 3,
                                                      Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    if (st.operator&()->getState() & Firebird::IStatus::STATE_ERRORS)
        return -2;
    fb::Status ost;
    Firebird::IMessageMetadata *out = stmt->getOutputMetadata(&ost);
    std::vector<unsigned char> buf(out->getMessageLength(&ost));
    fb::Status cst;
    Firebird::IResultSet *rs = stmt->openCursor(&cst, tr.raw(), nullptr, nullptr, out, 0);
    bool failed = (cst.operator&()->getState() & Firebird::IStatus::STATE_ERRORS) || !rs;
    int rows = 0;
    if (!failed) {
        int r = Firebird::IStatus::RESULT_OK;
        fb::Status fst;
        while (rows < 100 && (r = rs->fetchNext(&fst, buf.data())) == Firebird::IStatus::RESULT_OK)
            ++rows;
        failed = r == Firebird::IStatus::RESULT_ERROR;
    }
    const double ms = e.nsecsElapsed() / 1e6;
    if (rs) {
        fb::Status x;
        rs->close(&x);
    }
    fb::Status y;
    stmt->free(&y);
    out->release();
    return failed ? -2 : ms;
}

}
