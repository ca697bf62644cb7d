/*
 * Drives the member card window against a test database. Members are put into UYELER and copied
 * onto the TEMPM card list, then the prepared card report, the window's search box and the printed
 * PDF are checked. Each test starts from init(), which closes card, member list and preview
 * windows, runs pending deletions, resets the database and writes the library name and principal
 * into AYARLAR so the card header has them. The printout check reads the PDF's text and decodes
 * its barcodes through pdftools.
 */
#include "WindowTests.h"
#include "TestDb.h"
#include "common/Paths.h"
#include "members/CardWindow.h"
#include "members/MemberListWindow.h"
#include "report/DefaultTemplates.h"
#include "report/PreviewWindow.h"
#include <QLineEdit>
#include <QPushButton>
#include "PdfTools.h"
#include <QtTest>

using namespace windowtests;

namespace {
// Only visible top-level previews count: a preview that was closed is hidden, so it drops out even
// before it is deleted, and the print step can be expected to add exactly one.
QList<report::PreviewWindow *> previews()
{
    QList<report::PreviewWindow *> out;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<report::PreviewWindow *>(t); p && p->isVisible())
            out << p;
    return out;
}
// Thirteen digits from the fixed prefix and the id zero-padded to four places, e.g. id 3 gives
// 8690001000003. The barcode search and the decoded Code 39 symbols are compared with this, so the
// members the test database adds must carry the same number.
QString memberBarcode(int id) { return QStringLiteral("869000100%1").arg(id, 4, 10, QChar('0')); }
}

// Member cards: the card window's search, the card list (TEMPM) and the printout through
// frmkimlik.fr3.
class TestCards : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;

    // Members 1..n on the card list, each once.
    void collect(int n)
    {
        // The id is part of each first name so the rows differ, and the student number is 500 plus
        // the id, e.g. member 7 gets 507.
        for (int id = 1; id <= n; ++id)
            db->addMember(id, QStringLiteral("Şükrü %1").arg(id), QStringLiteral("Güneşoğlu"), QString::number(500 + id));
        // With no members the copy is skipped and TEMPM stays empty for the "none" row. Otherwise
        // every member is copied once, its UYEID going into both MEMBERID and UYEID.
        if (n > 0)
            db->exec(QStringLiteral("INSERT INTO TEMPM (MEMBERID, UYEID, SINIFID, OGRENCINO, AD, SOYAD, UNVAN_ID, BARKODNO) "
                                    "SELECT UYEID, UYEID, SINIFID, OGRENCINO, AD, SOYAD, UNVAN_ID, BARKODNO FROM UYELER"));
        // The rows were written by SQL, not through the dataset, so TTempM is reread to hold them.
        DM->TTempM->requery();
    }

