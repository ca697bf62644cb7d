/*
 * Runs a stored SELECT through an fb::Statement cursor and keeps its rows packed in memory, with a
 * current row and a browse, edit or insert state. Rows arrive lazily: a first batch on open, more
 * when navigation or locate reaches the end of what was fetched. Editing goes through a value
 * buffer. setField fills it, post writes it with INSERT, UPDATE or DELETE text built from the
 * table and key, and cancel drops it. Change reactions that arrive while a row is being edited are
 * held back until post or cancel. Command runs one parameterised statement on the same kind of
 * transaction.
 */
#include "Dataset.h"
#include "fb/Error.h"
#include <QDate>
#include <algorithm>
#include <cstring>

namespace data {

namespace {
// The server refuses a trailing ';' in a prepared statement; stored texts carry them.
QString statementText(const QString &sql)
{
    // Strips every trailing semicolon and the spaces around them, so "SELECT 1 ; ;" becomes
    // "SELECT 1".
    QString s = sql.trimmed();
    while (s.endsWith(u';'))
        s = s.chopped(1).trimmed();
    return s;
}

void bindParams(fb::Statement &stmt, const QHash<QString, QVariant> &values)
{
    // Clearing first means a parameter missing from values is bound as a null QVariant instead of
    // keeping its value from the previous run; parameters with empty names are left unset.
    stmt.clearParams();
    for (const QString &name : stmt.paramNames())
        if (!name.isEmpty())
            stmt.setParam(name, values.value(name));
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    // A null matches only another null, whatever the other value's type.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    // A Money value equals only another Money with the same amount; a Money compared with a plain
    // number counts as changed, so post writes it.
    if (a.metaType().id() == qMetaTypeId<fb::Money>() || b.metaType().id() == qMetaTypeId<fb::Money>())
        return a.metaType() == b.metaType() && a.value<fb::Money>() == b.value<fb::Money>();
    return a == b;
}
}

RowDeleted::RowDeleted() : fb::Error(text(), 100) {}   // SQLCODE 100: no row

QString RowDeleted::text() { return QStringLiteral("Bu kayıt başka bir kullanıcı tarafından silinmiş."); }

Dataset::Dataset(fb::Transaction &tr, const QString &name, const QString &sql, QObject *parent)
    : QObject(parent), m_tr(tr), m_sql(sql)
{
    setObjectName(name);
}

Dataset::~Dataset() = default;

void Dataset::setSql(const QString &sql)
{
    // Closing first means no rows of the old text stay on show under the new text.
    close();
    m_sql = sql;
}

void Dataset::setTable(const QString &table, const QString &keyField)
{
    // Upper-cased so that comparisons with the upper-cased field index agree; the write statements
    // are dropped so that ensureWriteStatements rebuilds them for the new table.
    m_table = table.toUpper();
    m_keyField = keyField.toUpper();
    m_insert.reset();
    m_update.reset();
    m_delete.reset();
}

void Dataset::setGenerator(const QString &generator, IdMode mode)
{
    m_generator = generator;
    m_idMode = mode;
}

// Keys are stored upper-case; bindParams looks them up under the statement's own parameter names.
void Dataset::setParam(const QString &name, const QVariant &value) { m_params.insert(name.toUpper(), value); }

void Dataset::setState(State s)
{
    // No signal when the state is unchanged; setCurrent below follows the same rule.
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}

void Dataset::setCurrent(int row)
{
    if (row == m_current)
        return;
    m_current = row;
    emit currentChanged(row);
}

void Dataset::open()
{
    // Opening an active dataset does nothing; requery is the way to re-read.
    if (isActive())
        return;
    if (!m_select)
        m_select = std::make_unique<fb::Statement>(m_tr);
    // The statement object is reused across opens and prepared again each time.
    m_select->prepare(statementText(m_sql));
    bindParams(*m_select, m_params);
    m_cursor = m_select->openCursor();
    // aboutToReset comes only after prepare and cursor open have succeeded, so a failing text
    // leaves views and rows untouched.
    emit aboutToReset();
    m_columns = m_select->columns();
    m_index.clear();
    for (int i = m_columns.size() - 1; i >= 0; --i)
        m_index.insert(m_columns[i].name.toUpper(), i);   // first of equal names wins
    m_own.clear();
    // m_own holds the columns that come straight from the edited table; computed columns and
    // columns of joined tables are never written.
    if (!m_table.isEmpty())
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].relation.compare(m_table, Qt::CaseInsensitive) == 0 && !m_columns[i].field.isEmpty())
                m_own << i;
    clearRows();
    // State and current row are set directly rather than through setState and setCurrent, so the
    // three signals go out together after reset.
    m_state = State::Browse;
    m_current = -1;
    fetchMore(m_firstFetch);
    m_current = m_rows.empty() ? -1 : 0;
    // An empty result leaves no current row and eof set.
    m_eof = m_rows.empty();
    emit reset();
    emit stateChanged(m_state);
    emit currentChanged(m_current);
}

