#pragma once
#include <QString>

namespace fb { class Attachment; }

// The delivered database: created from the bundled schema on first run or on request.
namespace database {
QString schemaText();
// Creates the file (parent folders included) and runs the schema; throws fb::Error.
void create(const QString &path);   // with the program's account (TDM::params)
void runScript(fb::Attachment &att, const QString &script);
// Recomputes the selectivity of every index. A database is delivered empty, so without
// this the optimizer believes every index is perfectly selective and, for example,
// walks all open loans to check one copy. Runs on an attachment of its own.
void refreshIndexStatistics(const QString &name);
}
