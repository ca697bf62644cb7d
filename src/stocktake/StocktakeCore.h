#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace fb { class Attachment; }

// Counting the books on the shelves (no widgets). Every write runs in a short transaction
// of its own on the attachment it is given, so a scan is stored the moment it is made and
// two workstations scanning at once see each other's scans as soon as they are in.
namespace stocktake {

// What a count covers: no category and no shelf = the whole library.
struct Limits {
    QList<int> categories, shelves;
    bool isEmpty() const { return categories.isEmpty() && shelves.isEmpty(); }
};

struct Count {
    int id = 0;   // 0: no such count
    QString name;
    QDate date;
    bool byShelf = false;
    bool closed = false;
    QDate closedOn;
    Limits limits;
};

// Categories and shelves by name (id, name), for choosing limits and the shelf scanned.
using Choices = QList<std::pair<int, QString>>;
Choices categories(fb::Attachment &att);
Choices shelves(fb::Attachment &att);
// "Tüm kütüphane", or the names of the limits.
QString limitsText(fb::Attachment &att, const Limits &limits);

// Open counts first (newest first), then the closed ones.
QList<Count> counts(fb::Attachment &att);
Count load(fb::Attachment &att, int id);

// Starts a count and returns it; a name left empty or too long, or a limit naming no
// category or shelf, throws fb::Error with a Turkish sentence and writes nothing.
Count start(fb::Attachment &att, const QString &name, const QDate &date, bool byShelf, const Limits &limits,
            int operatorId);

enum class ScanKind {
    Counted,        // stored
    Again,          // this copy was counted before (here or on another workstation)
    Unknown,        // no copy carries it: stored in the unknowns
    UnknownAgain,   // already in the unknowns
    Outside,        // a copy, but not of this count's categories or shelves: nothing stored
    Refused         // nothing stored (closed count, no shelf chosen, empty or bad text, failure)
};

struct ScanResult {
    ScanKind kind = ScanKind::Refused;
    QString barcode;
    int kitapId = 0;
    QString title;
    QString ownShelf;        // the copy's shelf (DOLAPID)
    bool wrongShelf = false; // scanned under another shelf than its own
    bool onLoan = false;     // the desk has it as lent
    bool lost = false;       // the loss list has it
    QString text;            // what the status line says
};

// One scan of `text` under shelf `shelfId` (by-shelf counts; 0 otherwise).
ScanResult scan(fb::Attachment &att, const Count &count, const QString &text, int shelfId, int operatorId,
                const QString &workstation);

struct Totals {
    int scanned = 0;     // copies counted
    int expected = 0;    // copies the count covers
    int missing = 0;     // covered, not counted, not on loan, not lost
    int unknown = 0;     // distinct unknown barcodes
    int wrongShelf = 0;  // counted under another shelf than their own
};
Totals totals(fb::Attachment &att, const Count &count);

enum class List { Missing, WrongShelf, Unknown };

// A list as the window, the printout and the spreadsheet show it.
struct Sheet {
    QString title;
    QStringList fields;    // the report's field names
    QStringList headers;
    QList<double> widths;  // characters
    int barcodeColumn = 0;
    QList<QVariantList> rows;
};
Sheet list(fb::Attachment &att, const Count &count, List which);
QString listTitle(List which);

// Closes an open count (false with *why when it is gone or was closed meanwhile).
bool close(fb::Attachment &att, int countId, const QDate &day, QString *why);

// Writes a loss row (no member: nobody lost it at a desk) for every missing copy of a
// closed count, all in one transaction. Returns how many were written (0: every one was
// on the loss list already), -1 on failure with *why.
int markMissingLost(fb::Attachment &att, const Count &count, const QDate &day, QString *why);

}
