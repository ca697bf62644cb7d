#pragma once
#include <QString>
#include <stdexcept>

namespace Firebird { class IStatus; }

namespace fb {

// A Firebird error: the server's own message text and its SQL code.
class Error : public std::runtime_error {
public:
    Error(const QString &message, int sqlCode, long gdsCode = 0);
    QString message() const { return m_message; }
    int sqlCode() const { return m_sqlCode; }
    long gdsCode() const { return m_gdsCode; }
    // Lock conflict under no-wait ("update conflicts with concurrent update" and kin).
    bool isLockConflict() const;

    static Error fromStatus(Firebird::IStatus *status);

private:
    QString m_message;
    int m_sqlCode;
    long m_gdsCode;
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
