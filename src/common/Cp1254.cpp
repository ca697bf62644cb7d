/*
 * Converts between QString and Windows-1254 bytes in both directions. Bytes below 0x80 map to
 * themselves. The high half uses the 128-entry table kHigh, and encoding uses a reverse map built
 * once from that table. Text is handled one UTF-16 unit at a time, so one character outside the
 * table (including each half of a surrogate pair) becomes one '?' byte. unencodable() lists those
 * characters before any are lost.
 */
#include "Cp1254.h"
#include <QStringList>
#include <array>

namespace {
// 0x80..0xFF; 0 marks a byte with no character.
constexpr char16_t kHigh[128] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,
};

// Code point to byte for the high half; 0 means "no byte", which is unambiguous because no code
// point from 0x80 up maps to byte 0.
struct Reverse {
    std::array<unsigned char, 0x2200> map{};  // every mapped code point is below U+2200
    Reverse()
    {
        // Table entries of 0 are skipped, and the size check keeps an out-of-range entry from
        // writing past the map.
        for (int i = 0; i < 128; ++i)
            if (kHigh[i] && kHigh[i] < map.size())
                map[kHigh[i]] = static_cast<unsigned char>(0x80 + i);
    }
};
const Reverse &reverse()
{
    // Built on first use and shared by every call afterwards.
    static const Reverse r;
    return r;
}
}

namespace cp1254 {

QByteArray encode(const QString &text)
{
    // Exactly one byte per UTF-16 unit, so the buffer is sized up front and fully written by the
    // loop.
    QByteArray out(text.size(), Qt::Uninitialized);
    const Reverse &r = reverse();
    char *p = out.data();
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            *p++ = static_cast<char>(u);
        else if (u < r.map.size() && r.map[u])
            *p++ = static_cast<char>(r.map[u]);
        else
            *p++ = '?';
    }
    return out;
}

QString decode(const char *data, qsizetype length)
{
    QString out(length, Qt::Uninitialized);
    QChar *q = out.data();
    for (qsizetype i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        if (b < 0x80)
            *q++ = QChar(b);
        else
            *q++ = QChar(kHigh[b - 0x80] ? kHigh[b - 0x80] : u'?');
    }
    return out;
}

QString unencodable(const QString &text)
{
    const Reverse &r = reverse();
    QStringList seen;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // Only characters that encode() would turn into '?' are collected.
        if (u < 0x80 || (u < r.map.size() && r.map[u]))
            continue;
        qsizetype n = 1;
        // A valid high+low surrogate pair is reported as one two-unit character; a lone surrogate
        // is reported by itself.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            n = 2;
        const QString c = text.mid(i, n);
        // Linear lookup keeps the first occurrence only, which preserves order of appearance.
        if (!seen.contains(c))
            seen << c;
        // Skips the low surrogate just taken; the loop's ++i then moves past the pair.
        i += n - 1;
    }
    return seen.join(u' ');
}

QString refusalText(const QString &characters)
{
    return QStringLiteral("Şu karakterler veritabanında saklanamaz: %1").arg(characters);
}
}
