/*
 * Backs up the test database through fb::services with a callback that collects each output line,
 * restores the backup to a new file, and reads a row back through its own attachment. A second
 * test restores twice onto one file to check the replace flag. Both tests use one TestDb made for
 * the whole case and put their files under its root.
 */
#include "TestDb.h"
#include "fb/Error.h"
#include "fb/Services.h"
#include <QFile>
#include <QtTest>

// Backup and restore through the services API, as the backup window will use them.
class TestServices : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;
private slots:
    void initTestCase() { db = new TestDb; }
    void cleanupTestCase() { delete db; }

    void backupAndRestoreWithVerboseLines()
    {
        // The Ç in the class name checks that non-ASCII text comes back unchanged from the
        // restored file.
        db->exec("INSERT INTO SINIF (SINIFID, SINIF) VALUES (7, '10-Ç')");
        const QString fbk = db->root() + "/yedek.fbk";
        const QString restored = db->root() + "/geri.fdb";
        QStringList lines;
        fb::services::backup(QString(), TDM::params(), DM->DatabaseFullName, fbk, [&](const QString &l) { lines << l; });
        QVERIFY(QFile::exists(fbk));
        // Having more than ten lines shows that the verbose output reached the callback.
        QVERIFY(lines.size() > 10);
        lines.clear();
        fb::services::restore(QString(), TDM::params(), fbk, restored, false, [&](const QString &l) { lines << l; });
        QVERIFY(lines.size() > 10);

        fb::Attachment att;
        // The restored file is attached directly, so the row read below can only come from the
        // restore.
        att.attach(restored, TDM::params());
        fb::Transaction tr(att);
        tr.start();
        fb::Statement s(tr);
        s.prepare("SELECT SINIF FROM SINIF WHERE SINIFID = 7");
        s.execute();
        QCOMPARE(s.outputs().value(0).toString(), QString("10-Ç"));
        s.unprepare();
        tr.commit();
    }

    void restoreOverExistingFileNeedsReplace()
    {
        const QString fbk = db->root() + "/yedek2.fbk";
        fb::services::backup(QString(), TDM::params(), DM->DatabaseFullName, fbk, {});
        const QString target = db->root() + "/hedef.fdb";
        fb::services::restore(QString(), TDM::params(), fbk, target, false, {});
        // The first restore created the target. A second restore with the replace flag false must
        // throw fb::Error, and the next one, with it true, must succeed over the same file.
        QVERIFY_THROWS_EXCEPTION(fb::Error, fb::services::restore(QString(), TDM::params(), fbk, target, false, {}));
        fb::services::restore(QString(), TDM::params(), fbk, target, true, {});
    }
};

QTEST_MAIN(TestServices)
#include "tst_services.moc"
