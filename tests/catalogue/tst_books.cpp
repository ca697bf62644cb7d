/*
 * Exercises the book list, entry, edit and duplicate-barcode windows end to end on a TestDb.
 * Before each slot, init() closes those windows, flushes pending deletes and resets the database.
 * openList() re-reads the shared category, shelf and currency tables before opening the list, and
 * startAdd() clicks the list's add button and waits for the entry window to become active. The
 * slots cover automatic barcodes, duplicate and range checks on save, a row deleted by another
 * connection, sorting, deleting and renumbering in the list, the edit window's searches, its label
 * list and printing, and the shared-barcode list.
 */
#include "WindowTests.h"
#include "TestDb.h"
#include "catalogue/DuplicateBarcodesWindow.h"
#include "catalogue/BookEditWindow.h"
#include "catalogue/BookListWindow.h"
#include "catalogue/BookEntryWindow.h"
#include "catalogue/BookQueries.h"
#include "common/Barcode.h"
#include "common/Paths.h"
#include "common/Text.h"
#include "fb/Error.h"
#include "fb/Types.h"
#include "report/DefaultTemplates.h"
#include "report/PreviewWindow.h"
#include "shell/ListHabits.h"
#include "shell/WindowRule.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QProcess>
#include <QRadioButton>
#include <QSignalSpy>
#include "PdfTools.h"
#include <QtTest>

using msg::Kind;

using namespace windowtests;

namespace {
// Turns the "<null>" marker into an unquoted NULL, so a category can be inserted without a code;
// every other value goes through SqlQuoted.
QString sqlValue(const QString &v) { return v == "<null>" ? QString("NULL") : SqlQuoted(v); }
}

class TestBooks : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;

    // Reads the first column of the first row of sql as a string.
    QString text(const QString &sql) { return db->scalar(sql).toString(); }

    // Categories 5.. with the given codes ("<null>" = no code).
    void addCategory(int id, const QString &name, const QString &code)
    {
        db->exec(QString("INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (%1, %2, %3)").arg(id).arg(SqlQuoted(name), sqlValue(code)));
    }

    BookListWindow *openList()
    {
        // The lookup tables are re-read after settle(), so rows a slot has just inserted show in
        // the list's lookups.
        settle();
        DM->TKategori->requery();
        DM->TDolap->requery();
        DM->TPara->requery();
        // false is passed here and in the other openWindow calls.
        return openWindow<BookListWindow>(false);
    }

    BookEntryWindow *startAdd(BookListWindow *list)
    {
        // The entry window may not come up, so dlg is checked before it is used and the caller
        // gets null.
        control<QToolButton>(list, "spEkle")->click();
        BookEntryWindow *dlg = windowRef<BookEntryWindow>();
        if (dlg) {
            // The window is activated and waited for, so keyboard input in the slot reaches it;
            // the result of the wait is not checked here.
            dlg->activateWindow();
            (void)QTest::qWaitForWindowActive(dlg);
        }
        return dlg;
    }