void Dataset::close()
{
    // Closing an already closed dataset emits nothing.
    if (!isActive() && !m_cursor)
        return;
    emit aboutToReset();
    if (m_cursor) {
        try {
            m_cursor->close();
        } catch (const fb::Error &) {
            // a cursor of a lost connection; nothing to keep
        }
        m_cursor.reset();
    }
    clearRows();
    m_buffer.clear();
    m_current = -1;
    m_eof = true;
    // Reactions waiting for the end of an edit are dropped with the rows.
    m_pending = Pending::None;
    m_pendingKeys.clear();
    m_state = State::Inactive;
    emit reset();
    emit stateChanged(m_state);
    emit currentChanged(-1);
}

void Dataset::unprepare()
{
    close();
    // Closing first releases the cursor before the statement it came from.
    for (auto *s : {&m_select, &m_insert, &m_update, &m_delete, &m_refresh, &m_gen, &m_exists})
        s->reset();
}

void Dataset::requery()
{
    close();
    open();
}

int Dataset::fetchMore(int rows)
{
    if (!m_cursor)
        return 0;
    const int before = rowCount();
    QByteArray row;
    int got = 0;
    while (got < rows) {
        // When the cursor runs dry it is closed and released, so canFetchMore turns false; asking
        // for 256 rows with 10 left returns 10 and emits rowsFetched(before, before + 9).
        if (!m_cursor->fetch(row)) {
            m_cursor->close();
            m_cursor.reset();
            break;
        }
        m_rows.push_back(store(row));
        ++got;
    }
    if (got)
        emit rowsFetched(before, before + got - 1);
    return got;
}

void Dataset::fetchAll()
{
    // Loops until fetchMore releases the exhausted cursor.
    while (m_cursor)
        fetchMore(4096);
}

qint64 Dataset::memoryBytes() const
{
    // Counts the vector's capacity and whole blocks, including the unused tail of the last block.
    return qint64(m_rows.capacity() * sizeof(RowRef)) + m_blockBytes;
}

Dataset::RowRef Dataset::store(const QByteArray &packed)
{
    const size_t n = size_t(packed.size());
    // The block size is max(n, clamp(bytes so far, 4096, 1 MiB)): 4096, 4096, 8192, 16384 and so
    // on, doubling up to 1 MiB. A row larger than that gets a block of its own exact size. Blocks
    // never move, so earlier RowRefs stay valid until clearRows.
    if (m_blocks.empty() || m_blockUsed + n > m_blockSize) {
        // blocks grow with the list: small lists stay small, big ones allocate rarely
        m_blockSize = std::max<size_t>(n, std::clamp<size_t>(size_t(m_blockBytes), 4096, 1 << 20));
        m_blocks.emplace_back(new char[m_blockSize]);
        m_blockBytes += qint64(m_blockSize);
        m_blockUsed = 0;
    }
    char *p = m_blocks.back().get() + m_blockUsed;
    memcpy(p, packed.constData(), n);
    m_blockUsed += n;
    return {p, quint32(n)};
}

