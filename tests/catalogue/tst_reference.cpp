/*
 * Exercises the list windows and entry dialogs of five reference tables (shelves, categories,
 * currencies, classes and titles) against a TestDb, covering deleting, searching, saving,
 * cancelling, picking and keyboard handling. The Ref rows returned by refs() let the delete tests
 * run once per table through shared _data functions, each row selecting one table by its index.
 * Before every test, init closes any window left open, cancels pending edits on the book and
 * member datasets and resets the database. A msg::Script captures every message a window shows and
 * supplies scripted answers. After closing a window or dialog, the tests deliver deferred deletes
 * before asking windowRef whether it is gone.
 */
#include "WindowTests.h"
#include "TestDb.h"
#include "catalogue/Pickers.h"
#include "catalogue/CategoryList.h"
#include "catalogue/CurrencyEntryDialog.h"
#include "catalogue/ClassList.h"
#include "catalogue/ClassEntryDialog.h"
#include "catalogue/TitleList.h"
#include "catalogue/TitleEntryDialog.h"
#include "catalogue/CurrencyList.h"
#include "catalogue/ShelfEntryDialog.h"
#include "catalogue/CategoryEntryDialog.h"
#include "catalogue/ShelfList.h"
#include "common/Text.h"
#include "fb/Types.h"
#include "shell/WindowRule.h"
#include <QMdiArea>
#include <QtTest>
#include <functional>

using msg::Kind;

using namespace windowtests;

namespace {

// One reference table as the tests drive it.
struct Ref {
    // table and key name the table and its id column, used in SQL and in locate; nameCol is the
    // column a test writes names into.
    QString table, key, nameCol;
    QString referrer, referrerCol;   // the table and column that refer to a row
    // Object name of the list's delete button, which the currency list names differently from the
    // other four.
    QString silButton;
    std::function<QWidget *()> open;
    // Returns the dataset the list window browses; the category entry is cast because
    // DM->QKategori is a different type from the other datasets.
    std::function<data::Dataset *()> list;
    // The exact message expected when the row with id 1 is deleted.
    QString protectedText;
    // The in-use warning must start with this prefix, then the row's name and "), ".
    QString inUsePrefix;
};

// The order is relied on: listKeyboard_data refers to index 0 for shelves, 3 for classes and 4 for
// titles.
QList<Ref> refs()
{
    return {
        {"DOLAP", "DOLAPID", "DOLAPADI", "KITAP", "DOLAPID", "spSil", [] { return openWindow<ShelfList>(false); },
         [] { return DM->TDolap; }, "GENEL isimli Dolap silinemez, baska dolaplari silebilirsiniz.", "Bu DOLAP ADI ("},
        {"KATEGORI", "KATEGORIID", "KATEGORI", "KITAP", "KATEGORIID", "spSil", [] { return openWindow<CategoryList>(false); },
         [] { return static_cast<data::Dataset *>(DM->QKategori); }, "GENEL Kategoriyi silemezsiniz!", "Bu KATEGORI ADI ("},
        {"PARA", "PARA_ID", "PARA_UZUN", "KITAP", "PARAID", "SpeedButton1", [] { return openWindow<CurrencyList>(false); },
         [] { return DM->TPara; }, "YTL para birimini silemezsiniz!", "Bu PARA Birimi ("},
        {"SINIF", "SINIFID", "SINIF", "UYELER", "SINIFID", "spSil", [] { return openWindow<ClassList>(false); },
         [] { return DM->TSinif; }, "GENEL isimli SINIF silinemez, baska siniflari silebilirsiniz!", "Bu SINIF ADI ("},
        {"UNVAN", "UNVAN_ID", "UNVAN", "UYELER", "UNVAN_ID", "spSil", [] { return openWindow<TitleList>(false); },
         [] { return DM->TUnvan; }, "GENEL isimli Unvan silinemez, baska unvanlari silebilirsiniz!", "Bu UNVAN ADI ("},
    };
}

// Controls are found by their documented names.
template <class T = QWidget> T *child(QWidget *window, const QString &name)
{
    // qFatal stops the whole run, because a QVERIFY macro can only return from a void function.
    T *c = window->findChild<T *>(name);
    if (!c)
        qFatal("no control %s in %s", qPrintable(name), qPrintable(window->objectName()));
    return c;
}
QAbstractButton *button(QWidget *window, const QString &name) { return child<QAbstractButton>(window, name); }
QLineEdit *edit(QWidget *window, const QString &name) { return child<QLineEdit>(window, name); }

// A missing button records a failure and returns from click only, so the calling test goes on to
// its next step.
void click(QWidget *window, const QString &button)
{
    auto *b = window->findChild<QAbstractButton *>(button);
    QVERIFY2(b, qPrintable(button));
    b->click();
}

}

// QtTest calls initTestCase once, init before every test and data row, and cleanupTestCase at the
// end.
class TestReference : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;


