/*
 * Tests the data module TDM against the TestDb database. It covers how TDM builds the database
 * name from a server file, what happens when the server can't be reached, its CountRows,
 * LookupValue and sorgula helpers, and how it reacts when another attachment commits a change. One
 * TestDb serves the whole run and is reset before each test, so every test starts from the same
 * rows. While a msg::Script object lives, the tests read through it the message boxes the module
 * showed, and assert on what a user would have seen.
 */
#include "TestDb.h"
#include "common/Paths.h"
#include "fb/Error.h"
#include <QFile>
#include <QtTest>

// The data module's connection rules, its three SQL operations and its reactions to events.
class TestDataModule : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;

    // Commits a statement through an attachment of its own, as another workstation would.
    void otherWorkstation(const QString &sql)
    {
        // Opens a separate attachment with the module's own database name and parameters, so the
        // statement runs outside the module's transaction.
        fb::Attachment att;
        att.attach(db->dm()->DatabaseFullName, db->dm()->params());
        fb::Transaction tr(att);
        tr.start();
        fb::Statement s(tr);
        s.prepare(sql);
        s.execute();
        s.unprepare();
        // The commit is what the event tests rely on: only committed work is visible to the
        // module, and only then should its reactions run.
        tr.commit();
    }

private slots:
    void initTestCase() { db = new TestDb; }
    void cleanupTestCase() { delete db; }
    void init() { db->reset(); }

    void databaseName_data()
    {
        QTest::addColumn<QByteArray>("fileContent");   // "-" = no server file
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("serverName");
        QTest::newRow("host") << QByteArray("SRV1\r\n") << "SRV1:/R/Data/DAVRIKDB.FDB" << "SRV1";
        QTest::newRow("empty first line") << QByteArray("\n") << "127.0.0.1:/R/Data/DAVRIKDB.FDB" << "";
        QTest::newRow("trailing blank kept") << QByteArray("SRV1 \n") << "SRV1 :/R/Data/DAVRIKDB.FDB" << "SRV1 ";
        QTest::newRow("host/port") << QByteArray("10.0.0.5/3051\n") << "10.0.0.5/3051:/R/Data/DAVRIKDB.FDB" << "10.0.0.5/3051";
        QTest::newRow("no server file") << QByteArray("-") << "/R/Data/DAVRIKDB.FDB" << "";
        QTest::newRow("server folder line") << QByteArray("okul-sunucu\n/srv/davrik/Data\n")
                                            << "okul-sunucu:/srv/davrik/Data/DAVRIKDB.FDB" << "okul-sunucu";
    }
    void databaseName()
    {
        QFETCH(QByteArray, fileContent);
        QFETCH(QString, name);
        QFETCH(QString, serverName);
        QTemporaryDir dir;
        const QString file = dir.filePath("Sunucu.TXT");
        // The "-" marker means no file is written, so buildDatabaseName sees a missing path.
        if (fileContent != "-") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(fileContent);
        }
        // Preset to a non-empty value so the no-file row proves the function overwrites it with an
        // empty name rather than leaving it untouched.
        QString server = "unset";
        bool exists = false;
        QCOMPARE(TDM::buildDatabaseName(file, "/R/Data/", &server, &exists), name);
        QCOMPARE(server, serverName);
        // exists must report whether the server file was found, independent of whether its first
        // line was empty.
        QCOMPARE(exists, fileContent != "-");
    }

    void unreachableServerShowsOneMessageAndGoesOn()
    {
        QTemporaryDir root;
        // The root is swapped so Paths::serverFile points into a temporary folder, and it is
        // restored at the end for the tests that follow.
        const QByteArray saved = qgetenv("DAVRIK_ROOT");
        qputenv("DAVRIK_ROOT", root.path().toLocal8Bit());
        QFile f(Paths::serverFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("127.0.0.1/3999\n");   // a port nobody listens on
        f.close();
        {
            // A second data module would replace DM; keep the test's own.
            TDM *keep = DM;
            // The scope guard puts the test's module back into DM even when a QCOMPARE below
            // returns early.
            auto restore = qScopeGuard([keep] { DM = keep; });
            TDM other;
            msg::Script boxes;
            // Loading must not stop at the failure: exactly one box, no connection, and TKitap
            // left closed.
            other.Yukle();
            QCOMPARE(boxes.shown().size(), 1);
            // the fixed text, then the real cause with the engine's words
            QVERIFY2(boxes.lastText().startsWith(TDM::connectionFailedText() + "\n\nVeritabanı sunucusuna ulaşılamadı."),
                     qPrintable(boxes.lastText()));
            QVERIFY(boxes.lastText().contains("Ayrıntı: Unable to complete network request"));
            QVERIFY(!other.isConnected());
            QVERIFY(!other.TKitap->isActive());
        }
        qputenv("DAVRIK_ROOT", saved);
    }

    void countRows()
    {
        db->exec({"INSERT INTO KAYIP (UYEID, KITAPID, TARIH) VALUES (1, 7, CURRENT_DATE)",
                  "INSERT INTO KAYIP (UYEID, KITAPID, TARIH) VALUES (2, 7, CURRENT_DATE)",
                  "INSERT INTO KAYIP (UYEID, KITAPID, TARIH) VALUES (2, 8, CURRENT_DATE)"});
        msg::Script boxes;
        // Two of the three inserted rows have KITAPID 7.
        QCOMPARE(DM->CountRows("SELECT KITAPID FROM KAYIP WHERE KITAPID=" + QString::number(7)), 2);
        QVERIFY(boxes.shown().isEmpty());
        // KAYIPP names no table, so the query fails; CountRows then gives 0 and shows a box that
        // begins with the statement itself, followed by the engine error.
        QCOMPARE(DM->CountRows("SELECT KITAPID FROM KAYIPP WHERE KITAPID=7"), 0);
        QVERIFY2(boxes.lastText().startsWith("SELECT KITAPID FROM KAYIPP WHERE KITAPID=7 sorgusu çalıştırılamadı...\n\n"
                                             "SQL cümlesi çalıştırılamadı"),
                 qPrintable(boxes.lastText()));
    }

    void lookupValue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        // A missing name yields 0. The apostrophe row proves a quote in the searched value still
        // matches the row stored as 'ÇOCUK''LAR'.
        QTest::newRow("found") << "ROMAN" << 2;
        QTest::newRow("missing") << "YOK BÖYLE" << 0;
        QTest::newRow("apostrophe") << "ÇOCUK'LAR" << 3;
    }
    void lookupValue()
    {
        QFETCH(QString, name);
        QFETCH(int, id);
        db->exec({"INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (2, 'ROMAN', '12')",
                  "INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (3, 'ÇOCUK''LAR', '13')"});
        QCOMPARE(DM->LookupValue("KATEGORI", name, "KATEGORIID", "KATEGORI"), id);
    }

    void sorgulaCommitsAndReportsFailure()
    {
        db->exec("INSERT INTO ODUNC (ODUNCID, UYEID, KITAPID, GELDIMI) VALUES (50, 1, 1, 0)");
        // sorgula returns true on success and commits at once, which the read through a fresh
        // attachment below confirms.
        QVERIFY(DM->sorgula("UPDATE ODUNC SET GELDIMI=1 WHERE ODUNCID=50"));
        // Another attachment sees the return at once.
        fb::Attachment att;
        att.attach(DM->DatabaseFullName, DM->params());
        fb::Transaction tr(att);
        tr.start();
        fb::Statement s(tr);
        s.prepare("SELECT GELDIMI FROM ODUNC WHERE ODUNCID=50");
        s.execute();
        QCOMPARE(s.outputs().value(0).toInt(), 1);
        s.unprepare();
        tr.commit();
        msg::Script boxes;
        // A failing statement only makes sorgula return false; no message box is shown.
        QVERIFY(!DM->sorgula("UPDATE ODUNCC SET GELDIMI=1"));
        QVERIFY(boxes.shown().isEmpty());
    }

    void rereadCurrentRow()
    {
        db->exec("INSERT INTO KITAP (KITAP_ID, KITAPADI, KATEGORIID, DOLAPID, PARAID) VALUES (10, 'Eski Ad', 1, 1, 1)");
        DM->TKitap->requery();
        QVERIFY(DM->TKitap->locate("KITAP_ID", 10));
        db->exec("UPDATE KITAP SET KITAPADI='Yeni Ad' WHERE KITAP_ID=10");
        // refreshRow re-reads the current row's table columns. PARA_KISA is not a KITAP column, so
        // its value comes from the list query and is kept.
        DM->TKitap->refreshRow();
        QCOMPARE(DM->TKitap->field("KITAPADI").toString(), QString("Yeni Ad"));
        QCOMPARE(DM->TKitap->field("PARA_KISA").toString(), QString("TL"));   // kept from the list
    }

    void eventFromAnotherAttachmentRunsReactions()
    {
        db->exec("INSERT INTO KITAP (KITAP_ID, KITAPADI, KATEGORIID, DOLAPID, PARAID) VALUES (11, 'Önce', 1, 1, 1)");
        DM->TKitap->requery();
        QVERIFY(DM->TKitap->locate("KITAP_ID", 11));
        // QKitap is opened first so the test can see the event close it.
        DM->QKitap->open();
        QTest::qWait(100);
        otherWorkstation("UPDATE KITAP SET KITAPADI='Sonra' WHERE KITAP_ID=11");
        // The alert arrives asynchronously, so the comparison is polled for up to 5000 ms while
        // the event loop runs.
        QTRY_COMPARE_WITH_TIMEOUT(DM->TKitap->field("KITAPADI").toString(), QString("Sonra"), 5000);
        QVERIFY(!DM->QKitap->isActive());      // the loan desk's book result empties
        QVERIFY(DM->QKitapp->isActive());      // re-queried, which opens it
    }

    void eventNamesAreTrimmedButCaseSensitive()
    {
        DM->QUye->close();
        // Surrounding spaces are trimmed, so "  UYELER " reopens QUye. The lowercase name below
        // does not, because matching is case-sensitive.
        DM->IBEvents1EventAlert("  UYELER ");
        QVERIFY(DM->QUye->isActive());
        DM->QUye->close();
        DM->IBEvents1EventAlert("uyeler");
        QVERIFY(!DM->QUye->isActive());
    }

    void editedDatasetIsLeftAlone()
    {
        db->exec("INSERT INTO KITAP (KITAP_ID, KITAPADI, KATEGORIID, DOLAPID, PARAID) VALUES (12, 'Kitap', 1, 1, 1)");
        DM->TKitap->requery();
        QVERIFY(DM->TKitap->locate("KITAP_ID", 12));
        DM->TKitap->edit();
        DM->TKitap->setField("KITAPADI", "Yazılıyor");
        otherWorkstation("UPDATE KITAP SET KITAPADI='Başkası' WHERE KITAP_ID=12");
        // Gives the alert time to arrive while TKitap is in Edit; the dataset must keep its state
        // and the typed value.
        QTest::qWait(300);
        QCOMPARE(DM->TKitap->state(), data::State::Edit);
        QCOMPARE(DM->TKitap->field("KITAPADI").toString(), QString("Yazılıyor"));
        // Cancelling ends the edit, which lets the postponed re-read fetch the other workstation's
        // value.
        DM->TKitap->cancel();
        // The deferred re-read runs once the edit is over.
        QCOMPARE(DM->TKitap->field("KITAPADI").toString(), QString("Başkası"));
    }
};

QTEST_MAIN(TestDataModule)
#include "tst_datamodule.moc"
