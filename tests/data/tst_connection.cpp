#include "TestDb.h"
#include "widgets/Application.h"
#include "common/Paths.h"
#include "data/Database.h"
#include "data/ErrorText.h"
#include "fb/Statement.h"
#include "fb/Client.h"
#include "fb/Error.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QtTest>
#include <ibase.h>
#include <csignal>
#include <sys/stat.h>

// Connection names, the building of a new database, the Turkish texts of database
// errors, the engine's lock folder and the end of the real program on a signal.
class TestConnection : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;

    static QString exe() { return QStringLiteral(DAVRIK_TEST_BINARY_DIR) + "/davrik"; }
    static QString lostSentence() { return QStringLiteral("Sunucu ile bağlantı koptu."); }

    // Counts rows through an attachment of its own.
    static int count(const QString &database, const QString &sql) { return scalarElsewhere(database, sql).toInt(); }

    // A data module of its own on another root; the test's DM comes back afterwards.
    struct OtherRoot {
        QByteArray savedRoot = qgetenv("DAVRIK_ROOT");
        TDM *keep = DM;
        explicit OtherRoot(const QString &root) { qputenv("DAVRIK_ROOT", root.toLocal8Bit()); }
        ~OtherRoot()
        {
            qputenv("DAVRIK_ROOT", savedRoot);
            DM = keep;
        }
    };

