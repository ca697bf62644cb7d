/*
 * Tests the overdue notices printed from the due list (a letter per member, a sheet per class) and
 * the express desk's loan slip, against one fixture of two classes, four members and seven books
 * on a fixed desk day. init closes windows left by the previous test, sets the day and the
 * session's operator, resets the database and reloads the fixture, so each test starts from the
 * same loans. Reports go through the shipped templates into PDF files in a temporary directory,
 * whose text is read back and split into pages on form feeds. Settings are redirected to a
 * temporary directory, so the slip and printer choices made here stay out of the user's own
 * settings.
 */
#include "WindowTests.h"
#include "TestDb.h"
#include "PdfTools.h"
#include "circulation/DueListWindow.h"
#include "circulation/ExpressDesk.h"
#include "circulation/Lending.h"
#include "circulation/LoanReceipt.h"
#include "circulation/NoticeDialog.h"
#include "circulation/OverdueNotices.h"
#include "common/Paths.h"
#include "common/Session.h"
#include "report/DataSource.h"
#include "report/DefaultTemplates.h"
#include "report/DesignerWindow.h"
#include "report/Layout.h"
#include "report/PreviewWindow.h"
#include "report/Render.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace windowtests;
namespace notices = circulation::notices;

namespace {
// A fixed desk day, so due dates and late days do not depend on the clock.
const QDate kDay(2013, 1, 13);
// SQL DATE literal, for example DATE '…-13' for kDay.
QString sqlDate(const QDate &d) { return QStringLiteral("DATE '%1'").arg(d.toString(QStringLiteral("yyyy-MM-dd"))); }
// The date as the printed notices and slip show it.
QString dmy(const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }
}

// Overdue notices from the due list (a letter per member, a sheet per class) and the
// express desk's loan slip, printed through the shipped templates and read back from PDF.
class TestOverdueNotices : public QObject {
    Q_OBJECT
    TestDb *db = nullptr;
    QTemporaryDir settingsDir, out;

