/*
 * Exercises the statistics windows and charts against a test database: each test seeds classes,
 * categories, members, books and loans through the private helpers, opens a window with openWindow
 * and checks its grids, labels, the datasets on DM or the chart series. init closes every
 * statistics window and resets the database before each test, so no window carries counts from one
 * test into the next. The chart tests also cover the file name and format chosen for saving, files
 * read back from disk, the save dialog's folder and printing. The last test compares the program's
 * grouped statements, row for row, with the plain statements kept in the anonymous namespace.
 */
#include "WindowTests.h"
#include "TestDb.h"
#include "PdfTools.h"
#include "circulation/Lending.h"
#include "common/Text.h"
#include "stats/Charts.h"
#include "stats/ProgramStatisticsWindow.h"
#include "stats/StatsQueries.h"
#include "stats/TopBooksWindow.h"
#include "stats/TopCategoriesWindow.h"
#include "stats/TopClassesWindow.h"
#include "stats/TopReadersWindow.h"
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtCharts/QBarSet>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QPieSlice>
#include <QtTest>

using namespace windowtests;

namespace {
// The statements as they read before the counts were grouped per member and per book
// first; the program's statements must give the same rows.
const QString kOldBooks = QStringLiteral(
    "select KITAPID, COUNT(KITAPID)  FROM ODUNC WHERE GELDIMI=1 GROUP BY KITAPID ORDER BY COUNT(KITAPID) DESC ");
// Counts loans with O.GELDIMI=1 per class by joining loans to members and members to classes, so
// loans of unknown members drop out.
const QString kOldClasses = QStringLiteral(
    "SELECT U.SINIFID,  S.SINIF, COUNT(O.KITAPID)  AS KITAPSAY FROM ODUNC O, UYELER U, SINIF S  WHERE O.UYEID=U.UYEID  "
    "AND S.SINIFID=U.SINIFID AND O.GELDIMI=1 GROUP BY U.SINIFID, S.SINIF ORDER BY COUNT(O.KITAPID) desc");
const QString kOldCategories = QStringLiteral(
    "SELECT  ka.kod, ka.kategori, count(O.kitapid) as kitapsay from kategori ka, odunc o, kitap k where O.GELDIMI=1 AND "
    "k.kitap_id=o.kitapid and k.kategoriid=ka.kategoriid  group by ka.kod, ka.kategori order by count(o.kitapid)desc");
// The where text is spliced in at %1 after the join conditions, so it must be empty or start with
// "and". Empty counts every loan, as the reader list does on opening.
QString oldReaders(const QString &where)
{
    return QStringLiteral("SELECT O.UYEID, u.ogrencino, s.sinif,  un.unvan, u.ad,u.soyad, COUNT(O.KITAPID)  AS KITAPSAY "
                          " FROM ODUNC O, uyeler u, sinif s, unvan un  where u.uyeid=o.uyeid and s.sinifid=u.sinifid and "
                          "u.unvan_id=un.unvan_id %1 GROUP BY O.UYEID, u.ad, u.soyad, s.sinif, un.unvan, u.ogrencino "
                          " ORDER BY COUNT(O.KITAPID) desc; ").arg(where);
}

// A missing cell gives an empty string, so a row never filled compares equal to a list of empty
// strings, as deletedBookKeepsItsPosition expects.
QStringList cells(QTableWidget *g, int row)
{
    QStringList out;
    for (int c = 0; c < g->columnCount(); ++c)
        out << (g->item(row, c) ? g->item(row, c)->text() : QString());
    return out;
}

// Every row of a statement as text, in the order the engine gave them.
QStringList rowsOf(const QString &sql, const QList<std::pair<QString, QVariant>> &params = {})
{
    // The named parameters are set before open, so a statement with parameters, such as
    // topReaders(3), reads the same rows as a plain one.
    data::Query q(DM->IBTransaction, QStringLiteral("compare"), sql);
    for (const auto &[n, v] : params)
        q.setParam(n, v);
    q.open();
    q.fetchAll();
    QStringList out;
    for (int r = 0; r < q.rowCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < q.columns().size(); ++c)
            fields << q.columns()[c].name + u'=' + q.value(r, c).toString();
        out << fields.join(u'|');
    }
    return out;
}
}

