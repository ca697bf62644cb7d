/*
 * Runs backup and restore through the backup window against the embedded engine with real files,
 * comparing the row counts of every table before and after. initTestCase points user settings at a
 * temporary folder and makes a work folder under the test database root. init resets the database,
 * logs in at level 100, and clears both settings stores and the backup history file, so history
 * never leaks between tests. gbak, run as a separate process, restores the program's backups and
 * makes backups for the program to restore, so each side reads the other's files.
 */
#include "TestDb.h"
#include "WindowTests.h"
#include "common/BackupStamp.h"
#include "common/Paths.h"
#include "common/Session.h"
#include "data/Database.h"
#include "fb/Attachment.h"
#include "fb/Services.h"
#include "fb/Statement.h"
#include "maintenance/BackupCore.h"
#include "maintenance/BackupWindow.h"
#include "shell/MainWindow.h"
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QtTest>

using windowtests::control;

namespace {
// Rows of every table of the program, by table, read through an attachment of its own.
QMap<QString, qint64> tableCounts(const QString &database)
{
    QMap<QString, qint64> out;
    fb::Attachment att;
    // A separate attachment, independent of the program's own connection, so the counts show what
    // was committed.
    att.attach(database, TDM::params());
    {
        fb::Transaction tr(att);
        // All tables are counted in one transaction. The table list comes from the program's
        // schema text, so a new table is counted without changing the test.
        tr.start();
        for (const QString &t : database::schemaTables(database::schemaText())) {
            fb::Statement s(tr);
            s.prepare("SELECT COUNT(*) FROM " + t);
            s.execute();
            out[t] = s.outputs().value(0).toLongLong();
        }
        tr.commit();
    }
    att.detach();
    return out;
}

// The command-line tool of the Firebird package, on a plain path (the embedded engine).
void gbak(const QStringList &args)
{
    QProcess p;
    p.start("gbak", QStringList{"-user", "SYSDBA", "-password", "quietbank"} + args);
    // Waits up to 120,000 ms, two minutes; a non-zero exit puts gbak's error output in the failure
    // message.
    QVERIFY2(p.waitForFinished(120000), "gbak did not finish");
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
}
}

// Backup and restore with real files, against the embedded engine.
class TestBackup : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;
    QTemporaryDir settingsDir;
    QString work;

    BackupWindow *window()
    {
        // Shown anew, as the operator opens it: the history is read again.
        BackupWindow *w = BackupWindow::instance();
        w->hide();
        w->show();
        return w;
    }
    void fill()
    {
        db->exec({"INSERT INTO SINIF (SINIFID, SINIF) VALUES (7, '10-Ç')",
                  "INSERT INTO IZLER (KULLANICIAD, SAAT, TARIH) VALUES ('YÖNETİCİ', '10:00:00', '2026-01-05')"});
        // Thirty books whose barcodes are 86900001 plus the number padded to five digits; 7 gives
        // 8690000100007.
        for (int i = 1; i <= 30; ++i)
            db->addBook(i, QStringLiteral("Kitap %1 ğüşiöç").arg(i), QStringLiteral("86900001%1").arg(i, 5, 10, QChar('0')));
        // One member holding book 1 on an open loan by operator 1.
        db->addMember(1, "Ayşe", "Yılmaz", "101");
        db->exec("INSERT INTO ODUNC (ODUNCID, UYEID, KITAPID, GELDIMI, KULLANICIID) VALUES (1, 1, 1, 0, 1)");
    }
    // The restore page, filled as the operator would.
    void restoreFields(const QString &from, const QString &to)
    {
        BackupWindow *w = window();
        control<QLineEdit>(w, "eyedeklenmis")->setText(from);
        control<QLineEdit>(w, "everi")->setText(to);
    }

