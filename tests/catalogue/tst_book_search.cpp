/*
 * Drives the book search window against a small catalogue built once in initTestCase, reading what
 * it finds from DM->QKitapAra. search() picks a criterion in rg1, types into edbul and presses
 * Return; found() reads the titles back. One window, w, serves every slot, so each slot starts
 * from the criterion, text and result the previous one left. emptyListSaysSo runs last because it
 * deletes every shelf row. Other slots check captions, the lending-state icon, export to a sheet,
 * and how the main window shows the same instance again.
 */
#include "WindowTests.h"
#include "TestDb.h"
#include "catalogue/BookSearchQueries.h"
#include "catalogue/BookSearchWindow.h"
#include "common/Text.h"
#include "exchange/SheetReader.h"
#include "exchange/SheetWriter.h"
#include "shell/MainWindow.h"
#include "shell/ProgressWindow.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace windowtests;

// A small catalogue with Turkish titles, one with a quote, on two categories and two
// shelves, plus a book whose shelf row is missing.
class TestBookSearch : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;
    // Taken once from bookSearchWindow() and deleted in cleanupTestCase; keptForTheRun checks that
    // the same pointer comes back.
    BookSearchWindow *w = nullptr;

    // Adds the book, then runs set as a raw SET clause on its row. Values in set are therefore SQL
    // literals, with quotes doubled, as in book 3's keyword.
    void book(int id, const QString &title, const QString &barcode, const QString &demirbas, int category, int shelf,
              const QString &set)
    {
        db->addBook(id, title, barcode, demirbas, category, shelf);
        db->exec(QStringLiteral("UPDATE KITAP SET %1 WHERE KITAP_ID = %2").arg(set).arg(id));
    }
    // Inserts loan id for member 1 and user 1. taken and due become DATE literals, and returned is
    // written to GELDIMI as given: 1 for back, 0 for still out.
    void loan(int id, int book, const QString &taken, const QString &due, int returned)
    {
        db->exec(QStringLiteral("INSERT INTO ODUNC (ODUNCID, UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID) "
                                "VALUES (%1, 1, %2, DATE '%3', DATE '%4', %5, 1)")
                     .arg(id).arg(book).arg(taken, due).arg(returned));
    }
    // Titles in the dataset's own order, which criteria() compares directly when a row is ordered.
    QStringList found() { return column(DM->QKitapAra, QStringLiteral("KITAPADI")); }
    void search(int item, const QString &text)
    {
        // pick chooses the criterion first, because the criterion decides whether edbul or the
        // combo box is shown.
        pick(w, "rg1", item);
        auto *box = control<QLineEdit>(w, "edbul");
        box->setText(text);
        // Return in the box starts the search; criteria() then checks that the text was left
        // selected.
        QTest::keyClick(box, Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        db = new TestDb;
        // Category 2 and shelf 2 join the rows the test database already holds (listCriteria
        // expects 0000 GENEL and GENEL on the first lines), and member 1 is the borrower the loans
        // refer to.
        db->exec({QStringLiteral("INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (2, 'ROMAN', '0002')"),
                  QStringLiteral("INSERT INTO DOLAP (DOLAPID, DOLAPADI) VALUES (2, 'A RAFI')"),
                  QStringLiteral("INSERT INTO UYELER (UYEID, AD, SOYAD, SINIFID, UNVAN_ID) VALUES (1, 'Ali', 'Kaya', 1, 1)")});
        // Book 1's inventory number is in lower case, for the case-blind inventory search; its
        // publisher begins with a dotted capital İ.
        book(1, "Çalıkuşu", "8690001000011", "d-1", 1, 1,
             "YAZAR='Reşat Nuri', YAYINEVI='İnkılap', ISBN='975-10', KONUSU='aşk ve öğretmenlik'");
        book(2, "Çalı Dibinde", "8690001000028", "D-2", 2, 2,
             "YAZAR='Ahmet Ümit', YAZAR3='İlhan Berk', YAYINEVI='Yapı Kredi', ISBN='978-20', KONUSU='doğa'");
        book(3, "Kuyucaklı Yusuf'un Aşkı", "8690002000034", "D-3", 2, 1,
             "YAZAR='Sabahattin Ali', YAYINEVI='YKY', KONUSU='köy''de aşk'");
        // Book 4 points at shelf 99, which has no row, so a search that joins the shelf table
        // never lists it ('title of a book without shelf').
        book(4, "Sinekli Bakkal", "8690002000041", "D-4", 1, 99, "YAZAR='Halide Edip', KONUSU='aşk'");
        // 1: lent and returned; 2: returned, then lent again; 3: never lent
        loan(1, 1, "2024-01-02", "2024-01-17", 1);
        // Book 2 has two loans: the earlier one was returned and the later one is still out, so
        // its state must come from the later one.
        loan(2, 2, "2024-02-01", "2024-02-16", 1);
        loan(3, 2, "2024-03-01", "2024-03-16", 0);
        // the shared lists read again, as at start-up (an event only re-reads their current row)
        DM->TKategori->close();
        DM->TDolap->close();
        w = bookSearchWindow();
    }
    void cleanupTestCase()
    {
        delete w;
        delete db;
    }

    // item is the rg1 index as the rows use it: 0 barcode, 1 title, 2 author, 3 publisher, 4
    // inventory number, 5 ISBN, 6 keyword. When ordered is false, both lists are sorted before
    // they are compared.
    void criteria_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("ordered");
        const QStringList none;
        QTest::newRow("barcode exact") << 0 << "8690001000028" << QStringList{"Çalı Dibinde"} << true;
        // The barcode is matched whole, so a leading part of it finds nothing.
        QTest::newRow("barcode no prefix") << 0 << "869000100" << none << true;
        QTest::newRow("title prefix, Turkish case, by title") << 1 << "çalı" << QStringList{"Çalı Dibinde", "Çalıkuşu"} << true;
        QTest::newRow("title with a quote") << 1 << "kuyucaklı yusuf'un" << QStringList{"Kuyucaklı Yusuf'un Aşkı"} << true;
        QTest::newRow("title not in the middle") << 1 << "kuşu" << none << true;
        // A typed % stays a LIKE wildcard, so '%kuşu' reaches inside a title even though the title
        // search matches from the beginning.
        QTest::newRow("title keeps % as wildcard") << 1 << "%kuşu" << QStringList{"Çalıkuşu"} << true;
        QTest::newRow("title of a book without shelf") << 1 << "sinekli" << none << true;
        // The third author of book 2 is found by its beginning.
        QTest::newRow("author: beginning of the third") << 2 << "ilhan" << QStringList{"Çalı Dibinde"} << false;
        QTest::newRow("author: beginning of the first") << 2 << "SABAH" << QStringList{"Kuyucaklı Yusuf'un Aşkı"} << false;
        // 'i' upper-cases to the dotted İ and so matches İnkılap, but not Yapı Kredi or YKY, which
        // start with Y.
        QTest::newRow("publisher, dotted capital") << 3 << "i" << QStringList{"Çalıkuşu"} << true;
        QTest::newRow("publisher prefix") << 3 << "y" << QStringList{"Çalı Dibinde", "Kuyucaklı Yusuf'un Aşkı"} << true;
        QTest::newRow("inventory number, any case") << 4 << "d-1" << QStringList{"Çalıkuşu"} << false;
        // The inventory number is compared whole, ignoring case, so 'D' alone matches no book.
        QTest::newRow("inventory number exact") << 4 << "D" << none << false;
        QTest::newRow("ISBN prefix") << 5 << "978" << QStringList{"Çalı Dibinde"} << false;
        // Both ISBNs start with 97. This row expects ISBN order, 975-10 before 978-20, which is
        // the reverse of title order.
        QTest::newRow("ISBN short prefix, in ISBN order") << 5 << "97" << QStringList{"Çalıkuşu", "Çalı Dibinde"} << true;
        QTest::newRow("keyword anywhere") << 6 << "AŞK" << QStringList{"Çalıkuşu", "Kuyucaklı Yusuf'un Aşkı"} << false;
        // The quote reaches the engine as part of the text and matches köy'de in book 3's keyword.
        QTest::newRow("keyword with a quote") << 6 << "'de" << QStringList{"Kuyucaklı Yusuf'un Aşkı"} << false;
    }
    void criteria()
    {
        QFETCH(int, item);
        QFETCH(QString, text);
        QFETCH(QStringList, titles);
        QFETCH(bool, ordered);
        search(item, text);
        QStringList got = found();
        // Rows whose order the window does not fix are sorted on both sides before they are
        // compared.
        if (!ordered) {
            got.sort();
            titles.sort();
        }
        QCOMPARE(got, titles);
        // Enter leaves the text selected for the next search
        QCOMPARE(control<QLineEdit>(w, "edbul")->selectedText(), text);
    }

    void listCriteria_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QStringList>("titles");
        // line -1 leaves the list as it opens, with its first line already current, and searches
        // with that line.
        QTest::newRow("category: first line chosen at once") << 7 << -1 << "0000 GENEL" << QStringList{"Çalıkuşu"};
        QTest::newRow("category ROMAN") << 7 << 1 << "0000 GENEL" << QStringList{"Çalı Dibinde", "Kuyucaklı Yusuf'un Aşkı"};
        QTest::newRow("shelf GENEL") << 8 << 0 << "GENEL" << QStringList{"Çalıkuşu", "Kuyucaklı Yusuf'un Aşkı"};
        QTest::newRow("shelf A RAFI") << 8 << 1 << "GENEL" << QStringList{"Çalı Dibinde"};
    }
    void listCriteria()
    {
        QFETCH(int, item);
        QFETCH(int, line);
        QFETCH(QString, firstLine);
        QFETCH(QStringList, titles);
        pick(w, "rg1", item);
        auto *list = control<QComboBox>(w, "cbbul");
        // List criteria replace the text box with the combo box cbbul.
        QVERIFY(list->isVisibleTo(w));
        QVERIFY(!control<QLineEdit>(w, "edbul")->isVisibleTo(w));
        QCOMPARE(list->itemText(0), firstLine);
        QCOMPARE(list->currentIndex(), 0);
        if (line >= 0)
            list->setCurrentIndex(line);
        // the hidden id list follows the visible one
        auto *ids = control<QComboBox>(w, item == 7 ? "CBKAT" : "CBDOLAP");
        // The id combo is picked by criterion: CBKAT for category (7), CBDOLAP for shelf (8).
        QCOMPARE(ids->currentIndex(), list->currentIndex());
        // bkitapbul searches by the chosen line.
        control<QPushButton>(w, "bkitapbul")->click();
        QStringList got = found();
        got.sort();
        titles.sort();
        QCOMPARE(got, titles);
        // Edit2 holds the caption for the chosen list criterion.
        QCOMPARE(control<QLineEdit>(w, "Edit2")->text(), QString("Seçilecek ") + (item == 7 ? "Kategori" : "Dolap Adı"));
    }

    void captions()
    {
        // the ISBN caption reads in lower case, as it always did
        pick(w, "rg1", 5);
        // The box title and the Edit2 caption both change with the criterion.
        QCOMPARE(control<QGroupBox>(w, "gb1")->title(), QString("ISBN numarası"));
        QCOMPARE(control<QLineEdit>(w, "Edit2")->text(), QString("Aranılacak ISBN numarası"));
        // ISBN is a text criterion, so the text box comes back in place of the list.
        QVERIFY(control<QLineEdit>(w, "edbul")->isVisibleTo(w));
        QVERIFY(!control<QComboBox>(w, "cbbul")->isVisibleTo(w));
    }

    // The state and dates of the latest loan, one row per book.
    void lendingState_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<bool>("lent");
        QTest::addColumn<QString>("taken");
        // taken is the expected display of ALISTAR from the latest loan; the book that was never
        // lent shows empty text.
        QTest::newRow("returned: available, dates of that loan") << "8690001000011" << false << "02.01.2024";
        QTest::newRow("lent again: lent, the new dates") << "8690001000028" << true << "01.03.2024";
        QTest::newRow("never lent: available, no dates") << "8690002000034" << false << "";
    }
    void lendingState()
    {
        QFETCH(QString, barcode);
        QFETCH(bool, lent);
        QFETCH(QString, taken);
        // Searching by a barcode is exact, so exactly one row comes back.
        search(0, barcode);
        data::Dataset *q = DM->QKitapAra;
        QCOMPARE(found().size(), 1);
        QCOMPARE(widgets::displayText(q->field("ALISTAR")), taken);
        // booksearch::isLent reads the lent state from GELDIMI.
        QCOMPARE(booksearch::isLent(q->field("GELDIMI")), lent);
        // the grid draws the picture of that state in the "D" column, and no text
        auto *grid = control<widgets::DBGrid>(w, "DBGrid1");
        // The cell is found through the model's column for GELDIMI, not by a fixed position.
        const QModelIndex cell = grid->model()->index(0, grid->datasetModel()->fieldColumn("GELDIMI"));
        const QIcon icon = grid->model()->data(cell, Qt::DecorationRole).value<QIcon>();
        const QIcon expected(lent ? ":/img/ic_uyede.svg" : ":/img/ic_kutuphanede.svg");
        // QIcon has no equality, so both icons are drawn at 15x15 and the images are compared.
        QCOMPARE(icon.pixmap(15, 15).toImage(), expected.pixmap(15, 15).toImage());
        QVERIFY(grid->model()->data(cell, Qt::DisplayRole).toString().isEmpty());
    }

    // The result as a sheet: headings, then one row per book in the grid's order; the
    // success message only once the file is written.
    void exportResult()
    {
        // A title search for 'çalı' leaves two books, listed by title, to export.
        search(1, "çalı");
        QTemporaryDir dir;
        // Records the message boxes shown from here on, read back through texts() and shown().
        msg::Script boxes;
        w->exportResult(dir.filePath("sonuç"));   // the extension of what is written is added
        QCOMPARE(boxes.texts(), QStringList{"Veriler Excel dosyasına başarıyla aktarıldı."});
        QCOMPARE(boxes.shown().first().title, QString("İşlam Tamam"));
        // FBAR is hidden once the export ends, and its title still shows the last step, 2/2 for
        // the two books.
        QVERIFY(FBAR && !FBAR->isVisible());
        QCOMPARE(FBAR->windowTitle(), QString("2/2 Excel  dosyasına aktarılıyor..."));
        const exchange::ReadResult r = exchange::readSheet(dir.filePath("sonuç.xlsx"));
        QVERIFY2(r.ok, qPrintable(r.error));
        // Three rows: the heading row plus the two found books.
        QCOMPARE(r.sheet.rowCount(), 3);
        QCOMPARE(r.sheet.rows[0], (QStringList{"Barkod Numarası", "Kitap Adı", "Cilt", "Yayınevi", "Demirbaş No", "Yazar (1)",
                                               "Yazar (2)", "Yazar (3)", "ISBN Numarası", "Basım Tarihi", "Sayfa Sayısı",
                                               "Baskısı", "Anahtar Sözcükler"}));
        // Each of the 13 heading cells must be bold and filled with the same palette colour.
        for (int c = 0; c < 13; ++c) {
            QVERIFY(r.sheet.style(c).bold);
            QCOMPARE(r.sheet.style(c).fill, exchange::paletteColour(36));
        }
        // Row 1 is Çalı Dibinde because the grid lists it before Çalıkuşu; column 7 is "Yazar (3)"
        // and column 12 "Anahtar Sözcükler".
        QCOMPARE(r.sheet.text(1, 0), QString("8690001000028"));
        QCOMPARE(r.sheet.text(1, 1), QString("Çalı Dibinde"));
        QCOMPARE(r.sheet.text(1, 7), QString("İlhan Berk"));
        QCOMPARE(r.sheet.text(2, 1), QString("Çalıkuşu"));
        QCOMPARE(r.sheet.text(2, 12), QString("aşk ve öğretmenlik"));

        // nothing found: the heading row alone
        boxes.clear();
        search(0, "yok");
        // The name already ends in an upper-case .XLSX, and the sheet is read back under that
        // exact name.
        w->exportResult(dir.filePath("bos.XLSX"));
        const exchange::ReadResult empty = exchange::readSheet(dir.filePath("bos.XLSX"));
        QVERIFY2(empty.ok, qPrintable(empty.error));
        QCOMPARE(empty.sheet.rowCount(), 1);

        // a file that cannot be written is named, and no success is claimed
        boxes.clear();
        // The folder yok does not exist in the temporary directory, so writing fails.
        w->exportResult(dir.filePath("yok/liste.xlsx"));
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(boxes.shown().first().kind, msg::Kind::Warning);
        // The single warning names the file that could not be written.
        QVERIFY(boxes.lastText().contains("liste.xlsx"));
    }

    // One window for the run: shown modally by the menu and the tool button, closed only
    // hidden, with its criterion, text and result there again next time.
    void keptForTheRun()
    {
        // Leaves the text çalı and its two-book result, which must still be there when the window
        // is shown.
        search(1, "çalı");
        MainWindow ana;
        bool modal = false;
        QString text;
        int rows = -1;
        // The window runs modally and trigger() returns only after it closes, so the checks run
        // from a zero-delay timer inside its loop and end by clicking BitBtn2.
        QTimer::singleShot(0, [&] {
            modal = w->isModal() && w->isVisible();
            text = control<QLineEdit>(w, "edbul")->text();
            rows = DM->QKitapAra->rowCount();
            QTest::keyClick(control<widgets::DBGrid>(w, "DBGrid1"), Qt::Key_Escape);   // Escape does not close it
            QVERIFY(w->isVisible());
            control<QPushButton>(w, "BitBtn2")->click();
        });
        // The menu action shows the window.
        ana.KitapArama1->trigger();
        QVERIFY(modal);
        QCOMPARE(text, QString("çalı"));
        QCOMPARE(rows, 2);
        QVERIFY(!w->isVisible());
        // Closing only hid it, so bookSearchWindow() returns the same instance.
        QCOMPARE(bookSearchWindow(), w);
        // The second path, the tool button barama, shows it again; close() ends that modal run.
        QTimer::singleShot(0, [&] {
            modal = w->isVisible();
            w->close();
        });
        ana.barama->click();
        QVERIFY(modal);
        QCOMPARE(bookSearchWindow(), w);
        // The result from the first search is still in QKitapAra.
        QCOMPARE(found(), (QStringList{"Çalı Dibinde", "Çalıkuşu"}));
    }

    // (last: it empties the shelf table)
    void emptyListSaysSo()
    {
        // every shelf gone: nothing to choose, so nothing is searched
        search(1, "çalı");
        // Every shelf row is deleted under the open window.
        db->exec("DELETE FROM DOLAP");
        settle();
        // Closing TDolap makes the shelf list read the empty table when the shelf criterion is
        // picked.
        DM->TDolap->close();
        msg::Script boxes;
        // Shelf is criterion 8, so its list is filled from the now empty table.
        pick(w, "rg1", 8);
        QCOMPARE(control<QComboBox>(w, "cbbul")->count(), 0);
        control<QPushButton>(w, "bkitapbul")->click();
        QCOMPARE(boxes.texts(), QStringList{"Seçilebilecek dolap bulunamadı."});
        QCOMPARE(found(), (QStringList{"Çalı Dibinde", "Çalıkuşu"}));   // the last result stays
    }
};

QTEST_MAIN(TestBookSearch)
#include "tst_book_search.moc"
