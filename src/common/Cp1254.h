#pragma once
#include <QByteArray>
#include <QString>

// The program's own Windows-1254 codec: the connection's character set and the
// byte form that the password digest hashes. Unmappable characters become '?'.
namespace cp1254 {
QByteArray encode(const QString &text);
QString decode(const char *data, qsizetype length);
inline QString decode(const QByteArray &b) { return decode(b.constData(), b.size()); }
// The characters of text that have no cp1254 byte, each once and in order of appearance
// (a surrogate pair stays one character); empty when the whole text fits.
QString unencodable(const QString &text);
// The operator's message naming those characters.
QString refusalText(const QString &characters);
}
