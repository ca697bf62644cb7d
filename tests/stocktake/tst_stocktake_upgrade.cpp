/*
 * Builds a database from the schema text cut off before its stocktaking section, fills it with a
 * book, a loan and a loss, and checks that loading the program's data module on it adds the
 * stocktaking tables without losing rows. Before loading, a backup of that older file is restored
 * and its program rows compared. After loading, a count is started and scanned, each stocktaking
 * table is compared with a freshly created database's through the system tables, and a second
 * ensure call must report nothing.
 */
#include "TestDb.h"
#include "common/Paths.h"
#include "data/Database.h"
#include "data/StocktakeTables.h"
#include "fb/Statement.h"
#include "maintenance/BackupCore.h"
#include "stocktake/StocktakeCore.h"
#include <QDir>
#include <QtTest>

// A database made by a version without stocktaking gets the tables at start, and
// nothing of what it held is lost.
class TestStocktakeUpgrade : public QObject {
    Q_OBJECT
    QTemporaryDir root;

    static QString olderSchema()
    {
        const QString schema = database::schemaText();
        const qsizetype at = schema.indexOf(QLatin1String("/* ---------------------------------------------------------- stocktaking */"));
        // With no stocktaking marker this is empty, and initTestCase then fails, so the upgrade
        // case never builds a database that already holds the tables.
        return at < 0 ? QString() : schema.left(at);
    }
    static QVariantList firstRow(fb::Attachment &att, const QString &sql)
    {
        // The statement lives in its own block so it is freed before the commit; for the INSERTs
        // the outputs are simply ignored.
        fb::Transaction tr(att);
        tr.start();
        QVariantList out;
        {
            fb::Statement s(tr);
            s.prepare(sql);
            s.execute();
            out = s.outputs();
        }
        tr.commit();
        return out;
    }
    // Column names and types of a table, in order, and the triggers on it.
    static QString shape(fb::Attachment &att, const QString &table)
    {
        // Gives "name:type:length:nullflag" per column, comma-joined in field position order, then
        // '|' and the sorted trigger names. Two databases compare equal only when both columns and
        // triggers match.
        return firstRow(att, QStringLiteral("SELECT LIST(TRIM(RF.RDB$FIELD_NAME) || ':' || F.RDB$FIELD_TYPE || ':' || COALESCE(F.RDB$CHARACTER_LENGTH, 0) "
                                            "|| ':' || COALESCE(RF.RDB$NULL_FLAG, 0), ',') FROM (SELECT * FROM RDB$RELATION_FIELDS "
                                            "WHERE RDB$RELATION_NAME='%1' ORDER BY RDB$FIELD_POSITION) RF "
                                            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME=RF.RDB$FIELD_SOURCE")
                                 .arg(table))
                   .value(0)
                   .toString()
               + u'|'
               + firstRow(att, QStringLiteral("SELECT LIST(T, ',') FROM (SELECT TRIM(RDB$TRIGGER_NAME) T FROM RDB$TRIGGERS "
                                              "WHERE RDB$RELATION_NAME='%1' ORDER BY 1)").arg(table))
                     .value(0)
                     .toString();
    }

private slots:
    void initTestCase()
    {
        // DAVRIK_ROOT names the program's folder, so this must be set before any Paths call;
        // otherwise the test's database would land outside the temporary folder.
        qputenv("DAVRIK_ROOT", root.path().toLocal8Bit());
        ensureLockFolder();
        QVERIFY(!olderSchema().isEmpty());
    }

    void olderDatabaseGetsTheTablesAtStart()
    {
        // The earlier version's database, with a library in it.
        const QString file = Paths::dataDir() + QStringLiteral("DAVRIKDB.FDB");
        QDir().mkpath(Paths::dataDir());
        database::create(file, olderSchema());
        {
            fb::Attachment att;
            att.attach(file, TDM::params());
            // Proves the file really is of the earlier shape before anything is upgraded.
            QVERIFY(!stocktables::missing(att).isEmpty());
            // Each insert commits on its own; the loan and loss both point at member 5 and book 1.
            for (const char *sql : {"INSERT INTO KITAP (KITAP_ID, KITAPADI, BARKODNO, KATEGORIID, DOLAPID, PARAID) VALUES (1, 'Çalıkuşu', '8690000000019', 1, 1, 1)",
                                    "INSERT INTO ODUNC (UYEID, KITAPID, GELDIMI) VALUES (5, 1, 0)",
                                    "INSERT INTO KAYIP (UYEID, KITAPID) VALUES (5, 1)"})
                firstRow(att, QString::fromUtf8(sql));
            att.detach();
        }

        // Its backup still restores (the restore checks for the tables it must hold).
        const QString fbk = root.filePath("eski.fbk"), restored = root.filePath("geri.fdb");
        backupcore::backup(QString(), file, fbk, {});
        backupcore::restore(QString(), fbk, restored, {});
        QCOMPARE(backupcore::programRows(restored), backupcore::programRows(file));
        // Without this, two empty results would still compare equal above.
        QVERIFY(backupcore::programRows(restored) > 0);

        // The program starts on it.
        msg::Script script;
        {
            TDM dm;
            // Loading is where the missing tables get added; the script records messages, so zero
            // shown means the upgrade asked nothing of the user.
            dm.Yukle();
            QVERIFY2(dm.isConnected(), qPrintable(script.lastText()));
            QCOMPARE(script.shown().size(), 0);
            QCOMPARE(stocktables::missing(dm.IBDB), QStringList());
            QCOMPARE(firstRow(dm.IBDB, "SELECT (SELECT COUNT(*) FROM KITAP) || '/' || (SELECT COUNT(*) FROM ODUNC) || '/' || (SELECT COUNT(*) FROM KAYIP) "
                                       "|| '/' || (SELECT KITAPADI FROM KITAP) FROM RDB$DATABASE").value(0).toString(),
                     QString("1/1/1/Çalıkuşu"));
            // and counts with them at once
            const stocktake::Count c = stocktake::start(dm.IBDB, "İlk sayım", QDate(2026, 6, 15), false, {}, 1);
            QCOMPARE(stocktake::scan(dm.IBDB, c, "8690000000019", 0, 1, "MASA").kind, stocktake::ScanKind::Counted);
            // The same barcode in the same count is reported as already counted, not stored twice.
            QCOMPARE(stocktake::scan(dm.IBDB, c, "8690000000019", 0, 1, "MASA").kind, stocktake::ScanKind::Again);

            // the same tables as a new database's
            const QString fresh = root.filePath("yeni.fdb");
            // Made with the full schema, so it is the reference shape; it is dropped once
            // compared.
            database::create(fresh);
            fb::Attachment att;
            att.attach(fresh, TDM::params());
            for (const QString &t : stocktables::tables())
                QCOMPARE(shape(dm.IBDB, t), shape(att, t));
            att.drop();

            // a second start finds nothing to do
            QCOMPARE(stocktables::ensure(dm.IBDB), QStringList());
        }
    }
};

QTEST_MAIN(TestStocktakeUpgrade)
#include "tst_stocktake_upgrade.moc"