    // The loan starts 15 days before its due date, with operator 1, and copies the book's barcode.
    void addLoan(int member, int book, const QDate &due, int returned = 0)
    {
        db->exec(QString("INSERT INTO ODUNC (UYEID, KITAPID, ALISTAR, GELISTAR, GELDIMI, KULLANICIID, BARKODNO) "
                         "SELECT %1, %2, %3, %4, %5, 1, BARKODNO FROM KITAP WHERE KITAP_ID = %2")
                     .arg(member).arg(book).arg(sqlDate(due.addDays(-15)), sqlDate(due)).arg(returned));
    }
    // Two classes. 9-A: Ayşe O'Neil-Çağlar with two late books (3 and 10 days at 0,50 a day),
    // İsmail Şahin with one (1 day) and an old loan long returned. 10-B: Ömer Güneş, a
    // teacher's title at 2,00 a day, 2 days late; Ufuk Tan with a book due today and one
    // due later, so nothing overdue.
    void fixture()
    {
        // Title 5 lends for 15 days at 0,50 a day, title 6 for 30 days at 2,00; UPDATE OR INSERT
        // writes settings row 1 whether or not the reset left one.
        db->exec({"INSERT INTO UNVAN (UNVAN_ID, UNVAN, SURE, GUNBASCEZA, MAKSKITAP) VALUES (5, 'ÖĞRENCİ', 15, 0.5, 3)",
                  "INSERT INTO UNVAN (UNVAN_ID, UNVAN, SURE, GUNBASCEZA, MAKSKITAP) VALUES (6, 'ÖĞRETMEN', 30, 2, 5)",
                  "INSERT INTO SINIF (SINIFID, SINIF) VALUES (2, '9-A')", "INSERT INTO SINIF (SINIFID, SINIF) VALUES (3, '10-B')",
                  "UPDATE OR INSERT INTO AYARLAR (AYARID, KUTUPHANEAD, MUDUR) VALUES (1, 'Işıklı Lisesi', 'Gülşen Çağlar') "
                  "MATCHING (AYARID)"});
        db->addMember(10, "Ayşe", "O'Neil-Çağlar", "101", 5);
        db->addMember(11, "İsmail", "Şahin", "102", 5);
        db->addMember(12, "Ömer", "Güneş", "201", 6);
        db->addMember(13, "Ufuk", "Tan", "202", 5);
        db->exec({"UPDATE UYELER SET SINIFID = 2 WHERE UYEID IN (10, 11)", "UPDATE UYELER SET SINIFID = 3 WHERE UYEID IN (12, 13)"});
        const QStringList titles = {"Çalıkuşu", "Sinekli Bakkal", "Yaban", "Kuyucaklı Yusuf", "Tutunamayanlar", "İnce Memed", "Saatleri Ayarlama Enstitüsü"};
        // Books 1 to 7 with barcodes 8690000000001 to …07; book 7, returned long ago, is the one
        // the receipt test lends again.
        for (int i = 0; i < titles.size(); ++i)
            db->addBook(i + 1, titles[i], QStringLiteral("86900000000%1").arg(i + 1, 2, 10, QChar('0')));
        addLoan(10, 1, kDay.addDays(-3));
        addLoan(10, 2, kDay.addDays(-10));
        addLoan(11, 3, kDay.addDays(-1));
        addLoan(11, 7, kDay.addDays(-20), 1);
        addLoan(12, 4, kDay.addDays(-2));
        // Due today and in five days: neither counts, since only loans due before today are
        // overdue.
        addLoan(13, 5, kDay);
        addLoan(13, 6, kDay.addDays(5));
        // Re-read the settings table so reports print the library and head names just written.
        DM->Tayarlar->requery();
    }
    QStringList pdfPages(const report::Report &r, const QString &name)
    {
        const QString pdf = out.filePath(name);
        QString error;
        // QVERIFY returns from the function it is in, so it sits in a lambda here, where pdfPages
        // must still return a value.
        [&] { QVERIFY2(report::exportPdf(r, pdf, &error), qPrintable(error)); }();
        QStringList pages = pdftools::text(pdf).split(u'\f');
        // Drops the empty piece after the last form feed.
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }
    static QList<report::PreviewWindow *> previews()
    {
        QList<report::PreviewWindow *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<report::PreviewWindow *>(w))
                found << p;
        return found;
    }
    static void closePreviews()
    {
        for (auto *p : previews())
            delete p;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(out.isValid());
        // Both settings formats are redirected, so no test reads or writes the user's real
        // settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        db = new TestDb;
        QString error;
        // The notices and the slip print through these installed template files.
        report::installDefaultTemplates(Paths::reportDir(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    void cleanupTestCase()
    {
        closePreviews();
        closeAll<ExpressDesk, DueListWindow>();
        delete db;
    }
    void init()
    {
        closePreviews();
        closeAll<ExpressDesk, DueListWindow>();
        circulation::setToday(kDay);
        currentSession().userId = QStringLiteral("1");
        db->reset();
        fixture();
    }

    // The rows: only loans due before today and still out, each with its late days and
    // the fine the return would write now, and the member's and class's totals.
    void rows()
    {
        // Expected: Güneş, 2 days × 2,00 = 4,00; O'Neil-Çağlar, 10 × 0,50 = 5,00 and 3 × 0,50 =
        // 1,50, member total 6,50; Şahin, 1 × 0,50 = 0,50; class 9-A, 2 members, 3 books, 7,00;
        // Tan and the returned loan are absent.
        const auto list = notices::rows(*DM, kDay);
        QStringList got;
        for (int r = 0; r < list->rowCount(); ++r) {
            const auto v = [&](const char *f) { return list->value(r, QString::fromLatin1(f)).toString(); };
            got << QStringList{v("SINIF"), v("SOYAD"), v("KITAPADI"), v("GECIKENGUN"), v("CEZA"), v("UYEKITAP"), v("UYECEZA"),
                               v("SINIFUYE"), v("SINIFKITAP"), v("SINIFCEZA")}.join(u'|');
            // the same amount the return's own computation gives
            const int uye = list->value(r, "UYEID").toInt(), days = list->value(r, "GECIKENGUN").toInt();
            // The notice's fine must equal what a return would write, with two decimals and a
            // comma.
            QCOMPARE(v("CEZA"), circulation::fineFor(*DM, uye, days).toFixed(2, u','));
        }
        QCOMPARE(got, (QStringList{"10-B|Güneş|Kuyucaklı Yusuf|2|4,00|1|4,00|1|1|4,00",
                                   "9-A|O'Neil-Çağlar|Sinekli Bakkal|10|5,00|2|6,50|2|3|7,00",
                                   "9-A|O'Neil-Çağlar|Çalıkuşu|3|1,50|2|6,50|2|3|7,00",
                                   "9-A|Şahin|Yaban|1|0,50|1|0,50|2|3|7,00"}));
        // Class 3 (10-B) alone gives only Güneş's row.
        QCOMPARE(notices::rows(*DM, kDay, 3)->rowCount(), 1);
    }

    // A letter per member: one page each, with exactly his books, dates and fines, the
    // library's name, the head's name and the date.
    void letterPerMember()
    {
        const notices::Prepared p = notices::prepare(*DM, notices::Kind::PerMember, kDay);
        QVERIFY2(p.problem.isEmpty(), qPrintable(p.problem));
        // Three members are late, so three letters, one page each, in the rows' order.
        QCOMPARE(p.members, 3);
        const QStringList pages = pdfPages(*p.report, "ihtar.pdf");
        QCOMPARE(pages.size(), 3);
        const struct {
            QString who, sinif;
            // absent lists books of other members that must not leak into the letter.
            QStringList books, absent;
            QString total;
        } expected[] = {
            {"Ömer Güneş", "10-B", {"Kuyucaklı Yusuf", "8690000000004", dmy(kDay.addDays(-2)), "4,00"}, {"Çalıkuşu", "Yaban", "Tutunamayanlar", "İnce Memed"}, "1 kitap, 4,00 TL"},
            {"Ayşe O'Neil-Çağlar", "9-A", {"Çalıkuşu", dmy(kDay.addDays(-3)), "1,50", "Sinekli Bakkal", dmy(kDay.addDays(-10)), "5,00"}, {"Yaban", "Kuyucaklı", "Saatleri"}, "2 kitap, 6,50 TL"},
            {"İsmail Şahin", "9-A", {"Yaban", dmy(kDay.addDays(-1)), "0,50"}, {"Çalıkuşu", "Saatleri Ayarlama", "Kuyucaklı"}, "1 kitap, 0,50 TL"},
        };
        for (int i = 0; i < 3; ++i) {
            const QString &page = pages[i];
            const auto &e = expected[i];
            QVERIFY2(page.contains("Sayın " + e.who), qPrintable(page));
            QVERIFY2(page.contains("Sınıfı: " + e.sinif), qPrintable(page));
            for (const QString &b : e.books)
                QVERIFY2(page.contains(b), qPrintable(b + " in\n" + page));
            for (const QString &b : e.absent)
                QVERIFY2(!page.contains(b), qPrintable(b + " in\n" + page));
            QVERIFY2(page.contains("Toplam: " + e.total), qPrintable(page));
            // Every page carries the library name, the head's name and the desk date.
            for (const QString &s : {QStringLiteral("Işıklı Lisesi"), QStringLiteral("Gülşen Çağlar"), "Tarih: " + dmy(kDay)})
                QVERIFY2(page.contains(s), qPrintable(s));
        }
    }

    // A sheet per class for the class teacher: the class's members and their books only.
    void sheetPerClass()
    {
        const notices::Prepared p = notices::prepare(*DM, notices::Kind::PerClass, kDay);
        // Two classes with overdue books, one sheet each, 10-B first; the class totals repeat the
        // rows' class columns.
        QCOMPARE(p.classes, 2);
        const QStringList pages = pdfPages(*p.report, "sinif.pdf");
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[0].contains("10-B SINIFI GECİKMİŞ KİTAP LİSTESİ"));
        QVERIFY(pages[0].contains("Ömer Güneş") && pages[0].contains("Kuyucaklı Yusuf"));
        QVERIFY(!pages[0].contains("Ufuk") && !pages[0].contains("Ayşe"));
        QVERIFY2(pages[0].contains("Sınıfta 1 öğrencide 1 gecikmiş kitap, toplam 4,00 TL"), qPrintable(pages[0]));
        QVERIFY(pages[1].contains("9-A SINIFI GECİKMİŞ KİTAP LİSTESİ"));
        for (const char *s : {"Ayşe O'Neil-Çağlar", "İsmail Şahin", "Çalıkuşu", "Sinekli Bakkal", "Yaban"})
            QVERIFY2(pages[1].contains(QString::fromUtf8(s)), s);
        QVERIFY(!pages[1].contains("Ömer") && !pages[1].contains("Saatleri"));
        QVERIFY2(pages[1].contains("Sınıfta 2 öğrencide 3 gecikmiş kitap, toplam 7,00 TL"), qPrintable(pages[1]));

        // one class chosen: that class's letters only
        const notices::Prepared one = notices::prepare(*DM, notices::Kind::PerMember, kDay, 2);
        const QStringList letters = pdfPages(*one.report, "9a.pdf");
        QCOMPARE(letters.size(), 2);
        QVERIFY(letters[0].contains("Ayşe") && letters[1].contains("İsmail"));
    }

    // From the window: the dialog offers the classes with something overdue; nothing
    // overdue (for all or for the chosen class) says so and opens no empty report.
    void fromDueList_data()
    {
        QTest::addColumn<int>("shift");   // days the desk's date moves back
        QTest::addColumn<int>("sinif");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("message");
        QTest::newRow("overdue") << 0 << 0 << true << QString();
        // Moved back 11 days, the oldest due date (kDay−10) is not yet past, so nothing is
        // overdue.
        QTest::newRow("nothing overdue yet") << 11 << 0 << false
                                             << "Teslim tarihi geçmiş ödünç kitap yok; yazdırılacak ihtar bulunmadı.";
        // Class 1 has no members in this fixture.
        QTest::newRow("class without overdue") << 0 << 1 << false
                                               << "Bu sınıfta teslim tarihi geçmiş ödünç kitap yok; yazdırılacak ihtar bulunmadı.";
    }
    void fromDueList()
    {
        QFETCH(int, shift);
        QFETCH(int, sinif);
        QFETCH(bool, opens);
        QFETCH(QString, message);
        circulation::setToday(kDay.addDays(-shift));
        auto *w = openWindow<DueListWindow>(false);
        control<QToolButton>(w, "bihtar");
        // Captures the message boxes, so the last text shown can be compared.
        msg::Script script;
        // printNotices reports whether it opened a preview, and exactly one preview must exist
        // when it did.
        QCOMPARE(w->printNotices(notices::Kind::PerMember, sinif), opens);
        QCOMPARE(previews().size(), opens ? 1 : 0);
        QCOMPARE(script.lastText(), message);
        if (opens) {
            QCOMPARE(previews().first()->report().pageCount(), 3);
            QVERIFY(previews().first()->report().templateFile().endsWith("/ihtar.fr3"));
            // the picture of the documentation, when asked for
            if (const QString dir = qEnvironmentVariable("DAVRIK_PICTURES"); !dir.isEmpty()) {
                report::PreviewWindow *p = previews().first();
                p->resize(900, 1000);
                p->setZoom(report::PreviewWindow::Zoom::FitPage);
                p->nextPage();
                QVERIFY(p->grab().save(dir + "/overdue-notice.png"));
            }
        }
        // The dialog offers all classes plus each class with overdue books and its count; with the
        // date moved back only "Tüm sınıflar" remains.
        NoticeDialog d(circulation::today());
        auto *classes = control<QComboBox>(&d, "cbsinif");
        QStringList items;
        for (int i = 0; i < classes->count(); ++i)
            items << classes->itemText(i);
        const QStringList offered = shift ? QStringList{"Tüm sınıflar"} : QStringList{"Tüm sınıflar", "10-B (1 kitap)", "9-A (3 kitap)"};
        QCOMPARE(items, offered);
    }

    // "Düzenle" from the notices' preview: the designer on R/Rapor/ihtar.fr3 with its group
    // band; a saved change is in every letter at once and in the file for the next time.
    void editNotice()
    {
        auto *w = openWindow<DueListWindow>(false);
        QVERIFY(w->printNotices(notices::Kind::PerMember));
        report::PreviewWindow *preview = previews().first();
        QPointer<report::DesignerWindow> designer = preview->edit();
        QVERIFY(designer);
        report::TemplateDocument &doc = designer->document();
        // The letter template groups by UYEID, one group per member.
        QVERIFY(doc.hasBand(report::BandKind::GroupHeader));
        QCOMPARE(doc.layout().group.field, QStringLiteral("UYEID"));
        // Replaces the first text of the group header; saving re-renders the open preview.
        doc.setText({report::BandKind::GroupHeader, 0}, QStringLiteral("SON UYARI"));
        QVERIFY(designer->save());
        QCOMPARE(preview->report().pageCount(), 3);
        for (int page = 0; page < 3; ++page) {
            // Each find moves to the next match, one per page.
            QVERIFY(preview->find(QStringLiteral("SON UYARI")));
            QCOMPARE(preview->currentMatch().page, page);
        }
        designer->close();
        const notices::Prepared again = notices::prepare(*DM, notices::Kind::PerMember, kDay);
        // A fresh prepare reads the saved file: the new heading is on page 0 and the shipped
        // heading is gone.
        QCOMPARE(again.report->find(QStringLiteral("SON UYARI")).page, 0);
        QVERIFY(!again.report->find(QStringLiteral("GECİKMİŞ KİTAP İHTARI")).found());
        // Removes the edited file and reinstalls the defaults, so later tests print from the
        // shipped template.
        QFile::remove(Paths::reportDir() + notices::templateFile(notices::Kind::PerMember));
        report::installDefaultTemplates(Paths::reportDir());
    }

    // The loan slip at the express desk: printed after a lend only when switched on; a
    // missing printer or template is said in the status line and the loan stays written.
    void receipt_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("printer");   // "pdf": to a file
        QTest::addColumn<bool>("brokenTemplate");
        QTest::addColumn<bool>("printed");
        QTest::addColumn<QString>("note");
        QTest::newRow("on") << true << "pdf" << false << true << QString();
        QTest::newRow("off") << false << "pdf" << false << false << QString();
        QTest::newRow("no such printer") << true << "YOK-YAZICI" << false << false
                                         << "Fiş yazdırılamadı: 'YOK-YAZICI' adlı yazıcı bulunamadı.";
        QTest::newRow("unreadable template") << true << "pdf" << true << false << "Fiş yazdırılamadı: Rapor şablonu okunamadı";
    }
    void receipt()
    {
        QFETCH(bool, on);
        QFETCH(QString, printer);
        QFETCH(bool, brokenTemplate);
        QFETCH(bool, printed);
        QFETCH(QString, note);
        // One PDF per data row, named by its tag.
        const QString pdf = out.filePath(QStringLiteral("fis-%1.pdf").arg(QTest::currentDataTag()));
        QFile::remove(pdf);
        const QString slip = Paths::reportDir() + circulation::receipt::templateFile();
        if (brokenTemplate) {
            QFile f(slip);
            // A truncated "<report>" leaves the slip template unreadable.
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("<report>");
        }
        circulation::receipt::setEnabled(on);
        // "pdf" means no printer name and an output file, so the slip lands in that file.
        circulation::receipt::setPrinterName(printer == u"pdf" ? QString() : printer);
        circulation::receipt::setOutputFile(printer == u"pdf" ? pdf : QString());
        // No confirmation and no sound, so the two scans lend at once.
        ExpressDesk::setConfirmsLend(false);
        ExpressDesk::setSoundOn(false);
        auto *desk = openWindow<ExpressDesk>(false);
        QCOMPARE(control<QCheckBox>(desk, "cbfis")->isChecked(), on);
        // Copy first, then member: this lends the copy to that member.
        desk->scan("8690000000007");   // Saatleri Ayarlama Enstitüsü: in the library
        desk->scan("101");             // Ayşe
        circulation::receipt::setOutputFile({});
        // Puts the shipped slip template back before any check can return.
        if (brokenTemplate) {
            QFile::remove(slip);
            report::installDefaultTemplates(Paths::reportDir());
        }
        // The loan is written whether or not the slip printed.
        QCOMPARE(db->count("SELECT COUNT(*) FROM ODUNC WHERE GELDIMI = 0 AND KITAPID = 7 AND UYEID = 10"), 1);
        const QString status = control<QLabel>(desk, "ldurum")->text();
        QVERIFY2(status.startsWith("VERİLDİ: Saatleri Ayarlama Enstitüsü"), qPrintable(status));
        // Without a note, the status line must not mention the slip at all.
        QVERIFY2(note.isEmpty() ? !status.contains("Fiş") : status.contains(note), qPrintable(status));
        QCOMPARE(QFile::exists(pdf), printed);
        if (!printed)
            return;
        const QString text = pdftools::text(pdf);
        // The due date is kDay+15, from Ayşe's title's 15-day loan period.
        for (const QString &s : {QStringLiteral("Işıklı Lisesi"), QStringLiteral("ÖDÜNÇ FİŞİ"), QStringLiteral("Ayşe O'Neil-Çağlar"),
                                 QStringLiteral("9-A / 101"), QStringLiteral("Saatleri Ayarlama"), QStringLiteral("8690000000007"),
                                 dmy(kDay), dmy(kDay.addDays(15))})
            QVERIFY2(text.contains(s), qPrintable(s + " in\n" + text));
        QCOMPARE(text.count(u'\f'), 1);   // one small page
    }
};

QTEST_MAIN(TestOverdueNotices)
#include "tst_overdue_notices.moc"
