/*
 * Wraps one Firebird statement within a transaction. prepare compiles the text, maps each output
 * column to a FieldType and creates one parameter slot per placeholder. setParam fills those
 * slots, and execute or openCursor builds the input message from them and runs the statement. A
 * select gives its rows through a Cursor, and execute keeps only the first one. A procedure keeps
 * its output row packed in the row format, where output and outputs read it. unprepare releases
 * the handles and clears all per-statement state; it runs before each new prepare and on
 * destruction.
 */
#include "Statement.h"
#include "Client.h"
#include "Cursor.h"
#include "Error.h"
#include "NamedParams.h"
#include "common/Cp1254.h"
#include <QDateTime>
#include <ibase.h>
#include <cstring>

using namespace Firebird;

namespace fb {

namespace {
// Character set id given to text parameters, whose bytes are cp1254-encoded.
constexpr unsigned kWin1254 = 55;
}

Statement::~Statement() { unprepare(); }

void Statement::unprepare()
{
    // Output metadata is released before the statement handle is freed.
    if (m_outMeta) {
        m_outMeta->release();
        m_outMeta = nullptr;
    }
    if (m_stmt) {
        Status st;
        // On success free drops both the server statement and the interface. On failure release
        // still drops the local reference.
        m_stmt->free(&st);
        if (st.operator&()->getState() & IStatus::STATE_ERRORS)
            m_stmt->release();
        m_stmt = nullptr;
    }
    m_sql.clear();
    m_columns.clear();
    m_params.clear();
    m_values.clear();
}

void Statement::prepare(const QString &sql, bool namedParams)
{
    // The same text with a live handle keeps the prepared statement and its bound values. A
    // different namedParams flag alone does not cause a re-prepare.
    if (m_stmt && sql == m_sql)
        return;
    unprepare();
    // Without a live transaction and attachment, the error passes through the connection-lost
    // reporting before it is thrown.
    if (!m_tr.isActive() || !m_tr.attachment().isAttached())
    {
        Error e(QStringLiteral("Veritabanı bağlantısı yok"), -902, isc_bad_db_handle);
        Error::reportIfConnectionLost(e);
        throw e;
    }
    // Operator text built into the statement (searches) is refused, not sent as '?'.
    UnstorableText::check(sql);
    QList<QString> names;
    // names stays empty when namedParams is false, so the statement then has no parameters to
    // bind.
    const QString positional = namedParams ? convertNamedParams(sql, names) : sql;
    const QByteArray text = cp1254::encode(positional);
    Status st;
    // Dialect 3, with output metadata fetched at prepare time.
    IStatement *stmt = m_tr.attachment().raw()->prepare(&st, m_tr.raw(), text.size(), text.constData(), 3,
                                                        IStatement::PREPARE_PREFETCH_METADATA);
    st.check();
    m_stmt = stmt;
    m_sql = sql;
    m_params = names;
    // One empty value per placeholder, so any parameter left unset goes as NULL.
    m_values = QList<QVariant>(names.size());
    const unsigned type = m_stmt->getType(&st);
    // SELECT ... FOR UPDATE also counts as a select, so it is run through a cursor.
    m_isSelect = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
    m_isProcedure = type == isc_info_sql_stmt_exec_procedure;
    m_outMeta = m_stmt->getOutputMetadata(&st);
    st.check();
    const unsigned count = m_outMeta->getCount(&st);
    for (unsigned i = 0; i < count; ++i) {
        Column c;
        c.name = QString::fromUtf8(m_outMeta->getAlias(&st, i));
        c.relation = QString::fromUtf8(m_outMeta->getRelation(&st, i));
        c.field = QString::fromUtf8(m_outMeta->getField(&st, i));
        const unsigned t = m_outMeta->getType(&st, i);
        c.scale = m_outMeta->getScale(&st, i);
        c.length = int(m_outMeta->getLength(&st, i));
        switch (t) {
        // Any non-zero scale makes an integer column Money.
        case SQL_SHORT: c.type = c.scale ? FieldType::Money : FieldType::SmallInt; break;
        case SQL_LONG: c.type = c.scale ? FieldType::Money : FieldType::Integer; break;
        case SQL_INT64: c.type = c.scale ? FieldType::Money : FieldType::BigInt; break;
        case SQL_FLOAT: case SQL_DOUBLE: case SQL_D_FLOAT: c.type = FieldType::Double; break;
        case SQL_TYPE_DATE: c.type = FieldType::Date; break;
        case SQL_TYPE_TIME: c.type = FieldType::Time; break;
        case SQL_TIMESTAMP: c.type = FieldType::Timestamp; break;
        case SQL_BOOLEAN: c.type = FieldType::Boolean; break;
        case SQL_BLOB: c.type = FieldType::Blob; break;
        // Types not listed, text included, fall back to Varchar.
        default: c.type = FieldType::Varchar; break;
        }
        m_columns.append(c);
    }
    st.check();
}

QStringList Statement::paramNames() const
{
    QStringList out;
    // ':A ... :A' lists A once. All plain '?' together add a single empty name.
    for (const QString &n : m_params)
        if (!out.contains(n))
            out << n;
    return out;
}

void Statement::setParam(const QString &name, const QVariant &value)
{
    // Names were stored upper-cased, so lookup ignores case. Every position that shares the name
    // receives the value.
    const QString key = name.toUpper();
    bool found = false;
    for (int i = 0; i < m_params.size(); ++i)
        if (m_params[i] == key) {
            m_values[i] = value;
            found = true;
        }
    if (!found)
        throw Error(QStringLiteral("Parametre bulunamadı: %1").arg(name), -804);
}

void Statement::setParam(int position, const QVariant &value)
{
    // Positions count placeholder slots, so a name used twice takes two positions.
    if (position < 0 || position >= m_values.size())
        throw Error(QStringLiteral("Parametre bulunamadı: %1").arg(position), -804);
    m_values[position] = value;
}

void Statement::clearParams()
{
    // The slots stay, so their count still matches the placeholders.
    for (QVariant &v : m_values)
        v = QVariant();
}

void Statement::buildInput(std::vector<unsigned char> &buffer, IMessageMetadata *&meta)
{
    meta = nullptr;
    // With no placeholders, meta stays null and the caller passes no input message.
    if (m_params.isEmpty())
        return;
    // Every text parameter fits WIN1254, or nothing is sent at all.
    for (const QVariant &v : std::as_const(m_values))
        if (v.isValid() && !v.isNull() && v.metaType().id() != qMetaTypeId<Money>())
            UnstorableText::check(v.toString());
    Status st;
    IMessageMetadata *declared = m_stmt->getInputMetadata(&st);
    st.check();
    // The builder starts from the declared parameters. Each non-null slot is retyped to match its
    // Qt value, and null slots keep their declared type.
    IMetadataBuilder *b = declared->getBuilder(&st);
    declared->release();
    st.check();
    QList<QByteArray> texts(m_values.size());
    // The builder keeps the declared length when the type changes: a 64-bit value for an
    // INTEGER column would be read from 4 bytes. Each fixed type gets its own length.
    for (int i = 0; i < m_values.size(); ++i) {
        const QVariant &v = m_values[i];
        if (v.isNull() || !v.isValid())
            continue;
        const int id = v.metaType().id();
        if (id == qMetaTypeId<Money>()) {
            b->setType(&st, i, SQL_INT64);
            b->setLength(&st, i, 8);
            // Money goes as INT64 with scale -4, carrying its raw integer unchanged.
            b->setScale(&st, i, -4);
        } else {
            switch (id) {
            case QMetaType::Int: case QMetaType::Short: case QMetaType::UShort:
                b->setType(&st, i, SQL_LONG); b->setLength(&st, i, 4); b->setScale(&st, i, 0); break;
            case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::Long:
                b->setType(&st, i, SQL_INT64); b->setLength(&st, i, 8); b->setScale(&st, i, 0); break;
            case QMetaType::Double: case QMetaType::Float:
                b->setType(&st, i, SQL_DOUBLE); b->setLength(&st, i, 8); b->setScale(&st, i, 0); break;
            case QMetaType::Bool: b->setType(&st, i, SQL_BOOLEAN); b->setLength(&st, i, 1); break;
            case QMetaType::QDate: b->setType(&st, i, SQL_TYPE_DATE); b->setLength(&st, i, 4); break;
            case QMetaType::QTime: b->setType(&st, i, SQL_TYPE_TIME); b->setLength(&st, i, 4); break;
            case QMetaType::QDateTime: b->setType(&st, i, SQL_TIMESTAMP); b->setLength(&st, i, 8); break;
            default:
                // Other types, strings included, go as VARYING text. It is encoded once here and
                // reused when the buffer is filled. The length is at least 1, so an empty string
                // still has a valid declaration.
                texts[i] = cp1254::encode(v.toString());
                b->setType(&st, i, SQL_VARYING);
                b->setCharSet(&st, i, kWin1254);
                b->setLength(&st, i, std::max<unsigned>(1, unsigned(texts[i].size())));
                b->setScale(&st, i, 0);
                break;
            }
        }
        st.check();
    }
    meta = b->getMetadata(&st);
    b->release();
    st.check();
    // The buffer is sized and zeroed from the final layout, and each slot's offsets are read from
    // that same metadata.
    buffer.assign(meta->getMessageLength(&st), 0);
    for (int i = 0; i < m_values.size(); ++i) {
        unsigned char *base = buffer.data();
        const QVariant &v = m_values[i];
        auto *nullFlag = reinterpret_cast<short *>(base + meta->getNullOffset(&st, i));
        // -1 in the null indicator marks SQL NULL, and the data bytes stay zero.
        if (v.isNull() || !v.isValid()) {
            *nullFlag = -1;
            continue;
        }
        *nullFlag = 0;
        unsigned char *p = base + meta->getOffset(&st, i);
        auto put = [p](const auto &x) { std::memcpy(p, &x, sizeof x); };
        const int id = v.metaType().id();
        if (id == qMetaTypeId<Money>()) {
            put(qint64(v.value<Money>().raw()));
            continue;
        }
        switch (id) {
        case QMetaType::Int: case QMetaType::Short: case QMetaType::UShort: put(qint32(v.toInt())); break;
        case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::Long:
            put(qint64(v.toLongLong())); break;
        case QMetaType::Double: case QMetaType::Float: put(v.toDouble()); break;
        case QMetaType::Bool: *p = v.toBool() ? 1 : 0; break;
        case QMetaType::QDate: {
            const QDate d = v.toDate();
            put(util()->encodeDate(d.year(), d.month(), d.day()));
            break;
        }
        case QMetaType::QTime: {
            const QTime t = v.toTime();
            // Fractions are in tenths of a millisecond, so 250 ms becomes 2500.
            put(util()->encodeTime(t.hour(), t.minute(), t.second(), t.msec() * 10));
            break;
        }
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            ISC_TIMESTAMP ts;
            ts.timestamp_date = util()->encodeDate(dt.date().year(), dt.date().month(), dt.date().day());
            ts.timestamp_time = util()->encodeTime(dt.time().hour(), dt.time().minute(), dt.time().second(),
                                                   dt.time().msec() * 10);
            put(ts);
            break;
        }
        default: {
            const QByteArray &t = texts[i];
            // VARYING data is a 2-byte length followed by the bytes, matching the length declared
            // for this slot.
            const auto len = static_cast<unsigned short>(t.size());
            std::memcpy(p, &len, 2);
            std::memcpy(p + 2, t.constData(), t.size());
            break;
        }
        }
    }
    st.check();
}

