#include "Events.h"
#include "Attachment.h"
#include "Client.h"
#include "Error.h"
#include <QMutex>
#include <ibase.h>
#include <atomic>
#include <cstring>

using namespace Firebird;

namespace fb {

class EventCallback : public IEventCallbackImpl<EventCallback, CheckStatusWrapper> {
public:
    EventCallback(EventListener *l, int registration) : m_listener(l), m_registration(registration) {}
    void addRef() override { ++m_refs; }
    int release() override
    {
        if (--m_refs == 0) {
            delete this;
            return 0;
        }
        return 1;
    }
    void eventCallbackFunction(unsigned length, const unsigned char *events) override
    {
        // The remote client also calls back with nothing when a handle is released.
        if (!length || !events)
            return;
        QMutexLocker lock(&m_mutex);
        if (m_listener)
            QMetaObject::invokeMethod(m_listener, "delivered", Qt::QueuedConnection,
                                      Q_ARG(QByteArray, QByteArray(reinterpret_cast<const char *>(events), length)),
                                      Q_ARG(int, m_registration));
    }
    void detach()
    {
        QMutexLocker lock(&m_mutex);
        m_listener = nullptr;
    }

private:
    std::atomic<int> m_refs{1};
    QMutex m_mutex;
    EventListener *m_listener;
    const int m_registration;
};

EventListener::EventListener(QObject *parent) : QObject(parent) {}

EventListener::~EventListener()
{
    try {
        unregister();
    } catch (...) {
    }
}

void EventListener::registerEvents(Attachment &att, const QStringList &names)
{
    unregister();
    if (names.isEmpty() || names.size() > 15)
        throw Error(QStringLiteral("Olay listesi 1 ile 15 ad arasında olmalı"), -901);
    m_att = &att;
    m_names = names;
    QList<QByteArray> bytes;
    for (const QString &n : names)
        bytes << n.toLatin1();
    const char *p[15] = {};
    for (int i = 0; i < bytes.size(); ++i)
        p[i] = bytes[i].constData();
    m_length = isc_event_block(&m_eventBuffer, &m_resultBuffer, static_cast<unsigned short>(names.size()), p[0], p[1],
                               p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12], p[13], p[14]);
    m_callback = new EventCallback(this, ++m_registration);
    m_baseline = true;
    queue();
}

void EventListener::queue()
{
    Status st;
    m_events = m_att->raw()->queEvents(&st, m_callback, static_cast<unsigned>(m_length), m_eventBuffer);
    st.check();
}

void EventListener::unregister()
{
    if (m_callback)
        m_callback->detach();
    if (m_events) {
        Status st;
        m_events->cancel(&st);
        if (st.operator&()->getState() & IStatus::STATE_ERRORS)
            m_events->release();
        m_events = nullptr;
    }
    if (m_callback) {
        m_callback->release();
        m_callback = nullptr;
    }
    if (m_eventBuffer) {
        isc_free(reinterpret_cast<char *>(m_eventBuffer));
        isc_free(reinterpret_cast<char *>(m_resultBuffer));
        m_eventBuffer = m_resultBuffer = nullptr;
    }
    m_att = nullptr;
}

void EventListener::delivered(const QByteArray &result, int registration)
{
    // A delivery posted just before the block was cancelled may arrive after a new one
    // was queued (a reconnect, a restore): applied to the new block, it would release the
    // request still pending and queue a second one on stale counts.
    if (registration != m_registration || !m_eventBuffer || !m_att || !m_att->isAttached())
        return;
    if (result.size() != m_length)
        return;   // not the shape of our block
    std::memcpy(m_resultBuffer, result.constData(), m_length);
    ISC_ULONG counts[20] = {};
    isc_event_counts(counts, static_cast<short>(m_length), m_eventBuffer, m_resultBuffer);
    // The old handle has fired; it is done with.
    if (m_events) {
        m_events->release();
        m_events = nullptr;
    }
    const bool baseline = m_baseline;
    m_baseline = false;
    try {
        queue();
    } catch (const Error &) {
        // Runs from the event loop, where nothing would catch it: the listener stays
        // unregistered until the next registration (the data module's reconnect).
        return;
    }
    if (baseline)
        return;
    for (int i = 0; i < m_names.size(); ++i) {
        if (!counts[i])
            continue;
        // A reaction that fails must not leave the event loop, which would end the
        // program; the other events are still told.
        try {
            emit eventAlert(m_names[i]);
        } catch (const std::exception &) {
        }
    }
}
}
