#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace fb { class Attachment; }

namespace exchange {

enum class ListKind { Books, Members };

// One column of an exchange layout, in sheet order.
struct ExchangeColumn {
    QString gridHeading;
    QString exportHeading;
    QString field;           // the export query's field
    int maxLength = 0;       // characters the stored column takes (0: no text limit)
    int maxValue = 0;        // a whole-number column's largest value (0: not a number column)
};
const QList<ExchangeColumn> &exchangeColumns(ListKind kind);

// A cell that cannot be stored as it is. `row` indexes the rows handed to check();
// `column` is the exchange column (0-based).
struct Problem {
    int row = 0;
    int column = 0;
    QString reason;
    bool tooLong = false;    // can be mended by cutting the text to the column's length
};

struct ImportOptions {
    bool autoBarcode = true;     // books: an empty barcode is built from category code and id
    bool cutLongTexts = false;   // texts longer than their column are cut instead of refused
    QSet<int> skipRows;          // rows (indexes) left out
};

struct ImportResult {
    bool ok = false;
    int written = 0;
    int failedRow = -1;          // the row (index) the database refused
    QString error;
};

// A row with nothing but blanks: never sent, never counted.
bool isEmptyRow(const QStringList &cells);

// Checks and sends an imported list. Nothing is written by check(); send() writes every
// row that is not empty and not skipped in one transaction of its own, with the
// categories, shelves, classes and titles it has to create: all of it is committed at
// once (one event per table for the other workstations), or, on any failure, none.
class Importer {
public:
    Importer(fb::Attachment &db, ListKind kind) : m_db(db), m_kind(kind) {}

    QList<Problem> check(const QList<QStringList> &rows, bool autoBarcode = true) const;
    ImportResult send(const QList<QStringList> &rows, const ImportOptions &options,
                      const std::function<void(int done)> &progress = {}) const;

    // The rows (indexes) that have a problem, and those among them that only have texts
    // too long for their column.
    static QSet<int> problemRows(const QList<Problem> &problems, bool ignoreTooLong = false);

private:
    fb::Attachment &m_db;
    ListKind m_kind;
};

}