void Statement::execute()
{
    if (m_isSelect) {
        // A select run for its first row only (existence checks).
        auto cursor = openCursor();
        m_outputRow.clear();
        // With no row, m_outputRow stays empty, so output returns null and outputs returns an
        // empty list.
        if (!cursor->fetch(m_outputRow))
            m_outputRow.clear();
        cursor->close();
        return;
    }
    std::vector<unsigned char> in;
    IMessageMetadata *inMeta = nullptr;
    buildInput(in, inMeta);
    Status st;
    std::vector<unsigned char> out;
    // Only procedures get an output buffer. Other statements run with no output message.
    if (m_isProcedure && m_outMeta)
        out.assign(m_outMeta->getMessageLength(&st), 0);
    m_stmt->execute(&st, m_tr.raw(), inMeta, inMeta ? in.data() : nullptr,
                    m_isProcedure ? m_outMeta : nullptr, m_isProcedure ? out.data() : nullptr);
    if (inMeta)
        inMeta->release();
    st.check();
    m_outputRow.clear();
    // The procedure's row is packed the same way as fetched rows, so output can read it through
    // row::field.
    if (m_isProcedure && !m_columns.isEmpty())
        Cursor::pack(out.data(), Cursor::slotsFor(m_outMeta, m_columns), m_outputRow);
}

