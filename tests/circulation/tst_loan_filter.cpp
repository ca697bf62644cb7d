/*
 * Checks the loan filter window: each criterion of the rg1 group runs a search whose titles are
 * compared with loans filled once in initTestCase, and the sort kept for title clicks, the list
 * criteria's combo boxes, the spreadsheet export and the messages for an empty list are checked as
 * well. The data is filled once and only read, except by emptyListSaysSo, which deletes class,
 * title and category rows and is declared last because QtTest runs slots in declaration order.
 * init closes the window, so each test opens a fresh one on the shared filter query.
 */
#include "WindowTests.h"
#include "TestDb.h"
#include "circulation/LoanFilterWindow.h"
#include "exchange/SheetReader.h"
#include "exchange/SheetWriter.h"
#include "shell/ListHabits.h"
#include "shell/MainWindow.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace windowtests;

// Loans of three members (two classes, two titles) on books of two categories, one
// title with a quote; one loan already returned.
class TestLoanFilter : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;

    // Opens or fetches the filter window the test works on.
    LoanFilterWindow *window() { return openWindow<LoanFilterWindow>(false); }
    // The KITAPADI column of the filter query's rows, in their listed order.
    QStringList found() { return column(DM->QOduncFiltre, QStringLiteral("KITAPADI")); }

    void fill()
    {
        // Class 1, title 1 and category 1 come from the test database itself; they appear as GENEL
        // in listCaptions.
        db->exec({"INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (2, 'ROMAN', '0002')",
                  "INSERT INTO SINIF (SINIFID, SINIF) VALUES (2, '9-A')",
                  "INSERT INTO UNVAN (UNVAN_ID, UNVAN, SURE, GUNBASCEZA, MAKSKITAP) VALUES (2, 'ÖĞRETMEN', 30, 1, 5)",
                  "INSERT INTO UYELER (UYEID, AD, SOYAD, OGRENCINO, SINIFID, UNVAN_ID) VALUES (1, 'Ali', 'Kaya', '1001', 2, 1)",
                  "INSERT INTO UYELER (UYEID, AD, SOYAD, OGRENCINO, SINIFID, UNVAN_ID) VALUES (2, 'Ayşe', 'Işık', '21001', 1, 2)",
                  "INSERT INTO UYELER (UYEID, AD, SOYAD, OGRENCINO, SINIFID, UNVAN_ID) VALUES (3, 'Ömer', 'Çelik', '300', 1, 1)"});
        // Each book's remaining columns are set after addBook through the set text; the doubled
        // quote in 'köy''de aşk' stores a single quote.
        const struct { int id; const char *title, *barcode, *demirbas; int category; const char *set; } books[] = {
            {1, "Çalıkuşu", "8690001000011", "d-1", 1, "YAZAR='Reşat Nuri', YAYINEVI='İnkılap', ISBN='975-10', KONUSU='aşk'"},
            {2, "Çalı Dibinde", "8690001000028", "D-2", 2, "YAZAR='Ahmet Ümit', YAZAR3='İlhan Berk', YAYINEVI='Yapı Kredi', ISBN='978-20', KONUSU='doğa'"},
            {3, "Kuyucaklı Yusuf'un Aşkı", "8690002000034", "D-3", 2, "YAZAR='Sabahattin Ali', YAYINEVI='YKY', KONUSU='köy''de aşk'"},
            {4, "Sinekli Bakkal", "8690002000041", "D-4", 1, "YAZAR='Halide Edip', KONUSU='aşk'"}};
        for (const auto &b : books) {
            db->addBook(b.id, b.title, b.barcode, b.demirbas, b.category, 1);
            db->exec(QStringLiteral("UPDATE KITAP SET %1 WHERE KITAP_ID = %2").arg(b.set).arg(b.id));
        }
        // member 1 has book 1 and brought book 4 back; members 2 and 3 have books 2 and 3
        const struct { int id, member, book, returned; } loans[] = {{1, 1, 1, 0}, {2, 2, 2, 0}, {3, 3, 3, 0}, {4, 1, 4, 1}};
        // All four loans share the same taking and due dates, which the export shows.
        for (const auto &l : loans)
            db->exec(QStringLiteral("INSERT INTO ODUNC (ODUNCID, UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID) "
                                    "VALUES (%1, %2, %3, DATE '2024-03-01', DATE '2024-03-16', %4, 1)")
                         .arg(l.id).arg(l.member).arg(l.book).arg(l.returned));
        // the shared lists read again, as at start-up (an event only re-reads their current row)
        for (data::Dataset *ds : {DM->TSinif, DM->TUnvan, DM->TKategori})
            ds->close();
    }
    // Criteria 10 and above pick a combo line by index; the others type the text; both then press
    // the query button.
    void search(LoanFilterWindow *w, int item, const QString &text, int line = 0)
    {
        pick(w, "rg1", item);
        if (item >= 10)
            control<QComboBox>(w, "cbBul")->setCurrentIndex(line);
        else
            control<QLineEdit>(w, "edbul")->setText(text);
        control<QPushButton>(w, "bSorgula")->click();
    }

