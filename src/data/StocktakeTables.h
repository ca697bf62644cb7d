#pragma once
#include <QString>
#include <QStringList>

namespace fb { class Attachment; }

// The stocktaking tables came after the first version. A new database gets them from the
// schema; a database made by an earlier version gets the missing objects at start, each
// committed on its own, and nothing else is touched.
namespace stocktables {

// The tables of that section of the schema (not required of a database to open it).
QStringList tables();

// The section's statements, in the schema's order, each with the object it creates.
struct Object {
    QString kind;   // TABLE, GENERATOR, INDEX, TRIGGER
    QString name;
    QString ddl;
};
QList<Object> objects();

// Creates what the database lacks; returns the names that could not be made (another
// workstation holding a table, say) — a later start tries again.
QStringList ensure(fb::Attachment &att);
QStringList missing(fb::Attachment &att);

}
