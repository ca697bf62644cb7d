#pragma once
#include <QString>

#include <QStringList>

namespace fb { class Attachment; class Transaction; }

// The delivered database: created from the bundled schema on first run or on request.
namespace database {
QString schemaText();
// Creates the file (parent folders included) and runs the schema; throws fb::Error.
// A local file appears under its name only when complete; a failed build leaves none.
void create(const QString &path);   // with the program's account (TDM::params)
void create(const QString &path, const QString &script);
// The tables a script creates, and those of the program's schema that a database lacks.
QStringList schemaTables(const QString &script);
QStringList missingTables(fb::Transaction &tr);
// The tables a database must hold to be opened: the schema's, less those added at start
// to a database of an earlier version (stocktaking).
QStringList requiredTables();
void runScript(fb::Attachment &att, const QString &script);
// Recomputes the selectivity of every index. A database is delivered empty, so without
// this the optimizer believes every index is perfectly selective and, for example,
// walks all open loans to check one copy. Runs on an attachment of its own.
void refreshIndexStatistics(const QString &name);
}
