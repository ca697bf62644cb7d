#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace fb { class Attachment; }

// Indexes that let the engine hand over a sorted list's first rows at once: it walks
// the index in the list's order instead of sorting every row first. A descending sort
// needs a descending index, so each sortable column has both.
namespace listindex {

struct Index {
    QString name;
    QString table;
    QString column;   // or "COMPUTED BY (expression)"
    bool descending;
    QString expression;   // an expression index: COMPUTED BY (expression), column unused
};

// Every such index, with those the loan lists and the desk's searches walk or look up
// by (loanIndexes); the schema creates them, and a database of an earlier version gets
// the missing ones at start (ensure).
const std::vector<Index> &all();
const std::vector<Index> &loanIndexes();
QString ddl(const Index &ix);

// Creates the indexes the database lacks, each committed on its own. Returns the names
// that could not be made (another workstation holding the table, say); the lists then
// keep sorting the slow way until a later start makes them.
QStringList ensure(fb::Attachment &att);
QStringList missing(fb::Attachment &att);

// Whether the lists may name these indexes in their plans (set by the data module after
// ensure). Off, they use the plain statements.
bool ready();
void setReady(bool on);

}

namespace data {
// The member list (plain: its select of UYELER with class and title names, no ORDER BY)
// sorted by a title click: the same rows and columns as plain + ORDER BY, walking an
// index when the indexes are in.
QString memberListSorted(const QString &plain, const QString &field, const QString &direction);
}
