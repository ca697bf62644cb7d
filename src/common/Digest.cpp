/*
 * Turns a password into its stored text: the SHA-1 of its cp1254 bytes, written as decimals.
 */
#include "Digest.h"
#include "Cp1254.h"
#include <QCryptographicHash>

QString PasswordDigest(const QString &password)
{
    const QByteArray d = QCryptographicHash::hash(cp1254::encode(password), QCryptographicHash::Sha1);
    QString out;
    // 20 digest bytes of at most three decimal digits each give at most 60 characters.
    out.reserve(60);
    for (char c : d)
        out += QString::number(static_cast<unsigned char>(c));
    return out;
}
