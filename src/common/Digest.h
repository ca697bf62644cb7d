#pragma once
#include <QString>

// The stored form of a password: SHA-1 of its cp1254 bytes, the 20 digest bytes
// written as unpadded decimals and joined ("abc" → "16915362547161291...").
// Callers refuse a password with characters cp1254 lacks (cp1254::unencodable) first:
// those would hash as '?'.
QString PasswordDigest(const QString &password);
