#pragma once
#include <QString>
#include <QStringList>

// The bulk clearings without windows. Each runs in one transaction of its own: all its
// statements or none. The generators are set back only after that commit, since a
// generator's value does not roll back.
namespace clearing {

enum class Operation { OneClass = 1, WholeDatabase = 2, Books = 3, AllMembers = 4 };

struct Plan {
    QStringList statements;   // deletes and seed rows, in order, in one transaction
    QStringList generators;   // "set generator …" after the commit
};
// classId and className only for OneClass.
Plan plan(Operation op, int classId = 0, const QString &className = QString());
// The default class keeps its row (by name, and id 1 whatever its name now is).
bool keepsClassRow(int classId, const QString &className);

// How many rows the operation's deletes would remove now (throws fb::Error).
qint64 rowsToDelete(const Plan &plan);

struct Outcome {
    bool ok = true;
    QString statement;   // the statement that failed
    QString reason;      // the operator's sentence and the engine's text
};
Outcome run(const Plan &plan);
// "Silinemedi…" plus the failed statement and why.
QString failureText(const QString &head, const Outcome &o);

// The default administrator written back after the whole database is emptied.
QString defaultAdministratorPassword();
}
