#pragma once
#include "fb/Statement.h"
#include "fb/Error.h"
#include <QPointer>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace data {

enum class State { Inactive, Browse, Edit, Insert };

// An UPDATE or DELETE whose row is no longer there: another workstation deleted it.
// The dataset has dropped the edit and reloaded its rows when this is thrown.
class RowDeleted : public fb::Error {
public:
    RowDeleted();
    static QString text();
};
enum class IdMode { None, OnAppend, OnPost };

// A long-lived result set with a current row and browse/edit/insert states.
// Rows are fetched lazily (a first screen on open, more on demand) and kept packed.
// An editable dataset writes through INSERT/UPDATE/DELETE statements built from its
// table and key (only the columns that come from that table are written; an UPDATE sets
// only the columns changed since the row was read).
class Dataset : public QObject {
    Q_OBJECT
public:
    Dataset(fb::Transaction &tr, const QString &name, const QString &sql, QObject *parent = nullptr);
    ~Dataset() override;

    // --- configuration
    void setSql(const QString &sql);          // closes the dataset
    QString sql() const { return m_sql; }
    // Makes the dataset editable: rows are written to table, keyed by keyField.
    void setTable(const QString &table, const QString &keyField);
    QString table() const { return m_table; }
    QString keyField() const { return m_keyField; }
    void setGenerator(const QString &generator, IdMode mode);
    // The server assigns the key: inserts leave it out and updates do not set it.
    void setServerAssignsKey(bool on) { m_serverKey = on; }
    // SELECT with :KEY giving the current row again; empty = SELECT * FROM table WHERE key.
    void setRefreshSql(const QString &sql) { m_refreshSql = sql; }
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const { return m_params.value(name.toUpper()); }
    // Rows fetched on open; the rest comes on demand.
    void setFirstFetch(int rows) { m_firstFetch = rows; }

    // --- state
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }

    void open();
    void close();
    // Drops prepared statements (before the connection they belong to goes away).
    void unprepare();
    void requery();              // close and open with the current text; first row current

    // --- rows
    int rowCount() const { return int(m_rows.size()); }   // fetched so far
    bool canFetchMore() const { return m_cursor != nullptr; }
    int fetchMore(int rows);
    void fetchAll();
    bool isEmpty();
    // Bytes held by the fetched rows (packed data plus per-row overhead).
    qint64 memoryBytes() const;
    int recNo() const { return m_current; }               // -1 when no row
    void setRecNo(int row);
    bool first();
    bool next();          // false at the end (eof)
    bool prior();
    bool last();
    bool eof() const { return m_eof; }
    bool locate(const QString &field, const QVariant &value, bool caseInsensitive = false);

    // --- fields
    const fb::Columns &columns() const { return m_columns; }
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    QVariant field(const QString &name) const;          // current row (edit buffer while editing)
    QVariant value(int row, int column) const;
    QVariantList rowValues(int row) const;
    void setField(const QString &name, const QVariant &value);

    // --- editing
    void append();
    void edit();
    void post();
    void cancel();
    void remove();
    void refreshRow();        // re-read the current row from the database

    // Runs before every post while owner lives; a check throws to stop the post (a bound
    // box whose text its field cannot take).
    void addPostCheck(QObject *owner, std::function<void()> check);

    // A reaction to a change event waits while a row is being edited.
    enum class Pending { None, RefreshRow, Requery };
    void deferOrRun(Pending what);

signals:
    void aboutToReset();
    void reset();                        // rows replaced (open/close/requery)
    void rowsFetched(int first, int last);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);            // values of a row changed
    void currentChanged(int row);
    void stateChanged(data::State state);
    void fieldChanged(const QString &name);
    void afterPost();
    void afterDelete();

private:
    void setState(State s);
    void setCurrent(int row);
    void ensureWriteStatements();
    QVariant generatorValue();
    int ownIndexOf(const QString &field) const;
    void runPending();
    void refreshRowAt(int row);
    [[noreturn]] void rowGone();

    fb::Transaction &m_tr;
    QString m_sql;
    QString m_table, m_keyField, m_generator, m_refreshSql;
    IdMode m_idMode = IdMode::None;
    bool m_serverKey = false;
    QHash<QString, QVariant> m_params;
    int m_firstFetch = 100;

    State m_state = State::Inactive;
    std::unique_ptr<fb::Statement> m_select;
    std::unique_ptr<fb::Cursor> m_cursor;
    fb::Columns m_columns;
    QHash<QString, int> m_index;
    // Rows live packed, back to back, in large blocks; a row is a view into a block.
    // An edited row is written anew at the end of the last block.
    struct RowRef { const char *data; quint32 size; };
    QByteArrayView rowBytes(int row) const { return {m_rows[size_t(row)].data, qsizetype(m_rows[size_t(row)].size)}; }
    RowRef store(const QByteArray &packed);
    void clearRows();
    std::vector<RowRef> m_rows;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_blockUsed = 0, m_blockSize = 0;
    qint64 m_blockBytes = 0;
    int m_current = -1;
    bool m_eof = true;

    QVariantList m_buffer;                // edit/insert buffer
    QVariant m_originalKey;
    QList<int> m_own;                     // column indexes written to the table
    std::unique_ptr<fb::Statement> m_insert, m_update, m_delete, m_refresh, m_gen, m_exists;
    Pending m_pending = Pending::None;
    QVariantList m_pendingKeys;           // rows a deferred re-read was meant for
    QVariant m_appendedFrom;              // key of the row current when append() started
    QList<QPair<QPointer<QObject>, std::function<void()>>> m_postChecks;
};

// A read-only dataset (the program's queries).
class Query : public Dataset {
    Q_OBJECT
public:
    using Dataset::Dataset;
};

// One parameterised statement, run for its effect or for whether a first row came back.
class Command : public QObject {
    Q_OBJECT
public:
    Command(fb::Transaction &tr, const QString &name, const QString &sql, QObject *parent = nullptr);
    void setSql(const QString &sql) { m_sql = sql; }
    QString sql() const { return m_sql; }
    void setParam(const QString &name, const QVariant &value);
    void execute();
    // Runs after every successful execution (the data module commits the deletes at once).
    void setAfterExecute(std::function<void()> f) { m_after = std::move(f); }
    // After a SELECT: whether it returned a row, and that row's fields.
    bool found() const { return !m_stmt.outputs().isEmpty(); }
    QVariant field(const QString &name) const { return m_stmt.output(name); }
    void unprepare() { m_stmt.unprepare(); }

private:
    fb::Statement m_stmt;
    QString m_sql;
    QHash<QString, QVariant> m_params;
    std::function<void()> m_after;
};

}
