/*
 * Tests the data layer's datasets, queries and commands against the TestDb database. It covers the
 * seed rows, immediate commit on post and remove, a money and date round trip, Turkish collation
 * in prefix search and sorting, refusal of text the WIN1254 character set can't hold, column-only
 * updates, and rows deleted by another attachment. Several tests open their own fb::Attachment
 * with the module's DatabaseFullName and params to act as another workstation. Because that
 * attachment sees only committed work, its reads show exactly when the module's post, remove and
 * sorgula reached the database. The reset in init gives each test the same seed rows.
 */
#include "TestDb.h"
#include "common/Text.h"
#include "fb/Error.h"
#include <QtTest>
#include <functional>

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
        // Checks what reset leaves behind: the default category, users with their YETKI, and the
        // loan period of title 1.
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
        // The key is read back only after post, so post must fill in the server-assigned SINIFID.
        const int id = dm.TSinif->field("SINIFID").toInt();
        QVERIFY(id > 1);

        // A second attachment (the embedded engine shares the file within this process).
        fb::Attachment other;
        other.attach(dm.DatabaseFullName, dm.params());
        fb::Transaction tr(other);
        tr.start();
        fb::Statement s(tr);
        s.prepare("SELECT SINIF FROM SINIF WHERE SINIFID = :ID");
        // The parameter is bound by name, and the prepared statement is executed again after the
        // delete below.
        s.setParam("ID", id);
        s.execute();
        QCOMPARE(s.outputs().value(0).toString(), QString("9-A Şubesi"));

        // remove commits as post does, so re-running the same statement from the other attachment
        // returns no row.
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
        // Worked example: "0,5" uses the Turkish decimal comma and parses to 0.5. Times 3 gives
        // 1.5, which the server prints as "1.5000". That equals Money::fromRaw(15000), since a raw
        // unit is one ten-thousandth.
        dm.TCeza->setField("TOPLAM", QVariant::fromValue(Money::parse("0,5", new bool) * 3));
        dm.TCeza->setField("TARIH", QDate(2012, 12, 25));
        dm.TCeza->post();
        QVERIFY(!dm.TCeza->field("CEZAID").isNull());   // assigned by the server trigger
        QCOMPARE(db->scalar("SELECT CAST(TOPLAM AS VARCHAR(20)) FROM CEZA").toString(), QString("1.5000"));
        // requery discards the local row and reads the stored values back, so the comparisons
        // below test the round trip.
        dm.TCeza->requery();
        QCOMPARE(dm.TCeza->field("TOPLAM").value<Money>(), Money::fromRaw(15000));
        QCOMPARE(dm.TCeza->field("TARIH").toDate(), QDate(2012, 12, 25));
    }

    void prefixSearchUnderTurkishCollation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        // Typed text is upper-cased the Turkish way before matching: "ış" gives "IŞ" for IŞIK.
        // "is" gives "İS", which matches İSTANBUL but not ISPARTA. "o'n" gives "O'N", which
        // SqlEscape doubles inside the literal.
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
        // Both sides are upper-case, the column under PXW_TURK, and the prefix is followed by %;
        // each row expects exactly one match.
        data::Query q(db->dm()->IBTransaction, "q",
                      "SELECT KATEGORI FROM KATEGORI WHERE upper(KATEGORI collate PXW_TURK) LIKE '"
                          + SqlEscape(TurkishUpper(typed)) + "%'");
        q.open();
        q.fetchAll();
        QCOMPARE(q.rowCount(), 1);
        QCOMPARE(q.field("KATEGORI").toString(), found);
    }

    // Text WIN1254 cannot hold is refused before anything reaches the database: a new row
    // and an edited one stay as typed and unsaved, a parameter or a search text runs nothing.
    void unstorableTextIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("named");
        // The named column is the refusal's character list: each unstorable character once, in
        // order of first appearance, separated by spaces. "Иванов" therefore lists "в" only once:
        // "И в а н о".
        QTest::newRow("emoji") << "Ali😀" << "😀";
        QTest::newRow("cyrillic") << "Иванов" << "И в а н о";
        QTest::newRow("arabic") << "أحمد" << "أ ح م د";
        QTest::newRow("cjk") << "李明" << "李 明";
    }
    void unstorableTextIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, named);
        TDM &dm = *db->dm();
        const QString refusal = "Şu karakterler veritabanında saklanamaz: " + named;
        // True only when UnstorableText is thrown with exactly the expected message. If nothing is
        // thrown the result is false, and any other exception passes through.
        auto refused = [&](const std::function<void()> &f) {
            try {
                f();
            } catch (const fb::UnstorableText &e) {
                return e.message() == refusal;
            }
            return false;
        };
        db->exec("INSERT INTO UYELER (UYEID, AD, SOYAD, SINIFID, UNVAN_ID) VALUES (80, 'Ayşe', 'Kaya', 1, 1)");
        dm.Tuyeler->requery();

        dm.Tuyeler->append();
        dm.Tuyeler->setField("AD", typed);
        dm.Tuyeler->setField("SOYAD", "Yılmaz");
        dm.Tuyeler->setField("SINIFID", 1);
        dm.Tuyeler->setField("UNVAN_ID", 1);
        // The refusal leaves the row in Insert with the typed text intact; after cancel, only
        // member 80 exists.
        QVERIFY(refused([&] { dm.Tuyeler->post(); }));
        QCOMPARE(dm.Tuyeler->state(), data::State::Insert);
        QCOMPARE(dm.Tuyeler->field("AD").toString(), typed);
        dm.Tuyeler->cancel();
        QCOMPARE(db->scalar("SELECT COUNT(*) FROM UYELER").toInt(), 1);

        QVERIFY(dm.Tuyeler->locate("UYEID", 80));
        dm.Tuyeler->edit();
        dm.Tuyeler->setField("SOYAD", typed);
        // For an edited row the refusal likewise keeps Edit and the typed surname, and the stored
        // surname stays "Kaya".
        QVERIFY(refused([&] { dm.Tuyeler->post(); }));
        QCOMPARE(dm.Tuyeler->state(), data::State::Edit);
        QCOMPARE(dm.Tuyeler->field("SOYAD").toString(), typed);
        dm.Tuyeler->cancel();
        QCOMPARE(db->scalar("SELECT SOYAD FROM UYELER WHERE UYEID = 80").toString(), QString("Kaya"));

        data::Command byName(dm.IBTransaction, "byName", "SELECT UYEID FROM UYELER WHERE AD = :AD");
        byName.setParam("AD", typed);
        // Bound parameters and text inside the query's SQL are both checked before anything runs,
        // and the query stays closed.
        QVERIFY(refused([&] { byName.execute(); }));
        data::Query search(dm.IBTransaction, "search", "SELECT UYEID FROM UYELER WHERE AD LIKE '" + typed + "%'");
        QVERIFY(refused([&] { search.open(); }));
        QVERIFY(!search.isActive());
        msg::Script boxes;
        // sorgula turns the refusal into false plus exactly one message box carrying the refusal
        // text, and the row is left unchanged.
        QVERIFY(!dm.sorgula("UPDATE UYELER SET AD = '" + typed + "' WHERE UYEID = 80"));
        QCOMPARE(boxes.texts(), QStringList{refusal});
        QCOMPARE(db->scalar("SELECT AD FROM UYELER WHERE UYEID = 80").toString(), QString("Ayşe"));
    }

    // An UPDATE sets only the columns changed here: two workstations editing different
    // columns of one book both keep their change.
    void editsOfDifferentColumnsOnTwoWorkstationsBothSurvive()
    {
        TDM &dm = *db->dm();
        db->exec("INSERT INTO KITAP (KITAP_ID, KITAPADI, YAZAR, CILT, FIYAT, KATEGORIID, DOLAPID, PARAID) "
                 "VALUES (20, 'Eski Ad', 'Eski Yazar', 1, 12.5, 1, 1, 1)");
        dm.TKitap->requery();
        QVERIFY(dm.TKitap->locate("KITAP_ID", 20));
        dm.TKitap->edit();
        dm.TKitap->setField("KITAPADI", "Yeni Ad");

        fb::Attachment other;
        other.attach(dm.DatabaseFullName, dm.params());
        fb::Transaction tr(other);
        tr.start();
        {
            data::Dataset desk2(tr, "desk2", "select * from KITAP");
            // setTable gives desk2 the table and key column that its post uses to write the row
            // back.
            desk2.setTable("KITAP", "KITAP_ID");
            desk2.open();
            QVERIFY(desk2.locate("KITAP_ID", 20));
            desk2.edit();
            desk2.setField("YAZAR", "Yeni Yazar");
            desk2.setField("CILT", 2);
            desk2.post();
            // commitRetaining makes desk2's change visible while keeping tr open for the final
            // commit.
            tr.commitRetaining();
        }
        // The module's post sets only KITAPADI, so YAZAR and CILT from the other desk survive and
        // the untouched FIYAT keeps 12.5.
        dm.TKitap->post();
        QCOMPARE(db->scalar("SELECT KITAPADI FROM KITAP WHERE KITAP_ID = 20").toString(), QString("Yeni Ad"));
        QCOMPARE(db->scalar("SELECT YAZAR FROM KITAP WHERE KITAP_ID = 20").toString(), QString("Yeni Yazar"));
        QCOMPARE(db->scalar("SELECT CILT FROM KITAP WHERE KITAP_ID = 20").toInt(), 2);
        QCOMPARE(db->scalar("SELECT FIYAT FROM KITAP WHERE KITAP_ID = 20").value<Money>(), Money::parse("12,5", new bool));
        tr.commit();
    }

    // Saving or deleting a row another workstation has deleted meanwhile is reported and
    // the rows are read again; nothing is taken for saved.
    void rowDeletedElsewhereIsReported_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("changed") << "changed";
        QTest::newRow("unchanged") << "unchanged";
        QTest::newRow("delete") << "delete";
    }
    void rowDeletedElsewhereIsReported()
    {
        QFETCH(QString, action);
        TDM &dm = *db->dm();
        db->exec({"INSERT INTO UYELER (UYEID, AD, SOYAD, SINIFID, UNVAN_ID) VALUES (90, 'Gidecek', 'Üye', 1, 1)",
                  "INSERT INTO UYELER (UYEID, AD, SOYAD, SINIFID, UNVAN_ID) VALUES (91, 'Kalan', 'Üye', 1, 1)"});
        dm.Tuyeler->requery();
        QVERIFY(dm.Tuyeler->locate("UYEID", 90));
        // "unchanged" enters Edit without setting a field, showing that posting an untouched row
        // also detects the deletion.
        if (action != "delete") {
            dm.Tuyeler->edit();
            if (action == "changed")
                dm.Tuyeler->setField("AD", "Değişti");
        }
        {
            fb::Attachment other;
            other.attach(dm.DatabaseFullName, dm.params());
            fb::Transaction tr(other);
            tr.start();
            fb::Statement s(tr);
            s.prepare("DELETE FROM UYELER WHERE UYEID = 90");
            s.execute();
            s.unprepare();
            tr.commit();
        }
        QString reported;
        try {
            if (action == "delete")
                dm.Tuyeler->remove();
            else
                dm.Tuyeler->post();
        } catch (const data::RowDeleted &e) {
            reported = e.message();
        }
        QCOMPARE(reported, QString("Bu kayıt başka bir kullanıcı tarafından silinmiş."));
        QCOMPARE(dm.Tuyeler->state(), data::State::Browse);
        // After fetchAll only member 91 is listed, which shows the rows were read again rather
        // than the deleted row being kept.
        dm.Tuyeler->fetchAll();
        QCOMPARE(dm.Tuyeler->rowCount(), 1);
        QCOMPARE(dm.Tuyeler->field("UYEID").toInt(), 91);
        QCOMPARE(db->scalar("SELECT COUNT(*) FROM UYELER").toInt(), 1);
    }

    // Lists sorted by a text column follow the Turkish alphabet, and equality stays
    // case-sensitive (a barcode "ab" is not "AB").
    void textSortsTheTurkishWay()
    {
        // The rows cover the Turkish letter pairs C/Ç, I/İ and S/Ş, and two barcodes that differ
        // only in case.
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
        // Equality is case-sensitive, so only the 'ab' barcode matches and 'AB' does not.
        QCOMPARE(db->scalar("SELECT COUNT(*) FROM KITAP WHERE BARKODNO='ab'").toInt(), 1);
    }
};

QTEST_MAIN(TestDataset)
#include "tst_dataset.moc"