private slots:
    void initTestCase() { db = new TestDb; }
    void cleanupTestCase()
    {
        // Windows close before the database is deleted, so none is still bound to its data.
        closeAll<ShelfEntryDialog, CategoryEntryDialog, CurrencyEntryDialog, ClassEntryDialog, TitleEntryDialog, ShelfList, CategoryList, CurrencyList, ClassList, TitleList>();
        delete db;
    }
    void init()
    {
        closeAll<ShelfEntryDialog, CategoryEntryDialog, CurrencyEntryDialog, ClassEntryDialog, TitleEntryDialog, ShelfList, CategoryList, CurrencyList, ClassList, TitleList>();
        // A test that stops early on a failed check can leave a book or member row in edit;
        // cancelling it keeps that row out of the next test.
        for (data::Dataset *ds : {DM->TKitap, DM->Tuyeler})
            if (ds->isEditing())
                ds->cancel();
        // The reset comes after the windows close and the edits are cancelled, so nothing writes a
        // pending row back into the fresh data.
        db->reset();
    }

    // The seed row is protected by its id, whatever its name; a row merely named
    // "GENEL" is deleted like any other. Answering No leaves everything.
    void protectedRowById_data()
    {
        QTest::addColumn<int>("ref");
        // One data row per table, named after that table and holding its index into refs().
        for (int i = 0; i < refs().size(); ++i)
            QTest::newRow(qPrintable(refs()[i].table)) << i;
    }
    void protectedRowById()
    {
        QFETCH(int, ref);
        const Ref r = refs()[ref];
        // The seed row loses its name, so anything that still protects it has to come from id 1.
        db->exec(QString("UPDATE %1 SET %2 = 'ESK' WHERE %3 = 1").arg(r.table, r.nameCol, r.key));
        // A second row named GENEL gets a new id and must be deletable like any other row.
        db->exec(QString("INSERT INTO %1 (%2) VALUES ('GENEL')").arg(r.table, r.nameCol));
        settle();
        // The rows were written straight to the database, so the list's dataset is requeried
        // before the window opens.
        r.list()->requery();
        QWidget *w = r.open();
        data::Dataset *ds = r.list();
        QVERIFY(ds->locate(r.key, 1));

        msg::Script script;
        click(w, r.silButton);   // No
        // Only one message, the question, proves that nothing followed the No.
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown()[0].kind, Kind::Question);
        QCOMPARE(script.shown()[0].text, QString("Silmek istediğinizden emin misiniz?"));
        QCOMPARE(script.shown()[0].title, QString("Uyarı"));

        script.clear();
        script.answer(true);
        click(w, r.silButton);
        // The second message after the question is the plain refusal for the protected row.
        QCOMPARE(script.shown().size(), 2);
        QCOMPARE(script.shown()[1].kind, Kind::Plain);
        QCOMPARE(script.lastText(), r.protectedText);
        QCOMPARE(db->count(QString("SELECT COUNT(*) FROM %1 WHERE %2 = 1").arg(r.table, r.key)), 1);

        QVERIFY(ds->locate(r.nameCol, "GENEL"));
        // An id above 1 shows this is the inserted GENEL row and not the seed row.
        QVERIFY(ds->field(r.key).toInt() > 1);
        script.clear();
        script.answer(true);
        click(w, r.silButton);
        QCOMPARE(script.shown().size(), 1);
        // Two rows before (the seed row and GENEL) minus GENEL leaves 1.
        QCOMPARE(db->count(QString("SELECT COUNT(*) FROM %1").arg(r.table)), 1);
    }

    // A row still referred to is refused with a warning naming it (the currency by its
    // symbol); once the referrer moves away it is deleted.
    void inUseRefusalNamesTheRow_data() { protectedRowById_data(); }
    void inUseRefusalNamesTheRow()
    {
        QFETCH(int, ref);
        const Ref r = refs()[ref];
        // The currency warning names the row by its symbol, so the symbol and the long name are
        // made to differ, which shows which column the message uses.
        const QString shown = r.table == "PARA" ? "ABC" : "Tarih Rafı";
        if (r.table == "PARA")
            db->exec("INSERT INTO PARA (PARA_KISA, PARA_UZUN) VALUES ('ABC', 'Uzun Para Adı')");
        else
            db->exec(QString("INSERT INTO %1 (%2) VALUES ('%3')").arg(r.table, r.nameCol, shown));
        // The highest id in the table is taken to be the row just inserted.
        const int id = db->scalar(QString("SELECT MAX(%1) FROM %2").arg(r.key, r.table)).toInt();
        // The referring row gets only the referring column, pointing at the new id.
        db->exec(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(r.referrer, r.referrerCol).arg(id));
        settle();
        r.list()->requery();
        QWidget *w = r.open();
        data::Dataset *ds = r.list();
        QVERIFY(ds->locate(r.key, id));

        msg::Script script;
        // Yes to the confirmation, so the delete goes on to the in-use check.
        script.answer(true);
        click(w, r.silButton);
        QCOMPARE(script.shown().last().kind, Kind::Warning);
        QCOMPARE(script.shown().last().title, QString("Uyarı"));
        // For the shelf table the message must begin "Bu DOLAP ADI (Tarih Rafı), ".
        QVERIFY2(script.lastText().startsWith(r.inUsePrefix + shown + "), "), qPrintable(script.lastText()));
        QCOMPARE(db->count(QString("SELECT COUNT(*) FROM %1 WHERE %2 = %3").arg(r.table, r.key).arg(id)), 1);

        // Every referring row is moved to id 1, so nothing refers to the new row any more.
        db->exec(QString("UPDATE %1 SET %2 = 1").arg(r.referrer, r.referrerCol));
        settle();
        QVERIFY(ds->locate(r.key, id));
        script.clear();
        script.answer(true);
        click(w, r.silButton);
        // With no referrer left, the question is the only message and the delete goes through.
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(db->count(QString("SELECT COUNT(*) FROM %1 WHERE %2 = %3").arg(r.table, r.key).arg(id)), 0);
    }

    // The function keys of the lists open the entry dialog in the mode they name; Enter
    // in a search box goes on to the next box and from the last one into the list.
    void listKeyboard_data()
    {
        QTest::addColumn<int>("ref");
        QTest::addColumn<QString>("addTitle");
        QTest::addColumn<QString>("editTitle");
        // Category and currency lists are left out of this keyboard test.
        QTest::newRow("shelves") << 0 << "Yeni Dolap Ekleme" << "Dolap Düzeltme";
        QTest::newRow("classes") << 3 << "Yeni Sınıf Ekleme" << "Sınıf Düzeltme";
        QTest::newRow("titles") << 4 << "Yeni Ünvan Ekleme" << "Ünvan Düzeltme";
    }
    void listKeyboard()
    {
        QFETCH(int, ref);
        QFETCH(QString, addTitle);
        QFETCH(QString, editTitle);
        QWidget *list = refs()[ref].open();
        // The key clicks need the window active, so that setFocus and the key events reach the
        // grid.
        list->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(list));
        // Collects every visible top-level dialog, so the test can check that exactly one opened
        // and that it closed again.
        auto dialog = [] {
            QList<QWidget *> open;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowType() == Qt::Dialog)
                    open << w;
            return open;
        };
        // F2 must open the add dialog and F4 the edit dialog, each recognised by its window title.
        for (auto [key, title] : {std::pair{Qt::Key_F2, addTitle}, std::pair{Qt::Key_F4, editTitle}}) {
            child(list, "DBGrid1")->setFocus();
            QTest::keyClick(child(list, "DBGrid1"), key);
            const QList<QWidget *> open = dialog();
            QCOMPARE(open.size(), 1);
            QCOMPARE(open[0]->windowTitle(), title);
            // Escape goes to the dialog's focus widget, or to the dialog itself when nothing in it
            // has focus.
            QTest::keyClick(open[0]->focusWidget() ? open[0]->focusWidget() : open[0], Qt::Key_Escape);
            // Without flushing deletes, the escaped dialog could still be listed as open.
            flushDeletes();
            QVERIFY(dialog().isEmpty());
        }
        // Opening and escaping both dialogs wrote nothing, so the table still holds its single
        // row.
        QCOMPARE(db->count(QString("SELECT COUNT(*) FROM %1").arg(refs()[ref].table)), 1);
    }

    void searchEnterMovesOn()
    {
        CategoryList *w = openWindow<CategoryList>(false);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Return in the first search box moves focus to the second, and Return there moves it into
        // the grid.
        edit(w, "Edit1")->setFocus();
        QTest::keyClick(edit(w, "Edit1"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), edit(w, "Edit2"));
        QTest::keyClick(edit(w, "Edit2"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child(w, "DBGrid1"));
    }

    void classListWithNoRows()
    {
        // With the table empty, delete shows an information message instead of asking for
        // confirmation.
        db->exec("DELETE FROM SINIF");
        settle();
        DM->TSinif->requery();
        ClassList *w = openWindow<ClassList>(false);
        msg::Script script;
        button(w, "spSil")->click();
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown()[0].kind, Kind::Information);
        QCOMPARE(script.shown()[0].title, QString("Bilgi"));
        QCOMPARE(script.lastText(), QString("Silinecek kayıt yok!"));
    }

    void categoryDialogSave_data()
    {
        // 1 opens the dialog with spEkle (add), 2 with spDuzelt (edit) on the row with code 500.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");   // empty = saved
        // A five-character code is refused by length; "8A1." shows that four characters pass even
        // when they are not digits.
        QTest::newRow("five characters") << 1 << "12345" << "Felsefe" << "Kategori Kodu 4 haneden büyük olamaz.";
        QTest::newRow("four, not digits") << 1 << "8A1." << "Edebiyat" << "";
        QTest::newRow("duplicate code") << 1 << "500" << "Fen" << "Bu Kategori Kodu daha önce verilmiş, Lütfen farklı bir kod seçiniz!";
        QTest::newRow("no name") << 1 << "700" << "  " << "Lütfen Kategori adını giriniz!";
        // A row saved without a code is stored with KOD NULL, which the later lookup handles.
        QTest::newRow("no code") << 1 << "" << "Sanat" << "";
        QTest::newRow("edit keeps own code") << 2 << "500" << "Doğa Bilimleri" << "";
        // The refusal shows that some row other than the one with code 500 already holds '0000'.
        QTest::newRow("edit takes another's code") << 2 << "0000" << "Doğa Bilimleri" << "Bu Kategori Kodu daha önce verilmiş, Lütfen farklı bir kod seçiniz!";
    }
    void categoryDialogSave()
    {
        QFETCH(int, mode);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        // Code 500 is the collision for the duplicate row and the preloaded code in edit mode.
        db->exec("INSERT INTO KATEGORI (KOD, KATEGORI) VALUES ('500', 'Doğa')");
        settle();
        CategoryList *list = openWindow<CategoryList>(false);
        // The selected row is the one the edit mode opens.
        QVERIFY(DM->QKategori->locate("KOD", "500"));
        const int rowsBefore = db->count("SELECT COUNT(*) FROM KATEGORI");

        msg::Script script;
        (mode == 1 ? button(list, "spEkle") : button(list, "spDuzelt"))->click();
        CategoryEntryDialog *dlg = windowRef<CategoryEntryDialog>();
        QVERIFY(dlg);
        // The title is the same in both modes, so the code box is what tells them apart.
        QCOMPARE(dlg->windowTitle(), QString("Kategori Ekle"));
        QCOMPARE(edit(dlg, "Edkodu")->text(), mode == 2 ? QString("500") : QString());
        edit(dlg, "Edkodu")->setText(code);
        edit(dlg, "edadi")->setText(name);
        button(dlg, "bkaydet")->click();

        if (!refusal.isEmpty()) {
            // On a refusal the dialog stays open with the typed name, no row is written and
            // TKategori is not left editing.
            QCOMPARE(script.lastText(), refusal);
            QVERIFY(windowRef<CategoryEntryDialog>());   // stays open with the input
            QCOMPARE(edit(dlg, "edadi")->text(), name);
            QCOMPARE(db->count("SELECT COUNT(*) FROM KATEGORI"), rowsBefore);
            QVERIFY(!DM->TKategori->isEditing());
            return;
        }
        QVERIFY(script.shown().isEmpty());
        // Delivering the deferred delete lets the closed dialog's deleteLater finish, so windowRef
        // no longer finds it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!windowRef<CategoryEntryDialog>());
        // An add adds one row; an edit changes the row in place.
        QCOMPARE(db->count("SELECT COUNT(*) FROM KATEGORI"), rowsBefore + (mode == 1 ? 1 : 0));
        // SqlQuoted turns the code into an SQL literal; an empty code matches the NULL row.
        const QString where = code.isEmpty() ? "KOD IS NULL" : "KOD = " + SqlQuoted(code);
        QCOMPARE(db->scalar("SELECT KATEGORI FROM KATEGORI WHERE " + where).toString(), name);
        // the list shows the change on the saved row
        QCOMPARE(DM->QKategori->field("KATEGORI").toString(), name);
    }

    // "Düzelt" while the add dialog is open only brings it to the front; it still adds.
    void openDialogKeepsItsMode()
    {
        CategoryList *list = openWindow<CategoryList>(false);
        button(list, "spEkle")->click();
        CategoryEntryDialog *dlg = windowRef<CategoryEntryDialog>();
        edit(dlg, "Edkodu")->setText("300");
        edit(dlg, "edadi")->setText("Sosyal Bilimler");
        // The dialog stays the same object with its typed text, showing the click did not reopen
        // it in edit mode.
        button(list, "spDuzelt")->click();
        QCOMPARE(windowRef<CategoryEntryDialog>(), dlg);
        QCOMPARE(edit(dlg, "edadi")->text(), QString("Sosyal Bilimler"));
        button(dlg, "bkaydet")->click();
        // The seed row plus the added one make 2, and row 1 is still named GENEL, so nothing was
        // overwritten.
        QCOMPARE(db->count("SELECT COUNT(*) FROM KATEGORI"), 2);
        QCOMPARE(db->scalar("SELECT KATEGORI FROM KATEGORI WHERE KATEGORIID = 1").toString(), QString("GENEL"));
    }

    // Only the box just changed filters; names go through Turkish upper-casing; an
    // apostrophe, % and _ are letters like any other; an emptied code box leaves out rows without a code.
    void categorySearch_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // Turkish upper-casing turns 'ı' into plain 'I', so ISPARTA and IŞIK match and İSTANBUL
        // does not.
        QTest::newRow("dotless ı") << "Edit2" << "ı" << QStringList{"ISPARTA", "IŞIK"};
        // 'i' becomes 'İ' under Turkish upper-casing, matching İSTANBUL only.
        QTest::newRow("dotted i") << "Edit2" << "i" << QStringList{"İSTANBUL"};
        QTest::newRow("apostrophe") << "Edit2" << "o'n" << QStringList{"O'Neil Yayınları"};
        // % and _ are letters too, not wildcards
        QTest::newRow("percent") << "Edit2" << "%" << QStringList{"%100 Yerli"};
        QTest::newRow("underscore") << "Edit2" << "a_" << QStringList{"A_Z Sözlük"};
        // Codes 500 and 510 match "5"; the expected order follows the codes.
        QTest::newRow("code digits in code order") << "Edit1" << "5" << QStringList{"Doğa", "Matematik"};
        // With the code box emptied, the four rows without a code drop out and the rest come in
        // code order: the seed row, then 11, 12, 500, 510 and 900.
        QTest::newRow("code emptied") << "Edit1" << "" << QStringList{"GENEL", "IŞIK", "İSTANBUL", "Doğa", "Matematik", "ISPARTA"};
    }
    void categorySearch()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        // Nine rows, four of them with no code; one name holds an apostrophe, doubled in the SQL.
        db->exec({"INSERT INTO KATEGORI (KATEGORI, KOD) VALUES ('IŞIK', '11')",
                  "INSERT INTO KATEGORI (KATEGORI, KOD) VALUES ('İSTANBUL', '12')",
                  "INSERT INTO KATEGORI (KATEGORI, KOD) VALUES ('ISPARTA', '900')",
                  "INSERT INTO KATEGORI (KATEGORI, KOD) VALUES ('Matematik', '510')",
                  "INSERT INTO KATEGORI (KATEGORI, KOD) VALUES ('Doğa', '500')",
                  "INSERT INTO KATEGORI (KATEGORI) VALUES ('O''Neil Yayınları')",
                  "INSERT INTO KATEGORI (KATEGORI) VALUES ('%100 Yerli')", "INSERT INTO KATEGORI (KATEGORI) VALUES ('A_Z Sözlük')",
                  "INSERT INTO KATEGORI (KATEGORI) VALUES ('Ağaçlar')"});
        settle();
        CategoryList *w = openWindow<CategoryList>(false);
        auto *edit = w->findChild<QLineEdit *>(box);
        msg::Script script;
        // Setting "x" first makes the second setText a real change even when typed is empty, since
        // an unchanged text emits no signal, and it makes this box the one just changed.
        edit->setText("x");
        edit->setText(typed);
        QVERIFY(script.shown().isEmpty());
        // All rows are fetched before the loop reads them by index.
        DM->QKategori->fetchAll();
        QStringList names;
        for (int r = 0; r < DM->QKategori->rowCount(); ++r)
            names << DM->QKategori->value(r, DM->QKategori->fieldIndex("KATEGORI")).toString();
        QCOMPARE(names, found);
    }

    // The shelf search filters the shared TDolap, so the book window's shelf choice is
    // narrowed too, until the list is shown again.
    void shelfSearchNarrowsTheSharedShelves()
    {
        // With the seed row these make four shelves.
        db->exec({"INSERT INTO DOLAP (DOLAPADI) VALUES ('İNCE RAF')", "INSERT INTO DOLAP (DOLAPADI) VALUES ('ALT RAF')",
                  "INSERT INTO DOLAP (DOLAPADI) VALUES ('Ayşe''nin Rafı')"});
        settle();
        ShelfList *w = openWindow<ShelfList>(false);
        QCOMPARE(DM->TDolap->rowCount(), 4);
        QTest::keyClicks(edit(w, "edbul"), "i");
        // Typing "i" leaves exactly one shelf, İNCE RAF, which is also the current row.
        QCOMPARE(DM->TDolap->rowCount(), 1);
        QCOMPARE(DM->TDolap->field("DOLAPADI").toString(), QString("İNCE RAF"));
        // An apostrophe in the search text still finds the one row whose name contains it.
        edit(w, "edbul")->setText("ayşe'");
        QCOMPARE(DM->TDolap->rowCount(), 1);

        // The lookup box is bound to the same TDolap, so it sees the list's filter: one entry
        // instead of four.
        widgets::DBLookupComboBox shelfChoice;
        shelfChoice.bind(DM->TKitap, "DOLAPID", DM->TDolap, "DOLAPID", "DOLAPADI");
        QCOMPARE(shelfChoice.count(), 1);

        // Closing and reopening the list removes the filter, and the lookup box sees all four
        // shelves again.
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        openWindow<ShelfList>(false);
        QCOMPARE(shelfChoice.count(), 4);
    }

    void shelfDialogAddAndRename()
    {
        ShelfList *list = openWindow<ShelfList>(false);
        msg::Script script;
        button(list, "spEkle")->click();
        ShelfEntryDialog *dlg = windowRef<ShelfEntryDialog>();
        QCOMPARE(dlg->windowTitle(), QString("Yeni Dolap Ekleme"));
        // An empty name is refused before anything is written.
        button(dlg, "bkaydet")->click();
        QCOMPARE(script.lastText(), QString("Lütfen dolap adını giriniz!"));
        // insert() types like the keyboard (QTest types ASCII only)
        edit(dlg, "Edit1")->insert("Roman Rafı");
        // Return only moves focus, so the count stays at the single seed row.
        QTest::keyClick(edit(dlg, "Edit1"), Qt::Key_Return);   // on to "Kaydet"
        QCOMPARE(db->count("SELECT COUNT(*) FROM DOLAP"), 1);
        // Return on the focused save button saves the row.
        QTest::keyClick(button(dlg, "bkaydet"), Qt::Key_Return);
        QCOMPARE(db->count("SELECT COUNT(*) FROM DOLAP WHERE DOLAPADI = 'Roman Rafı'"), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // After the save, the list's current row is the new shelf.
        QCOMPARE(DM->TDolap->field("DOLAPADI").toString(), QString("Roman Rafı"));
        button(list, "spDuzelt")->click();
        dlg = windowRef<ShelfEntryDialog>();
        QCOMPARE(dlg->windowTitle(), QString("Dolap Düzeltme"));
        QCOMPARE(edit(dlg, "Edit1")->text(), QString("Roman Rafı"));
        edit(dlg, "Edit1")->setText("Roman Rafı 2");
        // The list's cursor moves to the seed row while the dialog is open; the save must still
        // rename the row the dialog was opened on.
        DM->TDolap->first();   // the list moves on while the dialog is open
        button(dlg, "bkaydet")->click();
        QCOMPARE(db->count("SELECT COUNT(*) FROM DOLAP WHERE DOLAPADI = 'Roman Rafı 2'"), 1);
        // The seed row keeps id 1 and the name GENEL, and the count stays at 2.
        QCOMPARE(db->count("SELECT COUNT(*) FROM DOLAP WHERE DOLAPID = 1 AND DOLAPADI = 'GENEL'"), 1);
        QCOMPARE(db->count("SELECT COUNT(*) FROM DOLAP"), 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        button(list, "spEkle")->click();
        dlg = windowRef<ShelfEntryDialog>();
        edit(dlg, "Edit1")->setText("Yarım");
        // Escape throws away the half-typed name: no row is added and the dialog is gone.
        QTest::keyClick(edit(dlg, "Edit1"), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!windowRef<ShelfEntryDialog>());
        QCOMPARE(db->count("SELECT COUNT(*) FROM DOLAP"), 2);
    }

    void currencySymbolKeepsThreeCharacters()
    {
        CurrencyList *list = openWindow<CurrencyList>(false);
        msg::Script script;
        // SpeedButton2 opens the currency add dialog.
        button(list, "SpeedButton2")->click();
        CurrencyEntryDialog *dlg = windowRef<CurrencyEntryDialog>();
        // The symbol box takes only three characters, so typing "EURO" stores "EUR".
        QTest::keyClicks(edit(dlg, "edpsembol"), "EURO");
        button(dlg, "bkaydet")->click();
        // A symbol without a name is refused.
        QCOMPARE(script.lastText(), QString("Lütfen Para Sembolü ve Para Adını giriniz"));
        QTest::keyClicks(edit(dlg, "edpadi"), "Avro");
        button(dlg, "bkaydet")->click();
        QCOMPARE(db->scalar("SELECT PARA_KISA FROM PARA WHERE PARA_UZUN = 'Avro'").toString(), QString("EUR"));
        // The current row is the new currency, with an id above the seed's 1.
        QVERIFY(DM->TPara->field("PARA_ID").toInt() > 1);
    }

    // The class and title dialogs hold a pending row while open: every way out but
    // "Kaydet" leaves the table as it was.
    void cancelLeavesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "close";
        QTest::newRow("İptal") << "cancel";
    }
    void cancelLeavesNothing()
    {
        QFETCH(QString, how);
        // Leaves the dialog in the way the data row names: Escape in the given box, closing the
        // window, or the cancel button.
        auto leave = [&](QWidget *dlg, QWidget *focus, QAbstractButton *cancel) {
            if (how == "escape")
                QTest::keyClick(focus, Qt::Key_Escape);
            else if (how == "close")
                dlg->close();
            else
                cancel->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };

        ClassList *classes = openWindow<ClassList>(false);
        button(classes, "spEkle")->click();
        ClassEntryDialog *c = windowRef<ClassEntryDialog>();
        QCOMPARE(c->windowTitle(), QString("Yeni Sınıf Ekleme"));
        c->activateWindow();
        QTest::keyClicks(edit(c, "DBEdit1"), "10-B");
        // Typing writes straight into the pending TSinif row before anything is saved.
        QCOMPARE(DM->TSinif->field("SINIF").toString(), QString("10-B"));
        leave(c, edit(c, "DBEdit1"), button(c, "Biptal"));
        QVERIFY(!windowRef<ClassEntryDialog>());
        QVERIFY(!DM->TSinif->isEditing());
        // After leaving, no edit is pending and only the seed class is in the table.
        QCOMPARE(db->count("SELECT COUNT(*) FROM SINIF"), 1);

        TitleList *titles = openWindow<TitleList>(false);
        QVERIFY(DM->TUnvan->locate("UNVAN_ID", 1));
        button(titles, "spDuzelt")->click();
        TitleEntryDialog *t = windowRef<TitleEntryDialog>();
        QCOMPARE(t->windowTitle(), QString("Ünvan Düzeltme"));
        edit(t, "DBEdit2")->selectAll();
        QTest::keyClicks(edit(t, "DBEdit2"), "30");
        // Typing "30" over the selected text writes 30 into the dataset while the dialog is open.
        QCOMPARE(DM->TUnvan->field("SURE").toInt(), 30);
        leave(t, edit(t, "DBEdit2"), button(t, "Biptal"));
        QVERIFY(!DM->TUnvan->isEditing());
        QCOMPARE(db->count("SELECT SURE FROM UNVAN WHERE UNVAN_ID = 1"), 15);
        // After leaving, the dataset shows the stored 15 again.
        QCOMPARE(DM->TUnvan->field("SURE").toInt(), 15);
    }

    // Empty boxes first (the delivered message), then whole numbers of 0 or more and an
    // amount of 0 or more; a refusal keeps the row pending and the dialog open.
    void titleDialogChecks_data()
    {
        QTest::addColumn<QString>("sure");
        QTest::addColumn<QString>("maks");
        QTest::addColumn<QString>("fine");
        QTest::addColumn<QString>("refusal");   // start of the message; empty = saved
        // The empty-box message, given in full with its trailing spaces, since the tests compare
        // only its start.
        const QString missing = "Lütfen Ünvan Adı, Ödünç Süresi, Alacağı Mak.Kitap, Ceza Bedeli alanlarını giriniz!  ";
        QTest::newRow("zeros accepted") << "0" << "0" << "0" << "";
        QTest::newRow("decimal comma") << "21" << "2" << "0,25" << "";
        QTest::newRow("no fine") << "15" << "3" << "" << missing;
        QTest::newRow("no period") << "" << "3" << "1" << missing;
        // 99999 is above the period's upper bound of 32767 quoted in the message.
        QTest::newRow("period too large") << "99999" << "3" << "1" << "Ödünç süresi 0 ile 32767";
        QTest::newRow("negative limit") << "15" << "-1" << "1" << "Alacağı en fazla kitap sayısı";
        QTest::newRow("negative fine") << "15" << "3" << "-0,5" << "Gün başına ceza bedeli";
        // "1,2,3" has more than one comma and is refused like a negative fine.
        QTest::newRow("malformed fine") << "15" << "3" << "1,2,3" << "Gün başına ceza bedeli";
    }
    void titleDialogChecks()
    {
        QFETCH(QString, sure);
        QFETCH(QString, maks);
        QFETCH(QString, fine);
        QFETCH(QString, refusal);
        TitleList *list = openWindow<TitleList>(false);
        button(list, "spEkle")->click();
        TitleEntryDialog *t = windowRef<TitleEntryDialog>();
        edit(t, "DBEdit1")->insert("Öğretmen");
        // setText stands for pasted text, which the box's key filter never sees
        edit(t, "DBEdit2")->setText(sure);
        edit(t, "DBEdit4")->setText(maks);
        edit(t, "DBEdit3")->setText(fine);
        msg::Script script;
        // BitBtn1 is the save button of this dialog.
        button(t, "BitBtn1")->click();
        if (refusal.isEmpty()) {
            QVERIFY(script.shown().isEmpty());
            QCOMPARE(db->count("SELECT COUNT(*) FROM UNVAN WHERE UNVAN = 'Öğretmen'"), 1);
            QCOMPARE(db->scalar("SELECT SURE FROM UNVAN WHERE UNVAN = 'Öğretmen'").toInt(), sure.toInt());
            QCOMPARE(db->scalar("SELECT GUNBASCEZA FROM UNVAN WHERE UNVAN = 'Öğretmen'").value<fb::Money>(),
                     fb::Money::parse(fine, new bool));
            return;
        }
        QVERIFY2(script.lastText().startsWith(refusal), qPrintable(script.lastText()));
        // Messages starting with "Lütfen" (empty boxes) carry one title; range and format errors
        // carry the other.
        QCOMPARE(script.shown().last().title, script.lastText().startsWith("Lütfen") ? QString("Eksik Bilgi Girişi")
                                                                                     : QString("Hatalı Bilgi Girişi"));
        // The row is still pending and the table holds only the seed title.
        QVERIFY(DM->TUnvan->isEditing());
        QVERIFY(windowRef<TitleEntryDialog>());
        QCOMPARE(db->count("SELECT COUNT(*) FROM UNVAN"), 1);
    }

    // A sign cannot be typed into the number boxes; a half-typed amount stays as typed
    // when another box of the row changes.
    void titleBoxesKeepTypedText()
    {
        button(openWindow<TitleList>(false), "spEkle")->click();
        TitleEntryDialog *t = windowRef<TitleEntryDialog>();
        // The minus sign is dropped as it is typed, leaving "7".
        QTest::keyClicks(edit(t, "DBEdit2"), "-7");
        QCOMPARE(edit(t, "DBEdit2")->text(), QString("7"));
        QTest::keyClicks(edit(t, "DBEdit3"), "2,");
        QTest::keyClicks(edit(t, "DBEdit4"), "4");
        // Typing into DBEdit4 changes the row, yet DBEdit3 keeps "2," instead of reformatting it.
        QCOMPARE(edit(t, "DBEdit3")->text(), QString("2,"));
        QTest::keyClicks(edit(t, "DBEdit3"), "5");
        // "2," then "5" gives 2,5, stored as raw 25000, so one unit is 10000 raw.
        QCOMPARE(DM->TUnvan->field("GUNBASCEZA").value<fb::Money>(), fb::Money::fromRaw(25000));
    }

    // "Seç" with nothing being entered refuses and keeps the list; on an empty list it
    // writes nothing; otherwise it writes the id and closes the list.
    void pickers()
    {
        msg::Script script;
        ClassList *classes = openWindow<ClassList>(false);
        // With no book row being entered, "Seç" refuses with a plain message and the class list
        // stays open.
        button(classes, "spSec")->click();
        QCOMPARE(script.lastText(), QString("Şu an veritabanı düzeltme ve silme modunda değil!"));
        QCOMPARE(script.shown().last().kind, Kind::Plain);
        QVERIFY(windowRef<ClassList>());

        ShelfList *shelves = openWindow<ShelfList>(false);
        // Return in the grid acts like "Seç" and gives the same refusal.
        QTest::keyClick(child(shelves, "DBGrid1"), Qt::Key_Return);
        QCOMPARE(script.lastText(), QString("Şu an veritabanı düzeltme ve silme modunda değil!"));

        // Appending a book row puts the book dataset into entry, so picking is allowed from here
        // on.
        DM->TKitap->append();
        // The search matches no shelf, so "Seç" has nothing to pick and DOLAPID stays null.
        edit(shelves, "edbul")->setText("yok böyle raf");
        script.clear();
        button(shelves, "spSec")->click();
        QCOMPARE(script.lastText(), QString("Seçilecek kayıt bulunamadı."));
        QVERIFY(DM->TKitap->field("DOLAPID").isNull());

        QLineEdit dateBox;
        // The picker moves focus to the box registered here once a category is chosen.
        bookPublicationDateBox() = &dateBox;
        dateBox.show();
        db->exec("INSERT INTO KATEGORI (KATEGORI, KOD) VALUES ('Tarih', '900')");
        settle();
        CategoryList *cats = openWindow<CategoryList>(false);
        QVERIFY(DM->QKategori->locate("KOD", "900"));
        QTest::keyClick(child(cats, "DBGrid1"), Qt::Key_Return);
        // Return in the grid copies the chosen category's id into the pending book row and closes
        // the list.
        QCOMPARE(DM->TKitap->field("KATEGORIID"), DM->QKategori->field("KATEGORIID"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!windowRef<CategoryList>());
        // Focus may be reported through any of these three paths, so the check accepts each of
        // them.
        QVERIFY(dateBox.hasFocus() || QApplication::focusWidget() == &dateBox || dateBox.window()->focusWidget() == &dateBox);
        // The appended book row is cancelled, so nothing is saved.
        DM->TKitap->cancel();
    }

    // Inside the main window all lists share one top-level window: Escape closes only
    // the list it was typed in, frame and all.
    void escapeClosesOnlyItsOwnChildWindow()
    {
        QMdiArea area;
        area.resize(900, 600);
        area.show();
        // With an MDI area set, the open functions put each list into a subwindow of this area.
        mdiArea() = &area;
        openClassList();
        openTitleList();
        QCOMPARE(area.subWindowList().size(), 2);
        ClassList *classes = windowRef<ClassList>();
        // The class list's parent widget is its subwindow frame, which is made active before
        // Escape.
        area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(classes->parentWidget()));
        QTest::keyClick(child(classes, "DBGrid1"), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!windowRef<ClassList>());
        QVERIFY(windowRef<TitleList>());
        // Escape removed the class list and its frame, leaving only the title list's subwindow.
        QCOMPARE(area.subWindowList().size(), 1);
        button(windowRef<TitleList>(), "spKapat")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(area.subWindowList().size(), 0);
        // The area is a local that is destroyed at the end of the test, so the global pointer is
        // cleared.
        mdiArea() = nullptr;
    }
};

// QTEST_MAIN creates the application and runs the slots; the moc include is needed for the
// Q_OBJECT class in this .cpp.
QTEST_MAIN(TestReference)
#include "tst_reference.moc"
