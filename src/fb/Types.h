#pragma once
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace fb {

// Exact money: NUMERIC(18,4) as an int64 scaled by 10 000, never a double.
class Money {
public:
    static constexpr qint64 Scale = 10000;
    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 raw) { Money m; m.m_raw = raw; return m; }
    static constexpr Money fromInt(qint64 units) { return fromRaw(units * Scale); }
    // Reads an amount the Turkish way: "1.250" = 1250, "1.250,50" = 1250,5, "1,25" = 1,25;
    // a lone dot before one or two digits is a decimal point ("1.5" = 1,5). ok=false on
    // anything else (misplaced groups, two separators, more than 4 decimals).
    static Money parse(const QString &text, bool *ok);
    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // Shortest text with the given decimal separator ("1,5", "3", "0,25").
    QString toString(QChar decimalPoint = u'.') const;
    // Fixed number of decimals, rounded half away from zero ("1,50").
    QString toFixed(int decimals, QChar decimalPoint = u'.') const;
    Money operator*(qint64 n) const { return fromRaw(m_raw * n); }
    Money operator+(Money o) const { return fromRaw(m_raw + o.m_raw); }
    Money operator-(Money o) const { return fromRaw(m_raw - o.m_raw); }
    friend bool operator==(Money a, Money b) { return a.m_raw == b.m_raw; }
    friend bool operator<(Money a, Money b) { return a.m_raw < b.m_raw; }

private:
    qint64 m_raw = 0;
};

enum class FieldType : uint8_t { Integer, SmallInt, BigInt, Money, Varchar, Date, Time, Timestamp, Double, Boolean, Blob };

// One column of a result set or one input parameter.
struct Column {
    QString name;       // alias as the select names it (upper case unless quoted)
    QString relation;   // table it comes from, empty for expressions
    QString field;      // column name in that table
    FieldType type = FieldType::Varchar;
    int length = 0;     // characters for text
    int scale = 0;      // NUMERIC scale as reported (negative)
};

}

Q_DECLARE_METATYPE(fb::Money)
