#include "TestDb.h"
#include "widgets/Application.h"
#include "common/Paths.h"
#include "data/Database.h"
#include "data/ErrorText.h"
#include "data/TDM.h"
#include "fb/Statement.h"
#include "fb/Error.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>
#include <sys/stat.h>

// A TCP relay between the program and the Firebird server, in a thread of its own (the
// client library blocks the test's thread while it waits for the server). Cutting it
// is a server that goes away; listening again on the same port brings it back.
class Relay : public QObject {
    Q_OBJECT
public:
    explicit Relay(quint16 target) : m_target(target), m_server(new QTcpServer(this))
    {
        connect(m_server, &QTcpServer::newConnection, this, &Relay::accept);
    }
    quint16 port() const { return m_port; }

    Q_INVOKABLE bool listen()
    {
        if (m_server->isListening())
            return true;
        if (!m_server->listen(QHostAddress::LocalHost, m_port))
            return false;
        m_port = m_server->serverPort();
        return true;
    }
    // Every open connection is reset and no new one is taken.
    Q_INVOKABLE void cut()
    {
        m_server->close();
        for (QTcpSocket *s : findChildren<QTcpSocket *>()) {
            s->abort();
            s->deleteLater();
        }
    }

private:
    void accept()
    {
        while (QTcpSocket *in = m_server->nextPendingConnection()) {
            in->setParent(this);
            auto *out = new QTcpSocket(this);
            out->connectToHost(QHostAddress::LocalHost, m_target);
            if (!out->waitForConnected(5000)) {
                in->abort();
                continue;
            }
            connect(in, &QTcpSocket::readyRead, out, [in, out] { out->write(in->readAll()); });
            connect(out, &QTcpSocket::readyRead, in, [in, out] { in->write(out->readAll()); });
            connect(in, &QTcpSocket::disconnected, out, &QTcpSocket::disconnectFromHost);
            connect(out, &QTcpSocket::disconnected, in, &QTcpSocket::disconnectFromHost);
            if (in->bytesAvailable())
                out->write(in->readAll());
        }
    }

    quint16 m_target;
    quint16 m_port = 0;
    QTcpServer *m_server;
};

// The program's data module reaches a real Firebird server through the relay; the
// server goes away while an operator works and comes back.
class TestOutage : public QObject {
    Q_OBJECT
    QString host;
    QString folder;
    QString direct;   // the database straight through the server, as another workstation
    QTemporaryDir root;
    QThread relayThread;
    Relay *relay = nullptr;
    TDM *dm = nullptr;

    void relayCall(const char *method, Relay *which = nullptr)
    {
        Relay *r = which ? which : relay;
        bool ok = true;
        if (qstrcmp(method, "listen") == 0)
            QMetaObject::invokeMethod(r, "listen", Qt::BlockingQueuedConnection, Q_RETURN_ARG(bool, ok));
        else
            QMetaObject::invokeMethod(r, method, Qt::BlockingQueuedConnection);
        QVERIFY(ok);
    }

    void otherWorkstation(const QString &sql) { execElsewhere(direct, sql); }
    int count(const QString &sql) { return scalarElsewhere(direct, sql).toInt(); }

    // What an operator's action does with an error: the application's handler.
    static bool action(const std::function<void()> &f)
    {
        try {
            f();
            return true;
        } catch (const std::exception &e) {
            Application::showException(e);
            return false;
        }
    }

private slots:
    void initTestCase()
    {
        host = qEnvironmentVariable("DAVRIK_TEST_SERVER");
        if (host.isEmpty())
            QSKIP("DAVRIK_TEST_SERVER is not set (scripts/test starts a server and sets it)");
        folder = QStringLiteral("/tmp/davrik-outage-%1/").arg(QCoreApplication::applicationPid());
        QDir().mkpath(folder);
        ::chmod(folder.toLocal8Bit().constData(), 0777);   // the server runs as its own user
        direct = host + u':' + folder + QStringLiteral("DAVRIKDB.FDB");
        database::create(direct);

        // "127.0.0.1" or "127.0.0.1/PORT" (an instance of the test script's own)
        const int serverPort = host.contains(u'/') ? host.section(u'/', 1).toInt() : 3050;
        relay = new Relay(serverPort);
        relay->moveToThread(&relayThread);
        connect(&relayThread, &QThread::finished, relay, &QObject::deleteLater);
        relayThread.start();
        relayCall("listen");

        // The server file names the relay in Firebird's host/port form.
        qputenv("DAVRIK_ROOT", root.path().toLocal8Bit());
        QFile f(Paths::serverFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("127.0.0.1/%1\n%2\n").arg(relay->port()).arg(folder).toUtf8());
        f.close();
        dm = new TDM;
        msg::Script boxes;
        dm->Yukle();
        QVERIFY2(dm->isConnected(), qPrintable(boxes.lastText()));
        QCOMPARE(dm->DatabaseFullName, QStringLiteral("127.0.0.1/%1:%2DAVRIKDB.FDB").arg(relay->port()).arg(folder));
    }

