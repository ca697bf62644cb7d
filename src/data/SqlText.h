#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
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

// A prefix search on UPPER(column) as bounds on the column itself, so that a walk of the
// column's index reads the matching rows only, already in the list's order. The columns
// sort in PXW_TURK, which weighs every letter case-blind before anything else: the rows
// whose upper case begins with the prefix lie together, from the prefix in lower case up
// to the prefix with its last letter stepped to the next. None where that is not known
// to hold: a wildcard, a letter outside the Turkish alphabet, a last character other than
// a letter or a digit, a text longer than the column.
struct PrefixBounds {
    QString from;   // the least text with the prefix
    QString below;  // the least text past every one with it
};
std::optional<PrefixBounds> upperPrefixBounds(const QString &upperText, int columnLength);

// "(column >= :LO AND column < :HI)" and its parameters.
QString withinBounds(const QString &column);
void bindBounds(SqlText &s, const PrefixBounds &b);

}
