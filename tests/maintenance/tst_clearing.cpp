/*
 * Exercises the four clearings of ClearingWindow (one class, the whole database, books, all
 * members) against a real database reset before each test. init resets the database, restores the
 * operator and settings rows, loads a fixed set of classes, titles, books, members, loans, fines,
 * damage and loss rows, then calls DM->Yukle(). Each test sets clearingMode() before opening the
 * window, queues answers for its questions through msg::Script, presses the button for that mode
 * and compares table counts and generator values afterwards. RowHeld locks one row from a separate
 * attachment so that one statement of an operation fails, which shows whether the operation
 * deletes anything at all. Further tests cover which page opens first, refusal at levels 98 and
 * 99, and the library information window.
 */
#include "TestDb.h"
#include "WindowTests.h"
#include "common/Digest.h"
#include "common/Session.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "maintenance/ClearingWindow.h"
#include "shell/MainWindow.h"
#include <QComboBox>
#include <QSettings>
#include <QTabWidget>
#include <QtTest>
#include <memory>

using windowtests::control;

namespace {
// Another workstation in the middle of changing a row: its uncommitted update holds
// the row, so a delete of it fails at once.
class RowHeld {
public:
    // The statement is prepared and executed but its transaction is left open, so the changed row
    // stays held until the destructor.
    RowHeld(const QString &database, const QString &sql)
    {
        m_att.attach(database, TDM::params());
        m_tr = std::make_unique<fb::Transaction>(m_att);
        m_tr->start();
        fb::Statement s(*m_tr);
        s.prepare(sql);
        s.execute();
    }
    // Rollback leaves the data exactly as before; the transaction is released before the
    // attachment it was started on is detached.
    ~RowHeld()
    {
        m_tr->rollback();
        m_tr.reset();
        m_att.detach();
    }

private:
    fb::Attachment m_att;
    // Held by pointer because it can only be built from m_att after the attach; m_att is declared
    // first, so it is destroyed after this.
    std::unique_ptr<fb::Transaction> m_tr;
};

// The tables compared before and after a refused operation; SAYIM and SAYIM_OKUMA are not listed
// and are checked separately in books and wholeDatabase.
const QStringList kTables = {"ARSIV", "AYARLAR", "CEZA", "DOLAP", "HASARLAYAN", "IZLER", "KAYIP", "KITAP", "ODUNC",
                             "SINIF", "UNVAN", "UYELER", "TEMPB", "TEMPM", "KULLANICI", "KATEGORI", "PARA"};
}