qint64 Statement::affectedRows()
{
    if (!m_stmt)
        return 0;
    // Asks only for record counts. The reply nests one counter entry per kind of operation.
    const unsigned char items[] = {isc_info_sql_records, isc_info_end};
    unsigned char buf[128] = {};
    Status st;
    m_stmt->getInfo(&st, sizeof items, items, sizeof buf, buf);
    st.check();
    if (buf[0] != isc_info_sql_records)
        return 0;
    qint64 total = 0;
    // isc_info_sql_records, length, then counters: item, length, value ... isc_info_end
    const unsigned char *p = buf + 3;
    const unsigned char *end = buf + sizeof buf;
    while (p < end && *p != isc_info_end) {
        const unsigned char item = *p++;
        const int len = int(isc_portable_integer(p, 2));
        p += 2;
        const qint64 value = isc_portable_integer(p, static_cast<short>(len));
        p += len;
        // Only update, delete and insert counters are summed. Any other counter in the reply is
        // skipped.
        if (item == isc_info_req_update_count || item == isc_info_req_delete_count || item == isc_info_req_insert_count)
            total += value;
    }
    return total;
}

QVariant Statement::output(const QString &name) const
{
    // An empty row returns null before the name is looked up, so an unknown name throws only when
    // a row exists.
    if (m_outputRow.isEmpty())
        return {};
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return row::field(m_outputRow, m_columns, i);
    throw Error(QStringLiteral("Alan bulunamadı: %1").arg(name), -206);
}

