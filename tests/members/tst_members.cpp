/*
 * Exercises the member list window and the member entry window against a test database. It covers
 * adding and editing members, barcode numbers built from class and id, search by five criteria,
 * sorting, delete rules, and moving around with the keyboard and the class and title pickers.
 * Tests find controls by object name, capture message boxes with msg::Script to compare their
 * kind, title and text, and read the shared DM datasets to see what the windows did. Rows inserted
 * by SQL are followed by settle() or a requery before a window relies on them, and init() closes
 * every window kind used here and resets the database before each test.
 */
#include "WindowTests.h"
#include "TestDb.h"
#include "catalogue/ClassList.h"
#include "catalogue/ClassEntryDialog.h"
#include "catalogue/TitleList.h"
#include "circulation/MemberLoansWindow.h"
#include "common/Barcode.h"
#include "common/Text.h"
#include "members/MemberEntry.h"
#include "members/MemberEntryWindow.h"
#include "members/MemberListWindow.h"
#include "shell/ListHabits.h"
#include "shell/WindowRule.h"
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>
#include <QMainWindow>
#include <QMdiArea>
#include <QtTest>

using msg::Kind;

using namespace windowtests;

namespace {
}

class TestMembers : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;


    MemberListWindow *openList()
    {
        MemberListWindow *w = openWindow<MemberListWindow>(false);
        return w;
    }

    // Members with the given names (and optional student numbers), ids from the generator.
    void addMembers(const QStringList &rows)
    {
        // Each row is AD|SOYAD|OGRENCINO|TCKIMLIKNO|BARKODNO. A field left off goes in as NULL,
        // but an empty field before or after a bar is stored as an empty string, e.g. a row ending
        // in a bar stores an empty student number, not NULL.
        for (const QString &r : rows) {
            const QStringList f = r.split(u'|');
            // The id comes from the table's generator, class and title are both 1, and text goes
            // through SqlQuoted so apostrophes in surnames are kept.
            db->exec(QString("INSERT INTO UYELER (AD, SOYAD, OGRENCINO, TCKIMLIKNO, BARKODNO, SINIFID, UNVAN_ID) "
                             "VALUES (%1, %2, %3, %4, %5, 1, 1)")
                         .arg(SqlQuoted(f.value(0)), SqlQuoted(f.value(1)), f.size() > 2 ? SqlQuoted(f[2]) : "NULL",
                              f.size() > 3 ? SqlQuoted(f[3]) : "NULL", f.size() > 4 ? SqlQuoted(f[4]) : "NULL"));
        }
        // Gives pending database work time to come through before the test opens a window on the
        // new rows.
        settle();
    }

