#include "report/PreviewWindow.h"
#include "report/PageSetupDialog.h"
#include "report/PreparedFile.h"
#include "report/Render.h"
#include "report/Template.h"
#include <QLineEdit>
#include <QPainter>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include "CountingSource.h"
#include "PdfTools.h"
#include <QtTest>

using namespace report;

// The preview over prepared reports held in memory: navigation, zoom, PDF export and a
// broken template.
class TestPreview : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;

    static std::shared_ptr<Report> bookList(int books)
    {
        QString error;
        Template t = readTemplate(QStringLiteral(":/report/ftumkitap.fr3"), &error);
        auto list = std::make_shared<TableSource>();
        for (int i = 1; i <= books; ++i)
            list->append({{"BARKODNO", QString::number(8690000000000LL + i)},
                          {"KITAPADI", QStringLiteral("Çalıkuşu Şiir Ğ %1").arg(i)},
                          {"YAZAR", QStringLiteral("Reşat Nuri")}});
        auto settings = std::make_shared<TableSource>(QList<QHash<QString, QVariant>>{{{"KUTUPHANEAD", QStringLiteral("Işıklı Ortaokulu")}}});
        return std::make_shared<Report>(t, Sources{{"frxQKitapp", list}, {"frxAyarlar", settings}});
    }
    // Cards: frames, the logo picture, a Code 39 barcode.
    static std::shared_ptr<Report> cards(int members, const QString &logo)
    {
        QString error;
        Template t = readTemplate(QStringLiteral(":/report/frmkimlik.fr3"), &error);
        for (Object &o : t.master.objects)
            if (o.kind == ObjectKind::Picture)
                o.source = logo;
        auto list = std::make_shared<TableSource>();
        for (int i = 1; i <= members; ++i)
            list->append({{"AD", QStringLiteral("Şükrü %1").arg(i)}, {"SOYAD", QStringLiteral("Güneşoğlu")},
                          {"BARKODNO", QString::number(1000 + i)}});
        auto settings = std::make_shared<TableSource>(QList<QHash<QString, QVariant>>{{{"KUTUPHANEAD", QStringLiteral("Işıklı Ortaokulu")}}});
        return std::make_shared<Report>(t, Sources{{"frxKimlik", list}, {"frxAyarlar", settings}});
    }
    static QImage picture(const Report &r, int page)
    {
        QImage img(600, 900, QImage::Format_RGB32);
        img.setDotsPerMeterX(qRound(600 / r.page(page).width * 1000));
        img.setDotsPerMeterY(img.dotsPerMeterX());
        img.fill(Qt::white);
        QPainter p(&img);
        paintPage(p, r.page(page));
        return img;
    }
    // The same picture; a logo's half-transparent edge may round a shade differently
    // after its trip through PNG.
    static bool alike(const QImage &a, const QImage &b)
    {
        if (a.size() != b.size())
            return false;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                if (qAbs(qRed(p) - qRed(q)) > 24 || qAbs(qGreen(p) - qGreen(q)) > 24 || qAbs(qBlue(p) - qBlue(q)) > 24)
                    return false;
            }
        return true;
    }
    template <typename T> static T *child(QWidget *w, const char *name)
    {
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        [&] { QVERIFY2(c, name); }();
        return c;
    }

