#include "TestDb.h"
#include "ServerDb.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/TDM.h"
#include "exchange/Import.h"
#include "exchange/SheetWriter.h"
#include "fb/Events.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <sys/stat.h>

// A bulk load on one workstation (the command line, through the server) reaches another:
// one commit, so the watching workstation hears one book event, and its book list read
// again on that event holds every row.
class TestExchangeServer : public QObject {
    Q_OBJECT
    QString host, folder;
    QTemporaryDir root;
    TDM *dm = nullptr;

private slots:
    void initTestCase()
    {
        host = qEnvironmentVariable("DAVRIK_TEST_SERVER");
        if (host.isEmpty())
            QSKIP("DAVRIK_TEST_SERVER is not set (scripts/test starts a server and sets it)");
        folder = createServerDatabase(host, QStringLiteral("davrik-srv-x"));
        QVERIFY(useServer(root.path(), host, folder));
        dm = new TDM;
        msg::Script boxes;
        dm->Yukle();
        QVERIFY2(dm->isConnected(), qPrintable(boxes.lastText()));
    }

    void cleanupTestCase()
    {
        delete dm;
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    }

    void importReachesTheOtherWorkstationAtOnce()
    {
        const QString file = root.filePath(QStringLiteral("kitaplar.xlsx"));
        {
            exchange::SheetWriter w;
            QVERIFY(w.open(file, QStringLiteral("Liste")));
            w.writeHeadings({QStringLiteral("Barkod No"), QStringLiteral("Kitap Adı")}, 36);
            for (int r = 1; r <= 300; ++r)
                w.writeText(r, 1, QStringLiteral("Toplu kitap %1").arg(r));
            QVERIFY(w.close());
        }
        // The edit window's list, which the book event reads again.
        data::Dataset *list = dm->QKitapp;
        list->open();
        list->fetchAll();
        const int before = list->rowCount();
        QTest::qWait(300);   // events of the set-up are in
        int bookEvents = 0;
        connect(&dm->IBEvents1, &fb::EventListener::eventAlert, this, [&](const QString &name) {
            if (name == QLatin1String("KITAP"))
                ++bookEvents;
        });

        QProcess other;
        other.start(QStringLiteral(DAVRIK_TEST_BINARY_DIR "/davrik"),
                    {QStringLiteral("--import-books"), file, QStringLiteral("--database"), dm->DatabaseFullName});
        QVERIFY(other.waitForFinished(120000));
        QVERIFY2(other.exitCode() == 0, other.readAllStandardError().constData());

        QTRY_COMPARE_WITH_TIMEOUT(bookEvents, 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT((list->fetchAll(), list->rowCount() == before + 300), 10000);
        QTest::qWait(500);
        QCOMPARE(bookEvents, 1);
    }
};

QTEST_MAIN(TestExchangeServer)
#include "tst_exchange_server.moc"