// Test fixture: db is created once in initTestCase, deleted in cleanupTestCase and reset before
// every test; files is a temporary folder that lives for the whole run and holds the settings file
// and the unwritable-path case.
class TestStats : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;
    QTemporaryDir files;

    // as the class list enters it: the shared class dataset shows it
    void addClass(int id, const QString &name)
    {
        // SqlQuoted turns the name into a string literal, so names such as "10-Ç" go into the
        // statement as text.
        db->exec(QString("INSERT INTO SINIF (SINIFID, SINIF) VALUES (%1, %2)").arg(id).arg(SqlQuoted(name)));
        DM->TSinif->requery();
    }
    void addCategory(int id, const QString &name)
    {
        // The code is built from the id, so category 2 gets K2; kOldCategories groups by code, so
        // codes must differ between categories.
        db->exec(QString("INSERT INTO KATEGORI (KATEGORIID, KATEGORI, KOD) VALUES (%1, %2, 'K%1')").arg(id).arg(SqlQuoted(name)));
    }
    void addMember(int id, int sinif)
    {
        // db->addMember takes no class, so the class is set by a separate UPDATE. Class 1 is the
        // one tests use when they add none.
        db->addMember(id, QString("Ad%1").arg(id), QString("Soyad%1").arg(id), QString("N%1").arg(id));
        db->exec(QString("UPDATE UYELER SET SINIFID=%1 WHERE UYEID=%2").arg(sinif).arg(id));
    }
    // times loans of the book by the member, returned or still out
    void addLoans(int member, int book, int times, bool returned = true)
    {
        // Each loan is its own row with the same dates, user 1 and barcode 'B' plus the book id,
        // so the book's count rises by times. A times of zero or less inserts nothing.
        for (int i = 0; i < times; ++i)
            db->exec(QString("INSERT INTO ODUNC (UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID, BARKODNO) "
                             "VALUES (%1, %2, DATE '2013-01-01', DATE '2013-01-15', %3, 1, 'B%2')")
                         .arg(member).arg(book).arg(returned ? 1 : 0));
    }
    // n books; book i (1-based) was read n + 1 - i times, all by member 1
    void booksReadInTurn(int n)
    {
        // With n=25, book 1 has 25 loans and book 25 has one, so ordering by count gives the ids
        // in order with no ties.
        addMember(1, 1);
        for (int i = 1; i <= n; ++i) {
            db->addBook(i, QString("Kitap %1").arg(i), QString("B%1").arg(i), {}, 1, 1, 1, QString("Yazar %1").arg(i));
            addLoans(1, i, n + 1 - i);
        }
    }

