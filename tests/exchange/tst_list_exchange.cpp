/*
 * Drives the book and member exchange windows, the overdue-list window and the command line
 * against a test database that is reset before each test. initTestCase writes two CSV lists and
 * has LibreOffice convert them to xlsx, ods and xls. The import tests load these files into a
 * window's grid, then call sendToDatabase, which marks faulty cells with tooltips and colour and
 * asks questions answered in advance through msg::Script. Exports are read back with readSheet, or
 * imported again into an emptied database and compared row by row. The windows are single kept
 * instances, shown through books() and members() and deleted only in cleanupTestCase.
 */
#include "SheetFiles.h"
#include "TestDb.h"
#include "WindowTests.h"
#include "exchange/CommandLine.h"
#include "exchange/ExchangeWindow.h"
#include "exchange/Export.h"
#include "exchange/Lists.h"
#include "exchange/OverdueExportWindow.h"
#include "exchange/SheetReader.h"
#include "exchange/SheetWriter.h"
#include "data/TDM.h"
#include "common/Paths.h"
#include "shell/MainWindow.h"
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace exchange;
using msg::Kind;

namespace {

// Each piece is 23 characters. Six pieces less the trailing space give 137, above the
// 100-character limit. Cutting keeps the first 100, which end in "Çok uzun".
const QString kLong = QString(QStringLiteral("Çok uzun bir kitap adı ")).repeated(6).trimmed();   // > 100

// Every row of a statement as text, for comparing two databases' lists.
QList<QStringList> rowsOf(TestDb &db, const QString &sql)
{
    data::Query q(db.dm()->IBTransaction, QStringLiteral("rows"), sql);
    q.open();
    q.fetchAll();
    QList<QStringList> out;
    for (int r = 0; r < q.rowCount(); ++r) {
        QStringList cells;
        // Every value is turned to text, so lists from two databases compare cell by cell as
        // strings.
        for (const QVariant &v : q.rowValues(r))
            cells << v.toString();
        out << cells;
    }
    return out;
}

void setRow(QTableWidget *grid, int row, const QStringList &cells)
{
    // The grid grows only when the row is past its end. Every column is filled, and cells beyond
    // the given list come out empty through value(c), so a short list leaves no missing items.
    if (grid->rowCount() <= row)
        grid->setRowCount(row + 1);
    for (int c = 0; c < grid->columnCount(); ++c)
        grid->setItem(row, c, new QTableWidgetItem(cells.value(c)));
}

// A screenshot for the record, when asked for.
void shoot(QWidget *w, const QString &name)
{
    // A screenshot is saved only when DAVRIK_SHOT_DIR is set; otherwise the call does nothing.
    const QString dir = qEnvironmentVariable("DAVRIK_SHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}

class TestListExchange : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;
    QTemporaryDir dir;
    // Converted once in initTestCase and read by several tests.
    QString booksXlsx, booksOds, membersXls;

    BookExchangeWindow *books()
    {
        // Both helpers return the kept window, show it and run FormShow on every call, so each
        // test starts from what FormShow sets up.
        BookExchangeWindow *w = BookExchangeWindow::instance();
        w->show();
        w->FormShow();
        return w;
    }
    MemberExchangeWindow *members()
    {
        MemberExchangeWindow *w = MemberExchangeWindow::instance();
        w->show();
        w->FormShow();
        return w;
    }
    int count(const QString &table) { return db->count(QStringLiteral("SELECT COUNT(*) FROM ") + table); }

private slots:
    void initTestCase()
    {
        db = new TestDb;
        QVERIFY(dir.isValid());
        // A book list as a school brings it: heading row, a barcode stored as a number, an
        // empty row in the middle, a new category and shelf, Turkish letters, a page count
        // that is no number.
        sheetfiles::writeUtf8(dir.filePath(QStringLiteral("kitaplar.csv")),
                              QStringLiteral(
                                  "Barkod No,Kitap Adı,Yayınevi,1.Yazar,2.Yazar,3.Yazar,Cilt,Baskı,Demirbaş No,Sayfa Sayısı,Kategori,Dolap No,Basım Tarihi,ISBN\n"
                                  "8690001000015,Çalıkuşu,İnkılâp,Reşat Nuri Güntekin,,,1,3,D-1,\"0412\",Roman,Dolap Ğ,1922,975-10-0001-1\n"
                                  ",,,,,,,,,,,,,\n"
                                  ",Şeker Portakalı,Can,José Mauro,,,,,D-2,12a,,,,\n"
                                  "8690001000022,Küçük Prens,Can,Saint-Exupéry,,,2,,D-3,96,Roman,,,\n"));
        // Four data rows: two share class 9-A, one is empty, and 1003 collides with the member
        // that membersMakeClassesAndTitles adds first.
        sheetfiles::writeUtf8(dir.filePath(QStringLiteral("uyeler.csv")),
                              QStringLiteral("Adı,Soyadı,Öğrenci No,TC Kimlik No,Telefon,E-posta,Adres,Şehir,Sınıf,Ünvan\n"
                                             "Ayşe,Işık,1001,12345678901,5551112233,ayse@okul.k12.tr,Çarşı Sk. 3,İzmir,9-A,Öğrenci\n"
                                             "Oğuz,Çelik,1002,,,,,,9-A,\n"
                                             ",,,,,,,,,\n"
                                             "Gül,Şahin,1003,,,,,,,Öğretmen\n"));
        // Following the column-list form described with sheetfiles::convert, columns 2 and 9 are
        // read as text, and the barcode and page columns take format 1. The command-line test
        // later finds the quoted "0412" page count stored as 412.
        booksXlsx = sheetfiles::convert(dir.filePath(QStringLiteral("kitaplar.csv")), QStringLiteral("xlsx"), dir.path(),
                                        QStringLiteral("1/1/2/2/9/2/10/1"));
        QVERIFY(!booksXlsx.isEmpty());
        booksOds = sheetfiles::convert(dir.filePath(QStringLiteral("kitaplar.csv")), QStringLiteral("ods"), dir.path(),
                                       QStringLiteral("1/1/2/2/9/2/10/1"));
        QVERIFY(!booksOds.isEmpty());
        // Student number, identity number and phone are read as text, so 12345678901 reaches the
        // grid as those eleven digits.
        membersXls = sheetfiles::convert(dir.filePath(QStringLiteral("uyeler.csv")), QStringLiteral("xls"), dir.path(),
                                         QStringLiteral("3/2/4/2/5/2"));
        QVERIFY(!membersXls.isEmpty());
    }
    void cleanupTestCase()
    {
        // The windows are kept for the whole run, so they are deleted only here, before the test
        // database; this process's converter profile is removed last.
        delete BookExchangeWindow::instance();
        delete MemberExchangeWindow::instance();
        delete OverdueExportWindow::instance();
        delete db;
        sheetfiles::removeProfile();
    }
    void init() { db->reset(); }

    // Exactly the file's data rows are shown, the empty one included; the count box says so.
    void gridShowsTheFileRows_data()
    {
        QTest::addColumn<bool>("headingRow");
        QTest::addColumn<int>("rows");
        // With headings, the four data rows are shown, the empty one included. Without headings,
        // the heading line becomes a fifth row at the top.
        QTest::newRow("heading row") << true << 4;
        QTest::newRow("no heading row") << false << 5;
    }
    void gridShowsTheFileRows()
    {
        QFETCH(bool, headingRow);
        QFETCH(int, rows);
        msg::Script script;
        BookExchangeWindow *w = books();
        auto *heading = windowtests::control<QCheckBox>(w, QStringLiteral("ckSutunBaslik"));
        heading->setChecked(headingRow);
        QVERIFY(w->importFile(booksXlsx));
        // The box is set back to checked, so later tests on the same kept window read a heading
        // row again.
        heading->setChecked(true);
        QCOMPARE(w->grid()->rowCount(), rows);
        QCOMPARE(windowtests::control<QLineEdit>(w, QStringLiteral("esay"))->text(), QString::number(rows));
        // Without headings, row 0 holds the heading line and the first book moves to row 1. The
        // last book is at rows - 1 either way.
        const int first = headingRow ? 0 : 1;
        // The barcode is stored as a number in the sheet and must come back as the same 13 digits.
        QCOMPARE(w->grid()->item(first, 0)->text(), QStringLiteral("8690001000015"));
        QCOMPARE(w->grid()->item(first, 1)->text(), QStringLiteral("Çalıkuşu"));
        QCOMPARE(w->grid()->item(rows - 1, 1)->text(), QStringLiteral("Küçük Prens"));

        // The operator lowers the count: fewer rows are shown.
        auto *box = windowtests::control<QLineEdit>(w, QStringLiteral("esay"));
        box->setText(QStringLiteral("2"));
        // setText alone does not emit editingFinished, so the signal is sent by hand; the grid is
        // cut to the new count on it.
        emit box->editingFinished();
        QCOMPARE(w->grid()->rowCount(), 2);
    }

    void badFileChangesNothing()
    {
        msg::Script script;
        BookExchangeWindow *w = books();
        const QString bad = dir.filePath(QStringLiteral("bozuk.xlsx"));
        // Plain text under an xlsx name, so reading it must fail.
        sheetfiles::writeUtf8(bad, QStringLiteral("bu bir tablo değil"));
        QVERIFY(!w->importFile(bad));
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown().at(0).kind, Kind::Warning);
        QCOMPARE(script.shown().at(0).title, QStringLiteral("Veri Alımı"));
        QVERIFY(script.lastText().startsWith(QStringLiteral("Dosyadan veriler alınırken bir hata oluştu...")));
        QVERIFY(script.lastText().contains(QStringLiteral("hesap tablosu değil")));
        // The grid keeps the row count it had before the failed import.
        QCOMPARE(w->grid()->rowCount(), 4);
    }

    void emptyRowsAreNeverSent()
    {
        msg::Script script;
        BookExchangeWindow *w = books();
        // None of the empty rows counts as data, so nothing is sent and the operator is told there
        // is nothing to send.
        QCOMPARE(w->sendToDatabase(), 0);   // the four empty rows of a fresh window
        QCOMPARE(count(QStringLiteral("KITAP")), 0);
        QVERIFY(script.lastText().contains(QStringLiteral("Gönderilecek satır yok")));
    }

    // Problems are found before anything is written, marked in the grid, and the operator
    // decides: stop (nothing written) or send the rest (long texts cut on request).
    void problemsAreMarkedBeforeSending_data()
    {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("left");
        // The first answer is whether to cut long text, the second whether to send the rows
        // without problems. Of the six rows only 0 and 3 are sound: stop writes 0 and keeps 6,
        // sending writes those 2 and keeps 4, and cutting also sends the long-titled row, writing
        // 3 and keeping 3.
        QTest::newRow("stop") << QList<bool>{false, false} << 0 << 6;
        QTest::newRow("send the rest, long text refused") << QList<bool>{false, true} << 2 << 4;
        QTest::newRow("cut long text, send the rest") << QList<bool>{true, true} << 3 << 3;
    }
    void problemsAreMarkedBeforeSending()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(int, written);
        QFETCH(int, left);
        // Gives row 2's barcode to an existing book, so that row is refused as already in the
        // catalogue, and KITAP starts at one row.
        db->addBook(500, QStringLiteral("Var olan"), QStringLiteral("8690001000500"));
        msg::Script script;
        for (bool a : answers)
            script.answer(a);
        BookExchangeWindow *w = books();
        QTableWidget *g = w->grid();
        // The window's own rows are removed first, so only these six are checked and sent.
        g->setRowCount(0);
        setRow(g, 0, {"", "Sağlam kitap", "", "", "", "", "2"});
        // Column 6 holds an integer field: "2a" fails, while row 0's "2" passes.
        setRow(g, 1, {"", "Cildi harf", "", "", "", "", "2a"});
        setRow(g, 2, {"8690001000500", "Barkodu katalogda"});
        setRow(g, 3, {"8690009999999", "İlk"});
        // The same barcode as row 3. Only this second use is flagged, and the reason names the 4th
        // row, which is row 3 counted from one.
        setRow(g, 4, {"8690009999999", "Aynı barkod ikinci kez"});
        setRow(g, 5, {"", kLong});
        QCOMPARE(w->sendToDatabase(), written);
        // The one existing book plus the rows sent.
        QCOMPARE(count(QStringLiteral("KITAP")), 1 + written);
        // Sent rows leave the grid and the rest stay, so 6 - written remain.
        QCOMPARE(g->rowCount(), left);

        if (written == 0) {
            // The marks: colour and reason on exactly the cells at fault.
            QCOMPARE(g->item(1, 6)->toolTip(), QStringLiteral("Tam sayı değil: \"2a\""));
            QVERIFY(g->item(2, 0)->toolTip().contains(QStringLiteral("katalogda zaten var")));
            QVERIFY(g->item(3, 0)->toolTip().isEmpty());
            QVERIFY(g->item(4, 0)->toolTip().contains(QStringLiteral("4. satırında da var")));
            QVERIFY(g->item(5, 1)->toolTip().contains(QStringLiteral("en çok 100")));
            QVERIFY(g->item(0, 1)->toolTip().isEmpty());
            QVERIFY(g->item(1, 6)->background().color() != g->item(0, 6)->background().color());
            // Rows 1, 2, 4 and 5 have problems, four in all.
            QVERIFY(script.texts().join('\n').contains(QStringLiteral("4 satırda sorun var")));
            // Shows the grid tab and scrolls to the last row, so the screenshot shows the marks.
            windowtests::control<QTabWidget>(w, QStringLiteral("PageControl1"))->setCurrentIndex(0);
            g->scrollToItem(g->item(5, 6));
            shoot(w, QStringLiteral("import-problems"));
        } else {
            QCOMPARE(script.shown().last().text,
                     QStringLiteral("%1 kayıt veritabanına başarıyla aktarıldı.").arg(written));
            QCOMPARE(script.shown().last().title, QStringLiteral("İşlam Tamam"));
            // The long title is in the table only when cutting was agreed, and then as its first
            // 100 characters. Rows without a barcode get 13 characters starting 8690000. Row 3
            // brought its own barcode and the existing book's starts 8690001, so written - 1 rows
            // match: 1 when two rows are sent, 2 when three are.
            if (answers.first())
                QCOMPARE(db->scalar(QStringLiteral("SELECT KITAPADI FROM KITAP WHERE KITAPADI STARTING WITH 'Çok'"))
                             .toString(), kLong.left(100).trimmed());
            // automatic barcodes from the "GENEL" code and the id
            QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM KITAP WHERE BARKODNO STARTING WITH '8690000' "
                                              "AND CHAR_LENGTH(BARKODNO) = 13")),
                     written - 1);
        }
    }

    // One transaction: a row the database refuses takes back every row before it, and the
    // category and shelf made for them.
    void allOrNothing()
    {
        db->exec(QStringLiteral("CREATE EXCEPTION E_TEST_RET 'kabul edilmedi'"));
        // The trigger makes the database refuse row 2 on insert, after the rows before it, and the
        // new category and shelf named in row 0, have been sent.
        db->exec(QStringLiteral("CREATE TRIGGER KITAP_TEST_RET FOR KITAP BEFORE INSERT AS BEGIN "
                                "IF (NEW.KITAPADI = 'Reddedilen') THEN EXCEPTION E_TEST_RET; END"));
        msg::Script script;
        BookExchangeWindow *w = books();
        QTableWidget *g = w->grid();
        setRow(g, 0, {"", "Birinci", "", "", "", "", "", "", "", "", "Yeni Kategori", "Yeni Dolap"});
        setRow(g, 1, {"", "İkinci"});
        setRow(g, 2, {"", "Reddedilen"});
        setRow(g, 3, {"", "Dördüncü"});
        // Counted before sending, so the checks below show that the category and shelf made for
        // row 0 were taken back.
        const int categories = count(QStringLiteral("KATEGORI")), shelves = count(QStringLiteral("DOLAP"));
        QCOMPARE(w->sendToDatabase(), 0);
        db->exec(QStringLiteral("DROP TRIGGER KITAP_TEST_RET"));
        db->exec(QStringLiteral("DROP EXCEPTION E_TEST_RET"));
        QCOMPARE(count(QStringLiteral("KITAP")), 0);
        QCOMPARE(count(QStringLiteral("KATEGORI")), categories);
        QCOMPARE(count(QStringLiteral("DOLAP")), shelves);
        // The failing row is numbered from one, so grid row 2 is reported as "3. satır".
        QVERIFY2(script.lastText().startsWith(QStringLiteral("3. satır gönderilemedi; hiçbir kayıt aktarılmadı.")),
                 qPrintable(script.lastText()));
        QCOMPARE(g->rowCount(), 4);   // nothing left the grid
    }

    void membersMakeClassesAndTitles()
    {
        // Takes student number 1003, which the file's last row also uses.
        db->addMember(900, QStringLiteral("Eski"), QStringLiteral("Üye"), QStringLiteral("1003"));
        msg::Script script;
        script.answer(true);   // send the rows without problems
        MemberExchangeWindow *w = members();
        QVERIFY(w->importFile(membersXls));
        // The heading line is excluded, leaving Ayşe, Oğuz, the empty row and Gül.
        QCOMPARE(w->grid()->rowCount(), 4);
        QCOMPARE(w->grid()->item(0, 1)->text(), QStringLiteral("Işık"));
        // The identity number arrives as the same eleven digits because its column was read as
        // text.
        QCOMPARE(w->grid()->item(0, 3)->text(), QStringLiteral("12345678901"));
        const int sent = w->sendToDatabase();   // 1003 is taken; the empty row is no member
        QVERIFY2(sent == 2, qPrintable(script.texts().join(QStringLiteral(" | "))));
        QCOMPARE(script.shown().last().title, QStringLiteral("İşlem Tamam"));
        // The empty row goes too, so only Gül's row with the taken number stays, marked in the
        // number column.
        QCOMPARE(w->grid()->rowCount(), 1);
        QVERIFY(w->grid()->item(0, 2)->toolTip().contains(QStringLiteral("zaten var")));
        shoot(w, QStringLiteral("member-import-left"));
        QCOMPARE(count(QStringLiteral("UYELER")), 3);   // the old member and two new
        // Two sent members use 9-A, but the class is made only once.
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM SINIF WHERE SINIF = '9-A'")), 1);
        // The fine is multiplied by 10000 and cast, so a value of 1 compares as the integer 10000
        // and not as a decimal string.
        QCOMPARE(rowsOf(*db, QStringLiteral("SELECT SURE, CAST(GUNBASCEZA * 10000 AS INTEGER), MAKSKITAP FROM UNVAN WHERE UNVAN = 'Öğrenci'")),
                 QList<QStringList>({{"15", "10000", "3"}}));
        QCOMPARE(rowsOf(*db, QStringLiteral("SELECT S.SINIF, T.UNVAN FROM UYELER U JOIN SINIF S ON S.SINIFID = U.SINIFID "
                                            "JOIN UNVAN T ON T.UNVAN_ID = U.UNVAN_ID WHERE U.OGRENCINO = '1002'")),
                 QList<QStringList>({{"9-A", "GENEL"}}));
        // Gül's row was not sent, so her Öğretmen title was never made.
        QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM UNVAN WHERE UNVAN = 'Öğretmen'")), 0);
    }

    // An exported list imports into an empty database as the same rows.
    void roundTrip_data()
    {
        QTest::addColumn<bool>("bookList");
        QTest::newRow("books") << true;
        QTest::newRow("members") << false;
    }
    void roundTrip()
    {
        QFETCH(bool, bookList);
        const ListKind kind = bookList ? ListKind::Books : ListKind::Members;
        if (bookList) {
            db->exec(QStringLiteral("INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (7, 'Şiir', '0007')"));
            db->exec(QStringLiteral("INSERT INTO DOLAP (DOLAPID, DOLAPADI) VALUES (5, 'Üst Raf')"));
            // The rows fill every field and include Turkish letters, an apostrophe, a barcode with
            // leading zeros and letters, and a book with empty fields, so any field changed on the
            // way shows in the comparison.
            db->exec(QStringLiteral("INSERT INTO KITAP (KITAP_ID, BARKODNO, KITAPADI, YAYINEVI, YAZAR, YAZAR2, YAZAR3, CILT, "
                                    "BASKI, DEMIRBASNO, SAYFASAY, KATEGORIID, DOLAPID, BASIMTRH, ISBN, PARAID) VALUES "
                                    "(1, '8690007000018', 'Kuyucaklı Yusuf', 'YKY', 'Sabahattin Ali', 'İkinci', 'Üçüncü', 2, 5, "
                                    "'DMR-ğ', 218, 7, 5, '1937', '978-975-08-0001-4', 1)"));
            db->addBook(2, QStringLiteral("O'nun Şarkısı"), QStringLiteral("0012ABC"), QStringLiteral("7"));
            db->addBook(3, QStringLiteral("Boş alanlı"), QStringLiteral("8690000000031"));
        } else {
            db->exec(QStringLiteral("INSERT INTO SINIF (SINIFID, SINIF) VALUES (4, '10-Ç')"));
            db->exec(QStringLiteral("INSERT INTO UNVAN (UNVAN_ID, UNVAN, SURE, GUNBASCEZA, MAKSKITAP) VALUES (3, 'Öğrenci', 15, 1, 3)"));
            db->exec(QStringLiteral("INSERT INTO UYELER (UYEID, AD, SOYAD, OGRENCINO, TCKIMLIKNO, CEPTEL, EPOSTA, ADRES, SEHIR, "
                                    "SINIFID, UNVAN_ID) VALUES (1, 'Şule', 'Öztürk', '0042', '12345678901', '05551234567', "
                                    "'s@o.tr', 'Gül Sk. 1', 'Muğla', 4, 3)"));
            db->addMember(2, QStringLiteral("İsmail"), QStringLiteral("Ağa"), QStringLiteral("77"));
        }
        const ListExport e = listExport(kind);
        // The export's own SQL gives the rows compared before the export and after the reimport.
        const QList<QStringList> before = rowsOf(*db, e.sql);
        QCOMPARE(before.size(), bookList ? 3 : 2);

        msg::Script script;
        // The cast gives both branches of the conditional one type.
        ListExchangeWindow *w = bookList ? static_cast<ListExchangeWindow *>(books()) : members();
        const QString file = dir.filePath(bookList ? QStringLiteral("katalog") : QStringLiteral("uyeler-cikti"));
        // The saved file is then found under this name with .xlsx added.
        setNextSaveName(file);
        QVERIFY(w->exportList());
        QCOMPARE(script.lastText(), QStringLiteral("Veriler Excel dosyasına başarıyla aktarıldı."));
        QCOMPARE(script.shown().last().title, QStringLiteral("İşlam Tamam"));

        // Emptied, so every row compared below must come from the import.
        db->reset();
        QVERIFY(w->importFile(file + QStringLiteral(".xlsx")));
        QCOMPARE(w->grid()->rowCount(), before.size());
        QCOMPARE(w->sendToDatabase(), before.size());
        QCOMPARE(rowsOf(*db, e.sql), before);
    }

    // The overdue list: due today and before, open loans only; a loan whose operator row is
    // gone is listed; the sheet reads back with its headings, fill and dates.
    void overdueExport()
    {
        db->addBook(1, QStringLiteral("Geçmiş"), QStringLiteral("8690001000015"));
        db->addBook(2, QStringLiteral("Bugün"), QStringLiteral("8690001000022"));
        db->addBook(3, QStringLiteral("Yarın"), QStringLiteral("8690001000039"));
        db->addBook(4, QStringLiteral("Dönmüş"), QStringLiteral("8690001000046"));
        db->addMember(1, QStringLiteral("Ömer"), QStringLiteral("Çınar"), QStringLiteral("55"));
        const QDate today = QDate::currentDate();
        // Each loan was taken 20 days ago and is due dueIn days from today. back sets GELDIMI and
        // op the operator id. The barcode ends in the last two digits of book*7+8; for example,
        // book 1 gives 15, so 8690001000015.
        auto loan = [&](int id, int book, int dueIn, int back, int op) {
            db->exec(QStringLiteral("INSERT INTO ODUNC (ODUNCID, UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, BARKODNO, KULLANICIID) "
                                    "VALUES (%1, 1, %2, '%3', '%4', %5, '86900010000%6', %7)")
                         .arg(id).arg(book)
                         .arg(today.addDays(-20).toString(Qt::ISODate), today.addDays(dueIn).toString(Qt::ISODate))
                         .arg(back).arg(QString::number(book * 7 + 8).right(2)).arg(op));
        };
        loan(1, 1, -5, 0, 999);   // its operator is gone
        // Due today counts as overdue. Loan 3, due tomorrow, and loan 4, returned, stay off the
        // list, which leaves Geçmiş and Bugün.
        loan(2, 2, 0, 0, 1);
        loan(3, 3, 1, 0, 1);
        loan(4, 4, -9, 1, 1);
        msg::Script script;
        OverdueExportWindow *w = OverdueExportWindow::instance();
        w->show();
        w->FormShow();
        QCOMPARE(windowtests::column(DM->QFBodunc, QStringLiteral("KITAPADI")), QStringList({"Geçmiş", "Bugün"}));
        shoot(w, QStringLiteral("overdue"));
        // The extension is upper case, and the export and reader must both accept it.
        const QString file = dir.filePath(QStringLiteral("getirmeyenler.XLSX"));
        setNextSaveName(file);
        QVERIFY(w->exportList());
        const ReadResult r = readSheet(file);
        QVERIFY2(r.ok, qPrintable(r.error));
        // One heading row plus the two overdue loans, fourteen columns each.
        QCOMPARE(r.sheet.rowCount(), 3);
        QCOMPARE(r.sheet.rows.at(0).size(), 14);
        QCOMPARE(r.sheet.text(0, 0), QStringLiteral("Adı"));
        QCOMPARE(r.sheet.text(0, 13), QStringLiteral("Geliş Tarihi"));
        QCOMPARE(r.sheet.style(5).fill, paletteColour(34));
        QCOMPARE(r.sheet.text(1, 0), QStringLiteral("Ömer"));
        QCOMPARE(r.sheet.text(1, 6), QStringLiteral("Geçmiş"));
        // Column 13 holds the due date, five days back for loan 1, written dd.MM.yyyy. Column 12
        // holds the day the loan was taken, 20 days back.
        QCOMPARE(r.sheet.text(1, 13), today.addDays(-5).toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(r.sheet.text(2, 12), today.addDays(-20).toString(QStringLiteral("dd.MM.yyyy")));
    }

    void failedExportNamesTheFile()
    {
        msg::Script script;
        BookExchangeWindow *w = books();
        // The folder does not exist, so writing fails and the single warning must name the file.
        setNextSaveName(dir.filePath(QStringLiteral("olmayan-klasor/liste.xlsx")));
        QVERIFY(!w->exportList());
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown().at(0).kind, Kind::Warning);
        QVERIFY(script.lastText().contains(QStringLiteral("liste.xlsx")));
    }

    // The "Excel'den Al/Ver" menu shows the three windows, each kept for the whole run.
    void menuShowsTheWindows()
    {
        msg::Script script;
        MainWindow ana;
        ana.ExceldenKitapListesi1->trigger();
        QVERIFY(BookExchangeWindow::instance()->isVisible());
        ana.ExceldenyeListesiAl1->trigger();
        QVERIFY(MemberExchangeWindow::instance()->isVisible());
        ana.dnalpgetirmeyenlerlistesi1->trigger();
        OverdueExportWindow *overdue = OverdueExportWindow::instance();
        QVERIFY(overdue->isVisible());
        // Closing only hides the window; instance() still returns the same object.
        overdue->close();
        QVERIFY(!overdue->isVisible());
        QCOMPARE(OverdueExportWindow::instance(), overdue);
    }

    // The command line: the same checks; nothing imported with a problem unless asked.
    void commandLine()
    {
        db->addBook(9, QStringLiteral("Var olan"), QStringLiteral("8690001000022"));
        auto run = [&](const QStringList &args) {
            bool handled = false;
            // Output and error go to temporary files so the command line's printing stays out of
            // the test log. The lambda returns -1 for an option runCommandLine did not handle.
            std::FILE *out = std::tmpfile(), *err = std::tmpfile();
            const int rc = runCommandLine(args, &handled, out, err);
            std::fclose(out);
            std::fclose(err);
            return handled ? rc : -1;
        };
        // Without --skip-bad-rows, a problem in any row stops the import: exit code 1, and only
        // the existing book remains.
        QCOMPARE(run({"--import-books", booksOds}), 1);   // "12a" and a taken barcode
        QCOMPARE(count(QStringLiteral("KITAP")), 1);
        // With skipping, only Çalıkuşu is written. The empty row is no book, "12a" is refused, and
        // Küçük Prens's barcode belongs to book 9.
        QCOMPARE(run({"--import-books", booksOds, "--skip-bad-rows", "--database", Paths::databaseFile()}), 0);
        QCOMPARE(count(QStringLiteral("KITAP")), 2);
        QCOMPARE(db->scalar(QStringLiteral("SELECT SAYFASAY FROM KITAP WHERE BARKODNO = '8690001000015'")).toInt(), 412);
        // A missing file gives 1, a missing file argument 2, and an unknown option is left
        // unhandled.
        QCOMPARE(run({"--import-books", dir.filePath(QStringLiteral("yok.xlsx"))}), 1);
        QCOMPARE(run({"--import-books"}), 2);
        QCOMPARE(run({"--something-else"}), -1);

        const QString out = dir.filePath(QStringLiteral("cli-katalog.xlsx"));
        QCOMPARE(run({"--export-books", out}), 0);
        const ReadResult r = readSheet(out);
        QVERIFY(r.ok);
        // Two books are in the database now, so the sheet holds a heading row and two rows.
        QCOMPARE(r.sheet.rowCount(), 3);
        QCOMPARE(r.sheet.text(0, 11), QStringLiteral("Dolap"));
    }
};

QTEST_MAIN(TestListExchange)
#include "tst_list_exchange.moc"
