#pragma once
#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <memory>

namespace Firebird { class IEvents; }

namespace fb {

class Attachment;
class EventCallback;

// Listens for database events. The client library calls back on its own thread;
// that thread only forwards the raw counts to the GUI thread, which works out the
// names, emits eventAlert once per fired name and queues the block again.
class EventListener : public QObject {
    Q_OBJECT
public:
    explicit EventListener(QObject *parent = nullptr);
    ~EventListener() override;

    void registerEvents(Attachment &att, const QStringList &names);
    void unregister();
    bool isRegistered() const { return m_events != nullptr; }

signals:
    void eventAlert(const QString &name);

private:
    Q_INVOKABLE void delivered(const QByteArray &result, int registration);
    void queue();

    Attachment *m_att = nullptr;
    QStringList m_names;
    unsigned char *m_eventBuffer = nullptr;
    unsigned char *m_resultBuffer = nullptr;
    long m_length = 0;
    bool m_baseline = true;
    // Counts a registration: a delivery still queued from an earlier one is not ours.
    int m_registration = 0;
    Firebird::IEvents *m_events = nullptr;
    EventCallback *m_callback = nullptr;
};

}
