/*
 * Exercises the stocktake feature against a test database, both through stocktake's free functions
 * and through StocktakeWindow. Before each test, init() empties the count tables, resets the
 * database and loads the same nine-copy fixture, with the circulation day pinned to kDay. A second
 * attachment, other, plays a second workstation on the same database file, so scans, totals,
 * closing and loss marking are checked across two connections. Core tests call stocktake::start,
 * scan, totals, list, close and markMissingLost directly. Window tests drive named child controls
 * and read the message boxes through msg::Script.
 */
#include "WindowTests.h"
#include "TestDb.h"
#include "circulation/Lending.h"
#include "common/Session.h"
#include "exchange/SheetReader.h"
#include "fb/Statement.h"
#include "report/DefaultTemplates.h"
#include "report/PreviewWindow.h"
#include "stocktake/StocktakeCore.h"
#include "stocktake/StocktakeWindow.h"
#include "shell/MainWindow.h"
#include "widgets/MessageBoxes.h"
#include <QAction>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

using namespace windowtests;
using stocktake::List;
using stocktake::ScanKind;

// Registers ScanKind with the meta-type system so it can be a QTest data column and be read back
// with QFETCH and QTEST.
Q_DECLARE_METATYPE(ScanKind)

namespace {
// Pinned as the circulation day in init(). The fixture's open loans fall due the day after it, and
// the count dates and the loss date checked later all use it.
const QDate kDay(2026, 6, 15);
// statusColour() looks for these exact strings in the status label's style sheet.
const QString kGreen = QStringLiteral("#1e7b1e"), kRed = QStringLiteral("#b01c1c"), kBlue = QStringLiteral("#1c3f7b");

// Collects column c of every row of a sheet as text, in row order. A row too short for c gives an
// empty string through QVariantList::value.
QStringList column(const stocktake::Sheet &s, int c)
{
    QStringList out;
    for (const QVariantList &r : s.rows)
        out << r.value(c).toString();
    return out;
}
}