void Dataset::clearRows()
{
    m_rows.clear();
    // shrink_to_fit returns the vector's capacity too, so memoryBytes drops back to zero.
    m_rows.shrink_to_fit();
    m_blocks.clear();
    m_blockUsed = m_blockSize = 0;
    m_blockBytes = 0;
}

bool Dataset::isEmpty()
{
    // Empty only when no row was fetched and the cursor is exhausted; with a first fetch of 0, an
    // open result still counts as not empty.
    return m_rows.empty() && !m_cursor;
}

void Dataset::setRecNo(int row)
{
    // Refused while editing, where first, next, prior and last post the edit instead.
    if (row < 0 || row >= rowCount() || isEditing())
        return;
    m_eof = false;
    setCurrent(row);
}

bool Dataset::first()
{
    // A pending edit is posted before moving; if post throws, the position stays where it was.
    if (isEditing())
        post();
    m_eof = m_rows.empty();
    setCurrent(m_rows.empty() ? -1 : 0);
    return !m_eof;
}

bool Dataset::next()
{
    if (isEditing())
        post();
    if (m_current + 1 >= rowCount())
        fetchMore(256);
    if (m_current + 1 >= rowCount()) {
        m_eof = true;
        return false;
    }
    setCurrent(m_current + 1);
    return true;
}

bool Dataset::prior()
{
    if (isEditing())
        post();
    if (m_current <= 0)
        return false;
    m_eof = false;
    setCurrent(m_current - 1);
    return true;
}

bool Dataset::last()
{
    if (isEditing())
        post();
    // last fetches the whole result before moving.
    fetchAll();
    m_eof = m_rows.empty();
    setCurrent(rowCount() - 1);
    return !m_rows.empty();
}

bool Dataset::locate(const QString &fieldName, const QVariant &wanted, bool caseInsensitive)
{
    const int col = fieldIndex(fieldName);
    if (col < 0)
        throw fb::Error(QStringLiteral("Alan bulunamadı: %1").arg(fieldName), -206);
    // The wanted value is coerced to the column type before comparing; the search runs from row 0
    // and fetches 1024 rows at a time, so a miss reads the whole result.
    const QVariant target = fb::row::coerce(wanted, m_columns[col].type);
    for (int r = 0;; ++r) {
        if (r >= rowCount() && fetchMore(1024) == 0)
            return false;
        const QVariant v = value(r, col);
        bool same;
        // Case-insensitive matching applies only when the column value is a string.
        if (v.metaType().id() == QMetaType::QString)
            same = v.toString().compare(target.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
        else
            same = v == target;
        if (same) {
            m_eof = false;
            setCurrent(r);
            return true;
        }
    }
}

int Dataset::fieldIndex(const QString &name) const { return m_index.value(name.toUpper(), -1); }

QVariant Dataset::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns.size())
        return {};
    // While editing, the current row is read from the buffer, not from the stored bytes.
    if (isEditing() && row == m_current)
        return m_buffer.value(column);
    return fb::row::field(rowBytes(row), m_columns, column);
}

QVariantList Dataset::rowValues(int row) const
{
    if (isEditing() && row == m_current)
        return m_buffer;
    return fb::row::fields(rowBytes(row), m_columns);
}

QVariant Dataset::field(const QString &name) const
{
    const int col = fieldIndex(name);
    if (col < 0)
        throw fb::Error(QStringLiteral("%1: alan bulunamadı: %2").arg(objectName(), name), -206);
    return value(m_current, col);
}

void Dataset::setField(const QString &name, const QVariant &v)
{
    const int col = fieldIndex(name);
    if (col < 0)
        throw fb::Error(QStringLiteral("%1: alan bulunamadı: %2").arg(objectName(), name), -206);
    if (!isEditing())
        throw fb::Error(QStringLiteral("%1 düzenleme durumunda değil").arg(objectName()), -901);
    m_buffer[col] = fb::row::coerce(v, m_columns[col].type);
    emit rowChanged(m_current);
    emit fieldChanged(m_columns[col].name);
}

