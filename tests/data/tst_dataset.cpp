#include "TestDb.h"
#include "common/Text.h"
#include "fb/Error.h"
#include <QtTest>

using fb::Money;

class TestDataset : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;
private slots:
    void initTestCase() { db = new TestDb; }
    void cleanupTestCase() { delete db; }
    void init() { db->reset(); }

    void seedRows()
    {
        QCOMPARE(db->scalar("SELECT KATEGORI FROM KATEGORI WHERE KATEGORIID=1").toString(), QString("GENEL"));
        QCOMPARE(db->scalar("SELECT KULLANICIAD FROM KULLANICI WHERE KULLANICIID=1").toString(), QString("YÖNETİCİ"));
        QCOMPARE(db->scalar("SELECT YETKI FROM KULLANICI WHERE KULLANICIID=3").toInt(), 98);
        QCOMPARE(db->scalar("SELECT SURE FROM UNVAN WHERE UNVAN_ID=1").toInt(), 15);
    }

    void postCommitsAtOnceForAnotherAttachment()
    {
        TDM &dm = *db->dm();
        dm.TSinif->append();
        dm.TSinif->setField("SINIF", "9-A Şubesi");
        dm.TSinif->post();
        const int id = dm.TSinif->field("SINIFID").toInt();
        QVERIFY(id > 1);

        // A second attachment (the embedded engine shares the file within this process).
        fb::Attachment other;
        other.attach(dm.DatabaseFullName, dm.params());
        fb::Transaction tr(other);
        tr.start();
        fb::Statement s(tr);
        s.prepare("SELECT SINIF FROM SINIF WHERE SINIFID = :ID");
        s.setParam("ID", id);
        s.execute();
        QCOMPARE(s.outputs().value(0).toString(), QString("9-A Şubesi"));

        dm.TSinif->remove();
        s.execute();
        QVERIFY(s.outputs().isEmpty());
        tr.commit();
    }

    void moneyDatesTurkishRoundTrip()
    {
        TDM &dm = *db->dm();
        dm.TCeza->append();
        dm.TCeza->setField("UYEID", 5);
        dm.TCeza->setField("GECIKENGUN", 3);
        dm.TCeza->setField("TOPLAM", QVariant::fromValue(Money::parse("0,5", new bool) * 3));
        dm.TCeza->setField("TARIH", QDate(2012, 12, 25));
        dm.TCeza->post();
        QVERIFY(!dm.TCeza->field("CEZAID").isNull());   // assigned by the server trigger
        QCOMPARE(db->scalar("SELECT CAST(TOPLAM AS VARCHAR(20)) FROM CEZA").toString(), QString("1.5000"));
        dm.TCeza->requery();
        QCOMPARE(dm.TCeza->field("TOPLAM").value<Money>(), Money::fromRaw(15000));
        QCOMPARE(dm.TCeza->field("TARIH").toDate(), QDate(2012, 12, 25));
    }

    void prefixSearchUnderTurkishCollation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("dotless") << "ış" << "IŞIK";
        QTest::newRow("dotted") << "is" << "İSTANBUL";
        QTest::newRow("apostrophe") << "o'n" << "O'NEIL";
    }
    void prefixSearchUnderTurkishCollation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        db->exec({"INSERT INTO KATEGORI (KATEGORI, KOD) VALUES ('IŞIK', '11')",
                  "INSERT INTO KATEGORI (KATEGORI, KOD) VALUES ('İSTANBUL', '12')",
                  "INSERT INTO KATEGORI (KATEGORI, KOD) VALUES ('ISPARTA', '13')",
                  "INSERT INTO KATEGORI (KATEGORI, KOD) VALUES ('O''NEIL', '14')"});
        data::Query q(db->dm()->IBTransaction, "q",
                      "SELECT KATEGORI FROM KATEGORI WHERE upper(KATEGORI collate PXW_TURK) LIKE '"
                          + SqlEscape(TurkishUpper(typed)) + "%'");
        q.open();
        q.fetchAll();
        QCOMPARE(q.rowCount(), 1);
        QCOMPARE(q.field("KATEGORI").toString(), found);
    }

    // Lists sorted by a text column follow the Turkish alphabet, and equality stays
    // case-sensitive (a barcode "ab" is not "AB").
    void textSortsTheTurkishWay()
    {
        db->exec({"INSERT INTO KITAP (KITAPADI, BARKODNO) VALUES ('Zeytin', 'ab')",
                  "INSERT INTO KITAP (KITAPADI, BARKODNO) VALUES ('Çiçek', 'AB')",
                  "INSERT INTO KITAP (KITAPADI) VALUES ('Dal')", "INSERT INTO KITAP (KITAPADI) VALUES ('Cam')",
                  "INSERT INTO KITAP (KITAPADI) VALUES ('İnce')", "INSERT INTO KITAP (KITAPADI) VALUES ('Ilık')",
                  "INSERT INTO KITAP (KITAPADI) VALUES ('Şeker')", "INSERT INTO KITAP (KITAPADI) VALUES ('Tas')"});
        data::Query q(db->dm()->IBTransaction, "q", "SELECT KITAPADI FROM KITAP ORDER BY KITAPADI");
        q.open();
        QStringList titles;
        for (q.first(); !q.eof(); q.next())
            titles << q.field("KITAPADI").toString();
        QCOMPARE(titles, QStringList({"Cam", "Çiçek", "Dal", "Ilık", "İnce", "Şeker", "Tas", "Zeytin"}));
        QCOMPARE(db->scalar("SELECT COUNT(*) FROM KITAP WHERE BARKODNO='ab'").toInt(), 1);
    }
};

QTEST_MAIN(TestDataset)
#include "tst_dataset.moc"