private slots:
    void initTestCase()
    {
        // One database serves the whole run; init() resets it before every test.
        db = new TestDb;
        QString error;
        // The card layout is installed into the report directory once; any error text fails the
        // whole test case.
        report::installDefaultTemplates(Paths::reportDir(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    void cleanupTestCase() { delete db; }
    void init()
    {
        closeAll<CardWindow, MemberListWindow>();
        // Open previews are closed along with the card and list windows, and flushDeletes runs the
        // pending deletions so none of them is still around when the data is reset.
        for (report::PreviewWindow *p : previews())
            p->close();
        flushDeletes();
        db->reset();
        // These two header values are looked for in the PDF text by collectAndPrint; Tayarlar is
        // reread after the direct UPDATE.
        db->exec("UPDATE AYARLAR SET KUTUPHANEAD = 'Işıklı Ortaokulu', MUDUR = 'Gülşen Çağlar'");
        DM->Tayarlar->requery();
    }

    // Ten cards to an A4 page, two columns of five.
    void cardCounts_data()
    {
        QTest::addColumn<int>("members");
        QTest::addColumn<int>("pages");
        // Even an empty list gives one page. Pages are members divided by ten, rounded up: 11
        // needs 2 and 50 needs 5.
        QTest::newRow("none") << 0 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("ten") << 10 << 1;
        QTest::newRow("eleven") << 11 << 2;
        QTest::newRow("fifty") << 50 << 5;
    }
    void cardCounts()
    {
        QFETCH(int, members);
        QFETCH(int, pages);
        collect(members);
        // The report is built from the current TEMPM rows; problem is empty when it could be
        // prepared.
        const labels::Prepared p = CardWindow::prepareCards();
        QVERIFY2(p.problem.isEmpty(), qPrintable(p.problem));
        QCOMPARE(p.report->cellsPerPage(), 10);
        // One report row per card-list row, so member count and row count match.
        QCOMPARE(p.report->rowCount(), members);
        QCOMPARE(p.report->pageCount(), pages);
    }

    // The five search items; the text is searched for as typed, a quote included (no
    // error box), and a barcode typed in small letters still matches.
    void search_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("student number") << 0 << "502" << QStringList{"Ayşe"};
        QTest::newRow("identity number") << 1 << "12345678901" << QStringList{"Ayşe"};
        // Turkish case folding: small dotless ı matches capital I, so mixed-case input finds the
        // first name that begins with dotless capital I.
        QTest::newRow("first name, Turkish upper case") << 2 << "ıŞık" << QStringList{"Işık"};
        QTest::newRow("surname with a quote") << 3 << "d'a" << QStringList{"Ayşe"};
        // A lone quote matches no surname, and it must neither break the query nor raise an error
        // box.
        QTest::newRow("a quote alone") << 3 << "'" << QStringList{};
        QTest::newRow("barcode") << 4 << memberBarcode(3) << QStringList{"Işık"};
        // Member 4's barcode is stored as K-7A, and the search is typed in small letters.
        QTest::newRow("barcode in small letters") << 4 << "k-7a" << QStringList{"Kerem"};
        // The first eight digits alone find nothing, so the barcode search does not match on a
        // prefix.
        QTest::newRow("part of a barcode") << 4 << memberBarcode(3).left(8) << QStringList{};
    }
    void search()
    {
        QFETCH(int, item);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        db->addMember(1, "Ali", "Yılmaz", "501");
        db->addMember(2, "Ayşe", "D'Angelo", "502");
        db->addMember(3, "Işık", "Çelik", "503");
        db->addMember(4, "Kerem", "Su", "504");
        // Member 2 gets the identity number and member 4 a barcode with letters, the values the
        // identity and small-letter barcode rows search for.
        db->exec({"UPDATE UYELER SET TCKIMLIKNO = '12345678901' WHERE UYEID = 2", "UPDATE UYELER SET BARKODNO = 'K-7A' WHERE UYEID = 4"});
        CardWindow *w = openWindow<CardWindow>(false);
        w->setCriterion(item);
        control<QLineEdit>(w, "euye")->setText(text);
        // Message boxes raised by the search are captured in script, so the check below fails with
        // the text of any box that appeared.
        msg::Script script;
        control<QPushButton>(w, "bkitapbul")->click();
        QVERIFY2(script.shown().isEmpty(), qPrintable(script.lastText()));
        // Quyee holds the search result; column gives its AD values in row order.
        QCOMPARE(column(DM->Quyee, "AD"), found);
        // btnTum lists all four members again, whatever the search had narrowed it to.
        control<QPushButton>(w, "btnTum")->click();
        QCOMPARE(DM->Quyee->rowCount(), 4);
    }

    // From the member list: collect a member twice (two cards), print, delete one, empty
    // the list; the printout is a real PDF with the names and a Code 39 that scans.
    void collectAndPrint()
    {
        db->addMember(1, "Çağrı", "Öztürk", "601");
        db->addMember(2, "Ümit", "Işıkgün", "602");
        auto *list = openWindow<MemberListWindow>(false);
        // The card button is enabled on the list and opens the card window, which windowRef then
        // finds.
        QVERIFY(control<QToolButton>(list, "spkimlikbas")->isEnabled());
        control<QToolButton>(list, "spkimlikbas")->click();
        CardWindow *w = windowRef<CardWindow>();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Barkodlu Üye Kimlik Yazdırma"));
        // Criterion 3 is the surname, and the small-letter prefix finds the one member whose
        // surname starts with those letters.
        w->setCriterion(3);
        control<QLineEdit>(w, "euye")->setText("öz");
        control<QPushButton>(w, "bkitapbul")->click();
        QCOMPARE(DM->Quyee->rowCount(), 1);
        msg::Script script;
        // Adding the same found member twice gives two card rows for it.
        control<QPushButton>(w, "btnEkle")->click();
        control<QPushButton>(w, "btnEkle")->click();
        // Listing all again brings back member 2, which the surname search had left out, so it can
        // be located and added.
        control<QPushButton>(w, "btnTum")->click();
        QVERIFY(DM->Quyee->locate("UYEID", 2));
        control<QPushButton>(w, "btnEkle")->click();
        QVERIFY2(script.shown().isEmpty(), qPrintable(script.lastText()));
        // Three rows: member 1 twice and member 2 once, with no box shown for the repeat.
        QCOMPARE(db->count("SELECT COUNT(*) FROM TEMPM"), 3);
        // Each card row carries the member's class name, GENEL for both test members.
        QCOMPARE(column(DM->TTempM, "SINIF"), (QStringList{"GENEL", "GENEL", "GENEL"}));

        // Printing opens a single preview whose report holds the three card rows.
        control<QPushButton>(w, "btnYazdir")->click();
        QCOMPARE(previews().size(), 1);
        report::PreviewWindow *preview = previews().first();
        QCOMPARE(preview->report().rowCount(), 3);
        // The PDF is written inside the test database's root directory.
        const QString pdf = db->root() + "/kimlik.pdf";
        QString error;
        QVERIFY2(preview->exportPdfTo(pdf, &error), qPrintable(error));
        // The extracted text must hold both first names, both surnames and the two header values
        // set in init().
        const QString text = pdftools::text(pdf);
        for (const QString &t : {QStringLiteral("Çağrı"), QStringLiteral("Öztürk"), QStringLiteral("Işıkgün"),
                                 QStringLiteral("Işıklı Ortaokulu"), QStringLiteral("Gülşen Çağlar")})
            QVERIFY2(text.contains(t), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("Öztürk")), 2);   // the member added twice has two cards
        // zbarimg reports a symbol once per page however often it stands there
        QTemporaryDir pngs;
        // Decoded symbols come back as type:value strings, one per distinct code on the page, so
        // three cards give two entries.
        QCOMPARE(pdftools::decode(pdf, pngs.path()), (QStringList{"CODE-39:" + memberBarcode(1), "CODE-39:" + memberBarcode(2)}));
        preview->close();
        flushDeletes();

        // The first card row is made current so btnSilTemp removes exactly one of the three.
        DM->TTempM->first();
        control<QPushButton>(w, "btnSilTemp")->click();
        QCOMPARE(db->count("SELECT COUNT(*) FROM TEMPM"), 2);
        control<QPushButton>(w, "BitBtn4")->click();   // No
        QCOMPARE(script.lastText(), QStringLiteral("Tüm Geçici barkod tablosunu boşaltmak istediğinize emin misiniz?"));
        QCOMPARE(script.shown().last().title, QStringLiteral("Soru"));
        QCOMPARE(db->count("SELECT COUNT(*) FROM TEMPM"), 2);
        // From here the question is answered yes, so BitBtn4 empties TEMPM and the card list
        // dataset also drops to zero rows.
        script.answer(true);
        control<QPushButton>(w, "BitBtn4")->click();
        QCOMPARE(db->count("SELECT COUNT(*) FROM TEMPM"), 0);
        QCOMPARE(DM->TTempM->rowCount(), 0);
        // Preparing cards from the emptied list gives a report with no rows.
        QCOMPARE(CardWindow::prepareCards().report->rowCount(), 0);
    }
};

QTEST_MAIN(TestCards)
#include "tst_cards.moc"