QVariant Dataset::generatorValue()
{
    if (!m_gen)
        m_gen = std::make_unique<fb::Statement>(m_tr);
    // The generator name goes straight into the text, which is prepared on each call; the result
    // is narrowed to int.
    m_gen->prepare(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(m_generator));
    m_gen->execute();
    return int(m_gen->outputs().value(0).toLongLong());
}

void Dataset::append()
{
    if (m_table.isEmpty())
        throw fb::Error(QStringLiteral("%1 salt okunur").arg(objectName()), -901);
    if (!isActive())
        open();
    if (isEditing())
        post();
    const int key = fieldIndex(m_keyField);
    // Remembers the key of the row the list showed, for deferOrRun.
    m_appendedFrom = key >= 0 && m_current >= 0 ? value(m_current, key) : QVariant();
    m_buffer = QVariantList(m_columns.size());
    if (m_idMode == IdMode::OnAppend && key >= 0)
        m_buffer[key] = generatorValue();
    // A placeholder row with no bytes; while it is current in Insert state, value and rowValues
    // read the buffer, and post replaces it with the packed row.
    m_rows.push_back({nullptr, 0});
    const int row = rowCount() - 1;
    m_state = State::Insert;
    emit rowInserted(row);
    m_eof = false;
    // Resetting to -1 makes setCurrent emit currentChanged for the new row.
    m_current = -1;
    setCurrent(row);
    emit stateChanged(m_state);
}

void Dataset::edit()
{
    if (m_table.isEmpty())
        throw fb::Error(QStringLiteral("%1 salt okunur").arg(objectName()), -901);
    if (isEditing())
        return;
    if (m_current < 0)
        throw fb::Error(QStringLiteral("Düzenlenecek kayıt yok"), -901);
    m_buffer = rowValues(m_current);
    const int key = fieldIndex(m_keyField);
    // The key as it was read; the UPDATE, DELETE-check and deferred refresh use it even if the key
    // field is changed in the buffer.
    m_originalKey = key >= 0 ? m_buffer[key] : QVariant();
    setState(State::Edit);
}

void Dataset::ensureWriteStatements()
{
    // Built once per table; setTable drops them to force a rebuild.
    if (m_insert)
        return;
    const int key = fieldIndex(m_keyField);
    QStringList cols;
    for (int i : m_own) {
        if (m_serverKey && i == key)
            continue;
        cols << m_columns[i].field;
    }
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    m_insert = std::make_unique<fb::Statement>(m_tr);
    // RETURNING gives back the key the server or a trigger assigned.
    m_insert->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                          .arg(m_table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), m_keyField));
    // the UPDATE is prepared per post, for the columns that changed
    m_update = std::make_unique<fb::Statement>(m_tr);
    m_delete = std::make_unique<fb::Statement>(m_tr);
    m_delete->prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_table, m_keyField));
}

void Dataset::addPostCheck(QObject *owner, std::function<void()> check)
{
    m_postChecks.append({QPointer<QObject>(owner), std::move(check)});
}