private slots:
    void initTestCase()
    {
        // Both formats are redirected before any QSettings is made, so the tests never touch the
        // user's own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        db = new TestDb;
        work = db->root() + "/is";
        QDir().mkpath(work);
    }
    void cleanupTestCase() { delete db; }
    void init()
    {
        db->reset();
        currentSession().level = "100";
        // Both settings stores and the history file are emptied, so each test starts with no
        // history.
        QSettings().clear();
        QSettings(QStringLiteral("Tornavix"), QStringLiteral("DAVRIK")).clear();
        QFile::remove(Paths::backupHistory());
    }

    void namesAndHistory()
    {
        // The default backup name keeps the database's folder in either separator style and names
        // the file BK_, then day, month and four-digit year, then .FBK.
        QCOMPARE(backupcore::defaultBackupName("/srv/Data/DAVRIKDB.FDB", QDate(2025, 12, 9)), QString("/srv/Data/BK_09122025.FBK"));
        QCOMPARE(backupcore::defaultBackupName("C:\\DAVRIK\\Data\\DAVRIKDB.FDB", QDate(2025, 12, 9)),
                 QString("C:\\DAVRIK\\Data\\BK_09122025.FBK"));
        // locate splits a server prefix from the path at the colon after the port. The drive
        // letter's colon stays in the path, and a plain path has no server.
        QCOMPARE(backupcore::locate("127.0.0.1/3050:C:\\D\\X.FDB").server, QString("127.0.0.1/3050"));
        QCOMPARE(backupcore::locate("127.0.0.1/3050:C:\\D\\X.FDB").path, QString("C:\\D\\X.FDB"));
        QCOMPARE(backupcore::locate("/tmp/x.fdb").server, QString());
        // No history: the restore box keeps its first proposal.
        BackupWindow *w = window();
        QVERIFY(control<QLineEdit>(w, "eyedeklenmis")->text().endsWith("DAVRIKDB.FBK"));
        // The backup box proposes today's name.
        QVERIFY(control<QLineEdit>(w, "Eyedek")->text().endsWith(
            "BK_" + QDate::currentDate().toString("ddMMyyyy") + ".FBK"));
        // Once a history exists, showing the window again puts its last entry in the restore box.
        QVERIFY(backupcore::writeHistory({"/a/BK_01012026.FBK", "/a/BK_02012026.FBK"}));
        w->hide();
        w->show();
        QCOMPARE(control<QLineEdit>(w, "eyedeklenmis")->text(), QString("/a/BK_02012026.FBK"));
    }

    // A backup made by the program restores with gbak; a gbak backup restores with the
    // program into a new file and over the database in use; the row counts stay equal.
    void roundTripsWithGbak()
    {
        fill();
        const QMap<QString, qint64> before = tableCounts(DM->DatabaseFullName);
        BackupWindow *w = window();
        const QString fbk = work + "/program.fbk";
        control<QLineEdit>(w, "Eyedek")->setText(fbk);
        msg::Script script;
        // The click returns whether the backup worked; the message gives the file, then a
        // bracketed part not checked here.
        QVERIFY(w->bbackbaslaClick());
        QVERIFY2(script.lastText().startsWith("Yedekleme tamamlandı: " + fbk + " ("), qPrintable(script.lastText()));
        // A successful backup writes today's stamp and appends the file to the history.
        QCOMPARE(backupStamp::read().date, backupStamp::shortDate(QDate::currentDate()));
        QCOMPARE(backupcore::readHistory().last(), fbk);

        const QString byGbak = work + "/gbak.fdb";
        // gbak -c restores the program's backup into a new database, whose counts must match.
        gbak({"-c", fbk, byGbak});
        QCOMPARE(tableCounts(byGbak), before);

        const QString gbakFbk = work + "/gbak.fbk";
        // gbak -b backs that database up again, so the program's restore is tried on gbak's file.
        gbak({"-b", byGbak, gbakFbk});
        const QString fresh = work + "/yeni.fdb";
        restoreFields(gbakFbk, fresh);
        script.clear();
        QVERIFY(w->bresbaslaClick());
        QCOMPARE(script.lastText(), "Geri yükleme tamamlandı: " + fresh);
        QCOMPARE(tableCounts(fresh), before);
        // No check file remains beside the new database after the restore.
        QVERIFY(!QFile::exists(backupcore::checkFileName(fresh)));

        // Over the database in use: the lists come back on the restored rows.
        db->exec("DELETE FROM KITAP WHERE KITAP_ID > 10");
        // Twenty of the thirty books were deleted just before, so the restore over the open
        // database has rows to bring back.
        restoreFields(gbakFbk, backupcore::current().path);
        script.clear();
        script.answer(false);   // no safety backup
        QVERIFY(w->bresbaslaClick());
        // The first box is the safety-net question, naming the rows to be deleted.
        QVERIFY2(script.shown().first().text.contains("kayıt silinecek"), qPrintable(script.texts().join('|')));
        // The program must be connected again, and its refetched book list shows all 30 rows.
        QVERIFY(DM->isConnected());
        QCOMPARE(tableCounts(DM->DatabaseFullName), before);
        QCOMPARE(db->count("SELECT COUNT(*) FROM KITAP"), 30);
        DM->TKitap->fetchAll();
        QCOMPARE(DM->TKitap->rowCount(), 30);
    }

    // A broken backup file: the restore fails aloud and the database in use is as it was.
    void truncatedBackupLeavesDatabaseUntouched()
    {
        fill();
        const QString fbk = work + "/kesik.fbk";
        // The backup is made through the services call directly, then cut to half its size.
        fb::services::backup(QString(), TDM::params(), DM->DatabaseFullName, fbk, {});
        QFile f(fbk);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(f.size() / 2));
        f.close();
        // Added after the backup, so this row would be gone if the broken restore had replaced
        // anything.
        db->exec("INSERT INTO SINIF (SINIFID, SINIF) VALUES (8, 'SONRA')");
        const QMap<QString, qint64> before = tableCounts(DM->DatabaseFullName);
        restoreFields(fbk, backupcore::current().path);
        msg::Script script;
        script.answer(false);
        QVERIFY(!window()->bresbaslaClick());
        QVERIFY2(script.lastText().startsWith("Geri yükleme yapılamadı; veritabanı"), qPrintable(script.lastText()));
        QVERIFY(DM->isConnected());
        QCOMPARE(tableCounts(DM->DatabaseFullName), before);
        QCOMPARE(db->scalar("SELECT SINIF FROM SINIF WHERE SINIFID=8").toString(), QString("SONRA"));
        // No check file is left beside the database in use.
        QVERIFY(!QFile::exists(backupcore::checkFileName(backupcore::current().path)));
    }

    void failedBackupWritesNeitherStampNorHistory()
    {
        // A known history and stamp are set first, so any write by the failed backup would show.
        QVERIFY(backupcore::writeHistory({"/a/eski.fbk"}));
        backupStamp::write(QDateTime(QDate(2026, 1, 2), QTime(9, 0)));
        BackupWindow *w = window();
        control<QLineEdit>(w, "Eyedek")->setText("/olmayan/klasor/yedek.fbk");
        msg::Script script;
        QVERIFY(!w->bbackbaslaClick());
        QVERIFY(script.lastText().startsWith(BackupWindow::failedBackupText()));
        QCOMPARE(backupStamp::read().date, QString("02.01.2026"));
        // Closing the window must not write the history either, so it is compared only after
        // close.
        w->close();
        QCOMPARE(backupcore::readHistory(), QStringList{"/a/eski.fbk"});
    }

    // The safety net offers a backup naming the rows; a failed one asks again.
    void safetyNet_data()
    {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("goOn");
        QTest::addColumn<bool>("backedUp");
        QTest::newRow("no backup wanted") << QList<bool>{false} << true << false;
        QTest::newRow("backup made") << QList<bool>{true} << true << true;
        QTest::newRow("backup failed, stop") << QList<bool>{true, false} << false << false;
        QTest::newRow("backup failed, go on") << QList<bool>{true, true} << true << false;
    }
    void safetyNet()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(bool, goOn);
        QFETCH(bool, backedUp);
        // The failed rows name a database that does not exist, so the offered backup fails and the
        // second answer decides.
        const bool failing = QString(QTest::currentDataTag()).contains("failed");
        const QString name = failing ? QStringLiteral("/olmayan/DAVRIKDB.FDB") : DM->DatabaseFullName;
        msg::Script script;
        for (bool a : answers)
            script.answer(a);
        QVERIFY2(::safetyNet("Deneme.", 1234, name) == goOn, qPrintable(script.texts().join('|')));
        // 1234 rows must appear as 1.234 in the first box.
        QVERIFY2(script.shown().first().text.contains("1.234 kayıt silinecek"), qPrintable(script.shown().first().text));
        // A stamp exists only when the safety backup worked.
        QCOMPARE(!backupStamp::read().date.isEmpty(), backedUp);
    }

    void exitReminderOpensTheBackupWindow()
    {
        // Hidden first, so visibility afterwards can only come from the reminder.
        BackupWindow::instance()->hide();
        MainWindow ana;
        msg::Script script;
        script.answer(true);   // leave
        script.answer(true);   // back up first
        // exitSequence returns false: the program stays open and shows the backup window.
        QVERIFY(!ana.exitSequence());
        QVERIFY(BackupWindow::instance()->isVisible());
    }

    void onlyAdministratorsReachTheWindow_data()
    {
        QTest::addColumn<QString>("level");
        QTest::newRow("lender") << "98";
        QTest::newRow("limited") << "99";
    }
    void onlyAdministratorsReachTheWindow()
    {
        QFETCH(QString, level);
        BackupWindow::instance()->hide();
        currentSession().level = level;
        msg::Script script;
        // Asking for page 1 at levels 98 and 99 must not show the window; the unchanged book count
        // shows the click handlers did nothing.
        BackupWindow::showPage(1);
        QVERIFY(!BackupWindow::instance()->isVisible());
        // Even a window left open does nothing for them.
        const qint64 rows = db->count("SELECT COUNT(*) FROM KITAP");
        QVERIFY(!BackupWindow::instance()->bresbaslaClick());
        QVERIFY(!BackupWindow::instance()->bbackbaslaClick());
        QCOMPARE(db->count("SELECT COUNT(*) FROM KITAP"), rows);
    }
};

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
