#include "Attachment.h"
#include "Client.h"
#include "Error.h"
#include "common/Cp1254.h"
#include <QDateTime>
#include <QRegularExpression>
#include <ibase.h>
#include <cstring>

using namespace Firebird;

namespace fb {

namespace {
constexpr unsigned kWin1254 = 55;

IXpbBuilder *dpbFor(Status &st, const QString &name, const ConnectParams &p)
{
    IXpbBuilder *dpb = util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    st.check();
    dpb->insertString(&st, isc_dpb_user_name, p.user.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_password, p.password.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, p.charset.toLatin1().constData());
    // A bare path must never slip through a local server that happens to hold the file.
    if (!isRemoteName(name))
        dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
    st.check();
    return dpb;
}

QByteArray nameBytes(const QString &name) { return name.toLocal8Bit(); }
}

bool isRemoteName(const QString &name)
{
    // URL forms of the client library: inet://host[:port]/path and kin.
    static const QRegularExpression url(QStringLiteral("^(inet4?|inet6|wnet|xnet)://"), QRegularExpression::CaseInsensitiveOption);
    if (url.match(name).hasMatch())
        return true;
    // Windows UNC (\\host\path) goes to a server as well.
    if (name.startsWith(QLatin1String("\\\\")))
        return true;
    qsizetype colon;
    if (name.startsWith(u'[')) {   // [IPv6 address], then the same rules
        const qsizetype close = name.indexOf(u']');
        if (close < 0)
            return false;
        colon = name.indexOf(u':', close);
    } else {
        colon = name.indexOf(u':');
    }
    // No colon: a bare path. One letter before it: a Windows drive (C:\, C:/).
    if (colon <= 1)
        return false;
    // The part before the colon is "host" or "host/port" (or "host/service"), never a
    // folder: a leading slash, a backslash or a second slash make it a local path.
    const QString host = name.left(colon);
    if (host.contains(u'\\'))
        return false;
    const QStringList parts = host.split(u'/');
    return parts.size() <= 2 && !parts.first().isEmpty() && !parts.last().isEmpty();
}

// ---------------------------------------------------------------- Attachment

Attachment::~Attachment()
{
    try {
        detach();
    } catch (...) {
    }
}

void Attachment::attach(const QString &name, const ConnectParams &params)
{
    detach();
    Status st;
    IXpbBuilder *dpb = dpbFor(st, name, params);
    m_att = provider()->attachDatabase(&st, nameBytes(name).constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    if (m_att)
        m_name = name;
    st.check();
}

void Attachment::create(const QString &name, const ConnectParams &params)
{
    detach();
    Status st;
    IXpbBuilder *dpb = dpbFor(st, name, params);
    dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1254");
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    dpb->insertInt(&st, isc_dpb_page_size, 8192);
    st.check();
    m_att = provider()->createDatabase(&st, nameBytes(name).constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    if (m_att)
        m_name = name;
    st.check();
}

void Attachment::detach()
{
    if (!m_att)
        return;
    Status st;
    m_att->detach(&st);
    if (st.operator&()->getState() & IStatus::STATE_ERRORS) {
        // The handle is gone either way; a dead server must not keep us attached.
        m_att->release();
        m_att = nullptr;
        st.check();
    }
    m_att = nullptr;
}

bool Attachment::ping()
{
    if (!m_att)
        return false;
    Status st;
    m_att->ping(&st);
    return !(st.operator&()->getState() & IStatus::STATE_ERRORS);
}

void Attachment::drop()
{
    if (!m_att)
        return;
    Status st;
    m_att->dropDatabase(&st);
    if (st.operator&()->getState() & IStatus::STATE_ERRORS) {
        st.check();
    }
    m_att = nullptr;
}

void Attachment::abandon()
{
    if (m_att)
        m_att->release();
    m_att = nullptr;
}

QString Attachment::serverVersion()
{
    Status st;
    const unsigned char items[] = {isc_info_firebird_version, isc_info_end};
    unsigned char buf[512] = {};
    m_att->getInfo(&st, sizeof items, items, sizeof buf, buf);
    st.check();
    // item, 2-byte length, count, then length-prefixed strings
    if (buf[0] != isc_info_firebird_version)
        return {};
    const unsigned len = buf[4];
    return QString::fromLatin1(reinterpret_cast<const char *>(buf + 5), len);
}

// ---------------------------------------------------------------- Transaction

Transaction::~Transaction()
{
    if (m_tr) {
        try {
            commit();
        } catch (...) {
            if (m_tr)
                m_tr->release();
            m_tr = nullptr;
        }
    }
}

void Transaction::start()
{
    Status st;
    IXpbBuilder *tpb = util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
    tpb->insertTag(&st, isc_tpb_read_committed);
    tpb->insertTag(&st, isc_tpb_rec_version);
    tpb->insertTag(&st, isc_tpb_nowait);
    tpb->insertTag(&st, isc_tpb_write);
    st.check();
    m_tr = m_att.raw()->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
    tpb->dispose();
    st.check();
}

void Transaction::commitRetaining()
{
    Status st;
    m_tr->commitRetaining(&st);
    st.check();
}

void Transaction::commit()
{
    if (!m_tr)
        return;
    Status st;
    m_tr->commit(&st);
    st.check();
    m_tr = nullptr;
}

void Transaction::abandon()
{
    if (m_tr)
        m_tr->release();
    m_tr = nullptr;
}

void Transaction::rollback()
{
    if (!m_tr)
        return;
    Status st;
    m_tr->rollback(&st);
    m_tr = nullptr;
    st.check();
}

// ---------------------------------------------------------------- named parameters and scripts

QString convertNamedParams(const QString &sql, QList<QString> &names)
{
    names.clear();
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = sql.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end + 1;
            out += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? n : end;
            out += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                ++j;
            names.append(sql.mid(i + 1, j - i - 1).toUpper());
            out += u'?';
            i = j - 1;
        } else if (c == u'?') {
            names.append(QString());
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

QStringList splitScript(const QString &script)
{
    QStringList out;
    QString term = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = script.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end + 1;
            current += QStringView(script).mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            const qsizetype end = script.indexOf(u'\n', i);
            i = (end < 0 ? n : end) - 1;
        } else if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            i = (end < 0 ? n : end + 2) - 1;
        } else if (QStringView(script).mid(i).startsWith(term)) {
            const QString stmt = current.trimmed();
            current.clear();
            i += term.size() - 1;
            const auto m = setTerm.match(stmt);
            if (m.hasMatch()) {
                term = m.captured(1);
                continue;
            }
            if (!stmt.isEmpty())
                out << stmt;
        } else {
            current += c;
        }
    }
    const QString rest = current.trimmed();
    if (!rest.isEmpty())
        out << rest;
    return out;
}

// ---------------------------------------------------------------- Statement

Statement::~Statement() { unprepare(); }

void Statement::unprepare()
{
    if (m_outMeta) {
        m_outMeta->release();
        m_outMeta = nullptr;
    }
    if (m_stmt) {
        Status st;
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
    if (m_stmt && sql == m_sql)
        return;
    unprepare();
    if (!m_tr.isActive() || !m_tr.attachment().isAttached())
    {
        Error e(QStringLiteral("Veritabanı bağlantısı yok"), -902, isc_bad_db_handle);
        Error::reportIfConnectionLost(e);
        throw e;
    }
    // Operator text built into the statement (searches) is refused, not sent as '?'.
    UnstorableText::check(sql);
    QList<QString> names;
    const QString positional = namedParams ? convertNamedParams(sql, names) : sql;
    const QByteArray text = cp1254::encode(positional);
    Status st;
    IStatement *stmt = m_tr.attachment().raw()->prepare(&st, m_tr.raw(), text.size(), text.constData(), 3,
                                                        IStatement::PREPARE_PREFETCH_METADATA);
    st.check();
    m_stmt = stmt;
    m_sql = sql;
    m_params = names;
    m_values = QList<QVariant>(names.size());
    const unsigned type = m_stmt->getType(&st);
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
        case SQL_SHORT: c.type = c.scale ? FieldType::Money : FieldType::SmallInt; break;
        case SQL_LONG: c.type = c.scale ? FieldType::Money : FieldType::Integer; break;
        case SQL_INT64: c.type = c.scale ? FieldType::Money : FieldType::BigInt; break;
        case SQL_FLOAT: case SQL_DOUBLE: case SQL_D_FLOAT: c.type = FieldType::Double; break;
        case SQL_TYPE_DATE: c.type = FieldType::Date; break;
        case SQL_TYPE_TIME: c.type = FieldType::Time; break;
        case SQL_TIMESTAMP: c.type = FieldType::Timestamp; break;
        case SQL_BOOLEAN: c.type = FieldType::Boolean; break;
        case SQL_BLOB: c.type = FieldType::Blob; break;
        default: c.type = FieldType::Varchar; break;
        }
        m_columns.append(c);
    }
    st.check();
}

