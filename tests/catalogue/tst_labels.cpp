#include "WindowTests.h"
#include "TestDb.h"
#include "catalogue/BookEditWindow.h"
#include "catalogue/BookListWindow.h"
#include "catalogue/LabelQueries.h"
#include "catalogue/LabelSheet.h"
#include "catalogue/LabelWindow.h"
#include "common/Barcode.h"
#include "common/Paths.h"
#include "report/DefaultTemplates.h"
#include "report/PreviewWindow.h"
#include "report/Render.h"
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include "PdfTools.h"
#include <QtTest>

using namespace windowtests;

namespace {
QList<report::PreviewWindow *> previews()
{
    QList<report::PreviewWindow *> out;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<report::PreviewWindow *>(t); p && p->isVisible())
            out << p;
    return out;
}

void closePreviews()
{
    for (report::PreviewWindow *p : previews())
        p->close();
    flushDeletes();
}

QString barcodeOf(int id, const QString &code = QStringLiteral("0012")) { return BarcodeNumber(code, id); }
}

// Barcode labels: the label window (one barcode, one category), the edit window's label
// list, the start position on a partly used sheet and the printer offset; counts from the
// prepared reports, and the real PDF read back with pdftotext and zbarimg.
class TestLabels : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;
    QList<int> askedCells;       // what the start question was asked with
    int answerStart = 1;         // the operator's answer; 0 = "İptal"

    // Books 1..n of category 12 (code 0012, "Roman"), titles with Turkish letters.
    void addBooks(int n, int firstId = 1, int category = 12)
    {
        for (int id = firstId; id < firstId + n; ++id)
            db->addBook(id, QStringLiteral("Çalıkuşu Öğüt %1").arg(id), barcodeOf(id), {}, category);
    }
    // The label list holds book `id` `times` times.
    void addToList(int id, int times)
    {
        if (times > 0)
            db->exec(QStringLiteral("INSERT INTO TEMPB (TEMPB_ID, KITAP_ID, KATEGORIID, BARKODNO, KITAPADI) "
                                    "WITH RECURSIVE N AS (SELECT 1 AS I FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < %2) "
                                    "SELECT GEN_ID(GEN_TEMPB_ID, 1), KITAP_ID, KATEGORIID, BARKODNO, KITAPADI FROM N, KITAP WHERE KITAP_ID = %1")
                         .arg(id)
                         .arg(times));
    }
    static QStringList texts(const report::Report &r, int page)
    {
        QStringList out;
        for (const report::PreparedObject &o : r.page(page).objects)
            out << o.text;
        return out;
    }