// The four clearings over a real database: each all or nothing.
class TestClearing : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;
    QTemporaryDir settingsDir;

    // The whole map is compared with QCOMPARE, so a change in any one table fails the test.
    QMap<QString, int> counts()
    {
        QMap<QString, int> out;
        for (const QString &t : kTables)
            out[t] = db->count("SELECT COUNT(*) FROM " + t);
        return out;
    }
    // GEN_ID with step 0 reads the current value without advancing the generator.
    qint64 generator(const char *name) { return db->scalar(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(name)).toLongLong(); }

    // Leaves class 10-A with members 1 and 2, a loan and a fine for member 1, damage and loss rows
    // for member 2 on books 2 and 3, and generators set to the highest ids used.
    void fill()
    {
        db->exec({"INSERT INTO SINIF (SINIFID, SINIF) VALUES (7, '10-A')",
                  "INSERT INTO UNVAN (UNVAN_ID, UNVAN, SURE, GUNBASCEZA, MAKSKITAP) VALUES (2, 'ÖĞRETMEN', 30, 0, 10)",
                  "INSERT INTO KULLANICI (KULLANICIID, KULLANICIAD, PAROLA, YETKI) VALUES (4, 'ALİ', '', 98)",
                  "INSERT INTO IZLER (KULLANICIAD, SAAT, TARIH) VALUES ('ALİ', '10:00:00', '2026-01-05')",
                  "INSERT INTO ARSIV (KITAPADI) VALUES ('ESKİ')",
                  "INSERT INTO TEMPB (KITAPADI) VALUES ('ETİKET')",
                  "INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (2, 'ROMAN', '0001')",
                  "INSERT INTO DOLAP (DOLAPID, DOLAPADI) VALUES (2, 'A1')"});
        for (int i = 1; i <= 3; ++i)
            db->addBook(i, QStringLiteral("Kitap %1").arg(i));
        db->addMember(1, "Ayşe", "Yılmaz", "101");
        db->addMember(2, "Can", "Demir", "102");
        db->addMember(3, "Ece", "Kaya", "103");
        db->exec({"UPDATE UYELER SET SINIFID=7 WHERE UYEID IN (1, 2)",
                  "INSERT INTO ODUNC (ODUNCID, UYEID, KITAPID, GELDIMI, KULLANICIID) VALUES (1, 1, 1, 0, 4)",
                  "INSERT INTO CEZA (CEZAID, UYEID, TARIH, GECIKENGUN, TOPLAM) VALUES (1, 1, '2026-01-05', 2, 2)",
                  "INSERT INTO HASARLAYAN (HASARID, UYEID, KITAPID, TARIH) VALUES (1, 2, 2, '2026-01-05')",
                  "INSERT INTO KAYIP (KAYIPID, UYEID, KITAPID, TARIH) VALUES (1, 2, 3, '2026-01-05')",
                  "SET GENERATOR GEN_KITAPID TO 3", "SET GENERATOR GEN_SINIF_ID TO 7"});
    }

    // The mode has to be set before the window opens, because the window picks its first page from
    // it when it opens.
    ClearingWindow *openOn(int mode)
    {
        clearingMode() = mode;
        return openWindow<ClearingWindow>(false);
    }
    // Fails with the name in the message if the class is not in the combo box.
    void chooseClass(ClearingWindow *w, const QString &name)
    {
        auto *box = control<QComboBox>(w, "CBSinif");
        const int i = box->findText(name);
        QVERIFY2(i >= 0, qPrintable(name));
        box->setCurrentIndex(i);
    }
    // Typed as the operator types (the box hears an edit, not a program's setText).
    void type(widgets::DBEdit *box, const QString &text)
    {
        box->setText(text);
        emit box->textEdited(text);
    }
    // Any mode other than 1 to 3 goes to the members button, as mode 0 opens on the members page.
    bool press(ClearingWindow *w, int mode)
    {
        switch (mode) {
        case 1: return w->btnSilClick();
        case 2: return w->btnTumSilClick();
        case 3: return w->btnKitapClick();
        default: return w->btnTumUyeSilClick();
        }
    }

    // A stocktaking count with one scan.
    void addCount()
    {
        db->exec({"INSERT INTO SAYIM (SAYIMID, SAYIMADI, DURUM) VALUES (1, 'YIL SONU', 0)",
                  "INSERT INTO SAYIM_OKUMA (SAYIMID, BARKODNO, KITAPID) VALUES (1, '8690000000011', 1)"});
    }

