/*
 * Checks the shipped report templates against a test database. Each data test first calls fill to
 * reset the tables and insert books, label copies and members. It then gets the named data sources
 * from sources and reads a template from the Qt resources with shipped. The result is laid out as
 * a Report, or exported to PDF and checked through pdftools for extracted text and decoded
 * barcodes. installer checks that installDefaultTemplates writes only the files that are absent.
 * The temporary directory and the database are created once in initTestCase and shared by every
 * test function.
 */
#include "TestDb.h"
#include "common/Barcode.h"
#include "report/DefaultTemplates.h"
#include "report/Layout.h"
#include "report/Render.h"
#include "report/Template.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include "PdfTools.h"
#include <QtTest>

using namespace report;

// The shipped templates over a real database: they read, lay out the expected pages, and
// their PDF carries the Turkish text and bars that scan back to each row's number.
class TestDefaultTemplates : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    // Created in initTestCase and deleted in cleanupTestCase; every test uses the same database,
    // so earlier rows go away only when fill calls reset.
    TestDb *db = nullptr;

    // Reads from the ":/report/" resource prefix. QVERIFY2 sits in an immediately invoked lambda
    // because on failure it returns from the enclosing function, which must be void. A failed read
    // still returns the invalid template to the caller.
    static Template shipped(const QString &name)
    {
        QString error;
        Template t = readTemplate(QStringLiteral(":/report/") + name, &error);
        [&] { QVERIFY2(t.valid, qPrintable(error)); }();
        return t;
    }
    // Hands the temporary directory to pdftools::decode along with the PDF path.
    QStringList decode(const QString &pdf) { return pdftools::decode(pdf, tmp.path()); }
    // Maps the dataset names used inside the templates onto live datasets. The book query joins
    // kategori to add KOD and orders by kitap_id, so rows come out in the order fill inserted
    // them.
    Sources sources()
    {
        TDM *dm = db->dm();
        data::Dataset &books = *dm->QKitapp;
        books.setSql(QStringLiteral("select k.*, c.KOD from kitap k join kategori c on c.kategoriid = k.kategoriid "
                                    "order by k.kitap_id"));
        books.open();
        // The temp and settings tables are requeried so they show the rows fill has just written.
        for (data::Dataset *ds : {dm->TTempB, dm->TTempM, dm->Tayarlar})
            ds->requery();
        // frxQRapor and frxQKitapp share this one source object, so both names read the same book
        // rows.
        auto books_ = std::make_shared<DatasetSource>(books);
        return {{QStringLiteral("frxQRapor"), books_},
                {QStringLiteral("frxQKitapp"), books_},
                {QStringLiteral("frxTempB"), std::make_shared<DatasetSource>(*dm->TTempB)},
                {QStringLiteral("frxKimlik"), std::make_shared<DatasetSource>(*dm->TTempM)},
                {QStringLiteral("frxAyarlar"), std::make_shared<DatasetSource>(*dm->Tayarlar)}};
    }
    // books: KITAP rows; the label list holds the first book `copies` times; members on the card list.
    void fill(int books, int copies, int members)
    {
        // Reset first, so the ids 1..n used below start from an empty database in each test.
        db->reset();
        // This settings row supplies the library name and headmaster text that the list header and
        // the cards print.
        db->exec(QStringLiteral("UPDATE AYARLAR SET KUTUPHANEAD = 'Işıklı Ortaokulu', MUDUR = 'Gülşen Çağlar'"));
        // Book 1 gets a distinct title the PDF test searches for. Each barcode is BarcodeNumber
        // over prefix "0001" and the book id, which the pdf test rebuilds the same way.
        for (int i = 1; i <= books; ++i)
            db->addBook(i, i == 1 ? QStringLiteral("Çalıkuşu") : QStringLiteral("Kitap %1").arg(i),
                        BarcodeNumber(QStringLiteral("0001"), i));
        // Each TEMPB row copies book 1 under TEMPB_ID i. With books = 0 the SELECT finds nothing,
        // so copies > 0 also needs at least one book.
        for (int i = 1; i <= copies; ++i)
            db->exec(QStringLiteral("INSERT INTO TEMPB (TEMPB_ID, KITAP_ID, KATEGORIID, BARKODNO, KITAPADI) "
                                    "SELECT %1, KITAP_ID, KATEGORIID, BARKODNO, KITAPADI FROM KITAP WHERE KITAP_ID = 1")
                         .arg(i));
        // Each member gets id i and student number 100 + i. Its TEMPM row copies the member under
        // MEMBERID = UYEID = i, with a constant national id string.
        for (int i = 1; i <= members; ++i) {
            db->addMember(i, QStringLiteral("Şükrü %1").arg(i), QStringLiteral("Güneşoğlu"), QString::number(100 + i));
            db->exec(QStringLiteral("INSERT INTO TEMPM (MEMBERID, UYEID, SINIFID, OGRENCINO, TCKIMLIKNO, AD, SOYAD, "
                                    "UNVAN_ID, BARKODNO) SELECT %1, UYEID, SINIFID, OGRENCINO, '12345678901', AD, "
                                    "SOYAD, UNVAN_ID, BARKODNO FROM UYELER WHERE UYEID = %1")
                         .arg(i));
        }
    }

