/*
 * The same binary runs as two programs. Started normally, it is a Qt test that loads the program's
 * data module against a Firebird server. Started with --workstation, it attaches as a second
 * client, runs one SQL statement, commits and exits with 0 or 1. Each test changes books from
 * outside, through the child process or execElsewhere, then waits until the server's event reaches
 * IBEvents1 and checks what the data module's datasets did in reaction. A lock folder is made sure
 * of before either mode starts.
 */
#include "TestDb.h"
#include "ServerDb.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "data/Database.h"
#include "data/TDM.h"
#include "fb/Statement.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <sys/stat.h>

// Two workstations through a real Firebird server on 127.0.0.1: this process runs the
// program's data module, a second process commits a change, and this one reacts.
class TestWorkstations : public QObject {
    Q_OBJECT
    QString host;
    QString folder;
    QTemporaryDir root;
    TDM *dm = nullptr;

private slots:
    void initTestCase()
    {
        host = qEnvironmentVariable("DAVRIK_TEST_SERVER");
        if (host.isEmpty())
            QSKIP("DAVRIK_TEST_SERVER is not set (scripts/test starts a server and sets it)");
        // The server database lives in a folder of its own, so cleanupTestCase can remove it as a
        // whole.
        folder = createServerDatabase(host, QStringLiteral("davrik-srv"));
        QVERIFY(useServer(root.path(), host, folder));
        dm = new TDM;
        msg::Script boxes;
        dm->Yukle();
        QVERIFY2(dm->isConnected(), qPrintable(boxes.lastText()));
        QCOMPARE(dm->DatabaseFullName, host + u':' + folder + QStringLiteral("DAVRIKDB.FDB"));
        QCOMPARE(dm->ServerName, host);
    }

    void cleanupTestCase()
    {
        delete dm;
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    }

    void changeInOtherProcessReachesSharedDatasets()
    {
        dm->TKitap->append();
        dm->TKitap->setField("KITAPADI", "Çalıkuşu");
        dm->TKitap->setField("KATEGORIID", 1);
        dm->TKitap->setField("DOLAPID", 1);
        dm->TKitap->setField("PARAID", 1);
        // This insert raises an event of its own, which the wait below lets pass before the
        // dataset under test is opened.
        dm->TKitap->post();
        const int id = dm->TKitap->field("KITAP_ID").toInt();
        QTest::qWait(200);   // our own event arrives first
        // The query is opened so that closing it can be seen as a reaction to the other process's
        // commit.
        dm->QKitap->open();

        QProcess other;
        // The child gets exactly the four arguments that main checks for, with the new book's id
        // in the statement.
        other.start(QCoreApplication::applicationFilePath(),
                    {"--workstation", dm->DatabaseFullName,
                     QStringLiteral("UPDATE KITAP SET KITAPADI='Yaprak Dökümü' WHERE KITAP_ID=%1").arg(id)});
        QVERIFY(other.waitForFinished(30000));
        QCOMPARE(other.exitCode(), 0);

        // The shared dataset must show the other process's title without being refreshed by hand.
        QTRY_COMPARE_WITH_TIMEOUT(dm->TKitap->field("KITAPADI").toString(), QString("Yaprak Dökümü"), 10000);
        QVERIFY(!dm->QKitap->isActive());
    }

    // A reaction that fails stays in its slot: the program goes on, and the next change
    // is told as well.
    void failingReactionLeavesTheListener()
    {
        // Lets events from the previous test arrive before the counter is connected.
        QTest::qWait(200);
        int told = 0;
        auto counting = connect(&dm->IBEvents1, &fb::EventListener::eventAlert, this, [&](const QString &name) {
            told += name == QLatin1String("KITAP");
        });
        auto failing = connect(&dm->IBEvents1, &fb::EventListener::eventAlert, this, [](const QString &) {
            throw std::runtime_error("a window's reaction failed");
        });
        // The second change passes only if the listener still delivers after the throwing slot
        // failed on the first one.
        for (const char *title : {"Sinekli Bakkal", "Yaban"}) {
            const int before = told;
            execElsewhere(dm->DatabaseFullName, QStringLiteral("UPDATE KITAP SET KITAPADI='%1'").arg(QLatin1String(title)));
            QTRY_VERIFY_WITH_TIMEOUT(told > before, 10000);
        }
        // Both connections are removed so later tests see only the data module's own slots.
        disconnect(failing);
        disconnect(counting);
    }
};

// The second workstation: attach through the server, run one statement, commit.
static int workstation(const QString &database, const QString &sql)
{
    try {
        execElsewhere(database, sql);
        return 0;
    } catch (const std::exception &e) {
        fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

int main(int argc, char **argv)
{
    // argc must be 4: program, flag, database and statement.
    if (argc == 4 && qstrcmp(argv[1], "--workstation") == 0) {
        QCoreApplication app(argc, argv);
        ensureLockFolder();
        return workstation(QString::fromLocal8Bit(argv[2]), QString::fromUtf8(argv[3]));
    }
    ensureLockFolder();
    QApplication app(argc, argv);
    TestWorkstations t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_workstations_server.moc"