private slots:
    void initTestCase()
    {
        // Redirects user settings to a temporary folder for the whole run.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        db = new TestDb;
    }
    void cleanupTestCase() { delete db; }
    void init()
    {
        // UPDATE OR INSERT makes these rows present whether or not reset left them behind.
        db->reset();
        // What emptying the whole database takes and the clean-up does not bring back.
        db->exec({QStringLiteral("UPDATE OR INSERT INTO KULLANICI (KULLANICIID, KULLANICIAD, PAROLA, YETKI) VALUES "
                                 "(2, 'MİSAFİR', '', 99) MATCHING (KULLANICIID)"),
                  QStringLiteral("UPDATE OR INSERT INTO KULLANICI (KULLANICIID, KULLANICIAD, PAROLA, YETKI) VALUES "
                                 "(3, 'ÖDÜNÇVEREN', '', 98) MATCHING (KULLANICIID)"),
                  "UPDATE OR INSERT INTO AYARLAR (AYARID, KUTUPHANEAD) VALUES (1, 'OKUL') MATCHING (AYARID)"});
        currentSession().level = "100";
        // Data is filled before Yukle so the windows opened afterwards see it.
        fill();
        DM->Yukle();
    }
    void cleanup()
    {
        // Deferred deletes are flushed so that the next test opens fresh windows.
        windowtests::closeAll<ClearingWindow>();
        windowtests::flushDeletes();
    }

    void firstPageFollowsTheMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("page");
        QTest::newRow("class") << 1 << "ekran1";
        QTest::newRow("whole") << 2 << "ekran2";
        QTest::newRow("books") << 3 << "ekran3";
        QTest::newRow("members") << 4 << "ekran4";
        // Mode 0 falls through to the same page as mode 4.
        QTest::newRow("other") << 0 << "ekran4";
    }
    void firstPageFollowsTheMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, page);
        auto *w = openOn(mode);
        QCOMPARE(control<QTabWidget>(w, "PageControl1")->currentWidget()->objectName(), page);
    }

    // Every operation with one of its statements refused: nothing is deleted, the
    // numbering is untouched, and the message names the statement and the cause.
    void failedStatementDeletesNothing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("statement");
        QTest::newRow("class: its row") << 1 << "UPDATE SINIF SET SINIF=SINIF WHERE SINIFID=7" << "DELETE FROM SINIF WHERE SINIFID=7";
        QTest::newRow("class: a member") << 1 << "UPDATE UYELER SET AD=AD WHERE UYEID=2" << "DELETE FROM UYELER WHERE SINIFID=7";
        QTest::newRow("books: a loss row") << 3 << "UPDATE KAYIP SET TARIH=TARIH WHERE KAYIPID=1" << "DELETE FROM KAYIP;";
        QTest::newRow("members: a title") << 4 << "UPDATE UNVAN SET UNVAN=UNVAN WHERE UNVAN_ID=2" << "DELETE FROM UNVAN;";
        QTest::newRow("whole: an operator") << 2 << "UPDATE KULLANICI SET YETKI=YETKI WHERE KULLANICIID=4" << "DELETE FROM KULLANICI;";
    }
    void failedStatementDeletesNothing()
    {
        QFETCH(int, mode);
        QFETCH(QString, held);
        QFETCH(QString, statement);
        auto *w = openOn(mode);
        if (mode == 1)
            chooseClass(w, "10-A");
        const QMap<QString, int> before = counts();
        const qint64 books = generator("GEN_KITAPID");
        // The hold lasts until the end of the function, so the row stays locked for the press and
        // is rolled back afterwards.
        RowHeld hold(DM->DatabaseFullName, held);
        msg::Script script;
        // The first answer confirms the clearing, the second declines the backup offered before
        // it.
        script.answer(true);    // sure
        script.answer(false);   // no backup first
        QVERIFY(!press(w, mode));
        const QString last = script.lastText();
        QVERIFY2(last.contains("Hiçbir kayıt silinmedi") && last.contains("Çalışmayan komut: " + statement),
                 qPrintable(last));
        QVERIFY2(last.contains("başka bir kullanıcı"), qPrintable(last));
        // No success message appears, even for the statements that ran before the one that failed.
        QVERIFY(script.texts().filter("Başarıyla").isEmpty());
        QCOMPARE(counts(), before);
        // The book numbering is not reset when the operation fails.
        QCOMPARE(generator("GEN_KITAPID"), books);
    }

    // 10-A holds members 1 and 2, so deleting it leaves member 3. GENEL loses its one member but
    // is itself kept, leaving 2 members.
    void oneClass_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("members");   // left afterwards
        QTest::addColumn<bool>("classKept");
        QTest::newRow("10-A") << "10-A" << 1 << false;
        QTest::newRow("GENEL") << "GENEL" << 2 << true;
    }
    void oneClass()
    {
        QFETCH(QString, name);
        QFETCH(int, members);
        QFETCH(bool, classKept);
        auto *w = openOn(1);
        chooseClass(w, name);
        msg::Script script;
        script.answer(true);
        script.answer(false);
        QVERIFY(w->btnSilClick());
        QCOMPARE(script.shown().first().text, name + " adli sınıfı ve tüm elemanlarını silmek istediğinize emin misiniz?");
        // Deleting 10-A counts 3 records (the class and its two members); GENEL counts 1, its
        // member, because the class itself stays.
        QVERIFY2(script.shown().at(1).text.contains(QStringLiteral("%1 kayıt silinecek").arg(classKept ? 1 : 3)),
                 qPrintable(script.shown().at(1).text));
        QCOMPARE(!script.texts().filter("GENEL sınıfı silinemez").isEmpty(), classKept);
        QCOMPARE(script.lastText(), QString("Başarıyla sınıf ve altındaki üyeler silindi..."));
        // Checked from a separate attachment, so the deletion has to be committed.
        QCOMPARE(scalarElsewhere(DM->DatabaseFullName, "SELECT COUNT(*) FROM UYELER").toInt(), members);
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM SINIF WHERE SINIF='%1'").arg(name)), classKept ? 1 : 0);
        // The class combo box is refreshed to match the table.
        QCOMPARE(control<QComboBox>(w, "CBSinif")->findText(name) >= 0, classKept);
        // Loans, fines, damage and loss rows of the members stay.
        QCOMPARE(db->count("SELECT COUNT(*) FROM ODUNC") + db->count("SELECT COUNT(*) FROM CEZA")
                     + db->count("SELECT COUNT(*) FROM HASARLAYAN") + db->count("SELECT COUNT(*) FROM KAYIP"),
                 4);
    }

    // The 8 records counted are 3 books, 1 loan, 1 damage row, 1 loss row, 1 count and 1 scan;
    // members and fines stay.
    void books()
    {
        addCount();
        auto *w = openOn(3);
        msg::Script script;
        script.answer(true);
        script.answer(false);
        QVERIFY(w->btnKitapClick());
        QVERIFY(script.shown().at(1).text.contains("8 kayıt silinecek"));
        for (const char *t : {"KITAP", "ODUNC", "HASARLAYAN", "KAYIP", "SAYIM", "SAYIM_OKUMA"})
            QCOMPARE(scalarElsewhere(DM->DatabaseFullName, QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toInt(), 0);
        QCOMPARE(db->count("SELECT COUNT(*) FROM UYELER"), 3);
        QCOMPARE(db->count("SELECT COUNT(*) FROM CEZA"), 1);
        QCOMPARE(generator("GEN_KITAPID"), 0);   // the next book is number 1 again
        // The open book dataset is refreshed and shows no rows.
        QCOMPARE(DM->TKitap->rowCount(), 0);
    }

    // Classes and titles go back to a single default row 1 named GENEL. The title comes back with
    // 15, 1.0000 and 3, and the class generator is set to 1. Loans and fines are kept.
    void allMembers()
    {
        auto *w = openOn(4);
        msg::Script script;
        script.answer(true);
        script.answer(false);
        QVERIFY(w->btnTumUyeSilClick());
        QCOMPARE(db->count("SELECT COUNT(*) FROM UYELER"), 0);
        QCOMPARE(db->scalar("SELECT CAST(LIST(SINIFID || ':' || SINIF) AS VARCHAR(200)) FROM SINIF").toString(), QString("1:GENEL"));
        QCOMPARE(db->scalar("SELECT CAST(LIST(UNVAN_ID || ':' || UNVAN || ':' || SURE || ':' || GUNBASCEZA || ':' || MAKSKITAP) AS VARCHAR(200)) FROM UNVAN")
                     .toString(),
                 QString("1:GENEL:15:1.0000:3"));
        QCOMPARE(db->count("SELECT COUNT(*) FROM ODUNC") + db->count("SELECT COUNT(*) FROM CEZA"), 2);
        QCOMPARE(generator("GEN_SINIF_ID"), 1);
        QCOMPARE(generator("GEN_UYELER_ID"), 0);
        QCOMPARE(control<QComboBox>(w, "CBSinif")->count(), 1);
    }

    // The TEMPM row is expected to survive the emptying, as are the categories and the money row.
    void wholeDatabase()
    {
        db->exec("INSERT INTO TEMPM (MEMBERID, UYEID, AD, SINIFID, UNVAN_ID) VALUES (1, 1, 'KART', 1, 1)");
        addCount();
        auto *w = openOn(2);
        msg::Script script;
        script.answer(true);
        script.answer(false);
        QVERIFY(w->btnTumSilClick());
        QCOMPARE(script.texts().filter("Bütün veritabanı boşaltıldı").size(), 1);
        QCOMPARE(db->scalar("SELECT CAST(LIST(KULLANICIID || ':' || KULLANICIAD || ':' || YETKI) AS VARCHAR(200)) FROM KULLANICI").toString(),
                 QString("1:YÖNETİCİ:100"));
        // The one operator left has the digest of the default password.
        QCOMPARE(db->scalar("SELECT PAROLA FROM KULLANICI").toString(), PasswordDigest("davrik"));
        for (const char *t : {"SINIF", "DOLAP", "UNVAN"})
            QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), 1);
        for (const char *t : {"ARSIV", "AYARLAR", "CEZA", "HASARLAYAN", "IZLER", "KAYIP", "KITAP", "ODUNC", "UYELER", "TEMPB",
                              "SAYIM", "SAYIM_OKUMA"})
            QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), 0);
        QCOMPARE(db->count("SELECT COUNT(*) FROM KATEGORI"), 2);
        QCOMPARE(db->count("SELECT COUNT(*) FROM PARA"), 1);
        QCOMPARE(db->count("SELECT COUNT(*) FROM TEMPM"), 1);
        QCOMPARE(generator("GEN_KITAPID"), 0);
        // The operator generator is set to 1, the id of the one operator left.
        QCOMPARE(generator("GEN_KULLANICI_ID"), 1);
    }

    // Levels 98 and 99; level 100 is the one every other test uses.
    void guestsCannotClear_data()
    {
        QTest::addColumn<QString>("level");
        QTest::newRow("lender") << "98";
        QTest::newRow("limited") << "99";
    }
    void guestsCannotClear()
    {
        QFETCH(QString, level);
        currentSession().level = level;
        auto *w = openOn(3);
        const QMap<QString, int> before = counts();
        msg::Script script;
        // Eight answers cover two questions for each of the four buttons, so only the level check
        // can stop a clearing.
        for (int i = 0; i < 8; ++i)
            script.answer(true);
        for (int mode = 1; mode <= 4; ++mode)
            QVERIFY(!press(w, mode));
        QCOMPARE(counts(), before);
    }

    void libraryInformation()
    {
        // Requery so the window opens over an empty settings table and saving has to create the
        // row.
        db->exec("DELETE FROM AYARLAR");
        DM->Tayarlar->requery();
        auto *w = openWindow<LibraryInfoWindow>(false);
        type(control<widgets::DBEdit>(w, "DBEdit1"), "ATATÜRK LİSESİ");
        type(control<widgets::DBEdit>(w, "DBEdit2"), "Ayşe Öztürk");
        control<QPushButton>(w, "bkaydet")->click();
        QCOMPARE(scalarElsewhere(DM->DatabaseFullName, "SELECT KUTUPHANEAD || '/' || MUDUR FROM AYARLAR").toString(),
                 QString("ATATÜRK LİSESİ/Ayşe Öztürk"));
        // The first window is fully deleted before the second one opens.
        windowtests::flushDeletes();
        // Typing then "İptal" leaves the row as it was.
        w = openWindow<LibraryInfoWindow>(false);
        type(control<widgets::DBEdit>(w, "DBEdit1"), "BAŞKA");
        control<QPushButton>(w, "Biptal")->click();
        QCOMPARE(db->scalar("SELECT KUTUPHANEAD FROM AYARLAR").toString(), QString("ATATÜRK LİSESİ"));
        QCOMPARE(db->count("SELECT COUNT(*) FROM AYARLAR"), 1);
    }
};

QTEST_MAIN(TestClearing)
#include "tst_clearing.moc"
