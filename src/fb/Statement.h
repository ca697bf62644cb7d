#pragma once
#include "Cursor.h"
#include "Row.h"
#include "Transaction.h"
#include <QStringList>
#include <memory>
#include <vector>

namespace Firebird { class IStatement; class IMessageMetadata; }

namespace fb {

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
    bool isProcedure() const { return m_isProcedure; }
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


// Prepares one statement, binds its parameters by name and runs it: the first output row
// (empty when none) and, through rows, what an INSERT, UPDATE or DELETE touched.
QVariantList runOne(Transaction &tr, const QString &sql, const QList<std::pair<QString, QVariant>> &params = {},
                    qint64 *rows = nullptr);

}
