#pragma once
#include <QString>
#include <optional>

namespace Firebird { class IAttachment; }

namespace fb {

// How a connection name reaches the engine: "host:path" and "host/port:path" go to a
// server, a bare path (a Windows drive path included) opens the file with the embedded
// engine only (never through a local server).
bool isRemoteName(const QString &name);

struct ConnectParams {
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString charset = QStringLiteral("WIN1254");
    // Sets the database's forced writes on attach or create (owner or SYSDBA only);
    // unset leaves them as they are.
    std::optional<bool> forcedWrites;
};

class Attachment {
public:
    Attachment() = default;
    ~Attachment();
    Attachment(const Attachment &) = delete;
    Attachment &operator=(const Attachment &) = delete;

    void attach(const QString &name, const ConnectParams &params);
    // Creates a new database file (dialect 3, WIN1254, page size 8192) and stays attached.
    void create(const QString &name, const ConnectParams &params);
    void detach();
    // Whether the server still answers on this attachment (never throws).
    bool ping();
    // Stops the statement running on this attachment in another thread (it fails with
    // a cancel error); safe to call from any thread. False when nothing could be asked.
    bool cancelOperation();
    // Deletes the attached database (a creation that failed half-way).
    void drop();
    // Drops the handle of a connection that is already gone, without asking the server.
    void abandon();
    bool isAttached() const { return m_att != nullptr; }
    QString name() const { return m_name; }
    QString serverVersion();
    Firebird::IAttachment *raw() const { return m_att; }

private:
    Firebird::IAttachment *m_att = nullptr;
    QString m_name;
};

}
