/*
 * Declares the cursor over a Firebird result set and the field layout used for packing rows. The
 * layout helpers are static, so packing can also work on buffers this class does not own.
 */
#pragma once
#include "Row.h"
#include <QByteArray>
#include <vector>

namespace Firebird { class IResultSet; class IMessageMetadata; }

namespace fb {

// An open result set; rows come out packed (see fb::row).
class Cursor {
public:
    ~Cursor();
    bool fetch(QByteArray &row);
    void close();
    bool isOpen() const { return m_rs != nullptr; }
    const Columns &columns() const { return m_columns; }

    // Where each field sits in a Firebird message buffer.
    struct Slot { unsigned offset, nullOffset; FieldType type; int scale; bool varying; unsigned length; };
    static std::vector<Slot> slotsFor(Firebird::IMessageMetadata *meta, const Columns &columns);
    static void pack(const unsigned char *message, const std::vector<Slot> &layout, QByteArray &row);

private:
    friend class Statement;
    // Only Statement constructs a cursor; it takes over the result set and keeps its own reference
    // to the metadata.
    Cursor(Firebird::IResultSet *rs, Firebird::IMessageMetadata *meta, const Columns &columns);
    Firebird::IResultSet *m_rs;
    Firebird::IMessageMetadata *m_meta;
    Columns m_columns;
    std::vector<Slot> m_slots;
    // Raw message buffer that fetchNext fills, read through m_slots.
    std::vector<unsigned char> m_buffer;
};

}
