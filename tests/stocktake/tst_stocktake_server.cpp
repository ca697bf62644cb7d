#include "TestDb.h"
#include "ServerDb.h"
#include "WindowTests.h"
#include "common/Messages.h"
#include "common/Session.h"
#include "data/StocktakeTables.h"
#include "data/TDM.h"
#include "fb/Statement.h"
#include "stocktake/StocktakeCore.h"
#include "stocktake/StocktakeWindow.h"
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QtTest>

// Counting on two workstations through a real Firebird server on 127.0.0.1: a database of
// an earlier version gets the tables at the program's start, two processes scan the same
// shelf at once and every copy counts exactly once, and the window here follows the other
// workstation's scans through the server's events.
namespace {
const int kBooks = 150;
QString code(int id) { return QStringLiteral("8691%1").arg(id, 9, 10, QChar('0')); }

void run(fb::Attachment &att, const QString &sql)
{
    fb::Transaction tr(att);
    tr.start();
    {
        fb::Statement s(tr);
        s.prepare(sql, false);
        s.execute();
    }
    tr.commit();
}
}

class TestStocktakeServer : public QObject {
    Q_OBJECT
    QString host, folder;
    QTemporaryDir root;
    TDM *dm = nullptr;

    QProcess *otherWorkstation(int countId, bool reverse)
    {
        auto *p = new QProcess(this);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--scan", dm->DatabaseFullName, QString::number(countId), reverse ? "reverse" : "forward"});
        return p;
    }

private slots:
    void initTestCase()
    {
        host = qEnvironmentVariable("DAVRIK_TEST_SERVER");
        if (host.isEmpty())
            QSKIP("DAVRIK_TEST_SERVER is not set (scripts/test starts a server and sets it)");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root.path());
        // The earlier version's database on the server, with a shelf of books.
        folder = QStringLiteral("/tmp/davrik-sayim-%1/").arg(QCoreApplication::applicationPid());
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
        const QString schema = database::schemaText();
        const QString name = host + u':' + folder + QStringLiteral("DAVRIKDB.FDB");
        database::create(name, schema.left(schema.indexOf(QLatin1String("/* ---------------------------------------------------------- stocktaking */"))));
        {
            fb::Attachment att;
            att.attach(name, TDM::params());
            QVERIFY(!stocktables::missing(att).isEmpty());
            run(att, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                    "INSERT INTO KITAP (KITAP_ID, KITAPADI, BARKODNO, KATEGORIID, DOLAPID, PARAID) "
                                    "VALUES (:I, 'Kitap ' || :I, '8691' || LPAD(:I, 9, '0'), 1, 1, 1); I = I + 1; END END")
                         .arg(kBooks));
            att.detach();
        }
        QVERIFY(useServer(root.path(), host, folder));
        dm = new TDM;
        msg::Script boxes;
        dm->Yukle();
        QVERIFY2(dm->isConnected(), qPrintable(boxes.lastText()));
        QCOMPARE(stocktables::missing(dm->IBDB), QStringList());
        currentSession().userId = QStringLiteral("1");
        StocktakeWindow::setSoundOn(false);
    }

    void cleanupTestCase()
    {
        windowtests::closeIfOpen<StocktakeWindow>();
        delete dm;
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    }

    // Both workstations scan the whole shelf at the same time, from opposite ends: every
    // copy is stored once, and each scan was either the one that counted or told "again".
    void sameShelfAtOnce()
    {
        const stocktake::Count c = stocktake::start(dm->IBDB, "Aynı anda", QDate(2026, 6, 15), false, {}, 1);
        QProcess *other = otherWorkstation(c.id, true);
        QVERIFY(other->waitForStarted());
        int counted = 0, again = 0;
        for (int id = 1; id <= kBooks; ++id) {
            const stocktake::ScanResult r = stocktake::scan(dm->IBDB, c, code(id), 0, 1, "MASA-1");
            QVERIFY2(r.kind == stocktake::ScanKind::Counted || r.kind == stocktake::ScanKind::Again, qPrintable(r.text));
            (r.kind == stocktake::ScanKind::Counted ? counted : again)++;
        }
        QVERIFY(other->waitForFinished(60000));
        QCOMPARE(other->exitCode(), 0);
        const QStringList theirs = QString::fromUtf8(other->readAllStandardOutput()).split(u' ');
        QCOMPARE(theirs.size(), 2);
        QCOMPARE(counted + theirs[0].toInt(), kBooks);
        QCOMPARE(again + theirs[1].toInt(), kBooks);
        const stocktake::Totals t = stocktake::totals(dm->IBDB, c);
        QCOMPARE(t.scanned, kBooks);
        QCOMPARE(t.missing, 0);
    }

    // The window here moves with the other workstation's scans and stops when the other
    // closes the count.
    void windowFollowsTheOtherWorkstation()
    {
        StocktakeWindow *w = openWindow<StocktakeWindow>(false);
        QVERIFY(w->startCount("Canlı", QDate(2026, 6, 15), false, {}));
        auto *scanned = windowtests::control<QLineEdit>(w, "eokunan");
        QCOMPARE(scanned->text(), QString("0"));
        QProcess *other = otherWorkstation(w->count().id, false);
        QVERIFY(other->waitForFinished(60000));
        QCOMPARE(other->exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(scanned->text(), QString::number(kBooks), 10000);
        QCOMPARE(windowtests::control<QLineEdit>(w, "eeksik")->text(), QString("0"));
        fb::Attachment att;
        att.attach(dm->DatabaseFullName, TDM::params());
        QString why;
        QVERIFY(stocktake::close(att, w->count().id, QDate(2026, 6, 16), &why));
        att.detach();
        QTRY_VERIFY_WITH_TIMEOUT(!windowtests::control<QLineEdit>(w, "eokut")->isEnabled(), 10000);
    }
};

// The other workstation: scans every copy of the shelf into the count, prints how many it
// counted and how many it found counted already.
static int scanShelf(const QString &database, int countId, bool reverse)
{
    try {
        fb::Attachment att;
        att.attach(database, TDM::params());
        const stocktake::Count c = stocktake::load(att, countId);
        int counted = 0, again = 0;
        for (int i = 1; i <= kBooks; ++i) {
            const int id = reverse ? kBooks + 1 - i : i;
            const stocktake::ScanResult r = stocktake::scan(att, c, code(id), 0, 2, "MASA-2");
            if (r.kind == stocktake::ScanKind::Counted)
                ++counted;
            else if (r.kind == stocktake::ScanKind::Again)
                ++again;
            else {
                fprintf(stderr, "%s\n", qPrintable(r.text));
                return 1;
            }
        }
        att.detach();
        printf("%d %d", counted, again);
        return 0;
    } catch (const std::exception &e) {
        fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

int main(int argc, char **argv)
{
    if (argc == 5 && qstrcmp(argv[1], "--scan") == 0) {
        QCoreApplication app(argc, argv);
        ensureLockFolder();
        return scanShelf(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]).toInt(), qstrcmp(argv[4], "reverse") == 0);
    }
    ensureLockFolder();
    QApplication app(argc, argv);
    TestStocktakeServer t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_stocktake_server.moc"