class TestStocktake : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;
    // Holds the redirected QSettings files for the whole run and is removed with the test object.
    QTemporaryDir settingsDir;
    // The second workstation: an attachment of its own to the same file.
    std::unique_ptr<fb::Attachment> other;

    StocktakeWindow *window() { return openWindow<StocktakeWindow>(false); }
    // Types the text into the box named eokut and presses Return, the way a scanner delivers a
    // barcode, so the window's own scan path runs.
    void scan(StocktakeWindow *w, const QString &text)
    {
        auto *box = control<QLineEdit>(w, "eokut");
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Returns whichever of the three colour constants the ldurum label's style sheet contains,
    // checked in the order green, red, blue. If none matches, the whole style sheet comes back so
    // a failed comparison shows what was set.
    QString statusColour(StocktakeWindow *w)
    {
        const QString css = control<QLabel>(w, "ldurum")->styleSheet();
        for (const QString &c : {kGreen, kRed, kBlue})
            if (css.contains(c))
                return c;
        return css;
    }
    // Reads a totals box as a number. QString::toInt gives 0 for empty or non-numeric text.
    int total(StocktakeWindow *w, const char *box) { return control<QLineEdit>(w, box)->text().toInt(); }
    // Every stored scan row, across all counts.
    int scans() { return db->count("SELECT COUNT(*) FROM SAYIM_OKUMA"); }

    // Shelves A (2) and B (3); categories ROMAN (2) and BİLİM (3). Copies 1-4 and 7 on the
    // shelves; 5 out on loan but on shelf A after all; 9 out on loan; 6 on the loss list;
    // 8 came back from a loan long ago.
    void fixture()
    {
        QStringList sql{"INSERT INTO DOLAP (DOLAPID, DOLAPADI) VALUES (2, 'A DOLABI')",
                        "INSERT INTO DOLAP (DOLAPID, DOLAPADI) VALUES (3, 'B DOLABI')",
                        "INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (2, 'ROMAN', '0002')",
                        "INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (3, 'BİLİM', '0003')"};
        // Each book row gives its id, title, author, category id and shelf id. The ids point at
        // the KATEGORI and DOLAP rows inserted above.
        const struct { int id; const char *title, *author; int cat, shelf; } books[] = {
            {1, "Çalıkuşu", "Reşat Nuri Güntekin", 2, 2}, {2, "Sinekli Bakkal", "Halide Edib Adıvar", 2, 2},
            {3, "Yaban", "Yakup Kadri Karaosmanoğlu", 2, 3}, {4, "Kozmos", "Carl Sagan", 3, 3},
            {5, "Simyacı", "Paulo Coelho", 2, 2}, {6, "Tutunamayanlar", "Oğuz Atay", 2, 3},
            {7, "Kuyucaklı Yusuf", "Sabahattin Ali", 2, 3}, {8, "Zaman Kısa Tarihi", "Stephen Hawking", 3, 2},
            {9, "İnce Memed", "Yaşar Kemal", 2, 2}};
        // Barcodes come from code(id), and DEMIRBASNO is 100 plus the id, so copy 3 gets
        // 8690000000003 and 103.
        for (const auto &b : books)
            sql << QStringLiteral("INSERT INTO KITAP (KITAP_ID, KITAPADI, YAZAR, BARKODNO, DEMIRBASNO, KATEGORIID, DOLAPID, PARAID) "
                                  "VALUES (%1, '%2', '%3', '%4', '%5', %6, %7, 1)")
                       .arg(b.id)
                       .arg(QString::fromUtf8(b.title), QString::fromUtf8(b.author), code(b.id), QString::number(100 + b.id))
                       .arg(b.cat)
                       .arg(b.shelf);
        sql << "INSERT INTO UYELER (UYEID, AD, SOYAD, OGRENCINO, SINIFID, UNVAN_ID) VALUES (10, 'Ali', 'Kaya', '100', 1, 1)"
            << "INSERT INTO ODUNC (UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID) VALUES (10, 5, DATE '2026-06-01', DATE '2026-06-16', 0, 1)"
            << "INSERT INTO ODUNC (UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID) VALUES (10, 9, DATE '2026-06-01', DATE '2026-06-16', 0, 1)"
            << "INSERT INTO ODUNC (UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID) VALUES (10, 8, DATE '2026-01-01', DATE '2026-01-16', 1, 1)"
            << "INSERT INTO KAYIP (UYEID, KITAPID, TARIH) VALUES (10, 6, DATE '2026-03-01')";
        inOneCommit(sql);
        settle();
    }
    // Set-up statements committed together (one wait for the disk, not twenty).
    void inOneCommit(const QStringList &sql)
    {
        // Each statement runs in DM's IBTransaction and none is committed inside the loop.
        // commitRetaining then makes them all visible at once, including to the second attachment.
        for (const QString &text : sql) {
            data::Command c(DM->IBTransaction, QStringLiteral("fixture"), text);
            c.execute();
        }
        DM->commitRetaining();
    }
    // Builds a 13-digit barcode from the prefix 86900 followed by the id padded to eight digits,
    // e.g. code(4) = 8690000000004. None of these match the unknown barcodes used in the tests.
    QString code(int id) { return QStringLiteral("86900%1").arg(id, 8, 10, QChar('0')); }

private slots:
    void initTestCase()
    {
        // Both settings formats are sent to the temporary directory, so nothing the windows save
        // reaches the user's own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        db = new TestDb;
        // A separate fb::Attachment to the same database file as DM, used as the second
        // workstation.
        other = std::make_unique<fb::Attachment>();
        other->attach(DM->DatabaseFullName, TDM::params());
        // Installs the report templates once for the run; printAndExport prints a list through
        // them.
        report::installDefaultTemplates();
    }
    void cleanupTestCase()
    {
        // Windows are closed before the second attachment is detached and before db is deleted.
        closeAll<StocktakeWindow>();
        other->detach();
        other.reset();
        delete db;
    }
    void init()
    {
        // Leftover windows from the previous test are closed and their deferred deletes processed
        // before the data under them changes.
        closeAll<StocktakeWindow>();
        flushDeletes();
        StocktakeWindow::setSoundOn(false);
        circulation::setToday(kDay);
        currentSession().userId = QStringLiteral("2");
        // Scan and limit rows are deleted before the counts they belong to, all in one commit.
        // db->reset() and the fixture follow.
        inOneCommit({"DELETE FROM SAYIM_OKUMA", "DELETE FROM SAYIM_KAPSAM", "DELETE FROM SAYIM"});
        db->reset();
        fixture();
    }

    // Two workstations count the same library shelf by shelf: a copy scanned on both counts
    // once, an unknown barcode is kept once, a copy on the other shelf is listed, and the
    // copies out on loan or on the loss list are not missing.
    void twoWorkstationsAndTheThreeLists()
    {
        // A by-shelf count with no limits, so all nine copies are expected.
        const stocktake::Count c = stocktake::start(DM->IBDB, "Yıl sonu sayımı", kDay, true, {}, 2);
        // here scans through DM's database as station MASA-1; there scans through the second
        // attachment as MASA-2.
        auto here = [&](const QString &text, int shelf) { return stocktake::scan(DM->IBDB, c, text, shelf, 2, "MASA-1"); };
        auto there = [&](const QString &text, int shelf) { return stocktake::scan(*other, c, text, shelf, 3, "MASA-2"); };

        QCOMPARE(here(code(1), 2).kind, ScanKind::Counted);
        // The second station scanning copy 1 again gets Again instead of storing a second row.
        const stocktake::ScanResult again = there(code(1), 2);
        QCOMPARE(again.kind, ScanKind::Again);
        QCOMPARE(again.text, QString("ZATEN SAYILDI: Çalıkuşu — bir kez sayılır."));
        QCOMPARE(there(code(2), 2).kind, ScanKind::Counted);
        const stocktake::ScanResult wrong = here(code(3), 2);   // Yaban belongs on B
        QCOMPARE(wrong.kind, ScanKind::Counted);
        QVERIFY(wrong.wrongShelf);
        QCOMPARE(wrong.text, QString("SAYILDI: Yaban — YANLIŞ DOLAPTA (yeri: B DOLABI)"));
        QCOMPARE(there(code(4), 3).kind, ScanKind::Counted);
        const stocktake::ScanResult lent = here(code(5), 2);     // the desk has it as lent
        QCOMPARE(lent.kind, ScanKind::Counted);
        QVERIFY(lent.onLoan);
        // The same unknown barcode seen from the other station comes back UnknownAgain; only the
        // first sighting is stored.
        QCOMPARE(here("8699999999994", 3).kind, ScanKind::Unknown);
        QCOMPARE(there("8699999999994", 2).kind, ScanKind::UnknownAgain);
        const stocktake::ScanResult trimmed = there(" 8699999999987 ", 3);
        QVERIFY2(trimmed.kind == ScanKind::Unknown, qPrintable(trimmed.text));   // the scanner's blanks trimmed

        // Seven rows: copies 1 to 5 once each and the two unknown barcodes once each. Neither
        // repeat added a row.
        QCOMPARE(db->count("SELECT COUNT(*) FROM SAYIM_OKUMA WHERE KITAPID=1"), 1);
        QCOMPARE(scans(), 7);
        QCOMPARE(db->scalar("SELECT ISTASYON FROM SAYIM_OKUMA WHERE KITAPID=2").toString(), QString("MASA-2"));

        // Totals read through the other attachment see what both stations committed. Expected 9
        // counts every copy, lent or lost ones included. Scanned 5 is copies 1-5. Missing is the
        // unscanned 6, 7, 8 and 9, minus lost 6 and lent 9.
        const stocktake::Totals t = stocktake::totals(*other, c);
        QCOMPARE(t.expected, 9);
        QCOMPARE(t.scanned, 5);
        QCOMPARE(t.unknown, 2);
        QCOMPARE(t.wrongShelf, 1);
        QCOMPARE(t.missing, 2);   // 7 and 8; 6 is lost, 9 out on loan

        const stocktake::Sheet missing = stocktake::list(DM->IBDB, c, List::Missing);
        QCOMPARE(column(missing, 0), (QStringList{code(8), code(7)}));   // by shelf, then title
        QCOMPARE(column(missing, 1), (QStringList{"Zaman Kısa Tarihi", "Kuyucaklı Yusuf"}));
        QCOMPARE(column(missing, 5), (QStringList{"A DOLABI", "B DOLABI"}));
        const stocktake::Sheet wrongShelf = stocktake::list(DM->IBDB, c, List::WrongShelf);
        QCOMPARE(wrongShelf.rows.size(), 1);
        QCOMPARE(wrongShelf.rows[0].mid(0, 2), (QVariantList{code(3), "Yaban"}));
        // Columns 4 and 5 hold the copy's own shelf and the shelf it was scanned on.
        QCOMPARE(wrongShelf.rows[0].mid(4, 2), (QVariantList{"B DOLABI", "A DOLABI"}));
        // Unknown barcodes come back in ascending order, not in scan order: 8699999999994 was
        // scanned first yet is listed second.
        const stocktake::Sheet unknown = stocktake::list(DM->IBDB, c, List::Unknown);
        QCOMPARE(column(unknown, 0), (QStringList{"8699999999987", "8699999999994"}));
        QCOMPARE(column(unknown, 1), (QStringList{"B DOLABI", "B DOLABI"}));   // where first seen
    }

    // The same copy (or unknown barcode) stored by the other workstation at this very
    // moment: its key is held until it commits; this scan waits for it and then finds it
    // there. One row either way.
    void sameScanAtTheSameMoment_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("kitapId");
        QTest::addColumn<ScanKind>("kind");
        QTest::newRow("copy") << code(1) << "1" << ScanKind::Again;
        // KITAPID NULL makes the inserted row an unknown-barcode scan.
        QTest::newRow("unknown barcode") << "8699999999994" << "NULL" << ScanKind::UnknownAgain;
    }
    void sameScanAtTheSameMoment()
    {
        QFETCH(QString, barcode);
        QFETCH(QString, kitapId);
        const stocktake::Count c = stocktake::start(DM->IBDB, "Sayım", kDay, false, {}, 2);
        // The other attachment inserts the same scan row without committing, so its key stays
        // held. A thread commits it 200 ms later while scan() on DM's database waits on that key.
        fb::Transaction tr(*other);
        tr.start();
        {
            fb::Statement s(tr);
            s.prepare(QStringLiteral("INSERT INTO SAYIM_OKUMA (SAYIMID, BARKODNO, KITAPID) VALUES (%1, '%2', %3)").arg(c.id).arg(barcode, kitapId));
            s.execute();
        }
        // tr is captured by reference, so the thread must be joined before tr leaves scope; join()
        // follows the scan.
        std::thread later([&tr] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            tr.commit();
        });
        const stocktake::ScanResult r = stocktake::scan(DM->IBDB, c, barcode, 0, 2, "MASA-1");
        later.join();
        QFETCH(ScanKind, kind);
        QVERIFY2(r.kind == kind, qPrintable(r.text));
        // Exactly one row: the waiting scan found the committed row and stored nothing of its own.
        QCOMPARE(scans(), 1);
    }

    // Scans that store nothing, or store what they must, whatever the text.
    void scansThatStoreNothing_data()
    {
        QTest::addColumn<QList<int>>("categories");
        QTest::addColumn<QList<int>>("shelves");
        QTest::addColumn<bool>("byShelf");
        QTest::addColumn<int>("shelf");
        QTest::addColumn<QString>("text");
        QTest::addColumn<ScanKind>("kind");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("status");

        const QList<int> none;
        // A category limit of {2} leaves out copy 4, which is in category 3.
        QTest::newRow("other category") << QList<int>{2} << none << false << 0 << code(4) << ScanKind::Outside << 0
                                        << "SAYIM DIŞI: Kozmos (kategori: BİLİM, dolap: B DOLABI) bu sayıma girmiyor; kaydedilmedi.";
        // With a shelf limit of {2}, copy 3, kept on shelf 3, is outside the count rather than on
        // the wrong shelf.
        QTest::newRow("other shelf") << none << QList<int>{2} << true << 2 << code(3) << ScanKind::Outside << 0
                                     << "SAYIM DIŞI: Yaban (kategori: ROMAN, dolap: B DOLABI) bu sayıma girmiyor; kaydedilmedi.";
        // A by-shelf count scanned with shelf 0 is refused before the barcode is looked up.
        QTest::newRow("no shelf chosen") << none << none << true << 0 << code(1) << ScanKind::Refused << 0
                                         << "Önce okutulan dolabı seçiniz; okutma kaydedilmedi.";
        QTest::newRow("empty") << none << none << false << 0 << "   " << ScanKind::Refused << 0 << "Barkodu okutunuz.";
        // 41 characters is over the length scan() accepts.
        QTest::newRow("too long") << none << none << false << 0 << QString(41, '7') << ScanKind::Refused << 0
                                  << "Okutulan değer bir barkod olamayacak kadar uzun; kaydedilmedi.";
        // The quotes are stored as plain text; the test reads BARKODNO back and compares it with
        // the input.
        QTest::newRow("a quote is text") << none << none << false << 0 << "O'Reilly' OR '1'='1" << ScanKind::Unknown << 1
                                         << "BİLİNMEYEN BARKOD: O'Reilly' OR '1'='1 — hiçbir kitapta yok, bilinmeyenler listesine eklendi.";
        // An empty expected status means the message is checked only for its leading sentence and
        // for the rejected text it quotes.
        QTest::newRow("letters the database cannot hold") << none << none << false << 0 << QString::fromUtf8("869😀") << ScanKind::Refused << 0
                                                          << "";
    }
    void scansThatStoreNothing()
    {
        QFETCH(QList<int>, categories);
        QFETCH(QList<int>, shelves);
        QFETCH(bool, byShelf);
        QFETCH(int, shelf);
        QFETCH(QString, text);
        // The limits are passed as {categories, shelves}.
        const stocktake::Count c = stocktake::start(DM->IBDB, "Sayım", kDay, byShelf, {categories, shelves}, 2);
        const stocktake::ScanResult r = stocktake::scan(DM->IBDB, c, text, shelf, 2, "MASA-1");
        QTEST(r.kind, "kind");
        QTEST(scans(), "stored");
        QFETCH(QString, status);
        if (status.isEmpty())
            QVERIFY2(r.text.startsWith("Okutma kaydedilemedi.") && r.text.contains("😀"), qPrintable(r.text));
        else
            QCOMPARE(r.text, status);
        // For an unknown barcode, the stored text must equal the scanned text exactly.
        if (r.kind == ScanKind::Unknown)
            QCOMPARE(db->scalar("SELECT BARKODNO FROM SAYIM_OKUMA").toString(), text);
    }

    // A count limited to shelf B expects only B's copies; one limited to a category only
    // that category's.
    void limitsDecideWhatIsExpected_data()
    {
        QTest::addColumn<QList<int>>("categories");
        QTest::addColumn<QList<int>>("shelves");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QStringList>("missing");
        // Shelf 3 holds copies 3, 4, 6 and 7, so 4 are expected. Lost copy 6 counts as expected
        // but not as missing, leaving 4, 7 and 3 ordered by title.
        QTest::newRow("shelf B") << QList<int>{} << QList<int>{3} << 4 << QStringList{"Kozmos", "Kuyucaklı Yusuf", "Yaban"};
        // Category 2 holds copies 1, 2, 3, 5, 6, 7 and 9. Missing drops lent 5 and 9 and lost 6,
        // leaving shelf A's two titles before shelf B's two.
        QTest::newRow("ROMAN") << QList<int>{2} << QList<int>{} << 7
                               << QStringList{"Çalıkuşu", "Sinekli Bakkal", "Kuyucaklı Yusuf", "Yaban"};
        // Both limits apply together: of category 3, only copy 8 sits on shelf 2.
        QTest::newRow("BİLİM on A") << QList<int>{3} << QList<int>{2} << 1 << QStringList{"Zaman Kısa Tarihi"};
    }
    void limitsDecideWhatIsExpected()
    {
        QFETCH(QList<int>, categories);
        QFETCH(QList<int>, shelves);
        const stocktake::Count c = stocktake::start(DM->IBDB, "Sayım", kDay, false, {categories, shelves}, 2);
        // The count is read back through the other attachment, so the limits are checked as
        // stored, not just as held in c.
        const stocktake::Count read = stocktake::load(*other, c.id);
        QCOMPARE(read.limits.categories, categories);
        QCOMPARE(read.limits.shelves, shelves);
        QTEST(stocktake::totals(DM->IBDB, read).expected, "expected");
        QTEST(column(stocktake::list(DM->IBDB, read, List::Missing), 1), "missing");
    }

    void startRefusesBadInput_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("shelves");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "  " << QList<int>{} << "Sayıma bir ad veriniz.";
        // 51 characters, one over the 50 the message allows.
        QTest::newRow("long name") << QString(51, 'A') << QList<int>{} << "Sayım adı en çok 50 karakter olabilir.";
        // Shelf 77 does not exist, so the whole start is refused.
        QTest::newRow("shelf gone") << "Sayım" << QList<int>{2, 77} << "Seçilen dolaplardan biri artık yok; listeyi yenileyip yeniden seçiniz.";
    }
    void startRefusesBadInput()
    {
        QFETCH(QString, name);
        QFETCH(QList<int>, shelves);
        StocktakeWindow *w = window();
        msg::Script script;
        QVERIFY(!w->startCount(name, kDay, true, {{}, shelves}));
        QTEST(script.lastText(), "message");
        // Neither a count nor its limits may be written when start is refused.
        QCOMPARE(db->count("SELECT COUNT(*) FROM SAYIM") + db->count("SELECT COUNT(*) FROM SAYIM_KAPSAM"), 0);
    }

    // From the menu (closed to the limited operator), "Yeni Sayım" takes the dialog's
    // name, date, shelf choice and ticked limits.
    void openedFromTheMenuAndStartedThroughTheDialog()
    {
        MainWindow ana;
        auto *entry = ana.findChild<QAction *>("KitapSayimi1");
        QVERIFY(entry && entry->isEnabled());
        entry->trigger();
        StocktakeWindow *w = windowRef<StocktakeWindow>();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Kitap Sayımı"));
        bool filled = false;
        // singleShot(0) runs once the dialog's modal loop is spinning. It fills the dialog, ticks
        // shelf B and presses bbaslat, which ends the click on byeni below.
        QTimer::singleShot(0, [&filled] {
            auto *d = qobject_cast<NewCountDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            control<QLineEdit>(d, "esayimadi")->setText("B dolabı sayımı");
            control<QDateEdit>(d, "dtarih")->setDate(QDate(2026, 6, 20));
            auto *shelves = control<QListWidget>(d, "ldolap");
            const QList<QListWidgetItem *> b = shelves->findItems("B DOLABI", Qt::MatchExactly);
            if (b.size() == 1)
                b.first()->setCheckState(Qt::Checked);
            filled = true;
            control<QPushButton>(d, "bbaslat")->click();
        });
        control<QToolButton>(w, "byeni")->click();
        QVERIFY(filled);
        QCOMPARE(w->count().name, QString("B dolabı sayımı"));
        QCOMPARE(w->count().date, QDate(2026, 6, 20));
        QVERIFY(w->count().byShelf);
        QCOMPARE(w->count().limits.shelves, QList<int>{3});
        QCOMPARE(control<QComboBox>(w, "cbdolap")->count(), 1);   // only the shelf it covers
        // Shelf B holds copies 3, 4, 6 and 7.
        QCOMPARE(total(w, "ebeklenen"), 4);
        closeIfOpen<StocktakeWindow>();
        flushDeletes();
        // With authority "99", the menu entry turns disabled.
        ana.applyAuthority("99");
        QVERIFY(!entry->isEnabled());
    }

    // The window: scans through the box, the status line, the totals, and the count taken
    // up again after the window (or the program) was closed.
    void windowScansAndContinuesLater()
    {
        StocktakeWindow *w = window();
        QVERIFY(!control<QLineEdit>(w, "eokut")->isEnabled());   // nothing to count yet
        // A by-shelf count with no limits; scanning needs a shelf chosen first.
        QVERIFY(w->startCount("2026 Sayımı", kDay, true, {}));
        w->selectShelf(2);
        scan(w, code(1));
        QCOMPARE(control<QLabel>(w, "ldurum")->text(), QString("SAYILDI: Çalıkuşu"));
        QCOMPARE(statusColour(w), kGreen);
        // A repeat scan shows blue, as does a copy counted on the wrong shelf; an unknown barcode
        // shows red.
        scan(w, code(1));
        QCOMPARE(statusColour(w), kBlue);
        scan(w, code(3));
        QCOMPARE(statusColour(w), kBlue);   // counted, but on the wrong shelf
        scan(w, "12345");
        QCOMPARE(statusColour(w), kRed);
        // QTRY_COMPARE waits for the totals, which follow the scans a moment later. Copies 1 and 3
        // make 2 scanned; the repeat of 1 adds nothing.
        QTRY_COMPARE(total(w, "eokunan"), 2);
        QCOMPARE(total(w, "ebeklenen"), 9);
        QCOMPARE(total(w, "ebilinmeyen"), 1);
        QCOMPARE(total(w, "eyanlis"), 1);
        QCOMPARE(total(w, "eeksik"), 4);   // 2, 4, 7, 8: the lent 5 and 9 and the lost 6 are not missing
        QCOMPARE(w->focusWidget(), control<QLineEdit>(w, "eokut"));

        // closed in the middle; the next day the open count is there again
        const int id = w->count().id;
        closeAll<StocktakeWindow>();
        flushDeletes();
        // Moving today forward checks that reopening finds the open count; the combo still shows
        // the start date 15.06.2026.
        circulation::setToday(kDay.addDays(1));
        w = window();
        QCOMPARE(w->count().id, id);
        QCOMPARE(control<QComboBox>(w, "cbsayim")->currentText(), QString("2026 Sayımı — 15.06.2026"));
        QCOMPARE(total(w, "eokunan"), 2);
        w->selectShelf(3);
        scan(w, code(4));
        QTRY_COMPARE(total(w, "eokunan"), 3);
        // The new scan is stored with the shelf selected in the window.
        QCOMPARE(db->count(QString("SELECT COUNT(*) FROM SAYIM_OKUMA WHERE SAYIMID=%1 AND DOLAPID=3").arg(id)), 1);
    }

    // Another workstation's scans move this window's totals through the database event.
    void liveTotalsFromTheOtherWorkstation()
    {
        StocktakeWindow *w = window();
        // Not by shelf, so the scans below with shelf 0 are accepted.
        QVERIFY(w->startCount("Sayım", kDay, false, {}));
        QCOMPARE(total(w, "eokunan"), 0);
        stocktake::scan(*other, w->count(), code(2), 0, 3, "MASA-2");
        // The other attachment's scan reaches this window only through the database event. Missing
        // becomes 5: the unscanned 1, 3, 4, 7 and 8.
        QTRY_COMPARE(total(w, "eokunan"), 1);
        QCOMPARE(total(w, "eeksik"), 5);
        // after a lost connection comes back, the totals still follow the other workstation
        QVERIFY(DM->reconnect());
        stocktake::scan(*other, w->count(), code(3), 0, 3, "MASA-2");
        QTRY_COMPARE(total(w, "eokunan"), 2);
        // closed over there: scanning here stops
        QString why;
        // Closing the count from the other attachment reaches this window too: the scan box turns
        // disabled and the held count reads closed.
        QVERIFY(stocktake::close(*other, w->count().id, kDay, &why));
        QTRY_VERIFY(!control<QLineEdit>(w, "eokut")->isEnabled());
        QVERIFY(w->count().closed);
    }

    // Closing asks (No by default), shows the three lists, and then the missing copies go
    // on the loss list in one action — once.
    void closeAndMarkTheMissingLost()
    {
        StocktakeWindow *w = window();
        QVERIFY(w->startCount("Sayım", kDay, true, {}));
        w->selectShelf(2);
        for (int id : {1, 2, 3, 4})
            scan(w, code(id));
        scan(w, "12345");
        const stocktake::Count open = w->count();
        QString why;
        // Marking is refused with -1 while the count is open, and KAYIP keeps only the fixture's
        // row for copy 6.
        QCOMPARE(stocktake::markMissingLost(DM->IBDB, open, kDay, &why), -1);   // not while it is open
        QCOMPARE(db->count("SELECT COUNT(*) FROM KAYIP"), 1);

        msg::Script script;
        // The first answer is No: the confirmation defaults to No and the count stays open. The
        // second answer, Yes, closes it.
        script.answer(false);
        w->closeCount();
        QVERIFY(script.shown().last().defaultNo);
        QVERIFY(!w->count().closed);
        script.answer(true);
        w->closeCount();
        QVERIFY(w->count().closed);
        QCOMPARE(db->count("SELECT DURUM FROM SAYIM"), 1);
        QVERIFY(!control<QLineEdit>(w, "eokut")->isEnabled());
        // open was copied before closing, yet the scan is refused, so scan() learns the closed
        // state from the database.
        QCOMPARE(stocktake::scan(DM->IBDB, open, code(7), 3, 2, "MASA-1").text, QString("Bu sayım kapatılmış; okutma kaydedilmedi."));
        // Missing 7 and 8; wrong shelf 3 and 4, both scanned on shelf 2; one unknown.
        QCOMPARE(control<QTableWidget>(w, "teksik")->rowCount(), 2);
        QCOMPARE(control<QTableWidget>(w, "tyanlis")->rowCount(), 2);   // 3 and 4 belong on B
        QCOMPARE(control<QTableWidget>(w, "tbilinmeyen")->rowCount(), 1);
        QCOMPARE(control<QTabWidget>(w, "pclisteler")->tabText(0), QString("Eksik Kitaplar (2)"));

        script.clear();
        script.answer(true);
        // The confirmation defaults to No. On Yes, copies 7 and 8 go to KAYIP with no member and
        // the count's date, and the missing table empties.
        w->markMissingLost();
        QCOMPARE(script.texts().first(), QString("Eksik listesindeki 2 kitap KAYBEDİLENLER listesine eklenecek ve ödünç verilemeyecek.\n\nEmin misiniz?"));
        QVERIFY(script.shown().first().defaultNo);
        QCOMPARE(script.lastText(), QString("2 kitap kayıp olarak işaretlendi."));
        QCOMPARE(db->count("SELECT COUNT(*) FROM KAYIP WHERE KITAPID IN (7, 8) AND UYEID IS NULL AND TARIH = DATE '2026-06-15'"), 2);
        QCOMPARE(control<QTableWidget>(w, "teksik")->rowCount(), 0);

        // twice: nothing more is written
        script.clear();
        // A second run finds nothing to mark: one Information message and no question. A direct
        // call through the other attachment returns 0, and KAYIP holds 6, 7 and 8.
        w->markMissingLost();
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown().first().kind, msg::Kind::Information);
        QCOMPARE(stocktake::markMissingLost(*other, w->count(), kDay, &why), 0);
        QCOMPARE(db->count("SELECT COUNT(*) FROM KAYIP"), 3);

        // the desk's loss list shows them (no member), so "İptal Et" can take one back
        DM->QKayip->requery();
        // The new rows have no member and still show in QKayip.
        QCOMPARE(column(DM->QKayip, "KITAP_ID").size(), 3);
        QVERIFY(column(DM->QKayip, "KITAP_ID").contains("7"));
        // a loss row whose member is gone still drops out, as before
        db->exec("INSERT INTO KAYIP (UYEID, KITAPID, TARIH) VALUES (999, 1, DATE '2026-06-15')");
        DM->QKayip->requery();
        QCOMPARE(column(DM->QKayip, "KITAP_ID").size(), 3);
    }

    // The list shown prints through its template and goes to a spreadsheet as shown.
    void printAndExport()
    {
        StocktakeWindow *w = window();
        QVERIFY(w->startCount("Sayım", kDay, true, {}));
        w->selectShelf(2);
        // Copies 3 and 4 both belong on shelf 3, so scanning them on shelf 2 puts both on the
        // wrong-shelf list.
        scan(w, code(3));
        scan(w, code(4));
        // Lists are refreshed before choosing which one to show and print.
        w->refreshLists();
        w->showList(List::WrongShelf);

        w->printList();
        report::PreviewWindow *preview = nullptr;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<report::PreviewWindow *>(t))
                preview = p;
        // The preview is found among the top-level widgets and deleted here so it does not outlive
        // the test.
        QVERIFY(preview);
        QCOMPARE(preview->report().rowCount(), 2);
        QVERIFY(preview->report().find("Yanlış Dolaptaki Kitaplar").found());
        QVERIFY(preview->report().find("Kozmos").found());
        preview->close();
        delete preview;

        QTemporaryDir dir;
        const QString file = dir.filePath("yanlis.xlsx");
        msg::Script script;
        w->exportList(file);
        QCOMPARE(script.lastText(), QString("Veriler Excel dosyasına başarıyla aktarıldı."));
        const exchange::ReadResult read = exchange::readSheet(file);
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(read.sheet.rows.value(0), (QStringList{"Barkod No", "Kitap Adı", "Yazar", "Demirbaş No", "Yeri (Dolap)", "Bulunduğu Dolap"}));
        // A header row plus two data rows. Kozmos comes before Yaban, and column 5 holds the shelf
        // they were scanned on.
        QCOMPARE(read.sheet.rowCount(), 3);
        QCOMPARE(read.sheet.rows.value(1).mid(0, 2), (QStringList{code(4), "Kozmos"}));
        QCOMPARE(read.sheet.rows.value(2).mid(0, 2), (QStringList{code(3), "Yaban"}));
        QCOMPARE(read.sheet.rows.value(2).value(5), QString("A DOLABI"));
    }

    // docs/images/stocktake.png, when asked for (DAVRIK_PICTURE=path).
    void picture()
    {
        const QString path = qEnvironmentVariable("DAVRIK_PICTURE");
        // Skipped unless DAVRIK_PICTURE names the output file.
        if (path.isEmpty())
            QSKIP("no picture asked for");
        StocktakeWindow *w = window();
        w->showNormal();
        w->resize(1100, 720);
        QVERIFY(w->startCount("2026 Yıl Sonu Sayımı", kDay, true, {}));
        w->selectShelf(2);
        // Copy 1 is scanned twice so the picture shows a repeat; copy 5 is one of the lent copies.
        for (int id : {1, 2, 3, 5, 1})
            scan(w, code(id));
        scan(w, "8699999999994");
        w->selectShelf(3);
        scan(w, code(4));
        w->refreshLists();
        QTest::qWait(500);   // the totals follow the scans a moment later
        // grab() renders the window to a pixmap, and save() picks the image format from the path's
        // extension.
        QVERIFY(w->grab().save(path));
    }
};

// QTEST_MAIN builds the QApplication the windows need and runs every private slot as a test.
QTEST_MAIN(TestStocktake)
#include "tst_stocktake.moc"
