#include "TestDb.h"
#include "data/Database.h"
#include "data/DemoDatabase.h"
#include <QDir>
#include <QtTest>
#include <sys/stat.h>

// The demo school on a school's server: made there like a local one, and never over a
// database that is already there (a school's own, named by mistake).
class TestDemoDatabaseServer : public QObject {
    Q_OBJECT
    QString host, folder;

private slots:
    void initTestCase()
    {
        host = qEnvironmentVariable("DAVRIK_TEST_SERVER");
        if (host.isEmpty())
            QSKIP("DAVRIK_TEST_SERVER is not set (scripts/test starts a server and sets it)");
        ensureLockFolder();
        // The server runs as its own user: the folder must be writable for it.
        folder = QStringLiteral("/tmp/davrik-demo-srv-%1/").arg(QCoreApplication::applicationPid());
        QDir().mkpath(folder);
        ::chmod(folder.toLocal8Bit().constData(), 0777);
    }

    void cleanupTestCase()
    {
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    }

    void filledOnTheServer()
    {
        const QString name = host + u':' + folder + QStringLiteral("DEMO.FDB");
        const demo::Summary s = demo::createDemoDatabase(name, QDate(2026, 3, 20));
        QCOMPARE(scalarElsewhere(name, "SELECT COUNT(*) FROM KITAP").toInt(), s.copies);
        QCOMPARE(scalarElsewhere(name, "SELECT COUNT(*) FROM ODUNC WHERE GELDIMI = 0 AND GELISTAR < DATE '2026-03-20'")
                     .toInt(),
                 s.overdue);
        QVERIFY(s.overdue > 0);
    }

    void neverOverAnExistingDatabase()
    {
        const QString name = host + u':' + folder + QStringLiteral("DAVRIKDB.FDB");
        database::create(name);
        execElsewhere(name, "INSERT INTO KITAP (KITAPADI) VALUES ('Okulun Kendi Kitabı')");
        QVERIFY_THROWS_EXCEPTION(std::exception, demo::createDemoDatabase(name));
        QCOMPARE(scalarElsewhere(name, "SELECT COUNT(*) FROM KITAP").toInt(), 1);
        QCOMPARE(scalarElsewhere(name, "SELECT KITAPADI FROM KITAP").toString(), QString("Okulun Kendi Kitabı"));
        QCOMPARE(scalarElsewhere(name, "SELECT COUNT(*) FROM SINIF").toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDemoDatabaseServer)
#include "tst_demo_database_server.moc"