void Dataset::post()
{
    if (!isEditing())
        return;
    // Checks whose owner was destroyed are removed; a check that throws stops the post with the
    // dataset still editing.
    m_postChecks.removeIf([](const auto &c) { return c.first.isNull(); });
    for (const auto &c : std::as_const(m_postChecks))
        c.second();
    ensureWriteStatements();
    const int key = fieldIndex(m_keyField);
    if (m_state == State::Insert) {
        // With OnPost the generator is used only if nothing has filled the key yet.
        if (m_idMode == IdMode::OnPost && key >= 0 && m_buffer[key].isNull())
            m_buffer[key] = generatorValue();
        int p = 0;
        // Parameters must follow the same order and skip rule as the columns in
        // ensureWriteStatements.
        for (int i : m_own) {
            if (m_serverKey && i == key)
                continue;
            m_insert->setParam(p++, m_buffer[i]);
        }
        m_insert->execute();
        if (key >= 0) {
            const QVariant assigned = m_insert->outputs().value(0);
            if (!assigned.isNull())
                m_buffer[key] = assigned;
        }
    } else {
        // Only what the operator changed is written, so another workstation's committed
        // change to another column of the same row survives.
        const QVariantList stored = fb::row::fields(rowBytes(m_current), m_columns);
        QList<int> changed;
        QStringList sets;
        for (int i : m_own) {
            if ((m_serverKey && i == key) || sameValue(m_buffer[i], stored.value(i)))
                continue;
            changed << i;
            sets << m_columns[i].field + QStringLiteral(" = ?");
        }
        // With nothing changed, the row's existence is still checked, so a row deleted elsewhere
        // is reported just as a failed UPDATE would be.
        if (changed.isEmpty()) {
            if (!m_exists)
                m_exists = std::make_unique<fb::Statement>(m_tr);
            m_exists->prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(m_table, m_keyField));
            m_exists->setParam(0, m_originalKey);
            m_exists->execute();
            if (m_exists->outputs().isEmpty())
                rowGone();
        } else {
            // For example, changing NAME and PHONE gives "UPDATE T SET NAME = ?, PHONE = ? WHERE
            // ID = ?", with the original key bound last.
            m_update->prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(m_table, sets.join(QStringLiteral(", ")), m_keyField));
            int p = 0;
            for (int i : changed)
                m_update->setParam(p++, m_buffer[i]);
            m_update->setParam(p, m_originalKey);
            m_update->execute();
            if (m_update->affectedRows() == 0)
                rowGone();
        }
    }
    // The repacked row goes to the end of the last block; its old bytes stay allocated until
    // clearRows, so memoryBytes grows with each post.
    m_rows[size_t(m_current)] = store(fb::row::pack(m_buffer, m_columns));
    m_buffer.clear();
    setState(State::Browse);
    emit rowChanged(m_current);
    emit afterPost();
    // Deferred reactions run only after the state is back to Browse.
    runPending();
}

void Dataset::rowGone()
{
    // The edit cannot be saved anywhere: drop it and show the rows as they are now.
    m_buffer.clear();
    m_pending = Pending::None;
    m_pendingKeys.clear();
    setState(State::Browse);
    // A failed reload is swallowed; RowDeleted is thrown either way.
    try {
        requery();
    } catch (const fb::Error &) {
        // the message below still tells what happened
    }
    throw RowDeleted();
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    const bool inserting = m_state == State::Insert;
    m_buffer.clear();
    m_state = State::Browse;
    if (inserting) {
        const int row = m_current;
        m_rows.erase(m_rows.begin() + row);
        emit rowRemoved(row);
        // -2 forces currentChanged. The new current is the row that moved into the removed row's
        // place, or the last row, or -1 when none is left: cancelling the new row 5 of 6 rows
        // leaves current 4.
        m_current = -2;
        setCurrent(std::min(row, rowCount() - 1));
        m_eof = m_rows.empty();
    } else {
        emit rowChanged(m_current);
    }
    emit stateChanged(m_state);
    runPending();
}

void Dataset::remove()
{
    // On an unsaved new row, remove only discards it; an edit is cancelled first and then the
    // stored row is deleted by its stored key.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (m_current < 0)
        throw fb::Error(QStringLiteral("Silinecek kayıt yok"), -901);
    ensureWriteStatements();
    m_delete->setParam(0, value(m_current, fieldIndex(m_keyField)));
    m_delete->execute();
    if (m_delete->affectedRows() == 0)
        rowGone();
    const int row = m_current;
    m_rows.erase(m_rows.begin() + row);
    emit rowRemoved(row);
    // When the last fetched row was deleted, one more row is fetched, so the current row moves
    // forward rather than back where the result continues.
    if (row >= rowCount())
        fetchMore(1);
    m_current = -2;
    setCurrent(std::min(row, rowCount() - 1));
    m_eof = m_rows.empty();
    emit afterDelete();
}