private slots:
    void initTestCase() { db = new TestDb; }
    void cleanupTestCase()
    {
        // Windows are closed while the database still exists, before it is deleted.
        closeAll<MemberLoansWindow, MemberEntryWindow, ClassEntryDialog, ClassList, TitleList, MemberListWindow>();
        delete db;
    }
    void init()
    {
        // Every window kind a test may leave open is closed before the reset, so no test starts
        // with another test's window or edit.
        closeAll<MemberLoansWindow, MemberEntryWindow, ClassEntryDialog, ClassList, TitleList, MemberListWindow>();
        db->reset();
    }

    // Class 3, member 42: 869 0003 00042 and the check digit 2. Saving after a class
    // change gives the new barcode; whatever was typed into the box is replaced.
    void barcodeFollowsClassOnEverySave()
    {
        // The generator is set to 41 so the next member takes id 42, which the dialog shows as
        // soon as it opens.
        db->exec({"INSERT INTO SINIF (SINIFID, SINIF) VALUES (3, '3-A')", "INSERT INTO SINIF (SINIFID, SINIF) VALUES (7, '7-C')",
                  "SET GENERATOR GEN_UYELER_ID TO 41"});
        settle();
        // TSinif is reread so the class combo offers the two classes just inserted.
        DM->TSinif->requery();
        MemberListWindow *list = openList();
        control<QToolButton>(list, "spEkle")->click();
        MemberEntryWindow *dlg = windowRef<MemberEntryWindow>();
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), QString("Yeni Üye Ekleme"));
        QCOMPARE(control<QLabel>(dlg, "Baslik")->text(), QString("Yeni Üye Ekleme"));
        // Opening the add dialog puts the shared Tuyeler dataset into insert with the next id
        // already filled in.
        QCOMPARE(DM->Tuyeler->state(), data::State::Insert);
        QCOMPARE(DM->Tuyeler->field("UYEID").toInt(), 42);
        // insert() types like the keyboard (QTest types ASCII only)
        control<widgets::DBEdit>(dlg, "DBEdit1")->insert("Ayşe");
        control<widgets::DBEdit>(dlg, "DBEdit2")->insert("Yılmaz");
        // choose selects class id 3 in the lookup combo.
        choose(control<widgets::DBLookupComboBox>(dlg, "DBLookupComboBox1"), 3);
        QTest::keyClicks(control<widgets::DBEdit>(dlg, "DBEdit9"), "999");
        msg::Script script;
        control<QPushButton>(dlg, "BitBtn1")->click();
        QVERIFY(script.shown().isEmpty());
        QCOMPARE(db->scalar("SELECT BARKODNO FROM UYELER WHERE UYEID = 42").toString(), QString("8690003000422"));
        QCOMPARE(DM->Tuyeler->field("SINIF").toString(), QString("3-A"));   // the list shows the class name
        // Running the deferred deletions makes sure the dialog that closed on save is really gone,
        // so windowRef returns null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!windowRef<MemberEntryWindow>());

        QVERIFY(DM->Tuyeler->locate("UYEID", 42));
        // Editing the same member reopens the dialog in edit mode with the saved name in the first
        // box.
        control<QToolButton>(list, "spDuzelt")->click();
        dlg = windowRef<MemberEntryWindow>();
        QCOMPARE(control<QLabel>(dlg, "Baslik")->text(), QString("Üye Bilgilerini Düzeltme"));
        QCOMPARE(control<widgets::DBEdit>(dlg, "DBEdit1")->text(), QString("Ayşe"));
        choose(control<widgets::DBLookupComboBox>(dlg, "DBLookupComboBox1"), 7);
        control<QPushButton>(dlg, "BitBtn1")->click();
        // After class 7 is chosen the save recomputes the barcode. The expected value comes from
        // BarcodeNumber, and its first twelve digits are checked by hand: 869, class 0007, member
        // 00042.
        QCOMPARE(db->scalar("SELECT BARKODNO FROM UYELER WHERE UYEID = 42").toString(), BarcodeNumber("7", 42));
        QCOMPARE(BarcodeNumber("7", 42).left(12), QString("869000700042"));
    }

    void newMemberDefaultsAndMissingName()
    {
        MemberListWindow *list = openList();
        control<QToolButton>(list, "spEkle")->click();
        MemberEntryWindow *dlg = windowRef<MemberEntryWindow>();
        // Only the first name is filled in, so the save stops with one information box, the row
        // stays in edit and nothing is written.
        QTest::keyClicks(control<widgets::DBEdit>(dlg, "DBEdit1"), "Mehmet");
        msg::Script script;
        control<QPushButton>(dlg, "BitBtn1")->click();
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown()[0].kind, Kind::Information);
        QCOMPARE(script.shown()[0].title, QString("Eksik Bilgi Girişi"));
        QCOMPARE(script.lastText(), QString("Lütfen Üye adını ve Soyadını yazınız!  "));
        QVERIFY(DM->Tuyeler->isEditing());
        QCOMPARE(db->count("SELECT COUNT(*) FROM UYELER"), 0);

        // With the surname added the save goes through. No class or title was picked, and the
        // barcode built for class "1" shows the class the new member got by default.
        control<widgets::DBEdit>(dlg, "DBEdit2")->insert("Öz");
        control<QPushButton>(dlg, "BitBtn1")->click();
        const int id = DM->Tuyeler->field("UYEID").toInt();
        QCOMPARE(db->count(QString("SELECT SINIFID FROM UYELER WHERE UYEID = %1").arg(id)), 1);
        QCOMPARE(db->count(QString("SELECT UNVAN_ID FROM UYELER WHERE UYEID = %1").arg(id)), 1);
        QCOMPARE(db->scalar(QString("SELECT BARKODNO FROM UYELER WHERE UYEID = %1").arg(id)).toString(), BarcodeNumber("1", id));
    }

    // A name WIN1254 cannot hold: "Kaydet" stops with the message naming the characters,
    // the member stays unsaved in the open window with the name as typed.
    void nameTheDatabaseCannotHold_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("named");
        // Each character that cannot be stored is named once, in order of first appearance,
        // separated by spaces: the six-letter Cyrillic name repeats one letter, so five are
        // listed, and in the emoji row the Latin letters are storable and only the emoji is named.
        QTest::newRow("emoji") << "Ali😀" << "😀";
        QTest::newRow("cyrillic") << "Иванов" << "И в а н о";
        QTest::newRow("arabic") << "علي" << "ع ل ي";
        QTest::newRow("cjk") << "王芳" << "王 芳";
    }
    void nameTheDatabaseCannotHold()
    {
        QFETCH(QString, name);
        QFETCH(QString, named);
        MemberListWindow *list = openList();
        control<QToolButton>(list, "spEkle")->click();
        MemberEntryWindow *dlg = windowRef<MemberEntryWindow>();
        control<widgets::DBEdit>(dlg, "DBEdit1")->insert(name);
        control<widgets::DBEdit>(dlg, "DBEdit2")->insert("Yıldız");
        msg::Script boxes;
        control<QPushButton>(dlg, "BitBtn1")->click();
        QCOMPARE(boxes.texts(), QStringList{"Şu karakterler veritabanında saklanamaz: " + named});
        QCOMPARE(boxes.shown()[0].kind, Kind::Warning);
        QVERIFY(dlg->isVisible());
        QCOMPARE(DM->Tuyeler->state(), data::State::Insert);
        QCOMPARE(control<widgets::DBEdit>(dlg, "DBEdit1")->text(), name);
        QCOMPARE(db->count("SELECT COUNT(*) FROM UYELER"), 0);
        // the name put right, the same entry saves
        control<widgets::DBEdit>(dlg, "DBEdit1")->selectAll();
        control<widgets::DBEdit>(dlg, "DBEdit1")->insert("Ali");
        msg::Script script;
        // save() is called directly instead of clicking the button, and it posts the same insert
        // row that was refused before.
        dlg->save();
        QVERIFY(script.shown().isEmpty());
        // Only one member exists, so the unfiltered SELECT reads the saved row.
        QCOMPARE(db->scalar("SELECT AD FROM UYELER").toString(), QString("Ali"));
    }

    // Every way out of the dialog but "Kaydet" leaves no member behind.
    void cancelledEntryLeavesNothing()
    {
        MemberListWindow *list = openList();
        control<QToolButton>(list, "spEkle")->click();
        MemberEntryWindow *dlg = windowRef<MemberEntryWindow>();
        control<widgets::DBEdit>(dlg, "DBEdit1")->insert("Yarım");
        // Escape closes the dialog and the inserted row is cancelled, not posted.
        QTest::keyClick(control<widgets::DBEdit>(dlg, "DBEdit1"), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!windowRef<MemberEntryWindow>());
        QVERIFY(!DM->Tuyeler->isEditing());
        QCOMPARE(db->count("SELECT COUNT(*) FROM UYELER"), 0);
    }

    // Numbers and barcodes match exactly, names by Turkish case-insensitive prefix.
    void search_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("name iş") << 2 << "iş" << QStringList{"İŞIL", "işlem"};
        QTest::newRow("name ı") << 2 << "ı" << QStringList{"ISIL", "Irmak"};
        QTest::newRow("surname apostrophe") << 3 << "o'n" << QStringList{"Kemal"};
        // Numbers match the whole value: 12 does not find the member numbered 123.
        QTest::newRow("number 12 is not 123") << 0 << "12" << QStringList{};
        QTest::newRow("number 123") << 0 << "123" << QStringList{"İŞIL"};
        QTest::newRow("identity number") << 1 << "11111111110" << QStringList{"işlem"};
        QTest::newRow("barcode") << 4 << "8690001000017" << QStringList{"Irmak"};
        // An empty name matches every member, but an empty number finds only the member whose
        // student number is an empty string; the others all have numbers.
        QTest::newRow("empty name lists all") << 2 << "" << QStringList{"İŞIL", "işlem", "ISIL", "Irmak", "Kemal"};
        QTest::newRow("empty number lists the empty ones") << 0 << "" << QStringList{"Kemal"};
    }
    void search()
    {
        QFETCH(int, item);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        // One member per case: dotted and dotless capitals, an apostrophe surname, an identity
        // number, a barcode and one empty student number.
        addMembers({"İŞIL|Kaya|123", "işlem|Demir|9|11111111110", "ISIL|Ak|8", "Irmak|Su|7||8690001000017", "Kemal|O'Neil|"});
        MemberListWindow *list = openList();
        // spArama shows the search panel.
        control<QToolButton>(list, "spArama")->click();
        QVERIFY(!control(list, "Panel2")->isHidden());
        // pick selects the criterion in the radio group rg2, and the group box caption follows it.
        pick(list, "rg2", item);
        const QStringList captions = {"Öğrenci No/Kişi No", "TC Kimlik No", "Adı", "Soyadı", "Barkod No"};
        QCOMPARE(control<QGroupBox>(list, "gb2")->title(), captions[item]);
        msg::Script script;
        // Setting x first makes sure the text changes even when the case's text is empty, since
        // setting the same text again would not signal a change and the search would not run.
        control<QLineEdit>(list, "euye")->setText("x");
        control<QLineEdit>(list, "euye")->setText(text);
        QVERIFY(script.shown().isEmpty());
        QStringList names = column(DM->Tuyeler, "AD");
        // Both sides are sorted because only which members are found is checked, not their order.
        std::sort(names.begin(), names.end());
        std::sort(found.begin(), found.end());
        QCOMPARE(names, found);
    }

    // A scanner types the digits and Enter into the search box: the member is found and
    // the next scan replaces the text.
    void scannerInSearchBox()
    {
        addMembers({"Irmak|Su|7||8690001000017", "Deniz|Ak|8||8690001000024"});
        MemberListWindow *list = openList();
        control<QToolButton>(list, "spArama")->click();
        pick(list, "rg2", 4);
        // Digits and then Return, the way a scanner sends them.
        QTest::keyClicks(control<QLineEdit>(list, "euye"), "8690001000024");
        QTest::keyClick(control<QLineEdit>(list, "euye"), Qt::Key_Return);
        QCOMPARE(column(DM->Tuyeler, "AD"), QStringList{"Deniz"});
        // After the match the whole number is selected, so the next scan's keys overwrite it
        // instead of appending.
        QCOMPARE(control<QLineEdit>(list, "euye")->selectedText(), QString("8690001000024"));
        QTest::keyClicks(control<QLineEdit>(list, "euye"), "8690001000017");
        // Keypad Enter finds the member the same way as Return.
        QTest::keyClick(control<QLineEdit>(list, "euye"), Qt::Key_Enter);
        QCOMPARE(column(DM->Tuyeler, "AD"), QStringList{"Irmak"});

        // "Arama" again hides the panel and lists every member
        control<QToolButton>(list, "spArama")->click();
        QVERIFY(control(list, "Panel2")->isHidden());
        QCOMPARE(column(DM->Tuyeler, "AD").size(), 2);
    }

    // The list opens by barcode with no direction; the first click on "Barkod No" turns
    // the remembered DESC into ASC (same order), the second reverses it.
    void openingSortAndBarcodeClicks()
    {
        // Barcodes go in out of order, so ascending barcode order is B (…017), C (…024), A (…031).
        addMembers({"A|A|1||8690001000031", "B|B|2||8690001000017", "C|C|3||8690001000024"});
        MemberListWindow *list = openList();
        // The opening query sorts by BARKODNO with no ASC or DESC.
        QVERIFY(DM->Tuyeler->sql().endsWith(" ORDER BY BARKODNO"));
        const QStringList ascending = {"B", "C", "A"};
        QCOMPARE(column(DM->Tuyeler, "AD"), ascending);
        // The remembered direction is DESC even though the plain ORDER BY lists in ascending
        // order.
        QCOMPARE(sortMemory1().direction, QString("DESC"));

        QHeaderView *header = control<widgets::DBGrid>(list, "DBGrid1")->horizontalHeader();
        // The click point is 10 pixels into column 1, halfway down the header; column 1 is checked
        // to be BARKODNO before clicking.
        const QPoint onBarcode(header->sectionViewportPosition(1) + 10, header->height() / 2);
        QCOMPARE(control<widgets::DBGrid>(list, "DBGrid1")->datasetModel()->columnField(1), QString("BARKODNO"));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onBarcode);
        QVERIFY(DM->Tuyeler->sql().endsWith(" ORDER BY BARKODNO ASC"));
        QCOMPARE(column(DM->Tuyeler, "AD"), ascending);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onBarcode);
        QVERIFY(DM->Tuyeler->sql().endsWith(" ORDER BY BARKODNO DESC"));
        QCOMPARE(column(DM->Tuyeler, "AD"), (QStringList{"A", "C", "B"}));
        // After the sort, the header text of column 1 is drawn in white.
        QCOMPARE(header->model()->headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
    }

    // Only an unreturned loan holds a member back.
    void deleteBlockedOnlyByUnreturnedLoan()
    {
        addMembers({"Ali|Veli", "Can|Tan"});
        const int ali = db->scalar("SELECT UYEID FROM UYELER WHERE AD = 'Ali'").toInt();
        const int can = db->scalar("SELECT UYEID FROM UYELER WHERE AD = 'Can'").toInt();
        // The first member has only a returned loan (GELDIMI 1); the second has a returned one and
        // one not returned (GELDIMI 0).
        db->exec({QString("INSERT INTO ODUNC (UYEID, KITAPID, GELDIMI, KULLANICIID) VALUES (%1, 1, 1, 1)").arg(ali),
                  QString("INSERT INTO ODUNC (UYEID, KITAPID, GELDIMI, KULLANICIID) VALUES (%1, 1, 1, 1)").arg(can),
                  QString("INSERT INTO ODUNC (UYEID, KITAPID, GELDIMI, KULLANICIID) VALUES (%1, 2, 0, 1)").arg(can)});
        settle();
        MemberListWindow *list = openList();
        msg::Script script;

        QVERIFY(DM->Tuyeler->locate("UYEID", can));
        // The question is answered yes, yet the delete is still refused, with a warning as the
        // second box.
        script.answer(true);
        control<QToolButton>(list, "spSil")->click();
        QCOMPARE(script.shown()[0].kind, Kind::Question);
        QCOMPARE(script.shown()[0].title, QString("Uyarı"));
        QCOMPARE(script.shown()[0].text, QString("Can Tanadlı üyeyi silmek istediğinize emin misiniz?"));
        QCOMPARE(script.shown()[1].kind, Kind::Warning);
        QCOMPARE(script.lastText(), QString("Bu Uye (Can Tan), ODUNC  tablosunda bulundugundan bu uye aldigi kitaplari getirmeden bu uyeyi silemezsiniz!"));
        QCOMPARE(db->count(QString("SELECT COUNT(*) FROM UYELER WHERE UYEID = %1").arg(can)), 1);

        QVERIFY(DM->Tuyeler->locate("UYEID", ali));
        // After clear() the question is declined again, so the first click leaves both members.
        script.clear();
        control<QToolButton>(list, "spSil")->click();   // No
        QCOMPARE(db->count("SELECT COUNT(*) FROM UYELER"), 2);
        script.answer(true);
        control<QToolButton>(list, "spSil")->click();
        // A member whose loans have all been returned can be deleted.
        QCOMPARE(db->count(QString("SELECT COUNT(*) FROM UYELER WHERE UYEID = %1").arg(ali)), 0);
    }

    void emptyRegisterMessages_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // With no members each button shows one box titled Uyarı: the edit and delete buttons
        // inform, the loans button warns.
        QTest::newRow("Düzelt") << "spDuzelt" << int(Kind::Information) << "Düzeltilecek kayıt bulunamadı!";
        QTest::newRow("Sil") << "spSil" << int(Kind::Information) << "Silinecek kayıt bulunamadı!";
        QTest::newRow("Okudukları") << "spOkuduklari" << int(Kind::Warning) << "Hiç üye kaydı yapılmamış, lütfen üye kaydediniz.";
    }
    void emptyRegisterMessages()
    {
        QFETCH(QString, button);
        QFETCH(int, kind);
        QFETCH(QString, text);
        MemberListWindow *list = openList();
        msg::Script script;
        list->findChild<QToolButton *>(button)->click();
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(int(script.shown()[0].kind), kind);
        QCOMPARE(script.shown()[0].title, QString("Uyarı"));
        QCOMPARE(script.lastText(), text);
        // On an empty register no entry window opens either.
        QVERIFY(!windowRef<MemberEntryWindow>());
    }

    void readBooks()
    {
        addMembers({"Ali|Veli", "Can|Tan"});
        const int can = db->scalar("SELECT UYEID FROM UYELER WHERE AD = 'Can'").toInt();
        // Books are added so the loans view can show titles. The second member has one returned
        // and one unreturned loan, the first none.
        db->exec({"INSERT INTO KITAP (KITAP_ID, KITAPADI) VALUES (1, 'Çalıkuşu')",
                  "INSERT INTO KITAP (KITAP_ID, KITAPADI) VALUES (2, 'Sinekli Bakkal')",
                  QString("INSERT INTO ODUNC (UYEID, KITAPID, GELDIMI, KULLANICIID) VALUES (%1, 1, 1, 1)").arg(can),
                  QString("INSERT INTO ODUNC (UYEID, KITAPID, GELDIMI, KULLANICIID) VALUES (%1, 2, 0, 1)").arg(can)});
        settle();
        MemberListWindow *list = openList();
        msg::Script script;
        QVERIFY(DM->Tuyeler->locate("AD", "Ali"));
        control<QToolButton>(list, "spOkuduklari")->click();
        // A member with no loans gets a message and no loans window.
        QCOMPARE(script.lastText(), QString("Bu üye hiç ödünç kitap almamış.."));
        QVERIFY(!windowRef<MemberLoansWindow>());
        QVERIFY(DM->Tuyeler->locate("UYEID", can));
        script.clear();
        control<QToolButton>(list, "spOkuduklari")->click();
        QVERIFY(script.shown().isEmpty());
        QVERIFY(windowRef<MemberLoansWindow>());   // the member's loans window lists them
        // QOduncFiltre lists both loans, returned or not.
        QStringList titles = column(DM->QOduncFiltre, "KITAPADI");
        titles.sort();
        // QStringList::sort compares code points, and Ç lies above the ASCII letters, so it sorts
        // after S.
        QCOMPARE(titles, (QStringList{"Sinekli Bakkal", "Çalıkuşu"}));
        // The card button is still enabled after the loans window has opened.
        QVERIFY(control<QToolButton>(list, "spkimlikbas")->isEnabled());
    }

    // While a member is being entered, list actions that would reload or move the shared
    // dataset are refused instead of dropping or posting the half-entered row.
    void listWaitsForOpenEntry()
    {
        addMembers({"Ali|Veli"});
        MemberListWindow *list = openList();
        control<QToolButton>(list, "spEkle")->click();
        QTest::keyClicks(control<widgets::DBEdit>(windowRef<MemberEntryWindow>(), "DBEdit1"), "Yeni");
        msg::Script script;
        // Jumping to the last row, sorting by the AD title and deleting are each refused with a
        // box, three in all, the last one checked below.
        control<QToolButton>(list, "spSon")->click();
        emit control<widgets::DBGrid>(list, "DBGrid1")->titleClicked("AD");
        control<QToolButton>(list, "spSil")->click();
        QCOMPARE(script.shown().size(), 3);
        QCOMPARE(script.lastText(), QString("Açık olan üye kaydını önce kaydediniz veya iptal ediniz."));
        QCOMPARE(DM->Tuyeler->state(), data::State::Insert);
        QCOMPARE(DM->Tuyeler->field("AD").toString(), QString("Yeni"));
        // Only the member added beforehand is in the table; the half-entered row has not been
        // posted.
        QCOMPARE(db->count("SELECT COUNT(*) FROM UYELER"), 1);

        // the grid cannot show another row as current meanwhile
        control<widgets::DBGrid>(list, "DBGrid1")->selectRow(0);
        QCoreApplication::processEvents();
        QCOMPARE(DM->Tuyeler->recNo(), 1);
        QCOMPARE(control<widgets::DBGrid>(list, "DBGrid1")->currentIndex().row(), 1);
    }

    // The loan desk adds a member through a modal dialog; its "..." pickers then open as
    // modal windows above it, and "Seç" writes into the member being entered.
    void modalEntryWithPickers()
    {
        db->exec("INSERT INTO SINIF (SINIF) VALUES ('5-B')");
        db->exec("INSERT INTO UNVAN (UNVAN, SURE, GUNBASCEZA, MAKSKITAP) VALUES ('Öğretmen', 30, 0, 5)");
        settle();
        DM->TSinif->requery();
        DM->TUnvan->requery();
        const int cls = db->scalar("SELECT SINIFID FROM SINIF WHERE SINIF = '5-B'").toInt();
        const int title = db->scalar("SELECT UNVAN_ID FROM UNVAN WHERE UNVAN = 'Öğretmen'").toInt();
        bool pickerWasModal = false;
        // The entry dialog is modal, so addMemberThroughEntryDialog waits until it closes. The
        // steps are queued on a zero timer and run from inside the dialog's event loop.
        QTimer::singleShot(0, [&] {
            MemberEntryWindow *dlg = windowRef<MemberEntryWindow>();
            QVERIFY(dlg && dlg->isModal());
            QTest::keyClicks(control<widgets::DBEdit>(dlg, "DBEdit1"), "Zeynep");
            QTest::keyClicks(control<widgets::DBEdit>(dlg, "DBEdit2"), "Kara");
            control<QToolButton>(dlg, "SpeedButton1")->click();
            ClassList *classes = windowRef<ClassList>();
            // The result is stored rather than checked here because a failing check inside the
            // lambda would only leave the lambda, not the test.
            pickerWasModal = classes && classes->isWindow() && classes->isModal();
            QVERIFY(DM->TSinif->locate("SINIFID", cls));
            // Return on the class grid picks the located class; the title picker uses its spSec
            // button instead.
            QTest::keyClick(classes->findChild<QWidget *>("DBGrid1"), Qt::Key_Return);
            control<QToolButton>(dlg, "SpeedButton2")->click();
            QVERIFY(DM->TUnvan->locate("UNVAN_ID", title));
            windowRef<TitleList>()->findChild<QAbstractButton *>("spSec")->click();
            QCOMPARE(control<widgets::DBLookupComboBox>(dlg, "DBLookupComboBox1")->currentText(), QString("5-B"));
            QCOMPARE(control<widgets::DBLookupComboBox>(dlg, "DBLookupComboBox2")->currentText(), QString("Öğretmen"));
            control<QPushButton>(dlg, "BitBtn1")->click();
        });
        // The call reports true once the dialog has saved a member.
        QVERIFY(addMemberThroughEntryDialog());
        QVERIFY(pickerWasModal);
        QCOMPARE(db->scalar("SELECT SINIFID FROM UYELER WHERE AD = 'Zeynep'").toInt(), cls);
        QCOMPARE(db->scalar("SELECT UNVAN_ID FROM UYELER WHERE AD = 'Zeynep'").toInt(), title);
        QCOMPARE(DM->Tuyeler->field("AD").toString(), QString("Zeynep"));

        // A cancelled dialog makes the call report false, and no second member is added.
        QTimer::singleShot(0, [] { control<QPushButton>(windowRef<MemberEntryWindow>(), "Biptal")->click(); });
        QVERIFY(!addMemberThroughEntryDialog());
        QCOMPARE(db->count("SELECT COUNT(*) FROM UYELER"), 1);
    }

    // From the member list the entry window is a window of its own and the pickers open
    // inside the main window: "Seç" brings the entry window back with the focus in the
    // box after the one picked (TC number after the class, telephone after the title).
    void pickerReturnsToEntryWindow_data()
    {
        QTest::addColumn<bool>("title");
        QTest::newRow("class") << false;
        QTest::newRow("title") << true;
    }
    void pickerReturnsToEntryWindow()
    {
        QFETCH(bool, title);
        // A real main window with an MDI area is pointed to by mdiArea() for this test only; the
        // scope guard sets it back to null on every way out, including a failed check.
        QMainWindow frame;
        auto *area = new QMdiArea(&frame);
        frame.setCentralWidget(area);
        frame.resize(900, 600);
        frame.show();
        mdiArea() = area;
        const auto restore = qScopeGuard([] { mdiArea() = nullptr; });
        MemberListWindow *list = openWindow<MemberListWindow>(true);
        control<QToolButton>(list, "spEkle")->click();
        MemberEntryWindow *dlg = windowRef<MemberEntryWindow>();
        QVERIFY(dlg);
        (title ? control<QToolButton>(dlg, "SpeedButton2") : control<QToolButton>(dlg, "SpeedButton1"))->click();
        // The frame is made active first, so the entry window coming back must be caused by the
        // pick itself.
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        if (title)
            QTest::keyClick(windowRef<TitleList>()->findChild<QWidget *>("DBGrid1"), Qt::Key_Return);
        else
            QTest::keyClick(windowRef<ClassList>()->findChild<QWidget *>("DBGrid1"), Qt::Key_Return);
        // The pick writes id 1 into the class or title field of the member being entered.
        QCOMPARE(DM->Tuyeler->field(title ? "UNVAN_ID" : "SINIFID").toInt(), 1);
        // Window activation happens asynchronously, so the check is retried until it holds.
        QTRY_VERIFY(dlg->isActiveWindow());
        QVERIFY((title ? control<widgets::DBEdit>(dlg, "DBEdit5") : control<widgets::DBEdit>(dlg, "DBEdit4"))->hasFocus());
        control<QPushButton>(dlg, "Biptal")->click();
        // The windows are closed while the local frame and its MDI area still exist, before the
        // frame is destroyed at the end of the function.
        closeAll<MemberLoansWindow, MemberEntryWindow, ClassEntryDialog, ClassList, TitleList, MemberListWindow>();
    }

    // A class renamed from the entry window's class picker while a member is being entered:
    // the list's member of that class shows the new name once the entry is saved or cancelled.
    void classRenamedDuringEntryReachesList_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("cancelled") << false;
    }
    void classRenamedDuringEntryReachesList()
    {
        QFETCH(bool, save);
        db->exec("INSERT INTO SINIF (SINIFID, SINIF) VALUES (5, '5-A')");
        // Member 70 is in class 5 and member 71 in class 1; the SINIF event must refresh member
        // 70's class name.
        db->exec("INSERT INTO UYELER (UYEID, AD, SOYAD, SINIFID, UNVAN_ID, BARKODNO) VALUES (70, 'Ali', 'Veli', 5, 1, '1')");
        db->exec("INSERT INTO UYELER (UYEID, AD, SOYAD, SINIFID, UNVAN_ID, BARKODNO) VALUES (71, 'Can', 'Ak', 1, 1, '2')");
        settle();
        DM->TSinif->requery();
        MemberListWindow *list = openList();
        QVERIFY(DM->Tuyeler->locate("UYEID", 70));
        QCOMPARE(DM->Tuyeler->recNo(), 0);   // not the row a cancelled entry falls back to
        control<QToolButton>(list, "spEkle")->click();
        MemberEntryWindow *dlg = windowRef<MemberEntryWindow>();
        QTest::keyClicks(control<widgets::DBEdit>(dlg, "DBEdit1"), "Yeni");
        QTest::keyClicks(control<widgets::DBEdit>(dlg, "DBEdit2"), "Uye");
        control<QToolButton>(dlg, "SpeedButton1")->click();
        QVERIFY(DM->TSinif->locate("SINIFID", 5));
        // While the member entry is still open, the class is edited from the picker and 5-A is
        // renamed to 5-Z.
        windowRef<ClassList>()->findChild<QAbstractButton *>("spDuzelt")->click();
        ClassEntryDialog *rename = windowRef<ClassEntryDialog>();
        QVERIFY(rename);
        auto *renameBox = rename->findChild<QLineEdit *>("DBEdit1");
        renameBox->selectAll();
        QTest::keyClicks(renameBox, "5-Z");
        rename->findChild<QAbstractButton *>("BitBtn1")->click();
        settle(300);   // the SINIF event arrives while the member is still being entered
        QCOMPARE(DM->Tuyeler->state(), data::State::Insert);
        msg::Script script;
        (save ? control<QPushButton>(dlg, "BitBtn1") : control<QPushButton>(dlg, "Biptal"))->click();
        // With either button no box appears, and member 70 shows the new class name.
        QVERIFY(script.shown().isEmpty());
        QVERIFY(DM->Tuyeler->locate("UYEID", 70));
        QCOMPARE(DM->Tuyeler->field("SINIF").toString(), QString("5-Z"));
    }

    void keyboardOnly()
    {
        MemberListWindow *list = openList();
        list->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(list));
        // F2 on the grid opens a new-member entry with the focus in the first name box.
        QTest::keyClick(control<widgets::DBGrid>(list, "DBGrid1"), Qt::Key_F2);
        MemberEntryWindow *dlg = windowRef<MemberEntryWindow>();
        QVERIFY(dlg);
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg));
        QVERIFY(control<widgets::DBEdit>(dlg, "DBEdit1")->hasFocus());
        QTest::keyClicks(control<widgets::DBEdit>(dlg, "DBEdit1"), "Ece");
        // Return moves the focus to the next box instead of saving.
        QTest::keyClick(control<widgets::DBEdit>(dlg, "DBEdit1"), Qt::Key_Return);
        QVERIFY(control<widgets::DBEdit>(dlg, "DBEdit2")->hasFocus());
        QTest::keyClicks(control<widgets::DBEdit>(dlg, "DBEdit2"), "Su");
        // Enter through the remaining boxes reaches "Kaydet", and Enter there saves
        for (int i = 0; i < 10 && !control<QPushButton>(dlg, "BitBtn1")->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(control<QPushButton>(dlg, "BitBtn1")->hasFocus());
        QTest::keyClick(control<QPushButton>(dlg, "BitBtn1"), Qt::Key_Return);
        QCOMPARE(db->count("SELECT COUNT(*) FROM UYELER WHERE AD = 'Ece'"), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        list->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(list));
        addMembers({"Ada|Bal"});
        emit control<widgets::DBGrid>(list, "DBGrid1")->titleClicked("AD");   // Ada, Ece
        // F10 goes to the last row and F9 back to the first, with the list sorted by first name.
        QTest::keyClick(control<widgets::DBGrid>(list, "DBGrid1"), Qt::Key_F10);
        QCOMPARE(DM->Tuyeler->field("AD").toString(), QString("Ece"));
        QTest::keyClick(control<widgets::DBGrid>(list, "DBGrid1"), Qt::Key_F9);
        QCOMPARE(DM->Tuyeler->field("AD").toString(), QString("Ada"));
        // F4 opens the current member for editing, and Escape in the dialog closes it without
        // saving.
        QTest::keyClick(control<widgets::DBGrid>(list, "DBGrid1"), Qt::Key_F4);
        QVERIFY(windowRef<MemberEntryWindow>());
        QCOMPARE(control<QLabel>(windowRef<MemberEntryWindow>(), "Baslik")->text(), QString("Üye Bilgilerini Düzeltme"));
        QTest::keyClick(control<widgets::DBEdit>(windowRef<MemberEntryWindow>(), "DBEdit1"), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!windowRef<MemberEntryWindow>());
        msg::Script script;
        list->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(list));
        // F3 raises one question box; Escape on the grid then closes the list window itself.
        QTest::keyClick(control<widgets::DBGrid>(list, "DBGrid1"), Qt::Key_F3);
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown()[0].kind, Kind::Question);
        QTest::keyClick(control<widgets::DBGrid>(list, "DBGrid1"), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!windowRef<MemberListWindow>());
    }
};

QTEST_MAIN(TestMembers)
#include "tst_members.moc"