private slots:
    void initTestCase()
    {
        db = new TestDb;
        // the workstation's settings go to the test's folder, never the user's
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, db->root());
        QString error;
        report::installDefaultTemplates(Paths::reportDir(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        labels::setSheetAsker([this](labels::SheetSettings &s, int cells) {
            askedCells << cells;
            if (answerStart == 0)
                return false;
            s.start = answerStart;
            return true;
        });
    }
    void cleanupTestCase() { delete db; }
    void init()
    {
        closeAll<LabelWindow, BookEditWindow, BookListWindow>();
        closePreviews();
        db->reset();
        db->exec({QStringLiteral("INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (12, 'Roman', '0012')"),
                  QStringLiteral("INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (13, 'Şiir', '0013')"),
                  QStringLiteral("UPDATE AYARLAR SET KUTUPHANEAD = 'Işıklı Ortaokulu'")});
        DM->Tayarlar->requery();
        labels::saveSettings({});
        askedCells.clear();
        answerStart = 1;
    }

    // --- prepared reports, no widgets -----------------------------------------------

    void labelCounts_data()
    {
        QTest::addColumn<QString>("kind");       // barcode, category or list
        QTest::addColumn<int>("books");          // in category 12
        QTest::addColumn<QString>("barcode");    // barcode: the typed text; category: its id
        QTest::addColumn<int>("copies");         // list: book 1 that many times
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::newRow("one barcode") << "barcode" << 3 << barcodeOf(2) << 0 << 1 << 1 << 1;
        QTest::newRow("barcode with a trailing blank") << "barcode" << 3 << barcodeOf(2) + ' ' << 0 << 1 << 0 << 1;
        QTest::newRow("barcode no book has") << "barcode" << 3 << "8690012999990" << 0 << 1 << 0 << 1;
        QTest::newRow("category of 0 books") << "category" << 3 << "13" << 0 << 1 << 0 << 1;
        QTest::newRow("category of 1 book") << "category" << 1 << "12" << 0 << 1 << 1 << 1;
        QTest::newRow("category of 24 books") << "category" << 24 << "12" << 0 << 1 << 24 << 1;
        QTest::newRow("category of 25 books") << "category" << 25 << "12" << 0 << 1 << 25 << 2;
        QTest::newRow("20 labels from position 5") << "category" << 20 << "12" << 0 << 5 << 20 << 1;
        QTest::newRow("21 labels from position 5") << "category" << 21 << "12" << 0 << 5 << 21 << 2;
        QTest::newRow("2 labels from position 24") << "category" << 2 << "12" << 0 << 24 << 2 << 2;
        QTest::newRow("label list: one book three times") << "list" << 2 << "" << 3 << 1 << 3 << 1;
        QTest::newRow("label list: empty") << "list" << 2 << "" << 0 << 1 << 0 << 1;
        QTest::newRow("label list: 1 000 labels") << "list" << 1 << "" << 1000 << 1 << 1000 << 42;
    }
    void labelCounts()
    {
        QFETCH(QString, kind);
        QFETCH(int, books);
        QFETCH(QString, barcode);
        QFETCH(int, copies);
        QFETCH(int, start);
        QFETCH(int, rows);
        QFETCH(int, pages);
        addBooks(books);
        addToList(1, copies);
        report::Sources sources;
        QString file = QStringLiteral("fbarkod2052_2.fr3");
        if (kind == u"list") {
            file = QStringLiteral("fbarkod2052.fr3");
            sources = {{QStringLiteral("frxTempB"), labels::labelListRows()},
                       {QStringLiteral("frxAyarlar"), labels::snapshot(*DM->Tayarlar)}};
        } else {
            data::apply(kind == u"barcode" ? labelq::oneBarcode(barcode) : labelq::category(barcode.toInt()), DM->QRapor);
            sources = labels::sourcesWithSettings(QStringLiteral("frxQRapor"), *DM->QRapor);
        }
        const labels::Prepared p = labels::prepare(file, sources, {start, 0, 0});
        QVERIFY2(p.problem.isEmpty(), qPrintable(p.problem));
        QCOMPARE(p.report->cellsPerPage(), 24);
        QCOMPARE(p.report->rowCount(), rows);
        QCOMPARE(p.report->pageCount(), pages);
        if (rows == 0)
            return;
        // The first label sits in cell `start` (3 across, 70 x 37 mm) and shows the
        // library, the title, the category code and the barcode.
        const int id = kind == u"barcode" ? 2 : 1;
        const QStringList first = texts(*p.report, 0).mid(0, 4);
        QCOMPARE(first, (QStringList{"Işıklı Ortaokulu", QStringLiteral("Çalıkuşu Öğüt %1").arg(id), "0012", barcodeOf(id)}));
        const QRectF rect = p.report->page(0).objects.first().rect;
        const int cell = start - 1;
        QVERIFY2(qAbs(rect.x() - (4 + 70 * (cell % 3))) < 1e-6, qPrintable(QString::number(rect.x())));
        QVERIFY2(qAbs(rect.y() - (0.5 + 2.5 + 37 * (cell / 3))) < 1e-6, qPrintable(QString::number(rect.y())));
    }

    // The printer offset moves every object of every page by the same amount and
    // changes nothing else; it is kept with the start position per workstation.
    void printerOffset()
    {
        addBooks(30);
        data::apply(labelq::category(12), DM->QRapor);
        const auto sources = labels::sourcesWithSettings(QStringLiteral("frxQRapor"), *DM->QRapor);
        const labels::Prepared plain = labels::prepare(QStringLiteral("fbarkod2052_2.fr3"), sources, {3, 0, 0});
        const labels::Prepared moved = labels::prepare(QStringLiteral("fbarkod2052_2.fr3"), sources, {3, 2.5, -1.5});
        QCOMPARE(moved.report->pageCount(), plain.report->pageCount());
        QCOMPARE(moved.report->cellsPerPage(), 24);
        for (int page = 0; page < plain.report->pageCount(); ++page) {
            const auto &a = plain.report->page(page).objects, &b = moved.report->page(page).objects;
            QCOMPARE(b.size(), a.size());
            for (int i = 0; i < a.size(); ++i) {
                QCOMPARE(b[i].text, a[i].text);
                QCOMPARE(b[i].rect.size(), a[i].rect.size());
                QVERIFY(qAbs(b[i].rect.x() - a[i].rect.x() - 2.5) < 1e-9 && qAbs(b[i].rect.y() - a[i].rect.y() + 1.5) < 1e-9);
            }
        }
        labels::saveSettings({7, 1.5, -0.5});
        const labels::SheetSettings kept = labels::loadSettings();
        QCOMPARE(kept.start, 7);
        QCOMPARE(kept.offsetX, 1.5);
        QCOMPARE(kept.offsetY, -0.5);
    }

    void nextStart_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("printed");
        QTest::addColumn<int>("next");
        QTest::newRow("3 from the first") << 1 << 3 << 4;
        QTest::newRow("3 from position 5") << 5 << 3 << 8;
        QTest::newRow("ends the sheet exactly") << 23 << 2 << 1;
        QTest::newRow("runs onto a second sheet") << 20 << 10 << 6;
        QTest::newRow("whole sheets") << 1 << 48 << 1;
    }
    void nextStart()
    {
        QFETCH(int, start);
        QFETCH(int, printed);
        QFETCH(int, next);
        QCOMPARE(labels::nextStart(start, printed, 24), next);
    }

    // The dialog offers the sheet's cells only and keeps the offset within ±20 mm; from
    // the label window it edits the offset alone and leaves the start position be.
    void sheetDialog()
    {
        labels::SheetDialog d({30, 25, -3}, 24);
        auto *start = control<QSpinBox>(&d, "seBaslangic");
        QCOMPARE(start->maximum(), 24);
        QCOMPARE(d.settings().start, 24);
        QCOMPARE(d.settings().offsetX, 20.0);
        QCOMPARE(d.settings().offsetY, -3.0);
        QVERIFY(!labels::SheetDialog({}, 0).findChild<QSpinBox *>("seBaslangic"));

        labels::saveSettings({9, 0, 0});
        LabelWindow *w = openWindow<LabelWindow>(false);
        QTimer::singleShot(0, [] {
            auto *dlg = qobject_cast<labels::SheetDialog *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            control<QDoubleSpinBox>(dlg, "seKaydirmaX")->setValue(2.5);
            control<QDoubleSpinBox>(dlg, "seKaydirmaY")->setValue(-1);
            control<QPushButton>(dlg, "btnTamam")->click();
        });
        control<QPushButton>(w, "bYaziciAyar")->click();
        const labels::SheetSettings kept = labels::loadSettings();
        QCOMPARE(kept.start, 9);
        QCOMPARE(kept.offsetX, 2.5);
        QCOMPARE(kept.offsetY, -1.0);
    }

    // A template cut off or replaced by garbage gives the empty report and names the file.
    void brokenTemplate_data()
    {
        QTest::addColumn<QByteArray>("content");
        QByteArray whole;
        {
            QFile f(QStringLiteral(":/report/fbarkod2052_2.fr3"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            whole = f.readAll();
        }
        QTest::newRow("cut off") << whole.left(whole.size() / 2);
        QTest::newRow("garbage") << QByteArray("\x00\x01PK\x03\x04 çöp", 12);
        QTest::newRow("empty file") << QByteArray();
    }
    void brokenTemplate()
    {
        QFETCH(QByteArray, content);
        addBooks(2);
        const QString path = Paths::reportDir() + QStringLiteral("fbarkod2052_2.fr3");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        }
        LabelWindow *w = openWindow<LabelWindow>(false);
        w->setItem(LabelWindow::WholeCategory);
        control<QComboBox>(w, "cbkat")->setCurrentIndex(1);
        msg::Script script;
        control<QPushButton>(w, "byazdir")->click();
        QVERIFY(askedCells.isEmpty());   // nothing to start on
        QCOMPARE(previews().size(), 1);
        QVERIFY(previews().first()->report().isEmpty());
        QVERIFY2(previews().first()->statusText().contains("fbarkod2052_2.fr3"), qPrintable(previews().first()->statusText()));
        QVERIFY(QFile::remove(path));
        QVERIFY(!report::installDefaultTemplates(Paths::reportDir()).isEmpty());
    }

    // --- the label window --------------------------------------------------------------

    // From the book list: the box holds the current book's barcode and "Yazdır" prints
    // its one label; the start question gets the sheet's 24 cells, and the next print
    // starts after the labels used.
    void oneBarcodeFromBookList()
    {
        addBooks(3);
        BookListWindow *list = openWindow<BookListWindow>(false);
        QVERIFY(DM->TKitap->locate("KITAP_ID", 2));
        QVERIFY(control<QToolButton>(list, "SpeedButton3")->isEnabled());
        control<QToolButton>(list, "SpeedButton3")->click();
        LabelWindow *w = windowRef<LabelWindow>();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Barkod Formu"));
        QCOMPARE(w->size(), QSize(412, 191));
        QCOMPARE(control<QLineEdit>(w, "edbarkod")->text(), barcodeOf(2));
        QVERIFY(!control<QComboBox>(w, "cbkat")->isVisible() && !control<QLabel>(w, "lbsayac")->isVisible());

        answerStart = 5;
        msg::Script script;
        control<QPushButton>(w, "byazdir")->click();
        QVERIFY2(script.shown().isEmpty(), qPrintable(script.lastText()));
        QCOMPARE(askedCells, QList<int>{24});
        QCOMPARE(previews().size(), 1);
        const report::Report &r = previews().first()->report();
        QCOMPARE(r.rowCount(), 1);
        QVERIFY(texts(r, 0).contains(QStringLiteral("Çalıkuşu Öğüt 2")));
        QCOMPARE(labels::loadSettings().start, 6);
        closePreviews();

        // Two books with one barcode print one label each.
        db->exec(QStringLiteral("UPDATE KITAP SET BARKODNO = '%1' WHERE KITAP_ID = 3").arg(barcodeOf(2)));
        control<QPushButton>(w, "byazdir")->click();
        QCOMPARE(previews().first()->report().rowCount(), 2);
        closePreviews();

        // "İptal" at the question prints nothing and keeps the start.
        answerStart = 0;
        control<QPushButton>(w, "byazdir")->click();
        QVERIFY(previews().isEmpty());
        QCOMPARE(labels::loadSettings().start, 7);
    }

    void oneBarcodeRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "Lütfen barkod numarasını giriniz";
        QTest::newRow("unknown") << "8690012999990" << "8690012999990 numaralı barkod bulunamadı";
        QTest::newRow("trailing blank") << barcodeOf(1) + ' ' << barcodeOf(1) + "  numaralı barkod bulunamadı";
        QTest::newRow("a quote") << "86900'12" << "86900'12 numaralı barkod bulunamadı";
    }
    void oneBarcodeRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        addBooks(1);
        LabelWindow *w = openWindow<LabelWindow>(false);
        control<QLineEdit>(w, "edbarkod")->setText(typed);
        msg::Script script;
        control<QPushButton>(w, "byazdir")->click();
        QCOMPARE(script.texts(), QStringList{message});
        QVERIFY(previews().isEmpty() && askedCells.isEmpty());
    }

    // Category mode lists "KOD KATEGORI" and counts the chosen category's books; an empty
    // category counts 0 and prints nothing, without a message.
    void wholeCategory()
    {
        addBooks(25);
        LabelWindow *w = openWindow<LabelWindow>(false);
        w->setItem(LabelWindow::WholeCategory);
        auto *cats = control<QComboBox>(w, "cbkat");
        auto *count = control<QLabel>(w, "lbsayac");
        QVERIFY(cats->isVisible() && count->isVisible() && !control<QLineEdit>(w, "edbarkod")->isVisible());
        QStringList lines;
        for (int i = 0; i < cats->count(); ++i)
            lines << cats->itemText(i);
        QCOMPARE(lines, (QStringList{"0000 GENEL", "0012 Roman", "0013 Şiir"}));
        QCOMPARE(count->text(), QStringLiteral("Kategorideki Kayıt Sayısı :0"));
        cats->setCurrentIndex(1);
        QCOMPARE(count->text(), QStringLiteral("Kategorideki Kayıt Sayısı :25"));
        msg::Script script;
        control<QPushButton>(w, "byazdir")->click();
        QCOMPARE(previews().size(), 1);
        QCOMPARE(previews().first()->report().rowCount(), 25);
        QCOMPARE(previews().first()->report().pageCount(), 2);
        // The preview keeps its labels when the shared query is loaded with another
        // category before its second page is laid out.
        cats->setCurrentIndex(0);
        QVERIFY(texts(previews().first()->report(), 1).contains(QStringLiteral("Çalıkuşu Öğüt 25")));
        closePreviews();
        cats->setCurrentIndex(1);

        cats->setCurrentIndex(2);
        QCOMPARE(count->text(), QStringLiteral("Kategorideki Kayıt Sayısı :0"));
        control<QPushButton>(w, "byazdir")->click();
        QVERIFY(previews().isEmpty());
        QVERIFY(script.shown().isEmpty());

        // Back to one label: the book list's current barcode comes back into the box.
        DM->TKitap->requery();
        w->setItem(LabelWindow::OneBarcode);
        QCOMPARE(control<QLineEdit>(w, "edbarkod")->text(), DM->TKitap->field("BARKODNO").toString());
    }

    // --- the edit window's label list -------------------------------------------------

    // "Tablodan Barkod Yazdır" prints the whole list (a book three times gives three
    // labels, the category code included) and leaves it as it is; an empty list shows
    // an empty sheet without asking where to start.
    void labelListPrint()
    {
        addBooks(2);
        addToList(2, 3);
        DM->TTempB->requery();
        BookEditWindow *w = openWindow<BookEditWindow>(false);
        auto *print = control<QPushButton>(w, "BitBtn6");
        QVERIFY(print->isEnabled());
        msg::Script script;
        print->click();
        QCOMPARE(askedCells, QList<int>{24});
        QCOMPARE(previews().size(), 1);
        const report::Report &r = previews().first()->report();
        QCOMPARE(r.rowCount(), 3);
        QCOMPARE(texts(r, 0).count(QStringLiteral("0012")), 3);
        QCOMPARE(texts(r, 0).count(QStringLiteral("Çalıkuşu Öğüt 2")), 3);
        QCOMPARE(db->count("SELECT COUNT(*) FROM TEMPB"), 3);
        closePreviews();

        db->exec("DELETE FROM TEMPB");
        askedCells.clear();
        print->click();
        QVERIFY(askedCells.isEmpty());
        QCOMPARE(previews().size(), 1);
        QCOMPARE(previews().first()->report().rowCount(), 0);
        QCOMPARE(previews().first()->report().pageCount(), 1);
        QVERIFY(script.shown().isEmpty());
    }

    // --- what comes out on paper -------------------------------------------------------

    // The category's labels from position 5 as a PDF: the titles with their Turkish
    // letters, and every bar decodes to its book's barcode; the 14-digit number of a
    // book with an id of 100 000 and more prints as Code 128.
    void pdfOfCategory()
    {
        addBooks(3);
        db->addBook(100000, QStringLiteral("Ağaçlar Şöyle Der"), barcodeOf(100000), {}, 12);
        QCOMPARE(barcodeOf(100000).size(), 14);
        LabelWindow *w = openWindow<LabelWindow>(false);
        w->setItem(LabelWindow::WholeCategory);
        control<QComboBox>(w, "cbkat")->setCurrentIndex(1);
        answerStart = 5;
        control<QPushButton>(w, "byazdir")->click();
        QCOMPARE(previews().size(), 1);
        const QString pdf = db->root() + "/etiket.pdf";
        QString error;
        QVERIFY2(previews().first()->exportPdfTo(pdf, &error), qPrintable(error));
        const QString text = pdftools::text(pdf);
        for (const QString &t : {QStringLiteral("Çalıkuşu Öğüt 1"), QStringLiteral("Ağaçlar Şöyle Der"), QStringLiteral("Işıklı Ortaokulu"),
                                 QStringLiteral("0012")})
            QVERIFY2(text.contains(t), qPrintable(text));
        QStringList expected;
        for (int id = 1; id <= 3; ++id)
            expected << "EAN-13:" + barcodeOf(id);
        expected << "CODE-128:" + barcodeOf(100000);
        expected.sort();
        QTemporaryDir pngs;
        QCOMPARE(pdftools::decode(pdf, pngs.path()), expected);
    }
};

QTEST_MAIN(TestLabels)
#include "tst_labels.moc"
