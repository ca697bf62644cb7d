/*
 * Drives the backup window against a live Firebird server named by DAVRIK_TEST_SERVER. It checks
 * that a backup writes its file on the server, and that a restore over the database in use is
 * refused while another attachment is open. It then checks that the same restore succeeds once the
 * database is alone, and that it fails with no change when the backup file is truncated.
 * initTestCase redirects settings, creates the server database, switches the program to it and
 * connects. The one test runs these stages in order, and each stage relies on the file and rows
 * the stage before it left.
 */
#include "TestDb.h"
#include "ServerDb.h"
#include "common/Paths.h"
#include "common/Session.h"
#include "data/Database.h"
#include "data/TDM.h"
#include "maintenance/BackupCore.h"
#include "maintenance/BackupWindow.h"
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QtTest>
#include <sys/stat.h>

// Backup and restore through a real Firebird server on 127.0.0.1, paths on the server,
// with another workstation attached.
class TestBackupServer : public QObject {
    Q_OBJECT
    QString host, folder;
    // Both folders are removed with the test object; settingsDir receives the QSettings user
    // scope, root is handed to useServer.
    QTemporaryDir root, settingsDir;
    TDM *dm = nullptr;

    // Always the one shared instance, shown, so every findChild lookup and click lands on the same
    // window.
    BackupWindow *window()
    {
        BackupWindow *w = BackupWindow::instance();
        w->show();
        return w;
    }
    // Read through scalarElsewhere on the database's full name rather than through the program's
    // own datasets.
    int books() { return scalarElsewhere(dm->DatabaseFullName, "SELECT COUNT(*) FROM KITAP").toInt(); }
    // Inclusive on both ends: addBooks(21, 25) inserts ids 21 to 25, five rows, all with category,
    // shelf and money id 1.
    void addBooks(int from, int to)
    {
        for (int i = from; i <= to; ++i)
            execElsewhere(dm->DatabaseFullName, QStringLiteral("INSERT INTO KITAP (KITAP_ID, KITAPADI, KATEGORIID, DOLAPID, "
                                                               "PARAID) VALUES (%1, 'Kitap %1', 1, 1, 1)").arg(i));
    }

private slots:
    void initTestCase()
    {
        host = qEnvironmentVariable("DAVRIK_TEST_SERVER");
        if (host.isEmpty())
            QSKIP("DAVRIK_TEST_SERVER is not set (scripts/test starts a server and sets it)");
        // Done before useServer and the connection, so anything they keep in user settings lands
        // in the temporary folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        // The returned folder is a server-side path; file names are appended to it directly, as in
        // folder + "DAVRIKDB.FDB".
        folder = createServerDatabase(host, QStringLiteral("davrik-yedek"));
        QVERIFY(useServer(root.path(), host, folder));
        QDir().mkpath(Paths::dataDir());
        dm = new TDM;
        // Captures the message boxes shown while connecting, so a failed connection reports its
        // last message.
        msg::Script boxes;
        dm->Yukle();
        QVERIFY2(dm->isConnected(), qPrintable(boxes.lastText()));
        currentSession().level = "100";
    }
    void cleanupTestCase()
    {
        // The folder is removed only when initTestCase got as far as creating it; a skipped run
        // leaves it empty.
        delete BackupWindow::instance();
        delete dm;
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    }

    void backupAndRestoreOnTheServer()
    {
        addBooks(1, 20);
        BackupWindow *w = window();
        // The window starts out on the database in use, and its label names the server host.
        QCOMPARE(w->findChild<QLineEdit *>("Eyedeklenen")->text(), folder + "DAVRIKDB.FDB");
        QVERIFY(w->findChild<QLabel *>("lyer")->text().contains("sunucusundaki (" + host + ")"));
        const QString fbk = folder + "yedek.fbk";
        w->findChild<QLineEdit *>("Eyedek")->setText(fbk);
        msg::Script script;
        QVERIFY2(w->bbackbaslaClick(), qPrintable(script.lastText()));
        QVERIFY(QFile::exists(fbk));

        // Another workstation keeps the database open: the restore is refused, naming it,
        // and nothing changes.
        addBooks(21, 25);
        QProcess other;
        // A second attachment from another process, the workstation the restore has to detect.
        other.start("isql-fb", {"-user", "SYSDBA", "-password", "quietbank", dm->DatabaseFullName});
        QVERIFY(other.waitForStarted());
        // Waits up to 20 s until exactly one attachment whose remote process contains isql is
        // visible, so the restore cannot run before it exists.
        QTRY_VERIFY_WITH_TIMEOUT(scalarElsewhere(dm->DatabaseFullName, "SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                                                       "WHERE MON$REMOTE_PROCESS CONTAINING 'isql'")
                                         .toInt() == 1,
                                 20000);
        w->findChild<QLineEdit *>("eyedeklenmis")->setText(fbk);
        w->findChild<QLineEdit *>("everi")->setText(folder + "DAVRIKDB.FDB");
        script.clear();
        // Queued answers are consumed in the order the window asks its questions.
        script.answer(false);   // no safety backup
        QVERIFY(!w->bresbaslaClick());
        QVERIFY2(script.lastText().startsWith("Veritabanı şu anda başka bağlantılarca kullanılıyor: "), qPrintable(script.lastText()));
        QVERIFY(script.lastText().contains("isql"));
        // 20 from before the backup plus the five added after it: the refused restore changed
        // nothing.
        QCOMPARE(books(), 25);
        // Ends the isql session so its attachment goes away before the next restore.
        other.write("QUIT;\n");
        QVERIFY(other.waitForFinished(20000));

        // Alone: the database in use is replaced, and the program is attached again.
        script.clear();
        script.answer(false);
        QVERIFY2(w->bresbaslaClick(), qPrintable(script.texts().join('|')));
        QVERIFY(script.shown().first().text.contains("kayıt silinecek"));
        QVERIFY(dm->isConnected());
        // Back to the 20 rows the backup holds; rows 21 to 25 were added after it was taken.
        QCOMPARE(books(), 20);
        QCOMPARE(dm->TKitap->isActive(), true);
        // The check file beside the database does not remain after a restore, successful or not.
        QVERIFY(!QFile::exists(backupcore::checkFileName(folder + "DAVRIKDB.FDB")));

        // A broken backup fails and leaves it as it is.
        QFile cut(fbk);
        QVERIFY(cut.open(QIODevice::ReadWrite));
        // Halving the backup leaves a file the restore cannot complete from.
        QVERIFY(cut.resize(cut.size() / 2));
        cut.close();
        addBooks(21, 22);
        script.clear();
        script.answer(false);
        QVERIFY(!w->bresbaslaClick());
        QVERIFY2(script.lastText().startsWith("Geri yükleme yapılamadı"), qPrintable(script.lastText()));
        QVERIFY(dm->isConnected());
        // 20 restored rows plus 21 and 22: the failed restore kept the database as it was.
        QCOMPARE(books(), 22);
        QVERIFY(!QFile::exists(backupcore::checkFileName(folder + "DAVRIKDB.FDB")));
    }
};

QTEST_MAIN(TestBackupServer)
#include "tst_backup_server.moc"