private slots:
    void initTestCase() { db = new TestDb; }
    void cleanupTestCase() { delete db; }

    // ---------------------------------------------------------------- connection names

    void remoteName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("remote");
        QTest::newRow("host") << "SRV1:/srv/davrik/Data/DAVRIKDB.FDB" << true;
        QTest::newRow("host/port") << "10.0.0.5/3051:/srv/davrik/Data/DAVRIKDB.FDB" << true;
        QTest::newRow("loopback/port") << "127.0.0.1/3086:/tmp/x.fdb" << true;
        QTest::newRow("host/service") << "okul-sunucu/gds_db:/srv/DAVRIKDB.FDB" << true;
        QTest::newRow("host, Windows path") << "SRV1:C:\\Davrik\\Data\\DAVRIKDB.FDB" << true;
        QTest::newRow("host/port, Windows path") << "SRV1/3051:C:\\Davrik\\Data\\DAVRIKDB.FDB" << true;
        QTest::newRow("host with a blank") << "SRV1 :C:\\Davrik\\Data\\DAVRIKDB.FDB" << true;
        QTest::newRow("IPv6/port") << "[::1]/3050:/srv/DAVRIKDB.FDB" << true;
        QTest::newRow("URL form") << "inet://10.0.0.5:3051//srv/DAVRIKDB.FDB" << true;
        QTest::newRow("UNC") << "\\\\SRV1\\C:\\Davrik\\Data\\DAVRIKDB.FDB" << true;
        QTest::newRow("Windows drive") << "C:\\Davrik\\Data\\DAVRIKDB.FDB" << false;
        QTest::newRow("Windows drive, slashes") << "C:/DAVRIK/Data/DAVRIKDB.FDB" << false;
        QTest::newRow("absolute path") << "/home/kutuphane/.local/share/DAVRIK/Data/DAVRIKDB.FDB" << false;
        QTest::newRow("absolute path with a colon") << "/tmp/a:b/DAVRIKDB.FDB" << false;
        QTest::newRow("relative path") << "Data/DAVRIKDB.FDB" << false;
        QTest::newRow("folder/file before the colon") << "veri/eski/x:y.fdb" << false;
        QTest::newRow("no host before the slash") << "/3050:/tmp/x.fdb" << false;
        QTest::newRow("bare name") << "DAVRIKDB.FDB" << false;
    }
    void remoteName()
    {
        QFETCH(QString, name);
        QFETCH(bool, remote);
        QCOMPARE(fb::isRemoteName(name), remote);
    }

    // The host/port form in the server file reaches the server on that port (nobody
    // listens there): a network failure, not a local path with folders made for it.
    void createDatabaseSwitchTakesHostPort()
    {
        if (!QFile::exists(exe()))
            QSKIP("the davrik executable is not built");
        QTemporaryDir cwd;
        QProcess p;
        p.setWorkingDirectory(cwd.path());
        p.start(exe(), {"--create-database", "127.0.0.1/3999:/tmp/davrik-nowhere/x.fdb"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(p.readAllStandardError().contains("network request"), "the server was not asked");
        QVERIFY(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    // ---------------------------------------------------------------- a new database

    // A creation that fails half-way leaves nothing under the real name (and no
    // half-built file beside it), so the next start builds the database again.
    void failedCreationLeavesNoFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Data/DAVRIKDB.FDB");
        const QString script = QStringLiteral("CREATE TABLE KITAP (KITAP_ID INTEGER NOT NULL PRIMARY KEY);\n"
                                              "INSERT INTO KITAP (KITAP_ID) VALUES (1);\n"
                                              "INSERT INTO KITAP (KITAP_ID) VALUES (1);\n");
        QVERIFY_THROWS_EXCEPTION(fb::Error, database::create(path, script));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(QDir(dir.filePath("Data")).entryList(QDir::Files), QStringList());

        database::create(path);
        QCOMPARE(count(path, "SELECT COUNT(*) FROM KULLANICI"), 3);
        QCOMPARE(QDir(dir.filePath("Data")).entryList(QDir::Files), QStringList{"DAVRIKDB.FDB"});
    }

    // The schema goes in without forced writes (fast), but the database the program
    // then uses writes through: a power cut must not lose a committed loan.
    void newDatabaseWritesThrough()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Data/DAVRIKDB.FDB");
        database::create(path);
        QCOMPARE(count(path, "SELECT MON$FORCED_WRITES FROM MON$DATABASE"), 1);
        QCOMPARE(count(db->dm()->DatabaseFullName, "SELECT MON$FORCED_WRITES FROM MON$DATABASE"), 1);
    }

    // A creation killed half-way (kill -9) leaves no file under the real name; the
    // next start builds the database and clears the half-built one.
    void killedCreationLeavesNoDatabase()
    {
        if (!QFile::exists(exe()))
            QSKIP("the davrik executable is not built");
        QTemporaryDir root;
        const QString path = root.filePath("Data/DAVRIKDB.FDB");
        QProcess p;
        p.start(exe(), {"--create-database", path});
        QVERIFY(p.waitForStarted());
        const QString building = QStringLiteral("%1.%2.kuruluyor").arg(path).arg(p.processId());
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(building) && t.elapsed() < 30000 && p.state() == QProcess::Running)
            QThread::msleep(2);
        QVERIFY2(QFile::exists(building), "the database was not built under a name of its own");
        QThread::msleep(100);   // well inside the schema
        p.kill();               // the process this test started
        QVERIFY(p.waitForFinished());
        QVERIFY(!QFile::exists(path));

        OtherRoot other(root.path());
        TDM dm;
        msg::Script boxes;
        dm.Yukle();
        QVERIFY2(dm.isConnected(), qPrintable(boxes.lastText()));
        QVERIFY(boxes.shown().isEmpty());
        QCOMPARE(dm.TUser->rowCount(), 3);
        QVERIFY(!QFile::exists(building));
    }

    // The half-built file of a start that was killed (its process is gone) is cleared by
    // the next creation; one of a start still running is left to it.
    void abandonedBuildIsCleared()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("DAVRIKDB.FDB");
        QProcess gone;
        gone.start("sleep", {"0.1"});
        QVERIFY(gone.waitForStarted());
        const qint64 deadPid = gone.processId();
        QVERIFY(gone.waitForFinished());
        const QString dead = QStringLiteral("%1.%2.kuruluyor").arg(path).arg(deadPid);
        const QString alive = QStringLiteral("%1.1.kuruluyor").arg(path);   // pid 1 always runs
        for (const QString &f : {dead, alive}) {
            QFile file(f);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("half");
        }
        database::create(path);
        QVERIFY(!QFile::exists(dead));
        QVERIFY(QFile::exists(alive));
        QVERIFY(QFile::exists(path));
    }

    // A database file without the program's tables (a creation killed before the fix,
    // another program's database) is named in a Turkish message; no login is offered.
    void databaseWithoutTablesIsNamed_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("empty") << QString();
        QTest::newRow("half the tables") << QStringLiteral("CREATE TABLE KITAP (KITAP_ID INTEGER);\nCREATE TABLE UYELER (UYEID INTEGER);\n");
    }
    void databaseWithoutTablesIsNamed()
    {
        QFETCH(QString, script);
        QTemporaryDir root;
        const QString path = root.filePath("Data/DAVRIKDB.FDB");
        QDir().mkpath(root.filePath("Data"));
        {
            fb::Attachment att;
            att.create(path, TDM::params());
            database::runScript(att, script);
            att.detach();
        }
        OtherRoot other(root.path());
        TDM dm;
        msg::Script boxes;
        dm.Yukle();
        QCOMPARE(boxes.texts(), QStringList{TDM::incompleteDatabaseText(path)});
        QVERIFY(boxes.lastText().contains(path));
        QVERIFY(dm.databaseIncomplete());
        QVERIFY(!dm.isConnected());
        QVERIFY(!dm.TUser->isActive());
    }

    // ---------------------------------------------------------------- error texts

    // The status vector as the client library hands it over: the error keeps every
    // code, and the engine's own text of those codes is the detail.
    static fb::Error errorFrom(const QList<long> &codes)
    {
        std::vector<intptr_t> vector;
        for (long c : codes) {
            vector.push_back(isc_arg_gds);
            vector.push_back(c);
        }
        vector.push_back(isc_arg_end);
        fb::Status st;
        (&st)->setErrors(vector.data());
        try {
            st.check();
        } catch (const fb::Error &e) {
            return e;
        }
        return fb::Error("no error", 0);
    }

    void errorSentence_data()
    {
        QTest::addColumn<QList<long>>("codes");
        QTest::addColumn<QString>("message");   // empty: the engine's text of the codes
        QTest::addColumn<QString>("sentence");
        const QString lock = "Bu kayıt şu anda başka bir kullanıcı tarafından değiştiriliyor. Biraz sonra yeniden deneyiniz.";
        const QString lost = "Sunucu ile bağlantı koptu.";
        QTest::newRow("lock conflict") << QList<long>{isc_lock_conflict, isc_concurrent_transaction} << "" << lock;
        QTest::newRow("deadlock, update conflict") << QList<long>{isc_deadlock, isc_update_conflict, isc_concurrent_transaction} << "" << lock;
        QTest::newRow("update conflict second") << QList<long>{isc_random, isc_update_conflict} << "" << lock;
        QTest::newRow("read from lost connection") << QList<long>{isc_network_error, isc_net_read_err} << "" << lost;
        QTest::newRow("write to lost connection") << QList<long>{isc_network_error, isc_net_write_err} << "" << lost;
        QTest::newRow("connection shutdown") << QList<long>{isc_att_shutdown} << "" << lost;
        QTest::newRow("unique") << QList<long>{isc_unique_key_violation} << "" << "Bu bilgi başka bir kayıtta zaten var";
        QTest::newRow("foreign key") << QList<long>{isc_foreign_key} << "" << "Bu kayıt başka kayıtlarla bağlantılı";
        QTest::newRow("too long") << QList<long>{isc_arith_except, isc_string_truncation} << "" << "Girilen değer alana sığmıyor";
        QTest::newRow("not null") << QList<long>{isc_not_valid} << "" << "Girilen bilgi veritabanının kurallarına uymuyor";
        QTest::newRow("characters") << QList<long>{isc_transliteration_failed} << "" << "Metinde veritabanının saklayamadığı karakterler var.";
        QTest::newRow("refused") << QList<long>{isc_network_error, isc_net_connect_err} << "" << "Veritabanı sunucusuna ulaşılamadı.";
        QTest::newRow("login") << QList<long>{isc_login} << "" << "Veritabanı sunucusu girişi reddetti";
        QTest::newRow("lock folder") << QList<long>{isc_lock_dir_access} << "" << "Firebird'ün kilit klasörü kullanılamıyor";
        QTest::newRow("lock file permission") << QList<long>{isc_io_error, isc_io_open_err} << "" << "Veritabanı dosyası ya da Firebird'ün kilit dosyaları açılamadı.";
        QTest::newRow("another engine") << QList<long>{isc_io_error} << "I/O error during \"lock\" operation\n-Database already opened with engine instance, incompatible with current" << "Veritabanı dosyası başka bir program tarafından açık tutuluyor.";
        QTest::newRow("file operation refused") << QList<long>{isc_sys_request} << "" << "İşletim sistemi bir dosya işlemini reddetti";
        QTest::newRow("syntax") << QList<long>{isc_dsql_error} << "" << "SQL cümlesi çalıştırılamadı";
        QTest::newRow("not connected") << QList<long>{isc_bad_db_handle} << "" << "Veritabanına bağlı değil.";
        QTest::newRow("anything else") << QList<long>{isc_random} << "" << "Veritabanı işlemi yapılamadı.";
    }
    void errorSentence()
    {
        QFETCH(QList<long>, codes);
        QFETCH(QString, message);
        QFETCH(QString, sentence);
        fb::Error e = message.isEmpty() ? errorFrom(codes) : fb::Error(message, 0, codes.first());
        for (long c : codes)
            QVERIFY(e.hasCode(c));
        QVERIFY2(dberr::sentence(e).startsWith(sentence), qPrintable(dberr::sentence(e)));
        const QString text = dberr::describe(e);
        QCOMPARE(text, dberr::sentence(e) + "\n\nAyrıntı: " + e.message());
        QVERIFY(!e.message().isEmpty());
        QCOMPARE(e.isConnectionLost(), sentence == lostSentence());
        QCOMPARE(e.isLockConflict(), sentence.startsWith("Bu kayıt şu anda"));
    }

    // Errors from the real engine: the Turkish sentence first, the engine's text as detail.
    void realErrorsInTurkish()
    {
        db->reset();
        db->exec("INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (2, 'ROMAN', '12')");
        try {
            db->exec("INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (2, 'ŞİİR', '13')");
            QFAIL("a second key 2 was stored");
        } catch (const fb::Error &e) {
            const QString text = dberr::describe(e);
            QVERIFY2(text.startsWith("Bu bilgi başka bir kayıtta zaten var"), qPrintable(text));
            QVERIFY(text.contains("\n\nAyrıntı: ") && text.contains("PRIMARY or UNIQUE KEY"));
        }
        // Another workstation holds the row in an open transaction: no-wait fails at once.
        fb::Attachment other;
        other.attach(DM->DatabaseFullName, TDM::params());
        fb::Transaction otr(other);
        otr.start();
        fb::Statement hold(otr);
        hold.prepare("UPDATE KATEGORI SET KATEGORI = 'ROMANLAR' WHERE KATEGORIID = 2");
        hold.execute();
        try {
            db->exec("UPDATE KATEGORI SET KATEGORI = 'ROMAN VE ÖYKÜ' WHERE KATEGORIID = 2");
            QFAIL("the locked row was written");
        } catch (const fb::Error &e) {
            QVERIFY(e.isLockConflict());
            QVERIFY2(dberr::describe(e).startsWith("Bu kayıt şu anda başka bir kullanıcı tarafından değiştiriliyor. "
                                                   "Biraz sonra yeniden deneyiniz.\n\nAyrıntı: "),
                     qPrintable(dberr::describe(e)));
        }
        hold.unprepare();
        otr.rollback();
        other.detach();
        // The program's own Turkish texts are shown as they are.
        QCOMPARE(dberr::describe(fb::Error("Sunucu dosyası okunamadı: x", -902)), QString("Sunucu dosyası okunamadı: x"));
    }

    // The application's error box says the same.
    void applicationErrorBoxInTurkish()
    {
        msg::Script boxes;
        Application::showException(fb::Error("lock conflict on no wait transaction", -913, isc_lock_conflict));
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(boxes.shown().first().kind, msg::Kind::Error);
        QVERIFY(boxes.lastText().startsWith("Bu kayıt şu anda başka bir kullanıcı tarafından değiştiriliyor."));
    }

    // ---------------------------------------------------------------- lock folder, second copy

    void ownLockFolder()
    {
        QTemporaryDir runtime;
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        const QString dir = Paths::engineLockFolder();
        qputenv("XDG_RUNTIME_DIR", saved);
        QCOMPARE(dir, runtime.path() + "/davrik-firebird");
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(dir).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
    }

    // Started without FIREBIRD_LOCK, the program keeps the engine's lock files in its
    // own folder (so a /tmp/firebird owned by the server's user does not stop it).
    void programUsesOwnLockFolder()
    {
        if (!QFile::exists(exe()))
            QSKIP("the davrik executable is not built");
        QTemporaryDir root, runtime;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("FIREBIRD_LOCK");
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("DAVRIK_ROOT", root.path());
        env.insert("DAVRIK_EXIT_AT_LOGIN", "1");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(exe(), {});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardOutput().contains("DAVRIK login ready"));
        QVERIFY(!QDir(runtime.path() + "/davrik-firebird").entryList(QDir::Files).isEmpty());
    }

    // An engine lock folder that cannot be used: the message says the real cause (in
    // Turkish, then the engine's words), not only that no connection could be made.
    void unusableLockFolderIsNamed()
    {
        QTemporaryDir root, locks;
        database::create(root.filePath("Data/DAVRIKDB.FDB"));
        QFile file(locks.filePath("dosya"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FIREBIRD_LOCK", locks.filePath("dosya/kilit"));   // under a file: no folder can be made
        env.insert("DAVRIK_ROOT", root.path());
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {"--connect"});
        QVERIFY(p.waitForFinished(60000));
        const QString shown = QString::fromUtf8(p.readAllStandardOutput());
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(shown.startsWith("Veritbanına bağlanamadı, yerel makina ise veritabanını (" + root.filePath("Data/DAVRIKDB.FDB")),
                 qPrintable(shown));
        QVERIFY2(shown.contains("\n\nİşletim sistemi"), qPrintable(shown));
        QVERIFY2(shown.contains("Ayrıntı: ") && shown.contains("dosya/kilit"), qPrintable(shown));
    }

    // Two copies on one embedded file with different engine lock folders: the second is
    // refused with its message instead of opening the file beside the first.
    void secondCopyRefusedAcrossLockFolders()
    {
        QTemporaryDir root, lockA;
        const QString path = root.filePath("Data/DAVRIKDB.FDB");
        database::create(path);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FIREBIRD_LOCK", lockA.path());   // not ours
        QVERIFY(env.value("FIREBIRD_LOCK") != qEnvironmentVariable("FIREBIRD_LOCK"));
        env.insert("DAVRIK_ROOT", root.path());
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(QCoreApplication::applicationFilePath(), {"--hold"});
        QVERIFY(first.waitForReadyRead(30000));
        QCOMPARE(first.readLine().trimmed(), QByteArray("held"));
        {
            OtherRoot other(root.path());
            TDM dm;
            msg::Script boxes;
            // refused by the program's own lock, before the engine is asked
            QTest::failOnWarning(QRegularExpression("connection to .* failed"));
            dm.Yukle();
            QVERIFY(dm.databaseInUse());
            QVERIFY(!dm.isConnected());
            QCOMPARE(boxes.texts(), QStringList{TDM::databaseInUseText()});
        }
        first.closeWriteChannel();
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitCode(), 0);
    }

    // ---------------------------------------------------------------- signals

    // SIGTERM (logout, shutdown) and SIGINT end the real program at once with exit code 0,
    // asking nothing; the database is closed properly and opens again.
    void signalEndsProgram_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void signalEndsProgram()
    {
        QFETCH(int, signal);
        if (!QFile::exists(exe()))
            QSKIP("the davrik executable is not built");
        QTemporaryDir root;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DAVRIK_ROOT", root.path());
        env.insert("DAVRIK_EXIT_AT_LOGIN", "wait");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(exe(), {});
        QVERIFY(p.waitForStarted());
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (!out.contains("DAVRIK login ready") && t.elapsed() < 60000 && p.state() == QProcess::Running) {
            p.waitForReadyRead(1000);
            out += p.readAllStandardOutput();
        }
        QVERIFY2(out.contains("DAVRIK login ready"), out.constData());
        QTest::qWait(300);   // past the first attachment, whose library sets handlers of its own
        ::kill(pid_t(p.processId()), signal);
        const bool ended = p.waitForFinished(10000);
        if (!ended) {
            p.kill();   // only the process this test started
            p.waitForFinished();
        }
        QVERIFY2(ended, "the program kept running after the signal");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QString path = root.path() + "/Data/DAVRIKDB.FDB";
        QCOMPARE(count(path, "SELECT COUNT(*) FROM KULLANICI"), 3);
        // the 17 tables and the stocktaking ones
        QCOMPARE(count(path, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"), 20);
    }
};

// The other copy: the program's data module on $DAVRIK_ROOT, held until stdin closes.
static int hold()
{
    TDM dm;
    msg::Script boxes;
    dm.Yukle();
    if (!dm.isConnected()) {
        std::fprintf(stderr, "%s\n", qPrintable(boxes.lastText()));
        return 1;
    }
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    char buf[64];
    while (std::fgets(buf, sizeof buf, stdin)) {
    }
    return 0;
}

// A start of the data module in a process of its own (its engine takes the lock folder
// given to it): prints the boxes it showed; exit code 0 when connected.
static int connectOnce()
{
    TDM dm;
    msg::Script boxes;
    dm.Yukle();
    std::fputs(boxes.texts().join("\n---\n").toUtf8().constData(), stdout);
    return dm.isConnected() ? 0 : 1;
}

int main(int argc, char **argv)
{
    if (argc == 2 && qstrcmp(argv[1], "--connect") == 0) {
        QApplication app(argc, argv);
        return connectOnce();
    }
    if (argc == 2 && qstrcmp(argv[1], "--hold") == 0) {
        QApplication app(argc, argv);
        return hold();
    }
    ensureLockFolder();
    QApplication app(argc, argv);
    TestConnection t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_connection.moc"