private slots:
    // These run once for the whole run: the lock folder and the settings path are set up before
    // TestDb is created.
    void initTestCase()
    {
        ensureLockFolder();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, files.filePath("settings"));
        db = new TestDb;
    }
    void cleanupTestCase() { delete db; }
    // Windows are closed and their deletions flushed before the reset, so each test starts with no
    // statistics window open and sees only the data it seeds.
    void init()
    {
        closeAll<ClassPieChart, CategoryBarChart, TopReadersWindow, TopBooksWindow, TopClassesWindow, TopCategoriesWindow,
                 ProgramStatisticsWindow>();
        flushDeletes();
        db->reset();
    }

    // The counts group every loan ever made: nothing opens them before their window.
    void countsWaitForTheirWindows()
    {
        // The casts give the initializer list a single element type, since the four datasets have
        // different types.
        for (data::Dataset *ds : {static_cast<data::Dataset *>(DM->QSinif), static_cast<data::Dataset *>(DM->Qkate),
                                  static_cast<data::Dataset *>(DM->QEKitap), static_cast<data::Dataset *>(DM->QCOkuyan)})
            QVERIFY2(!ds->isActive(), qPrintable(ds->objectName()));
        // Each count dataset becomes active only when its own window opens, as the loop above
        // checked for all four.
        openWindow<TopClassesWindow>(false);
        QVERIFY(DM->QSinif->isActive());
        openWindow<TopCategoriesWindow>(false);
        QVERIFY(DM->Qkate->isActive());
    }

    // Rows are numbered from 1. Row 0 is book 1 with 25 loans and row 19 is book 20 with 26 - 20 =
    // 6. The grid opens with 20 rows even though Edit1 reads 10.
    void topBooksFirstTwentyThenMore()
    {
        booksReadInTurn(25);
        msg::Script script;
        TopBooksWindow *w = openWindow<TopBooksWindow>(true);
        auto *sg = control<QTableWidget>(w, "sg");
        QCOMPARE(sg->rowCount(), 20);
        QCOMPARE(cells(sg, 0), (QStringList{"1", "B1", "Kitap 1", "", "Yazar 1", "25"}));
        QCOMPARE(cells(sg, 19), (QStringList{"20", "B20", "Kitap 20", "", "Yazar 20", "6"}));

        auto *number = control<QLineEdit>(w, "Edit1");
        QCOMPARE(number->text(), QString("10"));
        number->setText("25");
        control<QAbstractButton>(w, "BitBtn1")->click();
        QCOMPARE(sg->rowCount(), 25);
        QCOMPARE(cells(sg, 24).first(), QString("25"));
        // Asking for exactly the total number of books, 25, shows no message.
        QVERIFY(script.shown().isEmpty());

        number->setText("26");
        control<QAbstractButton>(w, "BitBtn1")->click();
        // Asking for more than the total shows the message and leaves the 25 rows as they were.
        QCOMPARE(script.lastText(), QString("Zaten Toplam:25 kitap var bu sayıdan fazla kayıt girilemez!"));
        QCOMPARE(sg->rowCount(), 25);
        QCOMPARE(cells(sg, 24).first(), QString("25"));

        // "Kitabı Getir" works on the counts read when the window opened
        addLoans(1, 25, 30);
        number->setText("3");
        control<QAbstractButton>(w, "BitBtn1")->click();
        QCOMPARE(sg->rowCount(), 3);
        // Book 25 now has 31 returned loans, more than book 1's 25, yet B1 still comes first: the
        // counts are not read again.
        QCOMPARE(cells(sg, 0).at(1), QString("B1"));
    }

    // A counted book deleted since keeps its position; its row stays empty at the end.
    void deletedBookKeepsItsPosition()
    {
        booksReadInTurn(3);
        db->exec("DELETE FROM KITAP WHERE KITAP_ID=2");
        TopBooksWindow *w = openWindow<TopBooksWindow>(true);
        auto *sg = control<QTableWidget>(w, "sg");
        // Books 1, 2 and 3 were counted with 3, 2 and 1 loans, so there are still three rows even
        // though book 2 is gone.
        QCOMPARE(sg->rowCount(), 3);
        QCOMPARE(cells(sg, 0), (QStringList{"1", "B1", "Kitap 1", "", "Yazar 1", "3"}));
        QCOMPARE(cells(sg, 1), (QStringList{"3", "B3", "Kitap 3", "", "Yazar 3", "1"}));
        QCOMPARE(cells(sg, 2), QStringList(6, QString()));
    }

    // Every loan here is still out, and the book, class and category counts take only returned
    // loans, so those three lists are empty.
    void emptyDatabaseShowsEmptyLists()
    {
        addMember(1, 1);
        db->addBook(1, "Kitap", "B1");
        addLoans(1, 1, 2, false);   // lent, never returned
        TopBooksWindow *books = openWindow<TopBooksWindow>(true);
        QCOMPARE(control<QTableWidget>(books, "sg")->rowCount(), 0);
        TopClassesWindow *classes = openWindow<TopClassesWindow>(false);
        QCOMPARE(control<QTableWidget>(classes, "SG1")->rowCount(), 0);
        openWindow<TopCategoriesWindow>(false);
        QCOMPARE(DM->Qkate->rowCount(), 0);
        // the member list counts unreturned loans on opening; "Getir" counts returned ones
        TopReadersWindow *readers = openWindow<TopReadersWindow>(true);
        // Two loans of the same book by member 1 give one row counting 2.
        QCOMPARE(column(DM->QCOkuyan, "KITAPSAY"), QStringList{"2"});
        QCOMPARE(control<QLabel>(readers, "lbsatir")->text(), QString("1"));
        control<QAbstractButton>(readers, "bngetir")->click();
        QCOMPARE(DM->QCOkuyan->rowCount(), 0);
        QCOMPARE(control<QLabel>(readers, "lbsatir")->text(), QString("0"));
        // and both charts are empty
        QCOMPARE(openWindow<ClassPieChart>(false)->series()->count(), 0);
        QCOMPARE(openWindow<CategoryBarChart>(false)->series()->count(), 0);
    }

    // Traced: class 3 ("10-Ç") has members 2 and 3 with 3 + 1 = 4 loans, class 2 has 2 (the five
    // loans still out are left out) and class 4 has 1, giving the rows below in descending order.
    void classesInOrderOfReading()
    {
        addClass(2, "9-A");
        addClass(3, "10-Ç");
        addClass(4, "11-İ");
        addMember(1, 2);
        addMember(2, 3);
        addMember(3, 3);
        addMember(4, 4);
        db->addBook(1, "Kitap", "B1");
        addLoans(1, 1, 2);
        addLoans(2, 1, 3);
        addLoans(3, 1, 1);
        addLoans(4, 1, 1);
        addLoans(1, 1, 5, false);   // out with the member: not counted
        TopClassesWindow *w = openWindow<TopClassesWindow>(false);
        auto *g = control<QTableWidget>(w, "SG1");
        QCOMPARE(g->rowCount(), 3);
        QCOMPARE(cells(g, 0), (QStringList{"1", "10-Ç", "4"}));
        QCOMPARE(cells(g, 1), (QStringList{"2", "9-A", "2"}));
        QCOMPARE(cells(g, 2), (QStringList{"3", "11-İ", "1"}));

        // the pie chart draws the same rows: one slice per class, its share on the slice
        control<QAbstractButton>(w, "SpeedButton1")->click();
        ClassPieChart *pie = windowRef<ClassPieChart>();
        QVERIFY(pie);
        QCOMPARE(pie->windowTitle(), QString("Grafik"));
        QCOMPARE(pie->chart()->title(), QString("En Çok Okuyan Sınıflar"));
        QCOMPARE(pie->series()->name(), QString("Veriler"));
        QCOMPARE(pie->series()->count(), 3);
        QCOMPARE(pie->series()->slices().at(0)->value(), 4.0);
        // The share is 4 of 7 = 57.14%, shown with the percent sign first, one decimal and a
        // comma.
        QCOMPARE(pie->series()->slices().at(0)->label(), QString("%57,1"));
        const QList<QLegendMarker *> markers = pie->chart()->legend()->markers(pie->series());
        // Legend markers carry the class name and its count, in the same order as the slices.
        QCOMPARE(markers.at(0)->label(), QString("10-Ç: 4"));
        QCOMPARE(markers.at(2)->label(), QString("11-İ: 1"));
    }

    void readersByClass()
    {
        addClass(2, "9-A");
        addClass(3, "10-B");
        addMember(1, 2);
        addMember(2, 3);
        addMember(3, 3);
        db->addBook(1, "Kitap", "B1");
        addLoans(1, 1, 4);
        addLoans(2, 1, 2);
        addLoans(2, 1, 3, false);
        addLoans(3, 1, 1);
        TopReadersWindow *w = openWindow<TopReadersWindow>(true);
        auto *classes = control<QComboBox>(w, "cbsinif");
        auto *ids = control<QComboBox>(w, "cbsid");
        // cbsid stays hidden and holds the class ids in step with cbsinif. Its "0" entry pairs
        // with "TÜM SINIFLAR", matching topReaders(0), which is compared below with the statement
        // that has no class filter.
        QVERIFY(ids->isHidden());
        QCOMPARE(classes->itemText(0), QString("TÜM SINIFLAR"));
        QCOMPARE(ids->itemText(0), QString("0"));
        // on opening every loan counts
        QCOMPARE(column(DM->QCOkuyan, "UYEID"), (QStringList{"2", "1", "3"}));
        // Member 2 has 2 returned and 3 outstanding loans, so 5 puts them first on opening.
        QCOMPARE(column(DM->QCOkuyan, "KITAPSAY"), (QStringList{"5", "4", "1"}));
        QCOMPARE(column(DM->QCOkuyan, "SINIF"), (QStringList{"10-B", "9-A", "10-B"}));

        control<QAbstractButton>(w, "bngetir")->click();
        // Counting only returned loans, member 2 falls to 2 and member 1's 4 leads, giving the
        // order 1, 2, 3.
        QCOMPARE(column(DM->QCOkuyan, "KITAPSAY"), (QStringList{"4", "2", "1"}));

        classes->setCurrentIndex(classes->findText("10-B"));
        // Picking "10-B" moves the hidden id combo to 3, the id addClass gave that class.
        QCOMPARE(ids->currentText(), QString("3"));
        control<QAbstractButton>(w, "bngetir")->click();
        QCOMPARE(column(DM->QCOkuyan, "UYEID"), (QStringList{"2", "3"}));
        QCOMPARE(control<QLabel>(w, "lbsatir")->text(), QString("2"));
    }

    // The bar chart draws the sixteen most read categories of twenty, each in its own colour.
    void barChartDrawsSixteenOfTwenty()
    {
        // Categories get ids 2 to 21. Book c sits in category c + 1 with 21 - c loans, so
        // "Kategori 1" has 20 loans down to "Kategori 16" with 5, and categories 17 to 20 (4 to 1
        // loans) are left off the chart.
        addMember(1, 1);
        for (int c = 1; c <= 20; ++c) {
            addCategory(c + 1, QString("Kategori %1").arg(c));
            db->addBook(c, QString("Kitap %1").arg(c), QString("B%1").arg(c), {}, c + 1);
            addLoans(1, c, 21 - c);
        }
        TopCategoriesWindow *w = openWindow<TopCategoriesWindow>(false);
        QCOMPARE(DM->Qkate->rowCount(), 20);
        control<QAbstractButton>(w, "SpeedButton1")->click();
        CategoryBarChart *bar = windowRef<CategoryBarChart>();
        QVERIFY(bar);
        QCOMPARE(bar->chart()->title(), QString("Kategorilere Göre En Çok Okunanlar\n"));
        QCOMPARE(bar->series()->name(), QString("Kategoriler"));
        const QList<QBarSet *> sets = bar->series()->barSets();
        QCOMPARE(sets.size(), 16);
        QCOMPARE(sets.first()->label(), QString("Kategori 1"));
        QCOMPARE(sets.first()->at(0), 20.0);
        QCOMPARE(sets.last()->label(), QString("Kategori 16"));
        QCOMPARE(sets.last()->at(0), 5.0);
        QSet<QRgb> colours;
        for (QBarSet *s : sets)
            colours.insert(s->color().rgb());
        // Sixteen distinct RGB values mean no two bars share a colour.
        QCOMPARE(colours.size(), 16);
        QVERIFY(bar->series()->isLabelsVisible());
    }

    // The rows show the naming rules. With no known ending, ".BMP" is appended. BMP is recognised
    // from the last three letters in any case, even without a dot ("sinifbmp"). Any other ending,
    // such as ".jpg", is kept and ".BMP" added after it. A PNG or PDF ending in the name overrides
    // a BMP filter, and a PNG or PDF filter appends a lower-case ending. The empty-filter row
    // shows the name alone decides when no filter is chosen.
    void chartFileName_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("format");
        const QString bmp = stats::queries::bmpFilter(), png = stats::queries::pngFilter(), pdf = stats::queries::pdfFilter();
        QTest::newRow("no ending") << "rapor" << bmp << "rapor.BMP" << "BMP";
        QTest::newRow("bmp kept") << "rapor.bmp" << bmp << "rapor.bmp" << "BMP";
        QTest::newRow("BMP in any case") << "Rapor.BmP" << "" << "Rapor.BmP" << "BMP";
        QTest::newRow("last three letters") << "sinifbmp" << bmp << "sinifbmp" << "BMP";
        QTest::newRow("other ending") << "rapor.jpg" << bmp << "rapor.jpg.BMP" << "BMP";
        QTest::newRow("png by name") << "rapor.PNG" << bmp << "rapor.PNG" << "PNG";
        QTest::newRow("png by filter") << "rapor" << png << "rapor.png" << "PNG";
        QTest::newRow("pdf by filter") << "rapor" << pdf << "rapor.pdf" << "PDF";
        QTest::newRow("pdf by name") << "rapor.pdf" << bmp << "rapor.pdf" << "PDF";
    }
    void chartFileName()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, filter);
        QFETCH(QString, path);
        QFETCH(QString, format);
        const stats::queries::ChartFile f = stats::queries::chartFile(chosen, filter);
        QCOMPARE(f.path, path);
        // format is a byte string, so it is converted from Latin-1 to compare with the expected
        // text.
        QCOMPARE(QString::fromLatin1(f.format), format);
    }

    // Saved charts read back as pictures of the chart's size; the PDF keeps its text.
    void savedChartReadsBack()
    {
        addMember(1, 1);
        db->addBook(1, "Kitap", "B1");
        addLoans(1, 1, 3);
        ClassPieChart *pie = openWindow<ClassPieChart>(false);
        // The resize and the short wait let the view take its new size before the viewport size is
        // read.
        pie->resize(700, 520);
        QTest::qWait(20);
        // The viewport's size, not the window's, is what the saved pictures must match.
        const QSize size = pie->view()->viewport()->size();
        QTemporaryDir dir;
        // With no filter and no known ending, saveTo writes BMP and returns the path it used,
        // ending ".BMP".
        const QString bmp = pie->saveTo(dir.filePath("rapor"));
        QCOMPARE(bmp, dir.filePath("rapor.BMP"));
        QImage image(bmp, "BMP");
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), size);
        QCOMPARE(QImage(pie->saveTo(dir.filePath("sinif"), stats::queries::pngFilter()), "PNG").size(), size);
        // The ".pdf" ending alone selects PDF, with no filter given.
        const QString pdf = pie->saveTo(dir.filePath("sinif.pdf"));
        QVERIFY(QFileInfo(pdf).size() > 0);
        // text stays text (the title's "fl" may come back as a ligature)
        const QString text = pdftools::text(pdf);
        QVERIFY2(text.contains("En Çok Okuyan Sın") && text.contains("GENEL: 3"), qPrintable(text));
    }

    // "Kaydet" asks for the name in the folder the last chart went to.
    void saveDialogRemembersTheFolder()
    {
        QTemporaryDir first, second;
        ClassPieChart *pie = openWindow<ClassPieChart>(false);
        QString shownIn;
        // The click blocks in the modal dialog's own event loop, so the zero-delay timer is armed
        // first. It fires inside that loop, finds the dialog, records the folder it opened in,
        // picks the file and accepts.
        auto answer = [&](const QString &folder, const QString &name) {
            QTimer::singleShot(0, [&, folder, name] {
                auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                QVERIFY(dlg);
                QCOMPARE(dlg->objectName(), QString("sv1"));
                shownIn = dlg->directory().absolutePath();
                dlg->selectFile(QDir(folder).filePath(name));
                static_cast<QDialog *>(dlg)->accept();
            });
            control<QAbstractButton>(pie, "bkaydet")->click();
        };
        answer(first.path(), "sinif");
        QVERIFY(QFile::exists(first.filePath("sinif.BMP")));
        answer(second.path(), "ikinci");
        // The second dialog opens in the folder the first chart was saved to, and the third opens
        // in the second one's folder.
        QCOMPARE(shownIn, QDir(first.path()).absolutePath());
        QVERIFY(QFile::exists(second.filePath("ikinci.BMP")));
        answer(second.path(), "ucuncu");
        QCOMPARE(shownIn, QDir(second.path()).absolutePath());
    }

    void unwritableFileIsReported()
    {
        msg::Script script;
        ClassPieChart *pie = openWindow<ClassPieChart>(false);
        // The folder "yok/klasor" does not exist, so the save fails. saveTo returns an empty
        // string and shows exactly one error that names the file with ".BMP" appended.
        QCOMPARE(pie->saveTo(files.filePath("yok/klasor/rapor")), QString());
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown().first().kind, msg::Kind::Error);
        QVERIFY(script.lastText().contains("rapor.BMP"));
    }

    // The printed chart fills the page: its proportions are not kept.
    void printFillsThePage()
    {
        CategoryBarChart *bar = openWindow<CategoryBarChart>(false);
        // A wide chart on a portrait A4 page: if the proportions were kept, the chart would fill
        // only the upper part of the page.
        bar->resize(760, 420);
        QTest::qWait(20);
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("grafik.pdf"));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        bar->printOn(printer);
        // pdftoppm renders the page at 20 dpi into "page.png". "-singlefile" stops a page number
        // from being added to the name.
        pdftools::run("pdftoppm", {"-r", "20", "-png", "-singlefile", dir.filePath("grafik.pdf"), dir.filePath("page")});
        const QImage page(dir.filePath("page.png"));
        QVERIFY(!page.isNull());
        // a portrait page under a landscape chart: kept proportions would leave the lower
        // half of the page white; stretched, the chart reaches the bottom margin
        int lowest = -1;
        // The inner break only ends the scan of one row, so lowest ends as the last row with any
        // pixel darker than near-white (lightness 235).
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixelColor(x, y).lightness() < 235) {
                    lowest = y;
                    break;
                }
        // The paint rect at 20 dpi is in the same pixels as the rendered page, so the lowest ink
        // must reach the last tenth of the printable height.
        const QRect paint = printer.pageLayout().paintRectPixels(20);
        QVERIFY2(lowest >= paint.top() + paint.height() * 9 / 10, qPrintable(QString("%1 of %2").arg(lowest).arg(paint.bottom())));
    }

    void programStatistics()
    {
        // Categories are deleted so that all eight boxes read 0, the category count included.
        db->exec("DELETE FROM KATEGORI");
        ProgramStatisticsWindow *w = openWindow<ProgramStatisticsWindow>(false);
        const QStringList boxes{"kitapsay", "Ogelmeyen", "Ogelen", "hasarsay", "kayipsay", "cezasay", "uyesay", "kategorisay"};
        for (const QString &b : boxes)
            QCOMPARE(control<QLineEdit>(w, b)->text(), QString("0"));
        closeIfOpen<ProgramStatisticsWindow>();

        addMember(1, 1);
        db->addBook(1, "Kitap", "B1");
        DM->QUye->close();
        // QUye is narrowed to member 1 so that memberFrom reads that member for the loan written
        // below.
        DM->QUye->setSql("SELECT U.UYEID, U.AD, U.SOYAD, U.BARKODNO, UN.SURE, UN.MAKSKITAP FROM UYELER U, UNVAN UN "
                         "WHERE U.UNVAN_ID=UN.UNVAN_ID AND U.UYEID=1");
        DM->QUye->open();
        const circulation::Copy copy{1, "Kitap", "", "B1"};
        // The loan goes through circulation::writeLoan rather than addLoans; the window then shows
        // 1 in kitapsay, Ogelmeyen, Ogelen and uyesay.
        QCOMPARE(circulation::writeLoan(*DM, copy, circulation::memberFrom(DM->QUye), 1), circulation::WriteResult::Written);
        w = openWindow<ProgramStatisticsWindow>(false);
        QCOMPARE(control<QLineEdit>(w, "kitapsay")->text(), QString("1"));
        QCOMPARE(control<QLineEdit>(w, "Ogelmeyen")->text(), QString("1"));
        QCOMPARE(control<QLineEdit>(w, "Ogelen")->text(), QString("1"));
        QCOMPARE(control<QLineEdit>(w, "uyesay")->text(), QString("1"));
        // reopening by the rule only brings it to the front with the old counts
        addLoans(1, 1, 2, false);
        // Opening again returns the same window, and Ogelmeyen stays at 1 despite the two new
        // loans still out.
        QCOMPARE(openWindow<ProgramStatisticsWindow>(false), w);
        QCOMPARE(control<QLineEdit>(w, "Ogelmeyen")->text(), QString("1"));
        // "Tamam" answers Enter
        QApplication::setActiveWindow(w);
        QTest::keyClick(control<QPushButton>(w, "BitBtn1"), Qt::Key_Return);
        flushDeletes();
        QVERIFY(!windowExists<ProgramStatisticsWindow>());
    }

    // A list whose count fails says so and shows nothing, not the rows of an earlier count.
    void failedCountShowsErrorAndEmptyList()
    {
        addClass(2, "9-A");
        addMember(1, 2);
        db->addBook(1, "Kitap", "B1");
        addLoans(1, 1, 2);
        TopReadersWindow *readers = openWindow<TopReadersWindow>(true);
        TopCategoriesWindow *categories = openWindow<TopCategoriesWindow>(false);
        TopClassesWindow *classes = openWindow<TopClassesWindow>(false);
        QCOMPARE(DM->QCOkuyan->rowCount(), 1);
        QCOMPARE(DM->Qkate->rowCount(), 1);
        QCOMPARE(control<QTableWidget>(classes, "SG1")->rowCount(), 1);

        msg::Script script;
        // After the rollback, reads on DM->IBTransaction fail, so each of the three counts below
        // fails.
        DM->IBTransaction.rollback();   // the counts can no longer be read
        control<QAbstractButton>(readers, "bngetir")->click();
        categories->FormShow();
        classes->FormShow();
        // The transaction is started again before the checks, so statements run after this test
        // have an open transaction.
        DM->IBTransaction.start();
        // One error per window: readers, categories, classes.
        QCOMPARE(script.shown().size(), 3);
        for (const msg::Shown &s : script.shown())
            QCOMPARE(s.kind, msg::Kind::Error);
        QVERIFY(!DM->QCOkuyan->isActive());
        QCOMPARE(control<QLabel>(readers, "lbsatir")->text(), QString("0"));
        QCOMPARE(control<widgets::DBGrid>(readers, "DBGrid1")->model()->rowCount(), 0);
        QVERIFY(!DM->Qkate->isActive());
        QCOMPARE(control<widgets::DBGrid>(categories, "DBGrid1")->model()->rowCount(), 0);
        QCOMPARE(control<QTableWidget>(classes, "SG1")->rowCount(), 0);
    }

    // The program's statements give the rows of the plain grouped statements.
    void rewrittenCountsMatchTheOriginals()
    {
        // Members go to classes 1 to 3 by m % 3 and books to categories 1 to 3 by b % 3. A pair is
        // skipped when m * b is a multiple of 5, gets (m + 2b) % 4 loans, and those loans are
        // still out when (m + b) % 3 is 0. For example, m=1 and b=1 gives 3 returned loans, while
        // m=1 and b=2 gives 1 loan still out.
        addClass(2, "9-A");
        addClass(3, "10-B");
        addCategory(2, "Roman");
        addCategory(3, "Şiir");
        for (int m = 1; m <= 12; ++m)
            addMember(m, 1 + m % 3);
        for (int b = 1; b <= 9; ++b)
            db->addBook(b, QString("Kitap %1").arg(b), QString("B%1").arg(b), {}, 1 + b % 3);
        // distinct counts, some still out, one loan of a book since deleted, one of a
        // member since deleted
        for (int m = 1; m <= 12; ++m)
            for (int b = 1; b <= 9; ++b)
                if ((m * b) % 5 != 0)
                    addLoans(m, b, (m + 2 * b) % 4, (m + b) % 3 != 0);
        // Book 99 and member 99 have no rows, so the joined statements drop these loans.
        addLoans(7, 99, 2);
        addLoans(99, 3, 2);
        // kOldBooks groups this row under a null id with a count of 0, because COUNT of a column
        // skips nulls; the program's book statement must give that row too.
        db->exec("INSERT INTO ODUNC (UYEID, KITAPID, GELDIMI, KULLANICIID) VALUES (NULL, NULL, 1, 1)");

        // Sorting drops the order, so the order of the counts is checked separately at the end.
        auto same = [](const QStringList &older, const QStringList &newer) {
            // ties may come in another order: the same rows, the counts in the same order
            QStringList a = older, b = newer;
            a.sort();
            b.sort();
            QCOMPARE(b, a);
        };
        // At least three class rows ensure the comparisons below are not between empty lists.
        QVERIFY(rowsOf(kOldClasses).size() >= 3);
        same(rowsOf(kOldClasses), rowsOf(DM->QSinif->sql()));
        same(rowsOf(kOldCategories), rowsOf(DM->Qkate->sql()));
        same(rowsOf(kOldBooks), rowsOf(DM->QEKitap->sql()));
        // section(u'|', 1) drops the book id, so this compares the first row's count: the highest
        // count comes first even if a tie puts another book there.
        QCOMPARE(rowsOf(DM->QEKitap->sql()).first().section(u'|', 1), rowsOf(kOldBooks).first().section(u'|', 1));
        same(rowsOf(oldReaders("")), rowsOf(stats::queries::topReadersOnShow().sql));
        same(rowsOf(oldReaders("and o.geldimi=1")), rowsOf(stats::queries::topReaders(0).sql));
        const data::SqlText one = stats::queries::topReaders(3);
        same(rowsOf(oldReaders("and o.geldimi=1 and s.sinifid=3")), rowsOf(one.sql, one.params));
        // and in order of the counts
        for (const QString &sql : {DM->QSinif->sql(), DM->Qkate->sql(), DM->QEKitap->sql(), stats::queries::topReadersOnShow().sql}) {
            data::Query q(DM->IBTransaction, "order", sql);
            q.open();
            q.fetchAll();
            // The count is the last column in each statement; every row's count must be no greater
            // than the row before it.
            const int c = q.columns().size() - 1;
            for (int r = 1; r < q.rowCount(); ++r)
                QVERIFY2(q.value(r - 1, c).toLongLong() >= q.value(r, c).toLongLong(), qPrintable(sql));
        }
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestStats)
#include "tst_stats.moc"