private slots:
    void initTestCase()
    {
        // The temporary directory must exist before any PDF or template is written into it.
        QVERIFY(tmp.isValid());
        db = new TestDb;
    }
    void cleanupTestCase() { delete db; }

    // start is the first label position on the first page, passed to Report. With 24 labels a
    // page, starting at 5 leaves 4 cells blank: 20 labels fill the page exactly and the 21st
    // spills onto a second page.
    void layoutCounts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("books");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("members");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        // With no rows the label report still produces one page.
        QTest::newRow("labels: no book") << "fbarkod2052_2.fr3" << 0 << 0 << 0 << 1 << 0 << 1;
        QTest::newRow("labels: one book") << "fbarkod2052_2.fr3" << 1 << 0 << 0 << 1 << 1 << 1;
        QTest::newRow("labels: 25 books") << "fbarkod2052_2.fr3" << 25 << 0 << 0 << 1 << 25 << 2;
        QTest::newRow("labels: 20 from position 5") << "fbarkod2052_2.fr3" << 20 << 0 << 0 << 5 << 20 << 1;
        QTest::newRow("labels: 21 from position 5") << "fbarkod2052_2.fr3" << 21 << 0 << 0 << 5 << 21 << 2;
        // Two books exist, but the label list reads the TEMPB copies, so it has 3 rows, not 2.
        QTest::newRow("label list: one book three times") << "fbarkod2052.fr3" << 2 << 3 << 0 << 1 << 3 << 1;
        // Cards fit 10 to a page, so 11 members need 2 pages; the book list fits 49 rows, so 50
        // rows need 2 pages.
        QTest::newRow("cards: 10 on a page") << "frmkimlik.fr3" << 0 << 0 << 10 << 1 << 10 << 1;
        QTest::newRow("cards: 11") << "frmkimlik.fr3" << 0 << 0 << 11 << 1 << 11 << 2;
        QTest::newRow("book list: 49 rows on a page") << "ftumkitap.fr3" << 49 << 0 << 0 << 1 << 49 << 1;
        QTest::newRow("book list: 50") << "ftumkitap.fr3" << 50 << 0 << 0 << 1 << 50 << 2;
    }
    void layoutCounts()
    {
        QFETCH(QString, file);
        QFETCH(int, books);
        QFETCH(int, copies);
        QFETCH(int, members);
        QFETCH(int, start);
        QFETCH(int, rows);
        QFETCH(int, pages);
        fill(books, copies, members);
        // start is the only row value that reaches Report directly; the others shape the database.
        const Report r(shipped(file), sources(), start);
        QCOMPARE(r.rowCount(), rows);
        QCOMPARE(r.pageCount(), pages);
    }

    // The book list repeats its headings and numbers its pages.
    void bookListHeadings()
    {
        // 60 books at 49 a page give exactly 2 pages, so both the heading and the footer are
        // checked on a continuation page.
        fill(60, 0, 0);
        const Report r(shipped(QStringLiteral("ftumkitap.fr3")), sources());
        QCOMPARE(r.pageCount(), 2);
        for (int p = 0; p < 2; ++p) {
            QStringList texts;
            for (const PreparedObject &o : r.page(p).objects)
                texts << o.text;
            QVERIFY(texts.contains(QStringLiteral("Kitap Adı")));
            QVERIFY(texts.contains(QStringLiteral("Işıklı Ortaokulu")));
            // The footer reads "Sayfa n / 2", where n is the page index plus one.
            QVERIFY(texts.contains(QStringLiteral("Sayfa %1 / 2").arg(p + 1)));
        }
    }

    void pdf()
    {
        // 4 books and 3 members, with no label copies.
        fill(4, 0, 3);
        // Book 4 gets the number for id 100000 with a new title. The test expects it to print as
        // Code 128, while books 1 to 3 print as EAN-13.
        db->exec(QStringLiteral("UPDATE KITAP SET KITAPADI = 'Ağaçlar Şöyle Der', BARKODNO = '%1' WHERE KITAP_ID = 4")
                     .arg(BarcodeNumber(QStringLiteral("0001"), 100000)));
        const Sources src = sources();
        QString error;

        const QString labels = tmp.filePath(QStringLiteral("labels.pdf"));
        QVERIFY2(exportPdf(Report(shipped(QStringLiteral("fbarkod2052_2.fr3")), src), labels, &error), qPrintable(error));
        QString text = pdftools::text(labels);
        for (const QString &t : {QStringLiteral("Çalıkuşu"), QStringLiteral("Ağaçlar Şöyle Der"), QStringLiteral("Işıklı Ortaokulu")})
            QVERIFY2(text.contains(t), qPrintable(text));
        QStringList expected;
        for (int i = 1; i <= 3; ++i)
            expected << "EAN-13:" + BarcodeNumber(QStringLiteral("0001"), i);
        expected << "CODE-128:" + BarcodeNumber(QStringLiteral("0001"), 100000);
        // Sorted, because decode's list is compared in sorted order here rather than in page
        // order.
        expected.sort();
        QCOMPARE(decode(labels), expected);

        const QString cards = tmp.filePath(QStringLiteral("cards.pdf"));
        QVERIFY2(exportPdf(Report(shipped(QStringLiteral("frmkimlik.fr3")), src), cards, &error), qPrintable(error));
        text = pdftools::text(cards);
        for (const QString &t : {QStringLiteral("KÜTÜPHANE KİMLİK KARTI"), QStringLiteral("ÖĞRENCİ NO"),
                                 QStringLiteral("MÜDÜR"), QStringLiteral("Gülşen Çağlar"), QStringLiteral("Şükrü 2"),
                                 QStringLiteral("Güneşoğlu"), QStringLiteral("Işıklı Ortaokulu")})
            QVERIFY2(text.contains(t), qPrintable(text));
        expected.clear();
        // The card bars are Code 39 with the member index zero-padded to four digits; for i = 2
        // the expected entry is CODE-39:8690001000002.
        for (int i = 1; i <= 3; ++i)
            expected << QStringLiteral("CODE-39:869000100%1").arg(i, 4, 10, QChar('0'));
        QCOMPARE(decode(cards), expected);

        const QString list = tmp.filePath(QStringLiteral("list.pdf"));
        // The 4 books fit the book list on one page, hence "Sayfa 1 / 1".
        QVERIFY2(exportPdf(Report(shipped(QStringLiteral("ftumkitap.fr3")), src), list, &error), qPrintable(error));
        text = pdftools::text(list);
        for (const QString &t : {QStringLiteral("KİTAP LİSTESİ"), QStringLiteral("Çalıkuşu"), QStringLiteral("Sayfa 1 / 1")})
            QVERIFY2(text.contains(t), qPrintable(text));
    }

    // Missing files are written; one already there (edited by the school) stays as it is.
    void installer()
    {
        // Pre-creates frmkimlik.fr3 with other content, so the installer must leave it alone.
        const QString dir = tmp.filePath(QStringLiteral("Rapor"));
        QVERIFY(QDir().mkpath(dir));
        QFile edited(dir + QStringLiteral("/frmkimlik.fr3"));
        QVERIFY(edited.open(QIODevice::WriteOnly));
        edited.write("bizim kartımız");
        edited.close();
        QString error;
        // installDefaultTemplates returns the names it wrote; the pre-existing card template must
        // be missing from that list.
        QStringList written = installDefaultTemplates(dir, &error);
        written.sort();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(written, (QStringList{"fbarkod2052.fr3", "fbarkod2052_2.fr3", "fsayim.fr3", "ftumkitap.fr3", "ihtar.fr3",
                                       "oduncfis.fr3", "sinifihtar.fr3"}));
        QVERIFY(edited.open(QIODevice::ReadOnly));
        QCOMPARE(edited.readAll(), QByteArray("bizim kartımız"));
        edited.close();
        // The installed copy must be byte-for-byte the resource file.
        QFile shippedFile(QStringLiteral(":/report/ftumkitap.fr3")), installed(dir + QStringLiteral("/ftumkitap.fr3"));
        QVERIFY(shippedFile.open(QIODevice::ReadOnly) && installed.open(QIODevice::ReadOnly));
        QCOMPARE(installed.readAll(), shippedFile.readAll());
        QVERIFY(installDefaultTemplates(dir, &error).isEmpty());   // a second start writes nothing
    }
};

// QTEST_MAIN builds the application object and runs every private slot in declaration order.
QTEST_MAIN(TestDefaultTemplates)
#include "tst_default_templates.moc"
