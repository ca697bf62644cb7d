#include "report/PreviewWindow.h"
#include "report/Template.h"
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
