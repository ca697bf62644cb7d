#pragma once
#include "common/Messages.h"
#include "data/TDM.h"
#include <QTemporaryDir>
#include <memory>

// One real embedded database per test binary, in a temporary root folder, created
// by the program itself from the bundled schema. reset() empties it between cases.
// Creates the parent of $FIREBIRD_LOCK; call before the first Firebird call.
void ensureLockFolder();

// Statements through an attachment of their own, committed at once, as another
// workstation runs them (database: a path or host[/port]:path).
QVariant scalarElsewhere(const QString &database, const QString &sql);
void execElsewhere(const QString &database, const QString &sql);

class TestDb {
public:
    TestDb();
    ~TestDb();
    TDM *dm() const { return m_dm.get(); }
    QString root() const { return m_dir.path(); }
    // Deletes every row the tests may have written; keeps the delivered rows.
    void reset();
    // Runs statements and commits them (test set-up only).
    void exec(const QString &sql);
    void exec(const QStringList &sql);
    QVariant scalar(const QString &sql);
    int count(const QString &sql) { return scalar(sql).toInt(); }

    // A book with the given id; a null text leaves its column NULL.
    void addBook(int id, const QString &title, const QString &barcode = {}, const QString &demirbas = {},
                 int category = 1, int shelf = 1, int currency = 1, const QString &author = {});
    // A member of class 1 with the barcode 869000100 + the id in four digits.
    void addMember(int id, const QString &ad, const QString &soyad, const QString &no, int title = 1);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
};