void Dataset::refreshRow()
{
    if (m_state == State::Browse)
        refreshRowAt(m_current);
}

void Dataset::refreshRowAt(int row)
{
    // Only in Browse, on an editable dataset whose key column is present.
    if (m_state != State::Browse || row < 0 || row >= rowCount() || m_table.isEmpty())
        return;
    const int key = fieldIndex(m_keyField);
    if (key < 0)
        return;
    if (!m_refresh)
        m_refresh = std::make_unique<fb::Statement>(m_tr);
    m_refresh->prepare(m_refreshSql.isEmpty()
                           ? QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(m_table, m_keyField)
                           : statementText(m_refreshSql));
    m_refresh->clearParams();
    // Every parameter gets the key, so a custom refresh text may use :KEY more than once.
    for (int i = 0; i < m_refresh->paramCount(); ++i)
        m_refresh->setParam(i, value(row, key));
    m_refresh->execute();
    const QVariantList fresh = m_refresh->outputs();
    if (fresh.isEmpty())
        return;   // deleted elsewhere: keep what is shown
    QVariantList values = rowValues(row);
    const fb::Columns &rc = m_refresh->columns();
    // Fresh columns are matched by name; columns the refresh text does not return keep their shown
    // values.
    for (int i = 0; i < rc.size(); ++i) {
        const int col = fieldIndex(rc[i].name);
        if (col >= 0)
            values[col] = fresh[i];
    }
    m_rows[size_t(row)] = store(fb::row::pack(values, m_columns));
    emit rowChanged(row);
}

void Dataset::deferOrRun(Pending what)
{
    if (isEditing()) {
        // While editing, a Requery replaces a waiting RefreshRow, but a RefreshRow never
        // downgrades a waiting Requery.
        if (what == Pending::Requery || m_pending == Pending::None)
            m_pending = what;
        // The re-read was meant for the row the list showed: the one being edited, or the
        // one that was current when the new row was started.
        const QVariant shown = m_state == State::Insert ? m_appendedFrom : m_originalKey;
        if (what == Pending::RefreshRow && !shown.isNull() && !m_pendingKeys.contains(shown))
            m_pendingKeys << shown;
        return;
    }
    if (what == Pending::Requery)
        requery();
    else
        refreshRow();
}

void Dataset::runPending()
{
    // Copied and cleared before running, so a deferral made during the run is kept for later
    // rather than lost or repeated.
    const Pending p = m_pending;
    const QVariantList keys = m_pendingKeys;
    m_pending = Pending::None;
    m_pendingKeys.clear();
    if (p == Pending::None)
        return;
    try {
        deferOrRun(p);
        const int key = fieldIndex(m_keyField);
        // Besides the current row, each row whose key was recorded while editing is re-read once;
        // the current row was already handled by deferOrRun.
        if (p == Pending::RefreshRow && key >= 0)
            for (const QVariant &k : keys)
                for (int r = 0; r < rowCount(); ++r)
                    if (r != m_current && value(r, key) == k) {
                        refreshRowAt(r);
                        break;
                    }
    } catch (const fb::Error &) {
        // a failed refresh leaves the rows as they were
    }
}

// ---------------------------------------------------------------- Command

Command::Command(fb::Transaction &tr, const QString &name, const QString &sql, QObject *parent)
    : QObject(parent), m_stmt(tr), m_sql(sql)
{
    setObjectName(name);
}

void Command::setParam(const QString &name, const QVariant &value) { m_params.insert(name.toUpper(), value); }

void Command::execute()
{
    // Prepared and bound on every run; the after-execute hook is reached only when execute did not
    // throw.
    m_stmt.prepare(statementText(m_sql));
    bindParams(m_stmt, m_params);
    m_stmt.execute();
    if (m_after)
        m_after();
}
}