private slots:
    void initTestCase()
    {
        db = new TestDb;
        // Filled once for the whole class, so the tests must not change the rows, apart from the
        // one declared last.
        fill();
    }
    void cleanupTestCase()
    {
        closeIfOpen<LoanFilterWindow>();
        delete db;
    }
    // A fresh window per test, so no criterion or text carries over from the one before.
    void init() { closeIfOpen<LoanFilterWindow>(); }

    void criteria_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QStringList>("titles");
        // Whether the returned order is checked; otherwise both lists are sorted before comparing.
        QTest::addColumn<bool>("ordered");
        const QStringList none;
        QTest::newRow("barcode exact") << 0 << "8690001000011" << 0 << QStringList{"Çalıkuşu"} << true;
        // The returned loan of book 4 is not found by its barcode, so searches list open loans
        // only.
        QTest::newRow("barcode of a returned loan") << 0 << "8690002000041" << 0 << none << true;
        QTest::newRow("title prefix, by title") << 1 << "çalı" << 0 << QStringList{"Çalı Dibinde", "Çalıkuşu"} << true;
        QTest::newRow("title with a quote") << 1 << "kuyucaklı yusuf'un" << 0 << QStringList{"Kuyucaklı Yusuf'un Aşkı"} << true;
        // The third author İlhan is found by lower-case ilhan, the dotted capital matching i.
        QTest::newRow("author: third, dotted capital") << 2 << "ilhan" << 0 << QStringList{"Çalı Dibinde"} << false;
        QTest::newRow("publisher, by publisher") << 3 << "y" << 0 << QStringList{"Çalı Dibinde", "Kuyucaklı Yusuf'un Aşkı"} << true;
        QTest::newRow("inventory number, any case") << 4 << "d-1" << 0 << QStringList{"Çalıkuşu"} << false;
        QTest::newRow("ISBN prefix") << 5 << "975" << 0 << QStringList{"Çalıkuşu"} << false;
        QTest::newRow("keyword with a quote") << 6 << "'de" << 0 << QStringList{"Kuyucaklı Yusuf'un Aşkı"} << false;
        // "aş" matches three keywords, but Sinekli Bakkal's loan is returned, leaving two titles.
        QTest::newRow("keyword anywhere, open loans") << 6 << "aş" << 0 << QStringList{"Kuyucaklı Yusuf'un Aşkı", "Çalıkuşu"} << false;
        QTest::newRow("member number exact") << 7 << "1001" << 0 << QStringList{"Çalıkuşu"} << false;
        // "yş" lies inside Ayşe, so the name search matches anywhere in the name.
        QTest::newRow("member name anywhere") << 8 << "yş" << 0 << QStringList{"Çalı Dibinde"} << false;
        QTest::newRow("member surname, dotless i") << 9 << "ışı" << 0 << QStringList{"Çalı Dibinde"} << false;
        // No surname contains o', and the quote in the text causes no error.
        QTest::newRow("surname with a quote") << 9 << "o'" << 0 << none << false;
        QTest::newRow("class 9-A") << 10 << "" << 1 << QStringList{"Çalıkuşu"} << false;
        QTest::newRow("class GENEL") << 10 << "" << 0 << QStringList{"Kuyucaklı Yusuf'un Aşkı", "Çalı Dibinde"} << false;
        QTest::newRow("title ÖĞRETMEN") << 11 << "" << 1 << QStringList{"Çalı Dibinde"} << false;
        QTest::newRow("category ROMAN") << 12 << "" << 1 << QStringList{"Kuyucaklı Yusuf'un Aşkı", "Çalı Dibinde"} << false;
    }
    void criteria()
    {
        QFETCH(int, item);
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QStringList, titles);
        QFETCH(bool, ordered);
        LoanFilterWindow *w = window();
        search(w, item, text, line);
        QStringList got = found();
        // Unordered rows are compared as sorted lists, so only the set of titles counts.
        if (!ordered) {
            got.sort();
            titles.sort();
        }
        QCOMPARE(got, titles);
        // a search resets the shared sort memory
        QCOMPARE(sortMemory2().field, QString("AD"));
        QCOMPARE(sortMemory2().direction, QString("DESC"));
    }

    void listCaptions_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("ids");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("class") << 10 << "Sınıf" << "cbSinifID" << QStringList{"GENEL", "9-A"};
        QTest::newRow("title") << 11 << "Ünvan" << "cbUnvanID" << QStringList{"GENEL", "ÖĞRETMEN"};
        QTest::newRow("category") << 12 << "Kategori" << "cbkat" << QStringList{"0000 GENEL", "0002 ROMAN"};
    }
    void listCaptions()
    {
        QFETCH(int, item);
        QFETCH(QString, caption);
        QFETCH(QString, ids);
        QFETCH(QStringList, lines);
        LoanFilterWindow *w = window();
        // chosen twice: one line per row, not two
        pick(w, "rg1", item);
        pick(w, "rg1", item);
        auto *list = control<QComboBox>(w, "cbBul");
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        QCOMPARE(shown, lines);
        // The hidden id combo holds the same number of rows, and its current index follows the
        // visible list.
        QCOMPARE(control<QComboBox>(w, ids)->count(), lines.size());
        QCOMPARE(list->currentIndex(), 0);
        list->setCurrentIndex(1);
        QCOMPARE(control<QComboBox>(w, ids)->currentIndex(), 1);
        QCOMPARE(control<QGroupBox>(w, "gb1")->title(), caption);
        QCOMPARE(control<QLineEdit>(w, "Edit2")->text(), "Seçilecek " + caption);
        // List criteria hide the text box; choosing ISBN shows it again with its own prompt.
        QVERIFY(!control<QLineEdit>(w, "edbul")->isVisibleTo(w));
        pick(w, "rg1", 5);
        QCOMPARE(control<QLineEdit>(w, "Edit2")->text(), QString("Aranılacak ISBN numarası"));
        QVERIFY(control<QLineEdit>(w, "edbul")->isVisibleTo(w));
    }

    void opensSortedByTitleWithEmptyBarcode()
    {
        LoanFilterWindow *w = window();
        QCOMPARE(w->windowTitle(), QString("Ödünç Tablosu Filtreleme"));
        // The window opens sorted by title ascending and, with an empty barcode, lists no rows.
        QVERIFY(DM->QOduncFiltre->sql().endsWith(" ORDER BY KITAPADI ASC"));
        QVERIFY(found().isEmpty());
    }

    // The title click searches again from the controls as they are: returned loans too,
    // and the member number anywhere in the number.
    void titleClicks()
    {
        LoanFilterWindow *w = window();
        // The exact member number 1001 finds only Ali's open loan.
        search(w, 7, "1001");
        QCOMPARE(found(), QStringList{"Çalıkuşu"});
        auto *grid = control<widgets::DBGrid>(w, "DBGrid1");
        emit grid->titleClicked("KITAPADI");   // another field: no direction
        QVERIFY(DM->QOduncFiltre->sql().endsWith(" ORDER BY KITAPADI"));
        // The click searches again: Ali's returned Sinekli Bakkal is listed too, and 1001 inside
        // Ayşe's 21001 adds Çalı Dibinde.
        QCOMPARE(found(), (QStringList{"Çalı Dibinde", "Çalıkuşu", "Sinekli Bakkal"}));
        emit grid->titleClicked("KITAPADI");   // the stored DESC toggles
        QVERIFY(DM->QOduncFiltre->sql().endsWith(" ORDER BY KITAPADI ASC"));
        emit grid->titleClicked("KITAPADI");
        QVERIFY(DM->QOduncFiltre->sql().endsWith(" ORDER BY KITAPADI DESC"));
        QCOMPARE(found(), (QStringList{"Sinekli Bakkal", "Çalıkuşu", "Çalı Dibinde"}));
        // after a search the first click on "Üye Adı" sorts ascending
        search(w, 1, "");
        emit grid->titleClicked("AD");
        QVERIFY(DM->QOduncFiltre->sql().endsWith(" ORDER BY AD ASC"));
        // All four loans, Ali's two among them, sorted by first name ascending.
        QCOMPARE(column(DM->QOduncFiltre, "AD"), (QStringList{"Ali", "Ali", "Ayşe", "Ömer"}));
        // a column whose name other tables share too
        emit grid->titleClicked("BARKODNO");
        QCOMPARE(column(DM->QOduncFiltre, "BARKODNO").first(), QString("8690001000011"));
        // the shared sort memory leads the member's loans window on from here
        QCOMPARE(sortMemory2().field, QString("BARKODNO"));
    }

    void enterOnSearchSelectsText()
    {
        LoanFilterWindow *w = window();
        pick(w, "rg1", 8);
        auto *box = control<QLineEdit>(w, "edbul");
        box->setText("ali");
        // Return on the query button runs the search and leaves the search text selected.
        QTest::keyClick(control<QPushButton>(w, "bSorgula"), Qt::Key_Return);
        QCOMPARE(found(), QStringList{"Çalıkuşu"});
        QCOMPARE(box->selectedText(), QString("ali"));
        // Escape in the grid closes the window
        QTest::keyClick(control<widgets::DBGrid>(w, "DBGrid1"), Qt::Key_Escape);
        flushDeletes();
        QVERIFY(!windowExists<LoanFilterWindow>());
    }

    // The listed loans as a sheet of 22 columns, the barcode in column E with 13 digits.
    void exportResult()
    {
        LoanFilterWindow *w = window();
        search(w, 12, "", 1);
        emit control<widgets::DBGrid>(w, "DBGrid1")->titleClicked("KITAPADI");
        QTemporaryDir dir;
        msg::Script boxes;
        // Writing the file reports success in one message box.
        w->exportResult(dir.filePath("ödünç.xlsx"));
        QCOMPARE(boxes.texts(), QStringList{"Veriler Excel dosyasına başarıyla aktarıldı."});
        const exchange::ReadResult r = exchange::readSheet(dir.filePath("ödünç.xlsx"));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.sheet.rows[0], (QStringList{"Üye Adı", "Üye Soyadı", "Sınıf", "Ünvan", "Barkod No", "Kitap Adı",
                                               "Kitap Kategori", "Alış Tarihi", "Geliş Tarihi", "Sayfa Sayısı", "Cilt",
                                               "Baskısı", "Yazar (1)", "Yazar (2)", "Yazar (3)", "Demirbaş No", "ISBN",
                                               "Anahtar Sözcük", "Yayınevi", "Kişi/Öğrenci No", "Telefon", "TC Kimlik No"}));
        QCOMPARE(r.sheet.style(21).fill, exchange::paletteColour(36));
        // The header row plus the two ROMAN loans.
        QCOMPARE(r.sheet.rowCount(), 3);
        const QStringList first = r.sheet.rows[1];
        // Çalı Dibinde sorts before Kuyucaklı, so Ayşe's loan is the first data row.
        QCOMPARE(first.mid(0, 9), (QStringList{"Ayşe", "Işık", "GENEL", "ÖĞRETMEN", "8690001000028", "Çalı Dibinde", "ROMAN",
                                               "01.03.2024", "16.03.2024"}));
        // Column index 19, the member number, holds Ayşe's 21001.
        QCOMPARE(first.value(19), QString("21001"));
        QCOMPARE(r.sheet.text(2, 5), QString("Kuyucaklı Yusuf'un Aşkı"));
    }

    void bothCommandsOpenOneWindow()
    {
        MainWindow ana;
        QVERIFY(ana.dnTablosuFiltreleme1->isEnabled());
        // Both menu commands bring up the same window instead of opening a second one.
        ana.dnTablosuFiltreleme1->trigger();
        LoanFilterWindow *first = windowRef<LoanFilterWindow>();
        QVERIFY(first);
        ana.dnTablosudetaylFiltreleme1->trigger();
        QCOMPARE(windowRef<LoanFilterWindow>(), first);
        closeIfOpen<LoanFilterWindow>();
    }

    // (last: it empties the class, title and category tables)
    void emptyListSaysSo_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("titleClick");
        QTest::newRow("class, search") << 10 << "SINIF" << "Seçilebilecek sınıf bulunamadı." << false;
        QTest::newRow("class, title click") << 10 << "SINIF" << "Seçilebilecek sınıf bulunamadı." << true;
        QTest::newRow("title, search") << 11 << "UNVAN" << "Seçilebilecek ünvan bulunamadı." << false;
        QTest::newRow("category, title click") << 12 << "KATEGORI" << "Seçilebilecek kategori bulunamadı." << true;
    }
    void emptyListSaysSo()
    {
        QFETCH(int, item);
        QFETCH(QString, table);
        QFETCH(QString, message);
        QFETCH(bool, titleClick);
        // The whole table is emptied and the shared lists closed, so the window reads them back
        // empty.
        db->exec("DELETE FROM " + table);
        for (data::Dataset *ds : {DM->TSinif, DM->TUnvan, DM->TKategori})
            ds->close();
        LoanFilterWindow *w = window();
        // The query text is kept to show that no search runs once the list is empty.
        const QString before = DM->QOduncFiltre->sql();
        msg::Script boxes;
        pick(w, "rg1", item);
        // The chosen list criterion fills no lines.
        QCOMPARE(control<QComboBox>(w, "cbBul")->count(), 0);
        if (titleClick)
            emit control<widgets::DBGrid>(w, "DBGrid1")->titleClicked("AD");
        else
            control<QPushButton>(w, "bSorgula")->click();
        // Both the query button and a title click show the matching message and leave the query
        // text as it was.
        QCOMPARE(boxes.texts(), QStringList{message});
        QCOMPARE(DM->QOduncFiltre->sql(), before);
    }
};

QTEST_MAIN(TestLoanFilter)
#include "tst_loan_filter.moc"