QVariantList Statement::outputs() const
{
    return m_outputRow.isEmpty() ? QVariantList() : row::fields(m_outputRow, m_columns);
}

std::unique_ptr<Cursor> Statement::openCursor()
{
    // Only statements prepared as selects can open a cursor. execute calls this for its select
    // path, so this check is what separates the two.
    if (!m_isSelect)
        throw Error(QStringLiteral("Sorgu bir SELECT değil"), -104);
    std::vector<unsigned char> in;
    IMessageMetadata *inMeta = nullptr;
    buildInput(in, inMeta);
    Status st;
    // The cursor gets the prepared output metadata and column list, the same ones output and
    // outputs use. The input metadata is released once the cursor is open.
    IResultSet *rs = m_stmt->openCursor(&st, m_tr.raw(), inMeta, inMeta ? in.data() : nullptr, m_outMeta, 0);
    if (inMeta)
        inMeta->release();
    st.check();
    return std::unique_ptr<Cursor>(new Cursor(rs, m_outMeta, m_columns));
}


QVariantList runOne(Transaction &tr, const QString &sql, const QList<std::pair<QString, QVariant>> &params, qint64 *rows)
{
    // The Statement is local, so each call prepares the text and frees it again through the
    // destructor.
    Statement st(tr);
    st.prepare(sql);
    for (const auto &[name, value] : params)
        st.setParam(name, value);
    st.execute();
    if (rows)
        *rows = st.affectedRows();
    return st.outputs();
}

}
