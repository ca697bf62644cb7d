#include "Types.h"

namespace fb {

Money Money::parse(const QString &input, bool *ok)
{
    const QString text = input.trimmed();
    *ok = false;
    if (text.isEmpty())
        return {};
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    qint64 units = 0;
    qint64 frac = 0;
    int fracDigits = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u',' || c == u'.') {
            if (seenPoint)
                return {};
            seenPoint = true;
        } else if (c.isDigit() && c.unicode() < 128) {
            seenDigit = true;
            if (seenPoint) {
                if (++fracDigits > 4)
                    return {};
                frac = frac * 10 + (c.unicode() - u'0');
            } else {
                if (units > 99999999999999LL)
                    return {};
                units = units * 10 + (c.unicode() - u'0');
            }
        } else {
            return {};
        }
    }
    if (!seenDigit)
        return {};
    for (int d = fracDigits; d < 4; ++d)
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
    a = (a + div / 2) / div;  // now scaled by 10^decimals
    qint64 unitScale = 1;
    for (int d = 0; d < decimals; ++d)
        unitScale *= 10;
    QString s = QString::number(a / unitScale);
    if (decimals > 0)
        s += point + QString::number(a % unitScale).rightJustified(decimals, u'0');
    return m_raw < 0 && a ? u'-' + s : s;
}
}
