#include "Attachment.h"
#include "Client.h"
#include "Error.h"
#include <QRegularExpression>
#include <ibase.h>

using namespace Firebird;

namespace fb {

namespace {

IXpbBuilder *dpbFor(Status &st, const QString &name, const ConnectParams &p)
{
    IXpbBuilder *dpb = util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    st.check();
    dpb->insertString(&st, isc_dpb_user_name, p.user.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_password, p.password.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, p.charset.toLatin1().constData());
    if (p.forcedWrites)
        dpb->insertInt(&st, isc_dpb_force_write, *p.forcedWrites ? 1 : 0);
    // A bare path must never slip through a local server that happens to hold the file.
    if (!isRemoteName(name))
        dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
    st.check();
    return dpb;
}

QByteArray nameBytes(const QString &name) { return name.toLocal8Bit(); }
}

bool isRemoteName(const QString &name)
{
    // URL forms of the client library: inet://host[:port]/path and kin.
    static const QRegularExpression url(QStringLiteral("^(inet4?|inet6|wnet|xnet)://"), QRegularExpression::CaseInsensitiveOption);
    if (url.match(name).hasMatch())
        return true;
    // Windows UNC (\\host\path) goes to a server as well.
    if (name.startsWith(QLatin1String("\\\\")))
        return true;
    qsizetype colon;
    if (name.startsWith(u'[')) {   // [IPv6 address], then the same rules
        const qsizetype close = name.indexOf(u']');
        if (close < 0)
            return false;
        colon = name.indexOf(u':', close);
    } else {
        colon = name.indexOf(u':');
    }
    // No colon: a bare path. One letter before it: a Windows drive (C:\, C:/).
    if (colon <= 1)
        return false;
    // The part before the colon is "host" or "host/port" (or "host/service"), never a
    // folder: a leading slash, a backslash or a second slash make it a local path.
    const QString host = name.left(colon);
    if (host.contains(u'\\'))
        return false;
    const QStringList parts = host.split(u'/');
    return parts.size() <= 2 && !parts.first().isEmpty() && !parts.last().isEmpty();
}

// ---------------------------------------------------------------- Attachment

Attachment::~Attachment()
{
    try {
        detach();
    } catch (...) {
    }
}

void Attachment::attach(const QString &name, const ConnectParams &params)
{
    detach();
    Status st;
    IXpbBuilder *dpb = dpbFor(st, name, params);
    m_att = provider()->attachDatabase(&st, nameBytes(name).constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    if (m_att)
        m_name = name;
    st.check();
}

void Attachment::create(const QString &name, const ConnectParams &params)
{
    detach();
    Status st;
    IXpbBuilder *dpb = dpbFor(st, name, params);
    dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1254");
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    dpb->insertInt(&st, isc_dpb_page_size, 8192);
    st.check();
    m_att = provider()->createDatabase(&st, nameBytes(name).constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    if (m_att)
        m_name = name;
    st.check();
}

void Attachment::detach()
{
    if (!m_att)
        return;
    Status st;
    m_att->detach(&st);
    if (st.operator&()->getState() & IStatus::STATE_ERRORS) {
        // The handle is gone either way; a dead server must not keep us attached.
        m_att->release();
        m_att = nullptr;
        st.check();
    }
    m_att = nullptr;
}

bool Attachment::ping()
{
    if (!m_att)
        return false;
    Status st;
    m_att->ping(&st);
    return !(st.operator&()->getState() & IStatus::STATE_ERRORS);
}

bool Attachment::cancelOperation()
{
    if (!m_att)
        return false;
    Status st;
    m_att->cancelOperation(&st, fb_cancel_raise);
    return !(st.operator&()->getState() & IStatus::STATE_ERRORS);
}

void Attachment::drop()
{
    if (!m_att)
        return;
    Status st;
    m_att->dropDatabase(&st);
    if (st.operator&()->getState() & IStatus::STATE_ERRORS) {
        st.check();
    }
    m_att = nullptr;
}

void Attachment::abandon()
{
    if (m_att)
        m_att->release();
    m_att = nullptr;
}

QString Attachment::serverVersion()
{
    Status st;
    const unsigned char items[] = {isc_info_firebird_version, isc_info_end};
    unsigned char buf[512] = {};
    m_att->getInfo(&st, sizeof items, items, sizeof buf, buf);
    st.check();
    // item, 2-byte length, count, then length-prefixed strings
    if (buf[0] != isc_info_firebird_version)
        return {};
    const unsigned len = buf[4];
    return QString::fromLatin1(reinterpret_cast<const char *>(buf + 5), len);
}

}
