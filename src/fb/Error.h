#pragma once
#include <QList>
#include <QString>
#include <stdexcept>

namespace Firebird { class IStatus; }

namespace fb {

// A Firebird error: the server's own message text, its SQL code and its GDS codes
// (the first one and every further code of the status vector).
class Error : public std::runtime_error {
public:
    // What went wrong, read from the codes (the telling code wins over the general ones).
    enum class Kind {
        Other, ConnectionLost, LockConflict, Duplicate, ForeignKey, Characters, TooLarge, Conversion,
        Validation, Rejected, Login, Unreachable, LockFolder, OsRefused, NotDatabase, ReadOnly,
        NoPermission, NotAttached, Syntax, InUse, FileAccess, Program
    };
    Error(const QString &message, int sqlCode, long gdsCode = 0);
    QString message() const { return m_message; }
    int sqlCode() const { return m_sqlCode; }
    long gdsCode() const { return m_gdsCode; }
    const QList<long> &codes() const { return m_codes; }
    bool hasCode(long code) const { return m_codes.contains(code); }
    // Lock conflict under no-wait ("update conflicts with concurrent update" and kin).
    bool isLockConflict() const;
    // The attachment is gone (network failure, server or engine shut down).
    bool isConnectionLost() const;
    // No attachment: the handle is invalid (closed, or gone with a lost line).
    bool isNotAttached() const;
    // Program is an error of the program's own (no engine code).
    Kind kind() const;

    static Error fromStatus(Firebird::IStatus *status);

    // Called in the thread that met a lost connection (or no attachment at all), before
    // the error is thrown, so the program can offer to reconnect even where a caller
    // swallows the error.
    using LostHandler = void (*)(const Error &);
    static void setConnectionLostHandler(LostHandler handler);
    static void reportIfConnectionLost(const Error &e);
    // Set while the program offers to reconnect: that question stands for the error box.
    static bool reconnectOffered();
    static void setReconnectOffered(bool on);

private:
    QString m_message;
    int m_sqlCode;
    long m_gdsCode;
    QList<long> m_codes;
};

// Text that the connection's character set (WIN1254) cannot hold: refused before anything
// is sent, so a name never turns into question marks. The message names the characters.
class UnstorableText : public Error {
public:
    explicit UnstorableText(const QString &characters);
    QString characters() const { return m_characters; }
    // Throws when text holds a character that WIN1254 has not.
    static void check(const QString &text);

private:
    QString m_characters;
};

}