    void cleanupTestCase()
    {
        delete dm;
        if (relay)
            relayCall("cut");
        relayThread.quit();
        relayThread.wait();
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    }

    // --create-database with Firebird's host/port form builds the database on that
    // server (here through the relay's port), and no folder in the working directory.
    void createDatabaseThroughHostPort()
    {
        const QString exe = QStringLiteral(DAVRIK_TEST_BINARY_DIR) + "/davrik";
        if (!QFile::exists(exe))
            QSKIP("the davrik executable is not built");
        QTemporaryDir cwd;
        const QString name = QStringLiteral("127.0.0.1/%1:%2YENI.FDB").arg(relay->port()).arg(folder);
        QProcess p;
        p.setWorkingDirectory(cwd.path());
        p.start(exe, {"--create-database", name});
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QVERIFY(QFile::exists(folder + "YENI.FDB"));
        QVERIFY(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        fb::Attachment att;
        att.attach(name, TDM::params());
        att.detach();
    }

    // The server goes away while a member is being entered: a Turkish message offers to
    // reconnect; declined, it is offered again at the next action; after the reconnect
    // the shared datasets are open on their rows, the events arrive again, and the
    // member being entered is reported as not saved; entered again, it is stored once.
    void lostConnectionReconnects()
    {
        dm->TKitap->append();
        dm->TKitap->setField("KITAPADI", "Çalıkuşu");
        dm->TKitap->setField("KATEGORIID", 1);
        dm->TKitap->setField("DOLAPID", 1);
        dm->TKitap->setField("PARAID", 1);
        dm->TKitap->post();
        const int book = dm->TKitap->field("KITAP_ID").toInt();
        QTest::qWait(300);   // our own event

        dm->Tuyeler->append();
        dm->Tuyeler->setField("AD", "Ayşe");
        dm->Tuyeler->setField("SOYAD", "Öztürk");
        dm->Tuyeler->setField("SINIFID", 1);
        dm->Tuyeler->setField("UNVAN_ID", 1);

        relayCall("cut");
        msg::Script boxes;
        boxes.answer(false);   // not now
        QVERIFY(!action([&] { dm->Tuyeler->post(); }));
        QVERIFY(boxes.shown().isEmpty());   // the question stands for the error box
        QTRY_COMPARE(boxes.shown().size(), 1);
        const msg::Shown asked = boxes.shown().first();
        QCOMPARE(asked.kind, msg::Kind::Question);
        QCOMPARE(asked.title, QString("Bağlantı Koptu"));
        QVERIFY2(asked.text.startsWith(TDM::connectionLostText() + "\n\nAyrıntı: "), qPrintable(asked.text));
        QVERIFY(asked.text.contains("connection"));   // the engine's text as detail

        // The server is back; the next action meets the dead connection and asks again.
        relayCall("listen");
        boxes.clear();
        boxes.answer(true);
        QVERIFY(!action([&] { dm->QKitap->open(); }));
        QTRY_VERIFY2(boxes.shown().size() >= 2, qPrintable(boxes.texts().join(" // ")));
        QCOMPARE(boxes.shown().at(0).kind, msg::Kind::Question);
        QCOMPARE(boxes.shown().at(1).kind, msg::Kind::Warning);
        QCOMPARE(boxes.shown().at(1).text, TDM::notSavedText({"üye kaydı"}));
        QCOMPARE(boxes.shown().size(), 2);

        QVERIFY(dm->isConnected());
        QVERIFY(!dm->Tuyeler->isEditing());
        QVERIFY(dm->TKitap->isActive());
        QCOMPARE(dm->TKitap->field("KITAP_ID").toInt(), book);
        QVERIFY(dm->TUser->isActive());

        // Events again: another workstation renames the book.
        otherWorkstation(QStringLiteral("UPDATE KITAP SET KITAPADI='Yaprak Dökümü' WHERE KITAP_ID=%1").arg(book));
        QTRY_COMPARE_WITH_TIMEOUT(dm->TKitap->field("KITAPADI").toString(), QString("Yaprak Dökümü"), 10000);

        // Entered again, the member is stored once.
        QCOMPARE(count("SELECT COUNT(*) FROM UYELER"), 0);
        dm->Tuyeler->append();
        dm->Tuyeler->setField("AD", "Ayşe");
        dm->Tuyeler->setField("SOYAD", "Öztürk");
        dm->Tuyeler->setField("SINIFID", 1);
        dm->Tuyeler->setField("UNVAN_ID", 1);
        dm->Tuyeler->post();
        QCOMPARE(count("SELECT COUNT(*) FROM UYELER"), 1);
    }

    // The line goes between the member's INSERT and its commit: the server rolls it back.
    // The list showed the row as posted; after the reconnect it is gone from the list
    // too, and the operator is told it was not saved.
    void commitLostWithTheLine()
    {
        dm->Tuyeler->append();
        dm->Tuyeler->setField("AD", "Mehmet");
        dm->Tuyeler->setField("SOYAD", "Kaya");
        dm->Tuyeler->setField("SINIFID", 1);
        dm->Tuyeler->setField("UNVAN_ID", 1);
        const int member = dm->Tuyeler->field("UYEID").toInt();
        QVERIFY(member > 0);
        // rowChanged comes right after the INSERT, before the commit
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(dm->Tuyeler, &data::Dataset::rowChanged, this, [this, once] {
            disconnect(*once);
            relayCall("cut");
            relayCall("listen");   // back at once: the reconnect goes through
        });
        msg::Script boxes;
        boxes.answer(true);
        QVERIFY(!action([&] { dm->Tuyeler->post(); }));
        QTRY_COMPARE(boxes.shown().size(), 2);
        QCOMPARE(boxes.shown().at(1).text, TDM::notSavedText({"üye kaydı"}));
        QVERIFY(dm->isConnected());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYELER WHERE UYEID=%1").arg(member)), 0);
        QVERIFY(!dm->Tuyeler->locate("UYEID", member));
    }

    // Another connection of the program (a backup, the SQL tool) loses its line: the
    // error box says so in Turkish; the data module's own connection is left alone.
    void otherConnectionLost()
    {
        auto *second = new Relay(3050);
        second->moveToThread(&relayThread);
        relayCall("listen", second);
        fb::Attachment other;
        other.attach(QStringLiteral("127.0.0.1/%1:%2DAVRIKDB.FDB").arg(second->port()).arg(folder), TDM::params());
        relayCall("cut", second);
        msg::Script boxes;
        QVERIFY(!action([&] {
            fb::Transaction tr(other);
            tr.start();
        }));
        QTest::qWait(100);
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(boxes.shown().first().kind, msg::Kind::Error);
        QVERIFY2(boxes.lastText().startsWith("Sunucu ile bağlantı koptu."), qPrintable(boxes.lastText()));
        QVERIFY(boxes.lastText().contains("\n\nAyrıntı: "));
        QVERIFY(dm->isConnected());
        QVERIFY(action([&] { dm->TKitap->refreshRow(); }));
        other.abandon();
        QMetaObject::invokeMethod(second, "deleteLater");
    }

    // A server that is still away when the operator says yes: the failure is said and
    // the question comes again; nothing is reopened on a dead line.
    void reconnectWhileServerAway()
    {
        relayCall("cut");
        msg::Script boxes;
        boxes.answer(true);    // reconnect: the server is still away
        boxes.answer(false);   // then not now
        QVERIFY(!action([&] { dm->TKitap->refreshRow(); }));
        QTRY_COMPARE(boxes.shown().size(), 2);
        QCOMPARE(boxes.shown().at(0).kind, msg::Kind::Question);
        QCOMPARE(boxes.shown().at(1).kind, msg::Kind::Question);
        QVERIFY(boxes.shown().at(1).text.contains("Ayrıntı: "));
        QVERIFY(!dm->isConnected());

        relayCall("listen");
        boxes.clear();
        boxes.answer(true);
        QVERIFY(!action([&] { dm->QKitap->open(); }));
        QTRY_VERIFY(dm->isConnected());
        QVERIFY(dm->TKitap->isActive());
        QVERIFY(action([&] { dm->TKitap->refreshRow(); }));
    }
};

int main(int argc, char **argv)
{
    ensureLockFolder();
    Application app(argc, argv);
    TestOutage t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_outage_server.moc"