QStringList Statement::paramNames() const
{
    QStringList out;
    for (const QString &n : m_params)
        if (!out.contains(n))
            out << n;
    return out;
}

void Statement::setParam(const QString &name, const QVariant &value)
{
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
    if (position < 0 || position >= m_values.size())
        throw Error(QStringLiteral("Parametre bulunamadı: %1").arg(position), -804);
    m_values[position] = value;
}

void Statement::clearParams()
{
    for (QVariant &v : m_values)
        v = QVariant();
}

void Statement::buildInput(std::vector<unsigned char> &buffer, IMessageMetadata *&meta)
{
    meta = nullptr;
    if (m_params.isEmpty())
        return;
    // Every text parameter fits WIN1254, or nothing is sent at all.
    for (const QVariant &v : std::as_const(m_values))
        if (v.isValid() && !v.isNull() && v.metaType().id() != qMetaTypeId<Money>())
            UnstorableText::check(v.toString());
    Status st;
    IMessageMetadata *declared = m_stmt->getInputMetadata(&st);
    st.check();
    IMetadataBuilder *b = declared->getBuilder(&st);
    declared->release();
    st.check();
    QList<QByteArray> texts(m_values.size());
    for (int i = 0; i < m_values.size(); ++i) {
        const QVariant &v = m_values[i];
        if (v.isNull() || !v.isValid())
            continue;
        const int id = v.metaType().id();
        if (id == qMetaTypeId<Money>()) {
            b->setType(&st, i, SQL_INT64);
            b->setScale(&st, i, -4);
        } else {
            switch (id) {
            case QMetaType::Int: case QMetaType::Short: case QMetaType::UShort:
                b->setType(&st, i, SQL_LONG); b->setScale(&st, i, 0); break;
            case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::Long:
                b->setType(&st, i, SQL_INT64); b->setScale(&st, i, 0); break;
            case QMetaType::Double: case QMetaType::Float:
                b->setType(&st, i, SQL_DOUBLE); b->setScale(&st, i, 0); break;
            case QMetaType::Bool: b->setType(&st, i, SQL_BOOLEAN); break;
            case QMetaType::QDate: b->setType(&st, i, SQL_TYPE_DATE); break;
            case QMetaType::QTime: b->setType(&st, i, SQL_TYPE_TIME); break;
            case QMetaType::QDateTime: b->setType(&st, i, SQL_TIMESTAMP); break;
            default:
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
    buffer.assign(meta->getMessageLength(&st), 0);
    for (int i = 0; i < m_values.size(); ++i) {
        unsigned char *base = buffer.data();
        const QVariant &v = m_values[i];
        auto *nullFlag = reinterpret_cast<short *>(base + meta->getNullOffset(&st, i));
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
    if (m_isProcedure && m_outMeta)
        out.assign(m_outMeta->getMessageLength(&st), 0);
    m_stmt->execute(&st, m_tr.raw(), inMeta, inMeta ? in.data() : nullptr,
                    m_isProcedure ? m_outMeta : nullptr, m_isProcedure ? out.data() : nullptr);
    if (inMeta)
        inMeta->release();
    st.check();
    m_outputRow.clear();
    if (m_isProcedure && !m_columns.isEmpty())
        Cursor::pack(out.data(), Cursor::slotsFor(m_outMeta, m_columns), m_outputRow);
}

qint64 Statement::affectedRows()
{
    if (!m_stmt)
        return 0;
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
        if (item == isc_info_req_update_count || item == isc_info_req_delete_count || item == isc_info_req_insert_count)
            total += value;
    }
    return total;
}

QVariant Statement::output(const QString &name) const
{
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
    if (!m_isSelect)
        throw Error(QStringLiteral("Sorgu bir SELECT değil"), -104);
    std::vector<unsigned char> in;
    IMessageMetadata *inMeta = nullptr;
    buildInput(in, inMeta);
    Status st;
    IResultSet *rs = m_stmt->openCursor(&st, m_tr.raw(), inMeta, inMeta ? in.data() : nullptr, m_outMeta, 0);
    if (inMeta)
        inMeta->release();
    st.check();
    return std::unique_ptr<Cursor>(new Cursor(rs, m_outMeta, m_columns));
}

// ---------------------------------------------------------------- Cursor

std::vector<Cursor::Slot> Cursor::slotsFor(IMessageMetadata *meta, const Columns &columns)
{
    Status st;
    std::vector<Slot> layout;
    for (int i = 0; i < columns.size(); ++i) {
        Slot s;
        s.offset = meta->getOffset(&st, i);
        s.nullOffset = meta->getNullOffset(&st, i);
        s.type = columns[i].type;
        s.scale = columns[i].scale;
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
    if (st.operator&()->getState() & IStatus::STATE_ERRORS) {
        m_rs->release();
        m_rs = nullptr;
        st.check();
    }
    m_rs = nullptr;
}

namespace {
void appendVarint(QByteArray &out, qsizetype v)
{
    do {
        unsigned char b = v & 0x7F;
        v >>= 7;
        if (v)
            b |= 0x80;
        out.append(static_cast<char>(b));
    } while (v);
}
}

bool Cursor::fetch(QByteArray &row)
{
    if (!m_rs)
        return false;
    Status st;
    const int r = m_rs->fetchNext(&st, m_buffer.data());
    st.check();
    if (r != IStatus::RESULT_OK)
        return false;
    pack(m_buffer.data(), m_slots, row);
    return true;
}

void Cursor::pack(const unsigned char *buf, const std::vector<Slot> &layout, QByteArray &row)
{
    row.fill('\0', qsizetype((layout.size() + 7) / 8));
    for (size_t i = 0; i < layout.size(); ++i) {
        const Slot &s = layout[i];
        if (*reinterpret_cast<const short *>(buf + s.nullOffset))
            continue;
        row.data()[i >> 3] |= char(1 << (i & 7));
        const unsigned char *p = buf + s.offset;
        switch (s.type) {
        case FieldType::Varchar: {
            unsigned short len;
            const char *data;
            if (s.varying) {
                std::memcpy(&len, p, 2);
                data = reinterpret_cast<const char *>(p + 2);
            } else {
                len = static_cast<unsigned short>(s.length);
                data = reinterpret_cast<const char *>(p);
            }
            appendVarint(row, len);
            row.append(data, len);
            break;
        }
        case FieldType::Money: {
            qint64 raw = 0;
            if (s.length == 2) raw = *reinterpret_cast<const qint16 *>(p);
            else if (s.length == 4) raw = *reinterpret_cast<const qint32 *>(p);
            else std::memcpy(&raw, p, 8);
            for (int k = s.scale; k > -4; --k) raw *= 10;
            for (int k = s.scale; k < -4; ++k) raw /= 10;
            row.append(reinterpret_cast<const char *>(&raw), 8);
            break;
        }
        case FieldType::Double: {
            double d;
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
            static const char kBlob[] = "(BLOB)";
            appendVarint(row, 6);
            row.append(kBlob, 6);
            break;
        }
        }
    }
}
}
