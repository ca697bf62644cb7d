/*
 * Finds the stocktaking objects in the schema script and creates those the attached database
 * lacks. objects() cuts the schema from the section marker to its end and splits it into
 * statements. It keeps each CREATE of a table, generator, sequence, index or trigger, named by the
 * word after the kind. missing compares those names with what the system tables list. ensure runs
 * each missing statement in its own transaction, in the schema's order.
 */
#include "StocktakeTables.h"
#include "Database.h"
#include "fb/Error.h"
#include "fb/ScriptSplitter.h"
#include "fb/Statement.h"
#include <QRegularExpression>
#include <QSet>

namespace stocktables {

namespace {
// Everything after this line of the schema belongs to the section.
const QLatin1String kSection("/* ---------------------------------------------------------- stocktaking */");

QString sectionText()
{
    const QString schema = database::schemaText();
    const qsizetype at = schema.indexOf(kSection);
    // Without the marker the text is empty, so there are no objects and ensure creates nothing.
    return at < 0 ? QString() : schema.mid(at);
}

QSet<QString> names(fb::Attachment &att, const QString &sql)
{
    // Each name list is read in its own read-only transaction. The statement lives in the inner
    // block so that it is released before the commit.
    fb::Transaction tr(att);
    tr.start(fb::Transaction::Access::ReadOnly);
    QSet<QString> out;
    {
        fb::Statement s(tr);
        s.prepare(sql);
        auto cursor = s.openCursor();
        QByteArray row;
        while (cursor->fetch(row))
            out << fb::row::field(row, s.columns(), 0).toString().toUpper();
        cursor->close();
    }
    tr.commit();
    return out;
}

QSet<QString> present(fb::Attachment &att)
{
    // All four catalogues go into one set, so an object counts as present if any of them carries
    // its name, whatever its kind.
    QSet<QString> all = names(att, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS"));
    all += names(att, QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS"));
    all += names(att, QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES"));
    all += names(att, QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS"));
    return all;
}
}

QList<Object> objects()
{
    // UNIQUE and DESCENDING may come in any order and number before the kind; any other statement
    // of the section is skipped.
    static const QRegularExpression head(
        QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+|DESCENDING\\s+)*(TABLE|GENERATOR|SEQUENCE|INDEX|TRIGGER)\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    QList<Object> out;
    for (const QString &stmt : fb::splitScript(sectionText())) {
        const auto m = head.match(stmt);
        if (m.hasMatch())
            out << Object{m.captured(1).toUpper(), m.captured(2).toUpper(), stmt};
    }
    return out;
}

QStringList tables()
{
    QStringList out;
    for (const Object &o : objects())
        if (o.kind == QLatin1String("TABLE"))
            out << o.name;
    return out;
}

QStringList missing(fb::Attachment &att)
{
    const QSet<QString> have = present(att);
    QStringList out;
    for (const Object &o : objects())
        if (!have.contains(o.name))
            out << o.name;
    return out;
}

QStringList ensure(fb::Attachment &att)
{
    // The lacking names are read once, before anything is created, so objects made earlier in the
    // loop are not looked up again.
    const QStringList lacking = missing(att);
    QStringList failed;
    for (const Object &o : objects()) {
        if (!lacking.contains(o.name))
            continue;
        fb::Transaction tr(att);
        try {
            tr.start();
            fb::Statement s(tr);
            s.prepare(o.ddl, false);
            s.execute();
            s.unprepare();
            tr.commit();
        } catch (const fb::Error &) {
            // Only this object's transaction is rolled back; its name is reported and the loop
            // goes on with the next object.
            if (tr.isActive())
                tr.rollback();
            failed << o.name;
        }
    }
    return failed;
}

}