private slots:
    void initTestCase() { db = new TestDb; }
    void cleanupTestCase()
    {
        closeAll<BookEntryWindow, BookEditWindow, BookListWindow, DuplicateBarcodesWindow>();
        delete db;
    }
    void init()
    {
        // Windows left by the previous slot are closed and their deletes flushed before the
        // database is reset under them.
        closeAll<BookEntryWindow, BookEditWindow, BookListWindow, DuplicateBarcodesWindow>();
        flushDeletes();
        db->reset();
    }

    // --- book entry ----------------------------------------------------------------

    // The automatic barcode: "869", the category code in 4 places ("0000" without a
    // code), the new id in 5 places (longer ids whole) and the EAN-13 check digit.
    void automaticBarcode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("checked");
        // The generator holds the value before the new book's id, so 6 gives id 7.
        QTest::addColumn<int>("generator");   // the new book gets the next value
        QTest::addColumn<QString>("expected");
        // 869, code 0012 and id 00007 give 869001200007; the EAN-13 weights 1 and 3 sum to 61, so
        // the check digit is 9.
        QTest::newRow("code 12, id 7") << "12" << true << 6 << "8690012000079";
        // With the box unchecked, the book is saved with no automatic barcode.
        QTest::newRow("box unchecked") << "12" << false << 6 << "";
        // No code gives 0000: 869000000007 sums to 56 under the weights, so the check digit is 4.
        QTest::newRow("category without code") << "<null>" << true << 6 << "8690000000074";
        // Id 100000 has six digits and is kept whole, so the barcode is one character longer; the
        // expected value comes from BarcodeNumber itself.
        QTest::newRow("id past 99999") << "12" << true << 99999 << BarcodeNumber("12", 100000);
    }
    void automaticBarcode()
    {
        QFETCH(QString, code);
        QFETCH(bool, checked);
        QFETCH(int, generator);
        QFETCH(QString, expected);
        addCategory(5, "Felsefe", code);
        // Sets the generator so that the id drawn for the new row is known in advance.
        db->exec(QString("SET GENERATOR GEN_KITAPID TO %1").arg(generator));
        BookListWindow *list = openList();
        BookEntryWindow *dlg = startAdd(list);
        QVERIFY(dlg);
        // Both the window title and the Baslik label show the add mode.
        QCOMPARE(dlg->windowTitle(), QString("Yeni Kitap Ekleme"));
        QCOMPARE(control<QLabel>(dlg, "Baslik")->text(), QString("Yeni Kitap Ekleme"));
        QVERIFY(control<QCheckBox>(dlg, "ckbarkod")->isChecked());
        QCOMPARE(DM->TKitap->state(), data::State::Insert);
        const int id = generator + 1;
        QCOMPARE(DM->TKitap->field("KITAP_ID").toInt(), id);   // drawn when the row is started
        // The title and category are filled, so the save gets past its own checks to the barcode.
        control<widgets::DBEdit>(dlg, "DBEdit2")->insert("Düşünce Tarihi");
        choose(control<widgets::DBLookupComboBox>(dlg, "DBLookupComboBox2"), 5);
        control<QCheckBox>(dlg, "ckbarkod")->setChecked(checked);
        msg::Script script;
        control<QPushButton>(dlg, "BitBtn1")->click();
        // On failure the message shows the last box's text.
        QVERIFY2(script.shown().isEmpty(), qPrintable(script.lastText()));
        QCOMPARE(text(QString("SELECT BARKODNO FROM KITAP WHERE KITAP_ID = %1").arg(id)), expected);
        if (generator > 99999)
            QCOMPARE(expected.size(), 14);
        flushDeletes();
        QVERIFY(!windowRef<BookEntryWindow>());
        // the list shows the new book with its names
        QCOMPARE(DM->TKitap->field("KATEGORI").toString(), QString("Felsefe"));
        QCOMPARE(DM->TKitap->field("DOLAPADI").toString(), QString("GENEL"));
    }

    // A category code with a letter gives no automatic barcode: a clear message naming
    // the category, nothing saved, the input kept.
    void letterInCategoryCode()
    {
        // 8A1 contains a letter, so it cannot supply the digits of an automatic barcode.
        addCategory(5, "Edebiyat", "8A1");
        BookListWindow *list = openList();
        BookEntryWindow *dlg = startAdd(list);
        control<widgets::DBEdit>(dlg, "DBEdit2")->insert("Kuyucaklı Yusuf");
        choose(control<widgets::DBLookupComboBox>(dlg, "DBLookupComboBox2"), 5);
        msg::Script script;
        // The first save fails on the category code.
        control<QPushButton>(dlg, "BitBtn1")->click();
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown()[0].kind, Kind::Warning);
        QVERIFY2(script.lastText().contains("\"Edebiyat\"") && script.lastText().contains("8A1"), qPrintable(script.lastText()));
        QCOMPARE(db->count("SELECT COUNT(*) FROM KITAP"), 0);
        QVERIFY(DM->TKitap->isEditing());
        QVERIFY(DM->TKitap->field("BARKODNO").isNull());
        QVERIFY(DM->TKitap->field("DOLAPID").isNull());   // nothing written into the row either
        QVERIFY(windowRef<BookEntryWindow>());
        // a barcode typed by hand saves the book
        control<widgets::DBEdit>(dlg, "DBEdit1")->insert("EL-1");
        control<QPushButton>(dlg, "BitBtn1")->click();
        // The count is still one: the second save showed no further message.
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(text("SELECT BARKODNO FROM KITAP"), QString("EL-1"));
    }

    // Barcode first, inventory number second; in add mode every stored book counts (the
    // book current in the list too); in edit mode the book's own numbers pass.
    void duplicateNumbers_data()
    {
        // mode 1 adds a new book, while mode 2 edits book 1, the book current in the list.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("demirbas");
        QTest::addColumn<QString>("refusal");
        const QString b = "Bu barkod numarası önceden verilmiş, farklı bir numara vermeniz önerilir.";
        const QString d = "Bu Demirbaş numarası önceden verilmiş, farklı bir numara veriniz!";
        QTest::newRow("add: another book's barcode") << 1 << "222" << "D9" << b;
        // The current book is A, whose barcode is 111; in add mode it still counts as taken.
        QTest::newRow("add: the current book's barcode") << 1 << "111" << "D9" << b;
        // An empty barcode skips the barcode check, so the inventory number D1 is the one refused.
        QTest::newRow("add: the current book's inventory no") << 1 << "" << "D1" << d;
        // Both numbers belong to B, but only the barcode message appears, because the barcode is
        // checked first.
        QTest::newRow("add: both taken, barcode first") << 1 << "222" << "D2" << b;
        QTest::newRow("add: free numbers") << 1 << "333" << "D3" << "";
        // The edited book's own numbers do not count against it.
        QTest::newRow("edit: own numbers unchanged") << 2 << "111" << "D1" << "";
        QTest::newRow("edit: another book's barcode") << 2 << "222" << "D1" << b;
        QTest::newRow("edit: another book's inventory no") << 2 << "111" << "D2" << d;
    }
    void duplicateNumbers()
    {
        QFETCH(int, mode);
        QFETCH(QString, barcode);
        QFETCH(QString, demirbas);
        QFETCH(QString, refusal);
        db->addBook(1, "A Kitabı", "111", "D1");
        db->addBook(2, "B Kitabı", "222", "D2");
        // A fixed generator keeps the new book's id away from 1 and 2.
        db->exec("SET GENERATOR GEN_KITAPID TO 10");
        BookListWindow *list = openList();
        QVERIFY(DM->TKitap->locate("KITAP_ID", 1));   // A is current in the list
        if (mode == 1) {
            startAdd(list);
        } else {
            // spDuzelt opens the entry window on the current book.
            control<QToolButton>(list, "spDuzelt")->click();
        }
        BookEntryWindow *dlg = windowRef<BookEntryWindow>();
        QVERIFY(dlg);
        if (mode == 2)
            QCOMPARE(control<QLabel>(dlg, "Baslik")->text(), QString("Kitap Bilgilerini Düzeltme"));
        control<widgets::DBEdit>(dlg, "DBEdit1")->setText(barcode);
        // setText does not emit textEdited, so the signal is emitted by hand for whatever the
        // window does on a user's edit.
        emit control<widgets::DBEdit>(dlg, "DBEdit1")->textEdited(barcode);
        control<widgets::DBEdit>(dlg, "DBEdit3")->setText(demirbas);
        emit control<widgets::DBEdit>(dlg, "DBEdit3")->textEdited(demirbas);
        if (mode == 1) {
            control<widgets::DBEdit>(dlg, "DBEdit2")->insert("Yeni");
            // A new row also needs a title and a category, or the save would stop before the
            // number checks.
            choose(control<widgets::DBLookupComboBox>(dlg, "DBLookupComboBox2"), 1);
        }
        msg::Script script;
        control<QPushButton>(dlg, "BitBtn1")->click();
        if (refusal.isEmpty()) {
            QVERIFY2(script.shown().isEmpty(), qPrintable(script.lastText()));
            // One row with the new inventory number shows the save went through.
            QCOMPARE(db->count(QString("SELECT COUNT(*) FROM KITAP WHERE DEMIRBASNO = '%1'").arg(demirbas)), 1);
            return;
        }
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown()[0].kind, Kind::Warning);
        QCOMPARE(script.shown()[0].title, QString("Uyarı"));
        QCOMPARE(script.lastText(), refusal);
        // Focus goes to the box whose number was refused: DBEdit1 for the barcode, DBEdit3 for the
        // inventory number.
        QCOMPARE(dlg->focusWidget(), refusal.startsWith("Bu barkod") ? static_cast<QWidget *>(control<widgets::DBEdit>(dlg, "DBEdit1")) : control<widgets::DBEdit>(dlg, "DBEdit3"));
        QVERIFY(DM->TKitap->isEditing());
        // After a refusal nothing is written: there are still two rows, and book 1 keeps 111.
        QCOMPARE(db->count("SELECT COUNT(*) FROM KITAP"), 2);
        QCOMPARE(text("SELECT BARKODNO FROM KITAP WHERE KITAP_ID = 1"), QString("111"));
    }

    // Number boxes: whole-number boxes take no more digits than their column holds; a
    // value the column still cannot take, or a malformed amount, is refused with the
    // conversion message when the box is left and the stored value stays. Amounts are
    // read the Turkish way.
    void numberBoxesKeepTheirColumnsRange_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");      // what the box holds after the typing
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("stored");     // the column after "Kaydet"
        // The box takes five digits of the nine typed. 99999 is still refused when the box is
        // left, so CILT keeps 3.
        QTest::newRow("Cilt No, nine digits") << "DBEdit13" << "CILT" << "999999999" << "99999" << true << "3";
        // 32767 is accepted, and the next row shows 32768 refused.
        QTest::newRow("Baskısı, largest") << "DBEdit14" << "BASKI" << "32767" << "32767" << false << "32767";
        QTest::newRow("Baskısı, one more") << "DBEdit14" << "BASKI" << "32768" << "32768" << true << "2";
        // The box keeps ten of the eleven digits, and that value is refused too.
        QTest::newRow("Sayfa Sayısı, eleven digits") << "DBEdit12" << "SAYFASAY" << "99999999999" << "9999999999" << true << "100";
        // The letter is dropped while typing, so the box holds 12.
        QTest::newRow("Stok Sayısı, letters ignored") << "DBEdit9" << "STOKSAY" << "1x2" << "12" << false << "12";
        // A dot groups thousands, so 1.250 is stored as 1250. With a comma, 1.250,50 is 1250.50,
        // while 7.5 is still read as 7.5.
        QTest::newRow("Fiyatı, thousands") << "DBEdit16" << "FIYAT" << "1.250" << "1.250" << false << "1250.0000";
        QTest::newRow("Fiyatı, thousands and comma") << "DBEdit16" << "FIYAT" << "1.250,50" << "1.250,50" << false << "1250.5000";
        QTest::newRow("Fiyatı, dot decimal") << "DBEdit16" << "FIYAT" << "7.5" << "7.5" << false << "7.5000";
        // 1.25.0 fits no reading, so it is refused and the stored 12.5 stays.
        QTest::newRow("Fiyatı, malformed") << "DBEdit16" << "FIYAT" << "1.25.0" << "1.25.0" << true << "12.5000";
    }
    void numberBoxesKeepTheirColumnsRange()
    {
        QFETCH(QString, box);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        QFETCH(QString, stored);
        // The row is inserted with known values for every number column; the refused rows expect
        // these back.
        db->exec("INSERT INTO KITAP (KITAP_ID, KITAPADI, CILT, BASKI, SAYFASAY, STOKSAY, FIYAT, KATEGORIID, DOLAPID, PARAID) "
                 "VALUES (1, 'Sayılar', 3, 2, 100, 1, 12.5, 1, 1, 1)");
        BookListWindow *list = openList();
        QVERIFY(DM->TKitap->locate("KITAP_ID", 1));
        control<QToolButton>(list, "spDuzelt")->click();
        BookEntryWindow *dlg = windowRef<BookEntryWindow>();
        QVERIFY(dlg);
        dlg->activateWindow();
        // The window must be active for the key clicks and the Tab below to reach the box.
        QVERIFY(QTest::qWaitForWindowActive(dlg));
        auto *edit = dlg->findChild<widgets::DBEdit *>(box);
        QVERIFY(edit);
        const QString before = edit->text();
        edit->setFocus();
        // Selecting all first makes the typed text replace the stored value.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shown);
        msg::Script script;
        QTest::keyClick(edit, Qt::Key_Tab);   // leaving the box
        QVERIFY(!edit->hasFocus());
        if (refused) {
            QCOMPARE(script.shown().size(), 1);
            QCOMPARE(script.shown()[0].kind, Kind::Error);
            // The message quotes the text the box held when it was left.
            QCOMPARE(script.lastText(), QString("'%1' bu alan için geçerli bir değer değil").arg(shown));
            // After a refusal the box shows the stored value again.
            QCOMPARE(edit->text(), before);
        } else {
            QVERIFY2(script.shown().isEmpty(), qPrintable(script.lastText()));
        }
        control<QPushButton>(dlg, "BitBtn1")->click();
        // Saving adds no message; for refused rows the count stays at the one from leaving the
        // box.
        QVERIFY2(script.shown().size() == (refused ? 1 : 0), qPrintable(script.lastText()));
        // CAST returns the column as the engine writes it as text, which is why amounts carry four
        // decimals.
        QCOMPARE(text(QString("SELECT CAST(%1 AS VARCHAR(30)) FROM KITAP WHERE KITAP_ID = 1").arg(field)), stored);
    }

    // Saving with a refused number still in its box (Ctrl+S, or a click that takes no
    // focus) stops the save: the message, the stored value back in the box, nothing written.
    void saveWithRefusedNumberInTheBox()
    {
        db->exec("INSERT INTO KITAP (KITAP_ID, KITAPADI, CILT, KATEGORIID, DOLAPID, PARAID) VALUES (1, 'Sayılar', 3, 1, 1, 1)");
        BookListWindow *list = openList();
        QVERIFY(DM->TKitap->locate("KITAP_ID", 1));
        control<QToolButton>(list, "spDuzelt")->click();
        BookEntryWindow *dlg = windowRef<BookEntryWindow>();
        control<widgets::DBEdit>(dlg, "DBEdit13")->selectAll();
        // 40000 is typed into the Cilt box, and focus stays there.
        QTest::keyClicks(control<widgets::DBEdit>(dlg, "DBEdit13"), "40000");
        // A title change is made too, so the test can tell whether anything was written.
        control<widgets::DBEdit>(dlg, "DBEdit2")->insert(" 2");
        // save() is called while focus is still in the box, so the box is never left; the save
        // must throw fb::Error before writing.
        QVERIFY_THROWS_EXCEPTION(fb::Error, dlg->save());
        QCOMPARE(control<widgets::DBEdit>(dlg, "DBEdit13")->text(), QString("3"));
        QVERIFY(DM->TKitap->isEditing());
        QVERIFY(dlg->isVisible());
        QCOMPARE(text("SELECT KITAPADI FROM KITAP WHERE KITAP_ID = 1"), QString("Sayılar"));
        msg::Script script;
        // A second save with the restored value writes the title change with no message, and CILT
        // stays 3.
        dlg->save();
        QVERIFY(script.shown().isEmpty());
        QCOMPARE(text("SELECT KITAPADI FROM KITAP WHERE KITAP_ID = 1"), QString("Sayılar 2"));
        QCOMPARE(db->count("SELECT CILT FROM KITAP WHERE KITAP_ID = 1"), 3);
    }

    // A book deleted on another workstation while it is edited here: "Kaydet" says so,
    // the window closes without counting as saved and the list reads its rows again.
    void savingABookDeletedElsewhere()
    {
        db->addBook(1, "Gidecek");
        db->addBook(2, "Kalan");
        BookListWindow *list = openList();
        QVERIFY(DM->TKitap->locate("KITAP_ID", 1));
        control<QToolButton>(list, "spDuzelt")->click();
        BookEntryWindow *dlg = windowRef<BookEntryWindow>();
        // The spy counts bookSaved, which must not fire for the row deleted elsewhere.
        QSignalSpy saved(dlg, &BookEntryWindow::bookSaved);
        control<widgets::DBEdit>(dlg, "DBEdit2")->insert("Yeni ");
        {
            fb::Attachment other;
            other.attach(DM->DatabaseFullName, DM->params());
            fb::Transaction tr(other);
            tr.start();
            fb::Statement s(tr);
            s.prepare("DELETE FROM KITAP WHERE KITAP_ID = 1");
            s.execute();
            s.unprepare();
            tr.commit();
        }
        msg::Script script;
        control<QPushButton>(dlg, "BitBtn1")->click();
        QCOMPARE(script.texts(), QStringList{"Bu kayıt başka bir kullanıcı tarafından silinmiş."});
        QCOMPARE(script.shown()[0].kind, Kind::Warning);
        // The window closes, but bookSaved is not emitted.
        QCOMPARE(saved.count(), 0);
        flushDeletes();
        QVERIFY(!windowRef<BookEntryWindow>());
        // The list is read again, so only the remaining book shows.
        QCOMPARE(column(DM->TKitap, "KITAPADI"), QStringList{"Kalan"});
        QCOMPARE(db->count("SELECT COUNT(*) FROM KITAP"), 1);
    }

    // The title is tested before the category; a book saved without shelf and currency
    // gets the seed rows 1 and 1.
    void titleBeforeCategoryAndDefaults()
    {
        BookListWindow *list = openList();
        BookEntryWindow *dlg = startAdd(list);
        msg::Script script;
        // With every box empty, the title is reported first.
        control<QPushButton>(dlg, "BitBtn1")->click();
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown()[0].kind, Kind::Information);
        QCOMPARE(script.shown()[0].title, QString("Eksik Bilgi Girişi"));
        // The message text, trailing blanks included, is compared exactly.
        QCOMPARE(script.lastText(), QString("Lütfen KİTAP ADI alanını doldurunuz!  "));
        control<widgets::DBEdit>(dlg, "DBEdit2")->insert("Nutuk");
        control<QPushButton>(dlg, "BitBtn1")->click();
        // With the title filled, the category is the next field missing, and still nothing is
        // saved.
        QCOMPARE(script.shown().size(), 2);
        QCOMPARE(script.lastText(), QString("Lütfen Kategori alanını doldurunuz!  "));
        QCOMPARE(db->count("SELECT COUNT(*) FROM KITAP"), 0);
        choose(control<widgets::DBLookupComboBox>(dlg, "DBLookupComboBox2"), 1);
        control<QPushButton>(dlg, "BitBtn1")->click();
        // No third message, so the save went through with shelf and currency 1 filled in.
        QCOMPARE(script.shown().size(), 2);
        QCOMPARE(db->count("SELECT COUNT(*) FROM KITAP WHERE KITAPADI = 'Nutuk' AND DOLAPID = 1 AND PARAID = 1"), 1);
        // The currency's short name comes into the list's row.
        QCOMPARE(DM->TKitap->field("PARA_KISA").toString(), QString("TL"));
    }

    // An apostrophe typed into the title becomes a blank; a stored one is shown as it is.
    void apostropheInTitle()
    {
        db->addBook(1, "Ayşe'nin Kitabı");
        BookListWindow *list = openList();
        BookEntryWindow *dlg = startAdd(list);
        QTest::keyClicks(control<widgets::DBEdit>(dlg, "DBEdit2"), "Don't");
        // The typed apostrophe becomes a blank in the box and in the row's field.
        QCOMPARE(control<widgets::DBEdit>(dlg, "DBEdit2")->text(), QString("Don t"));
        QCOMPARE(DM->TKitap->field("KITAPADI").toString(), QString("Don t"));
        // Biptal cancels the new row before book 1 is opened for editing.
        control<QPushButton>(dlg, "Biptal")->click();
        flushDeletes();
        QVERIFY(DM->TKitap->locate("KITAP_ID", 1));
        control<QToolButton>(list, "spDuzelt")->click();
        // A quote already stored is shown unchanged.
        QCOMPARE(control<widgets::DBEdit>(windowRef<BookEntryWindow>(), "DBEdit2")->text(), QString("Ayşe'nin Kitabı"));
    }

    // Typing a new title lists the stored books that begin so (case-insensitive, Turkish
    // letters); a double-click copies every field but the barcode, and the unchanged
    // inventory number of the copy is refused; a closed list copies nothing.
    void similarTitlesAndCopy()
    {
        addCategory(5, "Roman", "813");
        db->exec("INSERT INTO DOLAP (DOLAPID, DOLAPADI) VALUES (2, 'Roman Rafı')");
        // Book 1 has every copied field set, in category 5 and on shelf 2, so a full copy differs
        // from the defaults.
        db->exec("INSERT INTO KITAP (KITAP_ID, KITAPADI, BARKODNO, DEMIRBASNO, YAZAR, YAZAR2, YAZAR3, YAYINEVI, ISBN, "
                 "BASIMTRH, SAYFASAY, STOKSAY, FIYAT, PARAID, CILT, BASKI, KONUSU, KATEGORIID, DOLAPID) VALUES "
                 "(1, 'İnce Memed', '8690813000011', 'D-100', 'Yaşar Kemal', 'Y2', 'Y3', 'YKY', '975-08', '1955', 436, 2, "
                 "12.5, 1, 1, 3, 'eşkıya dağ', 5, 2)");
        db->addBook(2, "Sefiller");
        // The next id drawn is 11, which the copy keeps.
        db->exec("SET GENERATOR GEN_KITAPID TO 10");
        BookListWindow *list = openList();
        BookEntryWindow *dlg = startAdd(list);

        // an empty or a closed list: a double-click copies nothing
        control<widgets::DBEdit>(dlg, "DBEdit2")->insert("Benim");
        // No stored title starts with Benim, so QKSor is open but empty.
        QVERIFY(DM->QKSor->isActive() && DM->QKSor->rowCount() == 0);
        dlg->copyFoundBook();
        DM->QKSor->close();
        // A second copy with QKSor closed must also leave the row as typed.
        dlg->copyFoundBook();
        QCOMPARE(DM->TKitap->field("KITAPADI").toString(), QString("Benim"));
        QVERIFY(DM->TKitap->field("DEMIRBASNO").isNull());

        control<widgets::DBEdit>(dlg, "DBEdit2")->clear();
        control<widgets::DBEdit>(dlg, "DBEdit2")->insert("inc");   // dotted i finds İ
        QCOMPARE(column(DM->QKSor, "KITAPADI"), QStringList{"İnce Memed"});
        // The current SQL is kept so the test can show that the copied title did not start a new
        // search.
        const QString searched = DM->QKSor->sql();
        control<widgets::DBGrid>(dlg, "DBGrid1")->setFocus();
        QTest::keyClick(control<widgets::DBGrid>(dlg, "DBGrid1"), Qt::Key_Return);   // Enter copies, like a double-click
        QCOMPARE(DM->QKSor->sql(), searched);             // the copied title started no search
        const QStringList same = {"KITAPADI", "DEMIRBASNO", "YAZAR", "YAZAR2", "YAZAR3", "YAYINEVI", "ISBN", "BASIMTRH",
                                  "SAYFASAY", "STOKSAY", "FIYAT", "PARAID", "CILT", "BASKI", "KONUSU", "KATEGORIID", "DOLAPID"};
        // Each field in same must equal QKSor's current row, including DEMIRBASNO, which the save
        // below refuses as a duplicate.
        for (const QString &f : same)
            QCOMPARE(DM->TKitap->field(f), DM->QKSor->field(f));
        // The barcode is left empty, and the id stays the one drawn when the row started.
        QVERIFY(DM->TKitap->field("BARKODNO").isNull());
        QCOMPARE(DM->TKitap->field("KITAP_ID").toInt(), 11);
        QCOMPARE(control<widgets::DBEdit>(dlg, "DBEdit2")->text(), QString("İnce Memed"));
        QCOMPARE(dlg->focusWidget(), static_cast<QWidget *>(control<widgets::DBEdit>(dlg, "DBEdit3")));   // on to the inventory number

        msg::Script script;
        control<QPushButton>(dlg, "BitBtn1")->click();
        // The copied inventory number D-100 is already taken by book 1.
        QCOMPARE(script.lastText(), QString("Bu Demirbaş numarası önceden verilmiş, farklı bir numara veriniz!"));
        control<widgets::DBEdit>(dlg, "DBEdit3")->selectAll();
        // Selecting all first makes D-101 replace the copied number.
        QTest::keyClicks(control<widgets::DBEdit>(dlg, "DBEdit3"), "D-101");
        control<QPushButton>(dlg, "BitBtn1")->click();
        // Still one message, so the second save went through.
        QCOMPARE(script.shown().size(), 1);
        // The stored book and its copy now share title, shelf and price.
        QCOMPARE(db->count("SELECT COUNT(*) FROM KITAP WHERE KITAPADI = 'İnce Memed' AND DOLAPID = 2 AND FIYAT = 12.5"), 2);
        // The copy's automatic barcode is made from category code 813 and its own id 11.
        QCOMPARE(text("SELECT BARKODNO FROM KITAP WHERE DEMIRBASNO = 'D-101'"), BarcodeNumber("813", 11));
        flushDeletes();

        // in edit mode typing in the title searches nothing
        DM->QKSor->close();
        QVERIFY(DM->TKitap->locate("KITAP_ID", 2));
        list->editBook();
        dlg = windowRef<BookEntryWindow>();
        QTest::keyClicks(control<widgets::DBEdit>(dlg, "DBEdit2"), " 2");
        QVERIFY(!DM->QKSor->isActive());
        control<QPushButton>(dlg, "Biptal")->click();
        // Biptal drops the typed " 2", so the stored title is unchanged.
        QCOMPARE(text("SELECT KITAPADI FROM KITAP WHERE KITAP_ID = 2"), QString("Sefiller"));
    }

    // While a book is being entered the list neither reloads nor moves, and asking for
    // the entry window again only brings it to the front: it saves the row it started.
    void pendingEntryIsKept()
    {
        db->addBook(1, "Eski Kitap", "E-1", "D-1");
        BookListWindow *list = openList();
        BookEntryWindow *dlg = startAdd(list);
        control<widgets::DBEdit>(dlg, "DBEdit2")->insert("Yeni Kitap");
        choose(control<widgets::DBLookupComboBox>(dlg, "DBLookupComboBox2"), 1);
        msg::Script script;
        // Sorting is refused with a message while the new row is pending, and the statement keeps
        // its title order.
        list->sortBy("BARKODNO");
        QCOMPARE(script.lastText(), QString("Açık olan kitap kaydını önce kaydediniz veya iptal ediniz."));
        QVERIFY(DM->TKitap->sql().endsWith("ORDER BY KITAPADI ASC"));
        // Delete and first-row clicks leave the pending row in insert state, with its title
        // intact.
        control<QToolButton>(list, "spSil")->click();
        control<QToolButton>(list, "spIlk")->click();
        QCOMPARE(DM->TKitap->state(), data::State::Insert);
        QCOMPARE(DM->TKitap->field("KITAPADI").toString(), QString("Yeni Kitap"));
        control<QToolButton>(list, "spDuzelt")->click();
        // spDuzelt only brings the existing entry window forward.
        QCOMPARE(windowRef<BookEntryWindow>(), dlg);
        QVERIFY(dlg->isAdding());   // it keeps the mode it was opened with
        script.clear();
        control<QPushButton>(dlg, "BitBtn1")->click();
        QVERIFY2(script.shown().isEmpty(), qPrintable(script.lastText()));
        // The pending row was saved as a second book, and book 1 was not touched.
        QCOMPARE(db->count("SELECT COUNT(*) FROM KITAP"), 2);
        QCOMPARE(text("SELECT KITAPADI FROM KITAP WHERE KITAP_ID = 1"), QString("Eski Kitap"));
    }

    // Escape drops the new row; the id drawn for it is used up.
    void escapeLeavesNoRow()
    {
        BookEntryWindow *dlg = startAdd(openList());
        // The id drawn for the new row is kept for the checks below.
        const int id = DM->TKitap->field("KITAP_ID").toInt();
        QTest::keyClicks(control<widgets::DBEdit>(dlg, "DBEdit2"), "Yarim");
        QTest::keyClick(control<widgets::DBEdit>(dlg, "DBEdit2"), Qt::Key_Escape);
        flushDeletes();
        QVERIFY(!windowRef<BookEntryWindow>());
        QVERIFY(!DM->TKitap->isEditing());
        QCOMPARE(db->count("SELECT COUNT(*) FROM KITAP"), 0);
        // The generator is not wound back, so it is still at least the dropped id, and the next
        // add draws a higher one.
        QVERIFY(db->scalar("SELECT GEN_ID(GEN_KITAPID, 0) FROM RDB$DATABASE").toInt() >= id);
        BookEntryWindow *again = startAdd(windowRef<BookListWindow>());
        QVERIFY(DM->TKitap->field("KITAP_ID").toInt() > id);
        again->close();
    }

    // A run of copies from the keyboard: title, Down to the found book, Enter copies it,
    // a new inventory number, Ctrl+S saves.
    void copiesFromTheKeyboard()
    {
        // The book has no barcode, only an inventory number, and each copy must get a new one.
        db->addBook(1, "Saatleri Ayarlama Enstitüsü", QString(), "S-1");
        BookListWindow *list = openList();
        list->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(list));
        // Two copies, S-2 and S-3, are made with the keyboard alone.
        for (int copy = 2; copy <= 3; ++copy) {
            QTest::keyClick(control<widgets::DBGrid>(list, "DBGrid1"), Qt::Key_F2);
            BookEntryWindow *dlg = windowRef<BookEntryWindow>();
            QVERIFY(dlg);
            dlg->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dlg));
            // The entry window opens with focus in the barcode box, and Return moves to the title.
            QVERIFY(control<widgets::DBEdit>(dlg, "DBEdit1")->hasFocus());
            QTest::keyClick(control<widgets::DBEdit>(dlg, "DBEdit1"), Qt::Key_Return);
            QVERIFY(control<widgets::DBEdit>(dlg, "DBEdit2")->hasFocus());
            QTest::keyClicks(control<widgets::DBEdit>(dlg, "DBEdit2"), "saat");
            // Down moves from the title into the grid of found books.
            QTest::keyClick(control<widgets::DBEdit>(dlg, "DBEdit2"), Qt::Key_Down);
            QVERIFY(control<widgets::DBGrid>(dlg, "DBGrid1")->hasFocus());
            // Return copies the found book and moves focus on to the inventory number.
            QTest::keyClick(control<widgets::DBGrid>(dlg, "DBGrid1"), Qt::Key_Return);
            QVERIFY(control<widgets::DBEdit>(dlg, "DBEdit3")->hasFocus());
            QTest::keyClicks(control<widgets::DBEdit>(dlg, "DBEdit3"), QString("S-%1").arg(copy));
            msg::Script script;
            // Ctrl+S saves and closes the window without a message.
            QTest::keyClick(control<widgets::DBEdit>(dlg, "DBEdit3"), Qt::Key_S, Qt::ControlModifier);
            QVERIFY2(script.shown().isEmpty(), qPrintable(script.lastText()));
            flushDeletes();
            QVERIFY(!windowRef<BookEntryWindow>());
            list->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(list));
        }
        QCOMPARE(db->count("SELECT COUNT(*) FROM KITAP WHERE KITAPADI = 'Saatleri Ayarlama Enstitüsü'"), 3);
        // Each copy gets its own automatic barcode, made from its own id.
        QCOMPARE(db->count("SELECT COUNT(DISTINCT BARKODNO) FROM KITAP WHERE DEMIRBASNO IN ('S-2', 'S-3')"), 2);
    }

    // --- book list ------------------------------------------------------------------

    void listSorting()
    {
        // The barcodes run opposite to the titles, so title order and barcode order differ.
        db->addBook(1, "Beyaz Gemi", "3");
        db->addBook(2, "Ana", "1");
        db->addBook(3, "Çile", "2");
        BookListWindow *list = openList();
        QVERIFY(DM->TKitap->sql().endsWith("ORDER BY KITAPADI ASC"));
        QCOMPARE(column(DM->TKitap, "KITAPADI"), (QStringList{"Ana", "Beyaz Gemi", "Çile"}));
        QHeaderView *h = control<widgets::DBGrid>(list, "DBGrid1")->horizontalHeader();
        // Clicking the column the list is already sorted by turns the order to descending.
        emit h->sectionClicked(control<widgets::DBGrid>(list, "DBGrid1")->datasetModel()->fieldColumn("KITAPADI"));
        QVERIFY(DM->TKitap->sql().endsWith("ORDER BY KITAPADI DESC"));
        QCOMPARE(column(DM->TKitap, "KITAPADI").first(), QString("Çile"));
        // Clicking another column sorts by it, and the statement ends with that column and no ASC.
        emit h->sectionClicked(control<widgets::DBGrid>(list, "DBGrid1")->datasetModel()->fieldColumn("BARKODNO"));
        QVERIFY(DM->TKitap->sql().endsWith("ORDER BY BARKODNO"));
        // Barcodes 1, 2 and 3 give Ana, Çile, Beyaz Gemi.
        QCOMPARE(column(DM->TKitap, "KITAPADI"), (QStringList{"Ana", "Çile", "Beyaz Gemi"}));
        // F9 / F10 reach the first and last book
        list->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(list));
        // In barcode order, F10 reaches Beyaz Gemi, which is last, and F9 returns to Ana.
        QTest::keyClick(control<widgets::DBGrid>(list, "DBGrid1"), Qt::Key_F10);
        QCOMPARE(DM->TKitap->field("KITAPADI").toString(), QString("Beyaz Gemi"));
        QTest::keyClick(control<widgets::DBGrid>(list, "DBGrid1"), Qt::Key_F9);
        QCOMPARE(DM->TKitap->field("KITAPADI").toString(), QString("Ana"));
    }

    void emptyListRefusals()
    {
        BookListWindow *list = openList();
        msg::Script script;
        // On an empty list, Edit opens no window and shows an information message.
        control<QToolButton>(list, "spDuzelt")->click();
        QCOMPARE(script.lastText(), QString("Düzeltilecek kayıt bulunamadı!"));
        QCOMPARE(script.shown().last().kind, Kind::Information);
        QVERIFY(!windowRef<BookEntryWindow>());
        control<QToolButton>(list, "spSil")->click();
        QCOMPARE(script.lastText(), QString("Silinecek kayıt bulunamadı!"));
    }

    // Any loan row, returned or not, keeps a book from being deleted in either window;
    // a book never lent goes after the question.
    void deleteUnderLoanRule_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("loan");   // none / returned / open
        // Six rows: each of the two windows with each of the three loan states.
        for (const char *w : {"list", "edit"})
            for (const char *l : {"none", "returned", "open"})
                QTest::newRow(qPrintable(QString("%1, %2").arg(w, l))) << QString(w) << QString(l);
    }
    void deleteUnderLoanRule()
    {
        QFETCH(QString, window);
        QFETCH(QString, loan);
        db->addBook(1, "Kara Kitap", "K1");
        db->addBook(2, "Beyaz Kale", "K2");
        // The loan is for book 1; GELDIMI is 1 when returned and 0 when still out.
        if (loan != "none")
            db->exec(QString("INSERT INTO ODUNC (UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID) "
                             "VALUES (1, 1, CURRENT_DATE, CURRENT_DATE, %1, 1)").arg(loan == "returned" ? 1 : 0));
        BookListWindow *list = openList();
        msg::Script script;
        // The delete question is answered yes, so any refusal comes from the loan rule.
        script.answer(true);
        QString refusal;
        if (window == "list") {
            QVERIFY(DM->TKitap->locate("KITAP_ID", 1));
            control<QToolButton>(list, "spSil")->click();
            QCOMPARE(script.shown()[0].text, QString("Silmek istediğinize emin misiniz?"));
            QCOMPARE(script.shown()[0].kind, Kind::Question);
            refusal = "Bu Kitap ADI (Kara Kitap), ODUNC tablosunda tanımlı olduğundan ilgili kitap geri getirilmeden bu kitabı silemezsiniz, ancak özelliklerini değiştirebilirsiniz!";
        } else {
            // The edit window finds K1 by barcode, the criterion it starts with, and BitBtn1
            // deletes the found book.
            BookEditWindow *w = openWindow<BookEditWindow>(false);
            control<QLineEdit>(w, "edbul")->setText("K1");
            w->findBooks();
            control<QPushButton>(w, "BitBtn1")->click();
            QCOMPARE(script.shown()[0].text, QString("Kara Kitap adlı kitap kalıcı olarak silinecektir, silmek istediğinize emin misiniz?"));
            QCOMPARE(script.shown()[0].kind, Kind::Question);
            refusal = "Bu Kitap ADI (Kara Kitap), ODUNC tablosunda tanımlı olduğundan ilgili kitap geri getirilmeden bu kitabı silemezsiniz!";
        }
        if (loan == "none") {
            // A book with no loan goes after the question alone, and the list drops it.
            QCOMPARE(script.shown().size(), 1);
            QCOMPARE(db->count("SELECT COUNT(*) FROM KITAP"), 1);
            QVERIFY(!column(DM->TKitap, "KITAPADI").contains("Kara Kitap"));   // the list follows
            return;
        }
        // A lent book gets the question, then the warning, and both books remain.
        QCOMPARE(script.shown().size(), 2);
        QCOMPARE(script.lastText(), refusal);
        QCOMPARE(script.shown().last().kind, Kind::Warning);
        QCOMPARE(db->count("SELECT COUNT(*) FROM KITAP"), 2);
    }

    // Every listed book gets the barcode its category code and id give, a hand-typed one
    // included; a category code with a letter stops the walk at that book, which the
    // message names; the books before it keep their new barcodes.
    void renumbering()
    {
        // Book 7 has a hand-typed barcode, book 8 has none and is in category 1, and book 9 has an
        // older barcode.
        addCategory(5, "Fen", "12");
        addCategory(6, "Bozuk", "8A1");
        db->addBook(7, "A Kitabı", "ELLE-7", QString(), 5);
        db->addBook(8, "B Kitabı", QString(), QString(), 1);
        db->addBook(9, "C Kitabı", "ESKİ-9", QString(), 5);
        BookListWindow *list = openList();
        msg::Script script;
        // With no answer set, the question is answered no, so nothing changes.
        control<QToolButton>(list, "spbarkod")->click();   // No
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown()[0].title, QString("Uyarı"));
        QCOMPARE(text("SELECT BARKODNO FROM KITAP WHERE KITAP_ID = 7"), QString("ELLE-7"));

        script.clear();
        script.answer(true);
        // Answered yes, the renumbering covers every listed book.
        control<QToolButton>(list, "spbarkod")->click();
        QCOMPARE(script.lastText(), QString("Barkod Otomatik numaralama işlemi tamamlandı!"));
        QCOMPARE(script.shown().last().kind, Kind::Information);
        QCOMPARE(script.shown().last().title, QString("Tamam"));
        // Id 7 with code 12 gives the same barcode as the automatic one made on entry.
        QCOMPARE(text("SELECT BARKODNO FROM KITAP WHERE KITAP_ID = 7"), QString("8690012000079"));
        QCOMPARE(text("SELECT BARKODNO FROM KITAP WHERE KITAP_ID = 8"), BarcodeNumber("0000", 8));
        QCOMPARE(text("SELECT BARKODNO FROM KITAP WHERE KITAP_ID = 9"), BarcodeNumber("12", 9));

        // Books 7 and 9 lose their barcodes, and book 8 moves to the category whose code has a
        // letter.
        db->exec({"UPDATE KITAP SET BARKODNO = 'ELLE' WHERE KITAP_ID IN (7, 9)", "UPDATE KITAP SET KATEGORIID = 6 WHERE KITAP_ID = 8"});
        settle();
        list->sortBy("KITAP_ID");   // A, B, C
        script.clear();
        script.answer(true);
        control<QToolButton>(list, "spbarkod")->click();
        // The walk writes A, stops at B and names it with its code, and never reaches C.
        QCOMPARE(script.shown().last().kind, Kind::Plain);
        QVERIFY2(script.lastText().startsWith("İşlem sırasında bir hata oluştu"), qPrintable(script.lastText()));
        QVERIFY2(script.lastText().contains("\"B Kitabı\"") && script.lastText().contains("8A1"), qPrintable(script.lastText()));
        // B keeps the barcode from the previous run, and C stays ELLE, since the walk stopped
        // before it.
        QCOMPARE(text("SELECT BARKODNO FROM KITAP WHERE KITAP_ID = 7"), QString("8690012000079"));
        QCOMPARE(text("SELECT BARKODNO FROM KITAP WHERE KITAP_ID = 8"), BarcodeNumber("0000", 8));
        QCOMPARE(text("SELECT BARKODNO FROM KITAP WHERE KITAP_ID = 9"), QString("ELLE"));
        // No row is left in editing after the error.
        QVERIFY(!DM->TKitap->isEditing());
    }

    // --- edit window ----------------------------------------------------------------

    void nineSearches_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<QString>("typed");   // the text, or the line to choose for a list criterion
        QTest::addColumn<QStringList>("found");
        QTest::newRow("barcode whole") << int(bookq::Barcode) << "8690001000028" << QStringList{"Sefiller"};
        // A barcode is matched whole, so a leading part finds nothing.
        QTest::newRow("barcode part") << int(bookq::Barcode) << "869000100002" << QStringList{};
        // A quote in the barcode is searched for as typed.
        QTest::newRow("barcode with apostrophe") << int(bookq::Barcode) << "X'1" << QStringList{"İnce Memed"};
        QTest::newRow("title, lower-case Turkish") << int(bookq::Title) << "ça" << QStringList{"Çalıkuşu"};
        QTest::newRow("title, dotted i") << int(bookq::Title) << "i" << QStringList{"İnce Memed"};
        // 'ayş' matches the second author, Ayşe Çevirmen.
        QTest::newRow("second author") << int(bookq::Author) << "ayş" << QStringList{"Sefiller"};
        QTest::newRow("third author") << int(bookq::Author) << "oz" << QStringList{"İnce Memed"};
        // 'i' upper-cases to İ and matches İnkılap and İş Bankası.
        QTest::newRow("publisher") << int(bookq::Publisher) << "i" << QStringList{"Çalıkuşu", "Sefiller"};
        QTest::newRow("inventory no whole") << int(bookq::InventoryNo) << "db-1" << QStringList{"Sefiller"};
        QTest::newRow("inventory no part") << int(bookq::InventoryNo) << "db" << QStringList{};
        QTest::newRow("isbn prefix") << int(bookq::Isbn) << "975" << QStringList{"Çalıkuşu", "Sefiller"};
        // The keyword is matched inside the text, so 'roman' is found at the start of one keyword
        // and at the end of another.
        QTest::newRow("keyword in the middle") << int(bookq::Keyword) << "roman" << QStringList{"Çalıkuşu", "Sefiller"};
        QTest::newRow("category") << int(bookq::Category) << "Türk Edebiyatı" << QStringList{"Çalıkuşu", "İnce Memed"};
        // With nothing chosen, Return must select a line, which the test checks below; this row
        // expects no book from it.
        QTest::newRow("category not chosen: first line") << int(bookq::Category) << "" << QStringList{};
        QTest::newRow("shelf") << int(bookq::Shelf) << "Dünya" << QStringList{"Sefiller"};
    }
    void nineSearches()
    {
        QFETCH(int, criterion);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        addCategory(5, "Türk Edebiyatı", "810");
        addCategory(6, "Dünya Edebiyatı", "840");
        db->exec({"INSERT INTO DOLAP (DOLAPID, DOLAPADI) VALUES (2, 'Yerli')", "INSERT INTO DOLAP (DOLAPID, DOLAPADI) VALUES (3, 'Dünya')",
                  "INSERT INTO KITAP (KITAP_ID, KITAPADI, YAZAR, YAYINEVI, BARKODNO, DEMIRBASNO, ISBN, KONUSU, KATEGORIID, DOLAPID, PARAID) "
                  "VALUES (1, 'Çalıkuşu', 'Reşat Nuri', 'İnkılap', '8690001000011', 'DB-10', '975-10', 'roman okul', 5, 2, 1)",
                  "INSERT INTO KITAP (KITAP_ID, KITAPADI, YAZAR, YAZAR2, YAYINEVI, BARKODNO, DEMIRBASNO, ISBN, KONUSU, KATEGORIID, DOLAPID, PARAID) "
                  "VALUES (2, 'Sefiller', 'Victor Hugo', 'Ayşe Çevirmen', 'İş Bankası', '8690001000028', 'DB-1', '975-20', 'devrim roman', 6, 3, 1)",
                  "INSERT INTO KITAP (KITAP_ID, KITAPADI, YAZAR, YAZAR3, YAYINEVI, BARKODNO, DEMIRBASNO, KONUSU, KATEGORIID, DOLAPID, PARAID) "
                  "VALUES (3, 'İnce Memed', 'Yaşar Kemal', 'Ozan', 'Yapı Kredi', 'X''1', 'db-2', 'eşkıya', 5, 1, 1)"});
        // The category and shelf tables are re-read so the lists include the rows just inserted.
        settle();
        DM->TKategori->requery();
        DM->TDolap->requery();
        BookEditWindow *w = openWindow<BookEditWindow>(false);
        // At start the title has blanks around it; after setCriterion it is the bare caption.
        QCOMPARE(control<QGroupBox>(w, "gb1")->title(), QString(" Barkod Numarası "));   // at start
        w->setCriterion(criterion);
        // the box is captioned with the criterion's own name
        const QStringList captions = {"Barkod Numarası", "Kitap Adı",      "Yazar",    "Yayınevi", "Demirbaş No",
                                      "ISBN numarası",   "Anahtar Sözcük", "Kategori", "Dolap Adı"};
        QCOMPARE(control<QGroupBox>(w, "gb1")->title(), captions[criterion]);
        msg::Script script;
        if (criterion == bookq::Category || criterion == bookq::Shelf) {
            QVERIFY(control<QComboBox>(w, "cbbul")->isVisibleTo(w) && !control<QLineEdit>(w, "edbul")->isVisibleTo(w));
            // Three lines: the seed row plus the two added, with none chosen yet.
            QCOMPARE(control<QComboBox>(w, "cbbul")->count(), 3);
            QCOMPARE(control<QComboBox>(w, "cbbul")->currentIndex(), -1);
            if (!typed.isEmpty())
                control<QComboBox>(w, "cbbul")->setCurrentIndex(control<QComboBox>(w, "cbbul")->findText(typed));
            QTest::keyClick(control<QComboBox>(w, "cbbul"), Qt::Key_Return);
            QVERIFY(control<QComboBox>(w, "cbbul")->currentIndex() >= 0);
        } else {
            control<QLineEdit>(w, "edbul")->setText(typed);
            QTest::keyClick(control<QLineEdit>(w, "edbul"), Qt::Key_Return);
            // Return leaves the text selected for the next search.
            QCOMPARE(control<QLineEdit>(w, "edbul")->selectedText(), typed);
        }
        QVERIFY2(script.shown().isEmpty(), qPrintable(script.lastText()));
        // The edit window's results are in QKitapp, compared after sorting.
        QStringList titles = column(DM->QKitapp, "KITAPADI");
        titles.sort();
        found.sort();
        QCOMPARE(titles, found);
    }

    // "Seçili Kaydı Düzelt" opens the found book in the book entry window; before any
    // search it opens nothing.
    void editFoundBook()
    {
        db->addBook(1, "Araba Sevdası", "AS-1", "D-7");
        db->addBook(2, "Eylül", "EY-1", "D-8");
        BookListWindow *list = openList();
        QVERIFY(DM->TKitap->locate("KITAP_ID", 1));
        BookEditWindow *w = openWindow<BookEditWindow>(false);
        // With QKitapp closed nothing is found, so bedit opens no entry window.
        DM->QKitapp->close();
        msg::Script script;
        control<QPushButton>(w, "bedit")->click();
        QVERIFY(!windowRef<BookEntryWindow>());
        // the criteria from the keyboard: an arrow chooses and stays in the list
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        control<QRadioButton>(w, "rg1_0")->setFocus();
        // Down on the first button moves to the title criterion, and focus stays among the
        // buttons.
        QTest::keyClick(control<QRadioButton>(w, "rg1_0"), Qt::Key_Down);
        QCOMPARE(w->criterion(), int(bookq::Title));
        QCOMPARE(control<QGroupBox>(w, "gb1")->title(), QString("Kitap Adı"));
        QVERIFY(control<QRadioButton>(w, "rg1_1")->hasFocus());
        QTest::keyClicks(control<QLineEdit>(w, "edbul"), "ey");
        QTest::keyClick(control<QLineEdit>(w, "edbul"), Qt::Key_Return);
        QTest::keyClick(control<widgets::DBGrid>(w, "DBGrid1"), Qt::Key_Return);   // Enter on the found book edits it
        BookEntryWindow *dlg = windowRef<BookEntryWindow>();
        QVERIFY(dlg);
        QCOMPARE(control<QLabel>(dlg, "Baslik")->text(), QString("Kitap Bilgilerini Düzeltme"));
        // The entry window edits book 2, the one found by 'ey'.
        QCOMPARE(DM->TKitap->field("KITAP_ID").toInt(), 2);
        QCOMPARE(control<widgets::DBEdit>(dlg, "DBEdit2")->text(), QString("Eylül"));
        control<widgets::DBEdit>(dlg, "DBEdit2")->insert(" (2. baskı)");
        script.clear();
        // The edited book keeps its own numbers, so no duplicate warning appears.
        control<QPushButton>(dlg, "BitBtn1")->click();   // own numbers unchanged: saved
        QVERIFY2(script.shown().isEmpty(), qPrintable(script.lastText()));
        QCOMPARE(text("SELECT KITAPADI FROM KITAP WHERE KITAP_ID = 2"), QString("Eylül (2. baskı)"));
        settle();
        QCOMPARE(DM->QKitapp->field("KITAPADI").toString(), QString("Eylül (2. baskı)"));   // the found list follows
        Q_UNUSED(list);
    }

    // The label list: a found book added three times stands three times; the selected
    // row goes at once; emptying asks first.
    void labelList()
    {
        db->addBook(1, "Kuyucaklı Yusuf", "KY-1", "D-1");
        db->exec("UPDATE KITAP SET FIYAT = 7.25, YAZAR = 'Sabahattin Ali' WHERE KITAP_ID = 1");
        settle();
        BookEditWindow *w = openWindow<BookEditWindow>(false);
        // QKitapp is closed, so BitBtn3 has no found book to add.
        DM->QKitapp->close();
        msg::Script script;
        // One message, and TEMPB stays empty.
        control<QPushButton>(w, "BitBtn3")->click();   // nothing found yet
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(db->count("SELECT COUNT(*) FROM TEMPB"), 0);
        control<QLineEdit>(w, "edbul")->setText("KY-1");
        w->findBooks();
        // Three clicks on the same found book add three rows, with no further message.
        for (int i = 0; i < 3; ++i)
            control<QPushButton>(w, "BitBtn3")->click();
        QCOMPARE(script.shown().size(), 1);
        // Each row copies the book's numbers, price and author, with SEC left null.
        QCOMPARE(db->count("SELECT COUNT(*) FROM TEMPB WHERE KITAP_ID = 1 AND BARKODNO = 'KY-1' AND DEMIRBASNO = 'D-1' "
                       "AND FIYAT = 7.25 AND YAZAR = 'Sabahattin Ali' AND SEC IS NULL"), 3);
        QCOMPARE(DM->TTempB->rowCount(), 3);

        // BitBtn7 removes the selected row without a question.
        control<QPushButton>(w, "BitBtn7")->click();
        QCOMPARE(db->count("SELECT COUNT(*) FROM TEMPB"), 2);
        QCOMPARE(script.shown().size(), 1);   // no question

        // With no answer set, the question to empty the table is refused, and both rows stay.
        control<QPushButton>(w, "BitBtn4")->click();   // No
        QCOMPARE(script.lastText(), QString("Tüm Geçici barkod tablosunu boşaltmak istediğinize emin misiniz?"));
        QCOMPARE(script.shown().last().title, QString("Soru"));
        QCOMPARE(db->count("SELECT COUNT(*) FROM TEMPB"), 2);
        script.answer(true);
        control<QPushButton>(w, "BitBtn4")->click();
        QCOMPARE(db->count("SELECT COUNT(*) FROM TEMPB"), 0);
        QCOMPARE(DM->TTempB->rowCount(), 0);
        // Removing from the now empty list shows nothing, so the count stays at three.
        control<QPushButton>(w, "BitBtn7")->click();   // an empty list: nothing happens
        QCOMPARE(script.shown().size(), 3);
        // Both print buttons stay enabled after the list is emptied.
        QVERIFY(control<QPushButton>(w, "bprint")->isEnabled() && control<QPushButton>(w, "BitBtn6")->isEnabled());
    }

    // "Üst Tabloyu Yazdır" runs the last search again and shows the found books through
    // the installed book-list template; without the template the preview names the file.
    void printFoundList()
    {
        QStringList rows;
        // Sixty matching books with barcodes 8690000000001 to 8690000000060, enough to fill two
        // pages.
        for (int i = 1; i <= 60; ++i)
            rows << QString("INSERT INTO KITAP (KITAP_ID, KITAPADI, YAZAR, BARKODNO, KATEGORIID, DOLAPID, PARAID) "
                            "VALUES (%1, 'Öykü Çağı %1', 'Sait Faik', '%2', 1, 1, 1)").arg(i).arg(8690000000000LL + i);
        // One book that does not match, which the PDF must not contain.
        rows << "INSERT INTO KITAP (KITAP_ID, KITAPADI, BARKODNO, KATEGORIID, DOLAPID, PARAID) VALUES (61, 'Başka Kitap', '1', 1, 1, 1)";
        db->exec(rows);
        // The library name is set, and the PDF check below expects to find it.
        db->exec("UPDATE AYARLAR SET KUTUPHANEAD = 'Işıklı Ortaokulu'");
        const QString folder = Paths::reportDir();
        // The template is removed before installing, so the check below rests on the template just
        // installed.
        QFile::remove(folder + "ftumkitap.fr3");
        QString error;
        report::installDefaultTemplates(folder, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        settle();
        // The settings table is re-read so the report sees the new library name.
        DM->Tayarlar->requery();
        BookEditWindow *w = openWindow<BookEditWindow>(false);
        w->setCriterion(bookq::Title);
        control<QLineEdit>(w, "edbul")->setText("öykü");
        QTest::keyClick(control<QLineEdit>(w, "edbul"), Qt::Key_Return);
        QCOMPARE(DM->QKitapp->rowCount(), 60);
        // Added after the search: the reopened list prints it.
        db->exec("INSERT INTO KITAP (KITAP_ID, KITAPADI, BARKODNO, KATEGORIID, DOLAPID, PARAID) VALUES (62, 'Öykü Sonra', '2', 1, 1, 1)");

        // Collects the visible preview windows among all top-level widgets.
        const auto previews = [] {
            QList<report::PreviewWindow *> out;
            for (QWidget *t : QApplication::topLevelWidgets())
                if (auto *p = qobject_cast<report::PreviewWindow *>(t); p && p->isVisible())
                    out << p;
            return out;
        };
        msg::Script script;
        control<QPushButton>(w, "bprint")->click();
        QVERIFY2(script.shown().isEmpty(), qPrintable(script.lastText()));
        QCOMPARE(previews().size(), 1);
        report::PreviewWindow *preview = previews().first();
        // 61 rows: the search runs again, so the book added after it is printed too.
        QCOMPARE(preview->report().rowCount(), 61);
        QCOMPARE(preview->report().pageCount(), 2);
        // QKitapp and Tayarlar are still open after the preview is shown.
        QVERIFY(DM->QKitapp->isActive() && DM->Tayarlar->isActive());   // left open
        const QString pdf = db->root() + "/liste.pdf";
        QVERIFY2(preview->exportPdfTo(pdf, &error), qPrintable(error));
        // The exported PDF's text must hold the first and last found titles, the later one and the
        // library name.
        const QString text = pdftools::text(pdf);
        for (const QString &t : {QString("Öykü Çağı 1"), QString("Öykü Çağı 60"), QString("Öykü Sonra"), QString("Işıklı Ortaokulu")})
            QVERIFY2(text.contains(t), qPrintable(t));
        QVERIFY(!text.contains("Başka Kitap"));
        preview->close();
        flushDeletes();

        // Without the template the preview opens empty, and its status names the missing file.
        QVERIFY(QFile::remove(folder + "ftumkitap.fr3"));
        control<QPushButton>(w, "bprint")->click();
        QCOMPARE(previews().size(), 1);
        preview = previews().first();
        QVERIFY(preview->report().isEmpty());
        QVERIFY2(preview->statusText().contains("ftumkitap.fr3"), qPrintable(preview->statusText()));
        preview->close();
        flushDeletes();
    }

    // --- shared barcodes ------------------------------------------------------------

    // Exactly equal, non-empty barcodes only: a trailing blank, letter case, empty and
    // missing barcodes make no pair.
    void sharedBarcodes()
    {
        DuplicateBarcodesWindow *w = openWindow<DuplicateBarcodesWindow>(false);
        // With no books the list is empty.
        QCOMPARE(DM->QAyBarkod->rowCount(), 0);
        w->close();
        flushDeletes();
        // Thirteen books: A1 three times, D4 twice, and near matches that must not pair.
        const QStringList barcodes = {"A1", "B2", "A1", "B2 ", "c3", "C3", "", "", QString(), QString(), "A1", "D4", "D4"};
        for (int i = 0; i < barcodes.size(); ++i)
            db->addBook(i + 1, QString("Kitap %1").arg(i + 1), barcodes[i]);
        w = openWindow<DuplicateBarcodesWindow>(false);
        QCOMPARE(w->windowTitle(), QString("Aynı Barkodu Alanların Listesi"));
        // Only A1 and D4 pair: 'B2 ' differs from B2 by its blank, c3 from C3 by case, and the
        // empty and null barcodes make no pair.
        QCOMPARE(column(DM->QAyBarkod, "BARKODNO"), (QStringList{"A1", "A1", "A1", "D4", "D4"}));
        // The close button sits 20 pixels from the window's right edge.
        QCOMPARE(control<QPushButton>(w, "bkapat")->x(), w->width() - control<QPushButton>(w, "bkapat")->width() - 20);
        // not refreshed while open; reopened it shows the corrected state
        db->exec("UPDATE KITAP SET BARKODNO = 'D5' WHERE KITAP_ID = 13");
        settle();
        // The open list still shows five rows after book 13's barcode changes.
        QCOMPARE(DM->QAyBarkod->rowCount(), 5);
        control<QPushButton>(w, "bkapat")->click();
        flushDeletes();
        openWindow<DuplicateBarcodesWindow>(false);
        // Reopened, the list no longer shows D4, which now has only one book.
        QCOMPARE(column(DM->QAyBarkod, "BARKODNO"), (QStringList{"A1", "A1", "A1"}));
    }
};

QTEST_MAIN(TestBooks)
#include "tst_books.moc"
