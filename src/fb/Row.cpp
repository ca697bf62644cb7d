/*
 * Encodes and decodes the packed row format. pack coerces each value to its column type, sets a
 * presence bit and appends the payload. field and fields walk the same layout by skipping over
 * earlier present fields, because variable-length text gives no index to jump to. fixedSize and
 * the varint helpers decide how far each field moves the read position, so pack and the readers
 * must agree on field order and sizes. Dates are day counts from kIscEpoch, and times are in
 * tenths of a millisecond.
 */
#include "Row.h"
#include "Error.h"
#include "common/Cp1254.h"
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstring>

namespace fb::row {

namespace {

// -1 marks types whose byte length is stored as a varint in front of the data. The final return
// covers values outside the enum.
int fixedSize(FieldType t)
{
    switch (t) {
    case FieldType::Integer: case FieldType::Date: case FieldType::Time: return 4;
    case FieldType::SmallInt: return 2;
    case FieldType::BigInt: case FieldType::Money: case FieldType::Double: case FieldType::Timestamp: return 8;
    case FieldType::Boolean: return 1;
    case FieldType::Varchar: case FieldType::Blob: return -1;
    }
    return -1;
}

// memcpy reads a possibly unaligned value out of the packed bytes. The byte order is the machine's
// own, the same one pack writes.
template <typename T> T readAt(const char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Returns the offset just past field data; len receives the text length.
inline qsizetype readVarint(const char *p, qsizetype &pos)
{
    // Builds the length little end first, 7 bits per byte, and moves pos past its last byte: bytes
    // 0xAC 0x02 give 0x2C | (2 << 7) = 300.
    qsizetype v = 0;
    int shift = 0;
    for (;;) {
        const auto b = static_cast<unsigned char>(p[pos++]);
        v |= qsizetype(b & 0x7F) << shift;
        if (!(b & 0x80))
            return v;
        shift += 7;
    }
}

// Julian day of 17.11.1858, day 0 of Firebird's ISC_DATE.
constexpr qint64 kIscEpoch = 2400001;

// p points at the field payload, and len is used only by the text types. Time is stored in tenths
// of a millisecond, so 36 000 000 units become 3 600 000 ms, one o'clock.
QVariant decode(const char *p, FieldType t, qsizetype len)
{
    switch (t) {
    case FieldType::Integer: return readAt<qint32>(p);
    case FieldType::SmallInt: return int(readAt<qint16>(p));
    case FieldType::BigInt: return QVariant::fromValue(readAt<qint64>(p));
    case FieldType::Money: return QVariant::fromValue(Money::fromRaw(readAt<qint64>(p)));
    case FieldType::Double: return readAt<double>(p);
    case FieldType::Boolean: return bool(*p);
    case FieldType::Date: return QDate::fromJulianDay(readAt<qint32>(p) + kIscEpoch);
    case FieldType::Time: return QTime::fromMSecsSinceStartOfDay(int(readAt<quint32>(p) / 10));
    case FieldType::Timestamp:
        return QDateTime(QDate::fromJulianDay(readAt<qint32>(p) + kIscEpoch),
                         QTime::fromMSecsSinceStartOfDay(int(readAt<quint32>(p + 4) / 10)));
    case FieldType::Varchar: case FieldType::Blob: return cp1254::decode(p, len);
    }
    return {};
}
}

void writeVarint(QByteArray &out, qsizetype v)
{
    do {
        // Emits the low 7 bits first and sets the high bit while more bits remain: 300 becomes
        // 0xAC then 0x02. A length of 0 still writes one byte.
        unsigned char b = v & 0x7F;
        v >>= 7;
        if (v)
            b |= 0x80;
        out.append(static_cast<char>(b));
    } while (v);
}

QVariant field(QByteArrayView row, const Columns &columns, int index)
{
    // An empty array stands for a missing row and reads as null.
    if (row.isEmpty())
        return {};
    const char *p = row.data();
    // Data starts after the bitmap, which has one bit per column rounded up to whole bytes, so 9
    // columns take 2 bytes.
    qsizetype pos = (columns.size() + 7) / 8;
    for (int i = 0; i < columns.size(); ++i) {
        const FieldType t = columns[i].type;
        // Column i is bit i&7 of byte i>>3, so column 10 is bit 2 of byte 1. An absent field takes
        // no bytes, so nothing is skipped for it.
        const bool present = p[i >> 3] & (1 << (i & 7));
        if (!present) {
            if (i == index)
                return {};
            continue;
        }
        const int fs = fixedSize(t);
        qsizetype len = fs;
        // A text field's varint length is read here, which also moves pos onto the text itself.
        if (fs < 0)
            len = readVarint(p, pos);
        if (i == index)
            return decode(p + pos, t, len);
        pos += len;
    }
    return {};
}

QVariantList fields(QByteArrayView row, const Columns &columns)
{
    // Decodes every column in one pass. Calling field once per index would rescan the row from its
    // start each time.
    QVariantList out;
    out.reserve(columns.size());
    if (row.isEmpty()) {
        for (int i = 0; i < columns.size(); ++i)
            out.append(QVariant());
        return out;
    }
    const char *p = row.data();
    qsizetype pos = (columns.size() + 7) / 8;
    for (int i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        if (!(p[i >> 3] & (1 << (i & 7)))) {
            out.append(QVariant());
            continue;
        }
        const int fs = fixedSize(c.type);
        qsizetype len = fs < 0 ? readVarint(p, pos) : fs;
        out.append(decode(p + pos, c.type, len));
        pos += len;
    }
    return out;
}

// Null or invalid input stays null, and pack turns that into a cleared presence bit.
QVariant coerce(const QVariant &value, FieldType type)
{
    if (value.isNull() || !value.isValid())
        return {};
    const int id = value.metaType().id();
    // fail always throws with code -413. Its QVariant return type only lets each branch read as
    // return fail().
    auto fail = [&]() -> QVariant {
        throw Error(QStringLiteral("'%1' bu alan için geçerli bir değer değil").arg(value.toString()), -413);
    };
    switch (type) {
    case FieldType::Integer: case FieldType::SmallInt: case FieldType::BigInt: {
        if (id == qMetaTypeId<Money>()) {
            const Money m = value.value<Money>();
            // Money with a fractional part is refused for integer columns. Whole amounts are
            // divided down by Money::Scale.
            if (m.raw() % Money::Scale)
                return fail();
            return type == FieldType::BigInt ? QVariant(qlonglong(m.raw() / Money::Scale)) : QVariant(int(m.raw() / Money::Scale));
        }
        bool ok = false;
        // Strings are trimmed first so ' 42 ' parses. Other types use QVariant's own conversion
        // and must report success.
        const qlonglong v = id == QMetaType::QString ? value.toString().trimmed().toLongLong(&ok) : value.toLongLong(&ok);
        if (!ok)
            return fail();
        // Range checks per width: 40000 is refused for SMALLINT but accepted for INTEGER.
        if (type == FieldType::SmallInt && (v < -32768 || v > 32767))
            return fail();
        if (type == FieldType::Integer && (v < INT32_MIN || v > INT32_MAX))
            return fail();
        return type == FieldType::BigInt ? QVariant(v) : QVariant(int(v));
    }
    case FieldType::Money: {
        if (id == qMetaTypeId<Money>())
            return value;
        // Integer types become whole money amounts. Anything else is parsed from its text form.
        if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::Short)
            return QVariant::fromValue(Money::fromInt(value.toLongLong()));
        bool ok = false;
        const Money m = Money::parse(value.toString(), &ok);
        if (!ok)
            return fail();
        return QVariant::fromValue(m);
    }
    case FieldType::Double: {
        if (id == qMetaTypeId<Money>())
            return value.value<Money>().toDouble();
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? QVariant(d) : fail();
    }
    // Any value converts to bool, so a BOOLEAN column never fails.
    case FieldType::Boolean: return value.toBool();
    case FieldType::Date:
        if (id == QMetaType::QDate)
            return value;
        if (id == QMetaType::QDateTime)
            return value.toDateTime().date();
        return fail();
    case FieldType::Time:
        if (id == QMetaType::QTime)
            return value;
        if (id == QMetaType::QDateTime)
            return value.toDateTime().time();
        return fail();
    case FieldType::Timestamp:
        if (id == QMetaType::QDateTime)
            return value;
        // A bare date becomes midnight of that day.
        if (id == QMetaType::QDate)
            return QDateTime(value.toDate(), QTime(0, 0));
        return fail();
    case FieldType::Varchar: case FieldType::Blob:
        if (id == qMetaTypeId<Money>())
            return value.value<Money>().toString();
        return value.toString();
    }
    return value;
}

QByteArray pack(const QVariantList &values, const Columns &columns)
{
    // Starts with a zeroed bitmap. Each non-null field sets its bit and appends its payload in
    // column order. Values beyond the column count are ignored, and missing ones become null.
    QByteArray out((columns.size() + 7) / 8, '\0');
    out.reserve(columns.size() * 6);
    for (int i = 0; i < columns.size(); ++i) {
        const FieldType t = columns[i].type;
        const QVariant v = i < values.size() ? coerce(values[i], t) : QVariant();
        if (v.isNull())
            continue;
        out[i >> 3] = char(out[i >> 3] | (1 << (i & 7)));
        auto put = [&out](const auto &x) { out.append(reinterpret_cast<const char *>(&x), sizeof x); };
        switch (t) {
        case FieldType::Integer: put(qint32(v.toInt())); break;
        case FieldType::SmallInt: put(qint16(v.toInt())); break;
        case FieldType::BigInt: put(qint64(v.toLongLong())); break;
        case FieldType::Money: put(qint64(v.value<Money>().raw())); break;
        case FieldType::Double: put(v.toDouble()); break;
        case FieldType::Boolean: out.append(v.toBool() ? '\1' : '\0'); break;
        case FieldType::Date: put(qint32(v.toDate().toJulianDay() - kIscEpoch)); break;
        // Milliseconds times 10 give the tenths of a millisecond that decode divides back out.
        case FieldType::Time: put(quint32(v.toTime().msecsSinceStartOfDay()) * 10u); break;
        case FieldType::Timestamp: {
            const QDateTime dt = v.toDateTime();
            put(qint32(dt.date().toJulianDay() - kIscEpoch));
            put(quint32(dt.time().msecsSinceStartOfDay()) * 10u);
            break;
        }
        case FieldType::Varchar: case FieldType::Blob: {
            const QByteArray b = cp1254::encode(v.toString());
            // The length is the encoded byte count, not the character count, so readers skip
            // exactly that many bytes.
            writeVarint(out, b.size());
            out.append(b);
            break;
        }
        }
    }
    return out;
}
}
