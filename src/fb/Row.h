#pragma once
#include "Types.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QVariant>

namespace fb {

using Columns = QList<Column>;

// A fetched row packed into one byte array: a bitmap of the non-null fields, then a fixed
// payload (ints, dates, money as int64/10 000) or a varint length and cp1254 bytes.
// This keeps a large list at roughly the size of its text; fields are decoded on access.
namespace row {
QVariant field(QByteArrayView row, const Columns &columns, int index);
QVariantList fields(QByteArrayView row, const Columns &columns);
QByteArray pack(const QVariantList &values, const Columns &columns);
// Appends a length as the packed rows store it (7 bits a byte, high bit = more).
void writeVarint(QByteArray &out, qsizetype v);
// Converts a value to the field's type; throws fb::Error with a Turkish text when impossible.
QVariant coerce(const QVariant &value, FieldType type);
}

}