private slots:
    // 120 rows at 49 a page: three pages; the buttons walk them and stop at both ends.
    void navigation()
    {
        PreviewWindow w(bookList(120), QStringLiteral("Kitap Listesi"));
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Kitap Listesi"));
        QCOMPARE(w.report().pageCount(), 3);
        QCOMPARE(w.currentPage(), 0);
        QVERIFY(w.statusText().startsWith(QStringLiteral("Sayfa 1 / 3")));
        QVERIFY(!child<QToolButton>(&w, "btnPrevious")->isEnabled());
        child<QToolButton>(&w, "btnNext")->click();
        QCOMPARE(w.currentPage(), 1);
        child<QToolButton>(&w, "btnLast")->click();
        QCOMPARE(w.currentPage(), 2);
        QVERIFY(w.statusText().startsWith(QStringLiteral("Sayfa 3 / 3")));
        QVERIFY(!child<QToolButton>(&w, "btnNext")->isEnabled());
        w.nextPage();   // past the end stays on the last page
        QCOMPARE(w.currentPage(), 2);
        child<QToolButton>(&w, "btnPrevious")->click();
        QCOMPARE(w.currentPage(), 1);
        child<QToolButton>(&w, "btnFirst")->click();
        QCOMPARE(w.currentPage(), 0);
        w.showPage(-5);
        QCOMPARE(w.currentPage(), 0);
    }

    // A 100 000-book list: opening shows page 1 reading only its rows; the last page reads
    // only its own, the pages between are never laid out.
    void longListLaysOutPagesAsReached()
    {
        auto rows = std::make_shared<CountingSource>();
        QString error;
        Template t = readTemplate(QStringLiteral(":/report/ftumkitap.fr3"), &error);
        auto r = std::make_shared<Report>(t, Sources{{"frxQKitapp", rows}});
        const int pages = (100000 + 48) / 49;
        PreviewWindow w(r, QStringLiteral("Kitap Listesi"));
        QCOMPARE(r->pageCount(), pages);
        QCOMPARE(rows->asked.size(), 49);
        QVERIFY(w.statusText().startsWith(QStringLiteral("Sayfa 1 / %1").arg(pages)));
        w.lastPage();
        QCOMPARE(rows->asked.size(), 49 + 100000 % 49);
        QVERIFY(rows->asked.contains(99999));
    }

    // 100 % is the real size on screen; fit width fills the view's width, fit page shows
    // the whole A4 (smaller in a wide, low window).
    void zoom()
    {
        PreviewWindow w(bookList(10), QStringLiteral("Kitap Listesi"));
        w.resize(1000, 500);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.zoomMode(), PreviewWindow::Zoom::Percent);
        const double real = w.logicalDpiX() / 25.4;
        QCOMPARE(w.scale(), real);
        QVERIFY(w.statusText().contains(QStringLiteral("%100")));
        const int canvasAt100 = child<QLabel>(&w, "pageCanvas")->width();
        QCOMPARE(canvasAt100, qRound(210 * real));

        w.setZoom(PreviewWindow::Zoom::Percent, 200);
        QCOMPARE(w.scale(), 2 * real);
        QCOMPARE(child<QLabel>(&w, "pageCanvas")->width(), qRound(420 * real));

        auto *box = child<QComboBox>(&w, "cbZoom");
        box->setCurrentIndex(box->findText(QStringLiteral("Sayfa Genişliği")));
        emit box->activated(box->currentIndex());
        QCOMPARE(w.zoomMode(), PreviewWindow::Zoom::FitWidth);
        const double fitWidth = w.scale();
        const int canvasWidth = child<QLabel>(&w, "pageCanvas")->width();
        QVERIFY2(canvasWidth > 900 && canvasWidth <= 1000, qPrintable(QString::number(canvasWidth)));

        w.setZoom(PreviewWindow::Zoom::FitPage);
        QVERIFY(w.scale() < fitWidth);
        QVERIFY(child<QLabel>(&w, "pageCanvas")->height() < 500);
        QCOMPARE(box->currentText(), QStringLiteral("Tüm Sayfa"));
    }

    // The PDF carries the titles with their Turkish letters.
    void exportToPdf()
    {
        PreviewWindow w(bookList(60), QStringLiteral("Kitap Listesi"));
        const QString pdf = tmp.filePath(QStringLiteral("liste.pdf"));
        QString error;
        QVERIFY2(w.exportPdfTo(pdf, &error), qPrintable(error));
        const QString text = pdftools::text(pdf);
        for (const QString &t : {QStringLiteral("Çalıkuşu Şiir Ğ 1"), QStringLiteral("Çalıkuşu Şiir Ğ 60"), QStringLiteral("Işıklı Ortaokulu"),
                                 QStringLiteral("Sayfa 2 / 2")})
            QVERIFY2(text.contains(t), qPrintable(t));
    }

    // Find walks the matches in page order, Turkish letters matched regardless of case,
    // wraps round, and shows the page of the match; a text that is not there leaves the
    // page and says so.
    void find()
    {
        PreviewWindow w(bookList(120), QStringLiteral("Kitap Listesi"));
        w.show();
        auto *box = child<QLineEdit>(&w, "edFind");
        box->setText(QStringLiteral("çalıkuşu şiir ğ 5"));   // rows 5 and 50–59: pages 1 and 2
        emit box->returnPressed();
        QCOMPARE(w.currentPage(), 0);
        QCOMPARE(w.report().page(0).objects[w.currentMatch().object].text, QStringLiteral("Çalıkuşu Şiir Ğ 5"));
        child<QToolButton>(&w, "btnFindNext")->click();
        QCOMPARE(w.currentPage(), 1);
        QCOMPARE(w.report().page(1).objects[w.currentMatch().object].text, QStringLiteral("Çalıkuşu Şiir Ğ 50"));
        if (qEnvironmentVariableIsSet("DAVRIK_SCREENSHOTS")) {   // the picture in docs/images
            QTest::qWait(50);
            w.grab().save(qEnvironmentVariable("DAVRIK_SCREENSHOTS") + QStringLiteral("/preview-find.png"));
        }
        for (int i = 51; i <= 59; ++i)
            QVERIFY(w.find(box->text()));
        QVERIFY(w.find(box->text()));   // round again to the first
        QCOMPARE(w.currentPage(), 0);

        QVERIFY(!w.find(QStringLiteral("ŞIIR Ğ 101")));   // dotless I stays dotless: no match
        QCOMPARE(w.currentPage(), 0);
        QVERIFY(w.find(QStringLiteral("ŞİİR Ğ 101")));
        QCOMPARE(w.currentPage(), 2);
        QVERIFY(!w.find(QStringLiteral("Sefiller")));
        QCOMPARE(w.currentPage(), 2);
        QVERIFY2(w.statusText().contains(QStringLiteral("\"Sefiller\" bulunamadı.")), qPrintable(w.statusText()));
    }

    // A saved prepared report opens without its data and template: the same pages, the
    // same PDF text, the same picture (the logo travels in the file, its own is gone).
    void saveAndOpen()
    {
        const QString logo = tmp.filePath(QStringLiteral("logo.png"));
        QVERIFY(QImage(QStringLiteral(":/img/logo.svg")).save(logo));
        for (const auto &original : {bookList(120), cards(13, logo)}) {
            PreviewWindow w(original, QStringLiteral("Rapor"));
            const QString file = tmp.filePath(QStringLiteral("rapor.drapor"));
            QString error;
            QVERIFY2(w.savePreparedTo(file, &error), qPrintable(error));
            const QImage firstPage = picture(*original, 0);
            QFile::rename(logo, logo + QStringLiteral(".old"));

            PreviewWindow opened(std::make_shared<Report>(), QStringLiteral("Rapor"));
            QVERIFY2(opened.openPreparedFrom(file, &error), qPrintable(error));
            QCOMPARE(opened.report().pageCount(), original->pageCount());
            QVERIFY(!child<QToolButton>(&opened, "btnEdit")->isEnabled());
            QVERIFY(!child<QToolButton>(&opened, "btnPageSetup")->isEnabled());
            QVERIFY(child<QToolButton>(&opened, "btnPrint")->isEnabled());
            for (int i = 0; i < original->pageCount(); ++i) {
                const auto &x = original->page(i).objects, &y = opened.report().page(i).objects;
                QCOMPARE(x.size(), y.size());
                for (int k = 0; k < x.size(); ++k) {
                    QCOMPARE(y[k].rect, x[k].rect);
                    QCOMPARE(y[k].text, x[k].text);
                    Object a = x[k].style, b = y[k].style;   // in the file the place is the page's
                    a.x = b.x, a.y = b.y, a.w = b.w, a.h = b.h, a.text = b.text;
                    QVERIFY2(a == b, qPrintable(QString::number(k)));
                }
            }
            QVERIFY(alike(firstPage, picture(opened.report(), 0)));
            QFile::rename(logo + QStringLiteral(".old"), logo);
            const QString a = tmp.filePath(QStringLiteral("a.pdf")), b = tmp.filePath(QStringLiteral("b.pdf"));
            QVERIFY(w.exportPdfTo(a));
            QVERIFY(opened.exportPdfTo(b));
            QCOMPARE(pdftools::text(b), pdftools::text(a));
        }
    }

    // A file that is not a whole saved report is refused; the report shown stays.
    void openBrokenPrepared_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("garbage") << QByteArray("\x01\x02 <prepared");
        QTest::newRow("template") << QByteArray("<?xml version=\"1.0\"?><report version=\"1\"><page/></report>");
        QTest::newRow("cut off") << QByteArray("<?xml version=\"1.0\"?><preparedReport version=\"1\"><page width=\"210\" height=\"297\"><text x=\"1\"");
        QTest::newRow("no pages") << QByteArray("<?xml version=\"1.0\"?><preparedReport version=\"1\"/>");
        QTest::newRow("bad page") << QByteArray("<?xml version=\"1.0\"?><preparedReport version=\"1\"><page width=\"x\" height=\"297\"/></preparedReport>");
    }
    void openBrokenPrepared()
    {
        QFETCH(QByteArray, content);
        const QString file = tmp.filePath(QStringLiteral("bozuk.drapor"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        PreviewWindow w(bookList(60), QStringLiteral("Kitap Listesi"));
        QString error;
        QVERIFY(!w.openPreparedFrom(file, &error));
        QVERIFY2(error.startsWith(QStringLiteral("Rapor dosyası okunamadı: ") + file), qPrintable(error));
        QCOMPARE(w.report().pageCount(), 2);
    }

    // Page setup lays the report out again: A5 landscape holds fewer rows a page; margins
    // wider than the paper are refused and change nothing.
    void pageSetup()
    {
        PreviewWindow w(bookList(120), QStringLiteral("Kitap Listesi"));
        QCOMPARE(w.report().pageCount(), 3);
        // The dialog: A5 chosen from the list, turned to landscape, margins as they were.
        PageSetupDialog dialog(w.currentPageSetup());
        auto *paper = child<QComboBox>(&dialog, "cbPaper");
        QCOMPARE(paper->currentText(), QStringLiteral("A4"));
        paper->setCurrentIndex(paper->findText(QStringLiteral("A5")));
        emit paper->activated(paper->currentIndex());
        child<QComboBox>(&dialog, "cbOrientation")->setCurrentIndex(1);
        const PageSetup a5 = dialog.setup();
        QCOMPARE(a5.width, 148.0);
        QCOMPARE(a5.height, 210.0);
        QVERIFY(a5.landscape);
        QCOMPARE(a5.left, w.currentPageSetup().left);
        QString error;
        QVERIFY2(w.applyPageSetup(a5, &error), qPrintable(error));
        QCOMPARE(w.report().page(0).width, 210.0);
        QCOMPARE(w.report().page(0).height, 148.0);
        QVERIFY2(w.report().pageCount() > 3, qPrintable(QString::number(w.report().pageCount())));
        const int pages = w.report().pageCount();
        QVERIFY(w.find(QStringLiteral("Çalıkuşu Şiir Ğ 120")));
        QCOMPARE(w.currentPage(), pages - 1);

        PageSetup wide = a5;
        wide.left = wide.right = 110;
        QVERIFY(!w.applyPageSetup(wide, &error));
        QCOMPARE(error, QStringLiteral("Kenar boşlukları sayfadan büyük olamaz."));
        QCOMPARE(w.report().pageCount(), pages);
        QCOMPARE(w.report().page(0).height, 148.0);
    }

    // A broken or missing template: the empty report, its file named in the status line,
    // nothing to print or export, and the buttons do no harm.
    void brokenTemplate_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::newRow("garbage") << QByteArray("\x01\x02 <report ver") << true;
        QTest::newRow("truncated") << QByteArray("<?xml version=\"1.0\"?><report version=\"1\"><page width=\"210\"") << true;
        QTest::newRow("missing") << QByteArray() << false;
    }
    void brokenTemplate()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        const QString path = tmp.filePath(QStringLiteral("ftumkitap.fr3"));
        QFile::remove(path);
        if (exists) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QString problem;
        const Template t = readTemplate(path, &problem);
        QVERIFY(!t.valid);
        QPointer<PreviewWindow> w = showPreview(std::make_shared<Report>(), QStringLiteral("Kitap Listesi"), problem);
        QVERIFY(w);
        QVERIFY(w->report().isEmpty());
        QVERIFY2(w->statusText().contains(path), qPrintable(w->statusText()));
        QVERIFY(!child<QToolButton>(w, "btnPrint")->isEnabled());
        QVERIFY(!child<QToolButton>(w, "btnExportPdf")->isEnabled());
        w->nextPage();
        w->lastPage();
        w->setZoom(PreviewWindow::Zoom::FitPage);
        QCOMPARE(w->currentPage(), 0);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);   // closed and gone
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
