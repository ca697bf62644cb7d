/*
 * Converts Money to and from text. parse splits the input into whole and fractional digits, checks
 * the thousands groups, and builds the raw value as units times Scale plus the fraction padded to
 * four digits. toString prints the shortest form, and toFixed rounds to a chosen number of
 * decimals.
 */
#include "Types.h"
#include <QStringList>

namespace fb {

Money Money::parse(const QString &input, bool *ok)
{
    *ok = false;
    QString body = input.trimmed();
    bool negative = false;
    if (body.startsWith(u'-') || body.startsWith(u'+')) {
        negative = body[0] == u'-';
        body.remove(0, 1);
    }
    // The Turkish way: ',' is the decimal comma and '.' groups thousands. Without a comma,
    // a single dot followed by one or two digits is a decimal point ("1.5"), as amounts
    // have always been typed here; with three digits after it, it groups ("1.250").
    QString whole = body, fraction;
    const qsizetype comma = body.indexOf(u',');
    if (comma >= 0) {
        whole = body.left(comma);
        fraction = body.mid(comma + 1);
        if (fraction.contains(u',') || fraction.contains(u'.'))
            return {};
    } else {
        const qsizetype dot = body.indexOf(u'.');
        // When there is no dot, dot is -1 and the dot >= 0 test rejects the case. For "1.5", after
        // is 1, so the text splits into "1" and "5". For "1.250", after is 3, so the whole text
        // stays in whole and is treated as grouped below.
        const qsizetype after = body.size() - dot - 1;
        if (dot >= 0 && body.lastIndexOf(u'.') == dot && (after == 1 || after == 2)) {
            whole = body.left(dot);
            fraction = body.mid(dot + 1);
        }
    }
    if (whole.contains(u'.')) {
        const QStringList groups = whole.split(u'.');
        // The first group must have 1 to 3 digits and every later group exactly 3. "1.250.000"
        // joins to 1250000, while ".250" and "1234.567" are refused.
        if (groups[0].isEmpty() || groups[0].size() > 3)
            return {};
        for (qsizetype g = 1; g < groups.size(); ++g)
            if (groups[g].size() != 3)
                return {};
        whole = groups.join(QString());
    }
    // At most 14 whole digits keeps units * Scale below 10^18, which fits in qint64.
    if ((whole.isEmpty() && fraction.isEmpty()) || whole.size() > 14 || fraction.size() > 4)
        return {};
    qint64 units = 0, frac = 0;
    for (QChar c : std::as_const(whole)) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return {};
        units = units * 10 + (c.unicode() - u'0');
    }
    for (QChar c : std::as_const(fraction)) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return {};
        frac = frac * 10 + (c.unicode() - u'0');
    }
    // Pads the fraction to four digits: "1,5" gives frac 5000 and raw 15000.
    for (qsizetype d = fraction.size(); d < 4; ++d)
        frac *= 10;
    *ok = true;
    const qint64 raw = units * Scale + frac;
    return fromRaw(negative ? -raw : raw);
}

QString Money::toString(QChar point) const
{
    const qint64 a = m_raw < 0 ? -m_raw : m_raw;
    QString s = QString::number(a / Scale);
    qint64 frac = a % Scale;
    if (frac) {
        // Zero-padded to four digits before trailing zeros are cut. For raw 10500, frac 500
        // becomes "0500" and then "05", giving "1.05".
        QString f = QString::number(frac).rightJustified(4, u'0');
        while (f.endsWith(u'0'))
            f.chop(1);
        s += point + f;
    }
    return m_raw < 0 ? u'-' + s : s;
}

QString Money::toFixed(int decimals, QChar point) const
{
    qint64 div = 1;
    for (int d = decimals; d < 4; ++d)
        div *= 10;
    qint64 a = m_raw < 0 ? -m_raw : m_raw;
    // For decimals 2, div is 100. Raw 12350 (1.235) becomes (12350 + 50) / 100 = 124, which prints
    // as "1.24".
    a = (a + div / 2) / div;  // now scaled by 10^decimals
    qint64 unitScale = 1;
    for (int d = 0; d < decimals; ++d)
        unitScale *= 10;
    QString s = QString::number(a / unitScale);
    if (decimals > 0)
        s += point + QString::number(a % unitScale).rightJustified(decimals, u'0');
    // The sign is dropped when the value rounds to zero: raw -1 at two decimals gives "0.00", not
    // "-0.00".
    return m_raw < 0 && a ? u'-' + s : s;
}
}
