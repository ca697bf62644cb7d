#pragma once
#include "common/Cp1254.h"
#include "fb/Client.h"
#include "fb/NamedParams.h"
#include "fb/Transaction.h"
#include "fb/Attachment.h"
#include <QStringList>
#include <QVariantList>

// What the list-order tests compare: the optimiser's plan of a statement, and rows as text.
namespace plantools {

// The plan as isql's SET PLAN shows it; named parameters are allowed.
inline QString planOf(fb::Transaction &tr, const QString &sql)
{
    fb::Status st;
    QList<QString> names;
    const QByteArray text = cp1254::encode(fb::convertNamedParams(sql, names));
    Firebird::IStatement *stmt = tr.attachment().raw()->prepare(&st, tr.raw(), text.size(), text.constData(), 3, 0);
    st.check();
    const QString p = QString::fromUtf8(stmt->getPlan(&st, false)).trimmed();
    stmt->free(&st);
    return p;
}

// NULL apart from every value, so a NULL in the wrong place shows.
inline QString text(const QVariant &v) { return v.isNull() ? QStringLiteral("<NULL>") : v.toString(); }

inline QString rowText(const QVariantList &row)
{
    QStringList parts;
    for (const QVariant &v : row)
        parts << text(v);
    return parts.join(u'|');
}

// A result as the list-order tests compare it: the sort keys in the order fetched, and
// the rows as a sorted set (rows with equal keys may trade places; no sort promises
// their order).
struct Ordered {
    QStringList keys, rows;
};
inline Ordered ordered(const QList<QVariantList> &rows, int key)
{
    Ordered o;
    for (const QVariantList &r : rows) {
        o.keys << text(r[key]);
        o.rows << rowText(r);
    }
    o.rows.sort();
    return o;
}

}
