#pragma once
#include "Row.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace Firebird { class IAttachment; class ITransaction; class IStatement; class IResultSet; class IMessageMetadata; }

namespace fb {

// How a connection name reaches the engine: "host:path" and "host/port:path" go to a
// server, a bare path (a Windows drive path included) opens the file with the embedded
// engine only (never through a local server).
bool isRemoteName(const QString &name);

struct ConnectParams {
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString charset = QStringLiteral("WIN1254");
};

class Attachment {
public:
    Attachment() = default;
    ~Attachment();
    Attachment(const Attachment &) = delete;
    Attachment &operator=(const Attachment &) = delete;

    void attach(const QString &name, const ConnectParams &params);
    // Creates a new database file (dialect 3, WIN1254, page size 8192) and stays attached.
    void create(const QString &name, const ConnectParams &params);
    void detach();
    // Whether the server still answers on this attachment (never throws).
    bool ping();
    // Deletes the attached database (a creation that failed half-way).
    void drop();
    // Drops the handle of a connection that is already gone, without asking the server.
    void abandon();
    bool isAttached() const { return m_att != nullptr; }
    QString name() const { return m_name; }
    QString serverVersion();
    Firebird::IAttachment *raw() const { return m_att; }

private:
    Firebird::IAttachment *m_att = nullptr;
    QString m_name;
};

class Transaction {
public:
    explicit Transaction(Attachment &att) : m_att(att) {}
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // read committed + record version + no wait + write
    void start();
    void commitRetaining();
    void commit();
    void rollback();
    // Drops the handle of a transaction whose connection is gone (the server rolled it back).
    void abandon();
    bool isActive() const { return m_tr != nullptr; }
    Firebird::ITransaction *raw() const { return m_tr; }
    Attachment &attachment() const { return m_att; }

private:
    Attachment &m_att;
    Firebird::ITransaction *m_tr = nullptr;
};

class Cursor;

// A prepared statement with named parameters (:NAME → ?). Preparing the same text
// again is a no-op, so hot paths keep their prepared statement.
class Statement {
public:
    explicit Statement(Transaction &tr) : m_tr(tr) {}
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // namedParams=false sends the text as it is (DDL with :variables in procedure bodies).
    void prepare(const QString &sql, bool namedParams = true);
    void unprepare();
    bool isPrepared() const { return m_stmt != nullptr; }
    QString sql() const { return m_sql; }
    bool isSelect() const { return m_isSelect; }
    const Columns &columns() const { return m_columns; }
    // Unique parameter names in order of first appearance; empty names for plain '?'.
    QStringList paramNames() const;
    int paramCount() const { return int(m_params.size()); }
    void setParam(const QString &name, const QVariant &value);
    void setParam(int position, const QVariant &value);
    void clearParams();

    // Runs a statement; a procedure's output row is kept for output().
    void execute();
    // Rows the last INSERT, UPDATE or DELETE touched (0 when its WHERE found none).
    qint64 affectedRows();
    QVariant output(const QString &name) const;
    QVariantList outputs() const;
    std::unique_ptr<Cursor> openCursor();

private:
    friend class Cursor;
    void buildInput(std::vector<unsigned char> &buffer, Firebird::IMessageMetadata *&meta);

    Transaction &m_tr;
    Firebird::IStatement *m_stmt = nullptr;
    Firebird::IMessageMetadata *m_outMeta = nullptr;
    QString m_sql;
    bool m_isSelect = false;
    bool m_isProcedure = false;
    Columns m_columns;
    QList<QString> m_params;      // name per position
    QList<QVariant> m_values;     // value per position
    QByteArray m_outputRow;
};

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
    Cursor(Firebird::IResultSet *rs, Firebird::IMessageMetadata *meta, const Columns &columns);
    Firebird::IResultSet *m_rs;
    Firebird::IMessageMetadata *m_meta;
    Columns m_columns;
    std::vector<Slot> m_slots;
    std::vector<unsigned char> m_buffer;
};

// Splits "…:NAME…" into positional '?' and the names in order; ':' inside string
// literals, quoted names and comments is left alone.
QString convertNamedParams(const QString &sql, QList<QString> &names);

// Executes a script of statements separated by ';' with SET TERM blocks for bodies.
QStringList splitScript(const QString &script);

}
