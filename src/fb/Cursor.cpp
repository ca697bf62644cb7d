/*
 * Reads rows from an open Firebird result set into a compact packed form. slotsFor maps each
 * column to its place in the engine's message buffer, and the constructor sizes that buffer once.
 * fetch fills the buffer through fetchNext, and pack copies each non-null field into the row after
 * a null bitmap. Money is rescaled to four decimals, and blobs become a fixed placeholder.
 */
#include "Cursor.h"
#include "Client.h"
#include "Error.h"
#include "Row.h"
#include <ibase.h>
#include <cstring>

using namespace Firebird;

namespace fb {

std::vector<Cursor::Slot> Cursor::slotsFor(IMessageMetadata *meta, const Columns &columns)
{
    // One Status serves every metadata call in the loop; any error surfaces only at the single
    // check after it.
    Status st;
    std::vector<Slot> layout;
    for (int i = 0; i < columns.size(); ++i) {
        Slot s;
        s.offset = meta->getOffset(&st, i);
        s.nullOffset = meta->getNullOffset(&st, i);
        s.type = columns[i].type;
        s.scale = columns[i].scale;
        // The engine type is read separately from the column's FieldType: it tells VARCHAR from
        // CHAR and gives a scaled integer's storage width.
        const unsigned t = meta->getType(&st, i);
        s.varying = t == SQL_VARYING;
        s.length = meta->getLength(&st, i);
        // the raw width of a scaled integer
        if (s.type == FieldType::Money)
            s.length = t == SQL_SHORT ? 2 : t == SQL_LONG ? 4 : 8;
        layout.push_back(s);
    }
    st.check();
    return layout;
}

Cursor::Cursor(IResultSet *rs, IMessageMetadata *meta, const Columns &columns)
    : m_rs(rs), m_meta(meta), m_columns(columns)
{
    m_meta->addRef();
    Status st;
    // One zeroed buffer of the full message length is reused for every fetch.
    m_buffer.assign(m_meta->getMessageLength(&st), 0);
    st.check();
    m_slots = slotsFor(meta, columns);
}

Cursor::~Cursor()
{
    try {
        close();
    } catch (...) {
    }
    m_meta->release();
}

void Cursor::close()
{
    if (!m_rs)
        return;
    Status st;
    m_rs->close(&st);
    // On a failed close the handle is released and cleared before rethrowing, so the destructor's
    // close does not try it again.
    if (st.operator&()->getState() & IStatus::STATE_ERRORS) {
        m_rs->release();
        m_rs = nullptr;
        st.check();
    }
    m_rs = nullptr;
}

bool Cursor::fetch(QByteArray &row)
{
    if (!m_rs)
        return false;
    Status st;
    const int r = m_rs->fetchNext(&st, m_buffer.data());
    st.check();
    // At the end of the rows fetchNext returns no data; false is returned and row is left as it
    // was.
    if (r != IStatus::RESULT_OK)
        return false;
    pack(m_buffer.data(), m_slots, row);
    return true;
}

void Cursor::pack(const unsigned char *buf, const std::vector<Slot> &layout, QByteArray &row)
{
    // One presence bit per column, rounded up to whole bytes: 10 columns give (10+7)/8 = 2 bytes,
    // all cleared.
    row.fill('\0', qsizetype((layout.size() + 7) / 8));
    for (size_t i = 0; i < layout.size(); ++i) {
        const Slot &s = layout[i];
        // A NULL column keeps its bit at 0 and appends no bytes, so a reader must check the bitmap
        // before reading a field.
        if (*reinterpret_cast<const short *>(buf + s.nullOffset))
            continue;
        // Column i sets bit i&7 of byte i>>3; for column 9 that is bit 1 of byte 1.
        row.data()[i >> 3] |= char(1 << (i & 7));
        const unsigned char *p = buf + s.offset;
        switch (s.type) {
        case FieldType::Varchar: {
            unsigned short len;
            const char *data;
            // VARCHAR carries a 2-byte length before its text. CHAR has no prefix and is copied at
            // its full declared length, padding included.
            if (s.varying) {
                std::memcpy(&len, p, 2);
                data = reinterpret_cast<const char *>(p + 2);
            } else {
                len = static_cast<unsigned short>(s.length);
                data = reinterpret_cast<const char *>(p);
            }
            row::writeVarint(row, len);
            row.append(data, len);
            break;
        }
        case FieldType::Money: {
            qint64 raw = 0;
            if (s.length == 2) raw = *reinterpret_cast<const qint16 *>(p);
            else if (s.length == 4) raw = *reinterpret_cast<const qint32 *>(p);
            else std::memcpy(&raw, p, 8);
            // Brings every scale to four decimals. At scale -2, 12345 (123.45) is multiplied twice
            // to 1234500; at scale -6 it is divided twice, truncating.
            for (int k = s.scale; k > -4; --k) raw *= 10;
            for (int k = s.scale; k < -4; ++k) raw /= 10;
            row.append(reinterpret_cast<const char *>(&raw), 8);
            break;
        }
        case FieldType::Double: {
            double d;
            // A 4-byte float is widened, so every Double field is stored as 8 bytes.
            if (s.length == 4) { float f; std::memcpy(&f, p, 4); d = f; }
            else std::memcpy(&d, p, 8);
            row.append(reinterpret_cast<const char *>(&d), 8);
            break;
        }
        case FieldType::Integer: case FieldType::Date: case FieldType::Time:
            row.append(reinterpret_cast<const char *>(p), 4); break;
        case FieldType::SmallInt: row.append(reinterpret_cast<const char *>(p), 2); break;
        case FieldType::BigInt: case FieldType::Timestamp: row.append(reinterpret_cast<const char *>(p), 8); break;
        case FieldType::Boolean: row.append(static_cast<char>(*p)); break;
        case FieldType::Blob: {
            // Blob contents are never read; every blob column packs the same 6-byte text.
            static const char kBlob[] = "(BLOB)";
            row::writeVarint(row, 6);
            row.append(kBlob, 6);
            break;
        }
        }
    }
}
}
