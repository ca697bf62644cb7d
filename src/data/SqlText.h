#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

namespace data {

class Dataset;
class Command;

// A statement with its named parameters, as the query modules of each area build it
// from the operator's input. The text stays the same from one search to the next, so
// the prepared statement is reused; the operator's text travels as a parameter.
struct SqlText {
    QString sql;
    QList<std::pair<QString, QVariant>> params;

    SqlText &bind(const QString &name, const QVariant &value)
    {
        params.append({name.toUpper(), value});
        return *this;
    }
    QVariant param(const QString &name) const
    {
        for (const auto &[n, v] : params)
            if (n == name.toUpper())
                return v;
        return {};
    }
    bool operator==(const SqlText &) const = default;
};

// Gives the dataset this text (closing it when the text changes) and its parameters.
void apply(const SqlText &text, Dataset *ds);
void apply(const SqlText &text, Command *c);

// A prefix search on expr with the operator's text as :T that the engine can still
// answer from expr's index: LIKE with a parameter never uses an index, STARTING WITH
// does. :P is the text up to its first wildcard (likeFixedPart), and LIKE keeps the
// final word, so % and _ typed by the operator match as they always did.
QString prefixLike(const QString &expr);
QString likeFixedPart(const QString &text);

}
