// The pictures of docs/USER-GUIDE.md, taken from the real program on the demo school
// (scripts/screenshots runs this under Xvfb with DAVRIK_ROOT in a folder of its own):
//   davrik_screenshots OUTPUT-FOLDER
// It fills the demo school into R/Data as of the last Tuesday to Friday (so some loans
// fall due "today" whatever day the pictures are taken), pins the desk's date to that day,
// starts the way the program starts, logs in as YÖNETİCİ, then opens one window after
// another through the main window's own commands and saves a picture of each. Commands
// that are not there yet (disabled) are skipped, so the guide follows the program.
#include "app/Areas.h"
#include "circulation/Lending.h"
#include "common/Paths.h"
#include "data/DemoDatabase.h"
#include "common/Messages.h"
#include "common/Resources.h"
#include "data/TDM.h"
#include "catalogue/LabelSheet.h"
#include "catalogue/LabelWindow.h"
#include "exchange/ExchangeWindow.h"
#include "exchange/SheetWriter.h"
#include "fb/Attachment.h"
#include "fb/Row.h"
#include "fb/Statement.h"
#include "report/DefaultTemplates.h"
#include "shell/LoginDialog.h"
#include "shell/MainWindow.h"
#include "stocktake/StocktakeWindow.h"
#include "widgets/Application.h"
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

QString g_out;
int g_saved = 0;
// Set by a step when the picture is of another window than the one the command opened.
QPointer<QWidget> g_subject;

void settle(int ms = 700)
{
    QTest::qWait(ms);
}

void save(QWidget *w, const QString &name)
{
    const QString file = g_out + u'/' + name + QStringLiteral(".png");
    if (w->grab().save(file)) {
        std::printf("%s\n", qPrintable(file));
        ++g_saved;
    } else {
        std::fprintf(stderr, "davrik_screenshots: %s could not be written\n", qPrintable(file));
    }
}

QString firstValue(const QString &sql)
{
    fb::Attachment att;
    att.attach(DM->DatabaseFullName, TDM::params());
    fb::Transaction tr(att);
    tr.start();
    QString value;
    {
        fb::Statement st(tr);
        st.prepare(sql);
        auto cur = st.openCursor();
        QByteArray row;
        if (cur->fetch(row))
            value = fb::row::field(row, cur->columns(), 0).toString();
    }
    tr.commit();
    att.detach();
    return value;
}

// Types into a search box and presses Enter, as a scanner does.
void scan(QWidget *window, const QString &box, const QString &text)
{
    auto *e = window->findChild<QLineEdit *>(box);
    if (!e)
        return;
    e->setFocus();
    e->setText(text);
    QTest::keyClick(e, Qt::Key_Return);
    settle(300);
}

void closeEverything(MainWindow &ana)
{
    for (int i = 0; i < 5; ++i) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto *d = qobject_cast<QDialog *>(modal))
            d->reject();
        else
            modal->close();
        settle(200);
    }
    if (auto *mdi = ana.findChild<QMdiArea *>())
        mdi->closeAllSubWindows();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != &ana && w->isVisible() && w->isWindow())
            w->close();
    settle(300);
}

// A visible window or control by its objectName.
QWidget *visible(const QString &name)
{
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// Clicks a visible button by its objectName; false when it is not there.
bool click(const QString &name, int wait = 600)
{
    auto *b = qobject_cast<QAbstractButton *>(visible(name));
    if (!b || !b->isEnabled()) {
        std::fprintf(stderr, "davrik_screenshots: button %s not found\n", qPrintable(name));
        return false;
    }
    b->click();
    settle(wait);
    return true;
}

// A report preview opened by the step: the newest visible one.
QWidget *preview()
{
    QWidget *found = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("PreviewWindow") && w->isVisible())
            found = w;
    return found;
}

// A small pupil list as a school gets it from its pupil register, for the import grid.
QString writePupilSheet(const QString &folder)
{
    const QString path = folder + QStringLiteral("/9-A sinif listesi.xlsx");
    exchange::SheetWriter w;
    if (!w.open(path, QStringLiteral("9-A")))
        return {};
    w.writeHeadings({QStringLiteral("Adı"), QStringLiteral("Soyadı"), QStringLiteral("Öğrenci No"), QStringLiteral("TC Kimlik No"),
                     QStringLiteral("Telefon"), QStringLiteral("E-posta"), QStringLiteral("Adres"), QStringLiteral("Şehir"),
                     QStringLiteral("Sınıf"), QStringLiteral("Ünvan")},
                    44);
    const QList<QStringList> pupils = {
        {QStringLiteral("Elif Naz"), QStringLiteral("Korkmaz"), QStringLiteral("1501")},
        {QStringLiteral("Yusuf"), QStringLiteral("Aydın"), QStringLiteral("1502")},
        {QStringLiteral("Zeynep"), QStringLiteral("Çelik"), QStringLiteral("1503")},
        {QStringLiteral("Emir"), QStringLiteral("Şahin"), QStringLiteral("1504")},
        {QStringLiteral("Defne"), QStringLiteral("Yıldırım"), QStringLiteral("1505")},
        {QStringLiteral("Ömer Faruk"), QStringLiteral("Öztürk"), QStringLiteral("1506")},
        {QStringLiteral("Ayşe Gül"), QStringLiteral("Güneş"), QStringLiteral("1507")},
        {QStringLiteral("Mehmet Ali"), QStringLiteral("Doğan"), QStringLiteral("1508")},
    };
    for (int i = 0; i < pupils.size(); ++i) {
        const QStringList &p = pupils[i];
        w.writeText(i + 1, 0, p[0]);
        w.writeText(i + 1, 1, p[1]);
        w.writeText(i + 1, 2, p[2]);
        w.writeText(i + 1, 4, QStringLiteral("0532 41%1 %2").arg(10 + i).arg(20 + 3 * i));
        w.writeText(i + 1, 7, QStringLiteral("İZMİR"));
        w.writeText(i + 1, 8, QStringLiteral("9-A"));
        w.writeText(i + 1, 9, QStringLiteral("ÖĞRENCİ"));
    }
    return w.close() ? path : QString();
}

// Runs a command of the main window and saves what it shows: a dialog of its own when one
// opens, else the main window with its child windows.
void shot(MainWindow &ana, const QString &name, const char *command, const std::function<void(QWidget *)> &then = {})
{
    QAction *a = ana.findChild<QAction *>(QLatin1String(command));
    QToolButton *b = a ? nullptr : ana.findChild<QToolButton *>(QLatin1String(command));
    if ((a && !a->isEnabled()) || (b && !b->isEnabled()) || (!a && !b)) {
        std::fprintf(stderr, "davrik_screenshots: %s skipped (%s not available)\n", qPrintable(name), command);
        return;
    }
    // A modal window runs a loop of its own; the picture is taken from inside it.
    auto shownWindow = [&ana]() -> QWidget * {
        if (QWidget *modal = QApplication::activeModalWidget())
            return modal;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != &ana && w->isVisible() && w->isWindow() && !qobject_cast<QMenu *>(w))
                return w;
        return &ana;
    };
    g_subject = nullptr;
    QTimer::singleShot(900, [&ana, name, then, shownWindow] {
        if (then) {
            then(shownWindow());
            settle(500);
        }
        save(g_subject ? g_subject.data() : shownWindow(), name);
        closeEverything(ana);
    });
    if (a)
        a->trigger();
    else
        b->click();
    settle(1500);
    closeEverything(ana);
}
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: davrik_screenshots OUTPUT-FOLDER\n", stderr);
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);
    initDavrikResources();
    installAreas();
    app.setWindowIcon(QIcon(QStringLiteral(":/img/app.svg")));
    msg::applicationTitle() = QStringLiteral("DAVRIK Kütüphane Otomasyon Sistemi");

    QDate day = QDate::currentDate();
    while (day.dayOfWeek() < 2 || day.dayOfWeek() > 5)
        day = day.addDays(-1);
    try {
        demo::createDemoDatabase(Paths::databaseFile(), day);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "davrik_screenshots: %s\n", e.what());
        return 1;
    }
    circulation::setToday(day);

    TDM dm;
    dm.Yukle();
    if (!dm.isConnected())
        return 1;
    QString error;
    report::installDefaultTemplates({}, &error);

    MainWindow ana;
    // The login window: its picture, then YÖNETİCİ with the delivered password.
    QTimer::singleShot(800, [] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dlg = qobject_cast<LoginDialog *>(w);
            if (!dlg || !dlg->isVisible())
                continue;
            dlg->cbuye->setCurrentIndex(dlg->cbuye->findText(QStringLiteral("YÖNETİCİ")));
            save(dlg, QStringLiteral("giris"));
            dlg->EdPass->setText(QStringLiteral("davrik"));
            QTest::keyClick(dlg->EdPass, Qt::Key_Return);
        }
    });
    if (!ana.FormCreate(new QWidget))
        return 1;
    createWholeRunWindows(ana);
    ana.setGeometry(0, 0, 1280, 800);
    ana.show();
    settle(1000);
    save(&ana, QStringLiteral("ana-pencere"));

    const QString freeCopy = firstValue(
        "SELECT FIRST 1 K.BARKODNO FROM KITAP K WHERE K.KITAPADI STARTING WITH 'K' AND NOT EXISTS "
        "(SELECT 1 FROM ODUNC O WHERE O.KITAPID = K.KITAP_ID AND O.GELDIMI = 0) AND NOT EXISTS "
        "(SELECT 1 FROM KAYIP X WHERE X.KITAPID = K.KITAP_ID) AND NOT EXISTS "
        "(SELECT 1 FROM HASARLAYAN X WHERE X.KITAPID = K.KITAP_ID)");
    const QString pupil = firstValue(
        "SELECT FIRST 1 U.BARKODNO FROM UYELER U WHERE U.UNVAN_ID = (SELECT UNVAN_ID FROM UNVAN WHERE UNVAN = 'ÖĞRENCİ') "
        "AND NOT EXISTS (SELECT 1 FROM ODUNC O WHERE O.UYEID = U.UYEID AND O.GELDIMI = 0) ORDER BY U.UYEID");
    const QString lentCopy = firstValue(
        QStringLiteral("SELECT FIRST 1 O.BARKODNO FROM ODUNC O WHERE O.GELDIMI = 0 AND O.GELISTAR < DATE '%1' "
                       "ORDER BY O.GELISTAR").arg(day.toString(Qt::ISODate)));

    shot(ana, QStringLiteral("sinif-listesi"), "Yenisnf1");
    shot(ana, QStringLiteral("unvan-listesi"), "Yeninvan1");
    shot(ana, QStringLiteral("kategori-listesi"), "YeniKitapKategorisi1");
    shot(ana, QStringLiteral("dolap-listesi"), "YeniDolap1");
    // "Ekle" of a list window, and optionally some typing into a box of the entry window.
    auto addFromList = [&](const QString &box, const QString &typed) {
        return [&ana, box, typed](QWidget *) {
            auto *add = ana.findChild<QAbstractButton *>(QStringLiteral("spEkle"));
            if (!add)
                return;
            add->click();
            settle(500);
            for (QWidget *w : QApplication::allWidgets())
                if (!box.isEmpty() && w->objectName() == box && w->isVisible()) {
                    w->setFocus();
                    QTest::keyClicks(w, typed);
                    break;
                }
        };
    };
    // The copy run: the first letters of a title list the copies already there.
    shot(ana, QStringLiteral("kitap-ekle"), "bkitap", addFromList(QStringLiteral("DBEdit2"), QStringLiteral("Ayl")));
    shot(ana, QStringLiteral("kitap-listesi"), "bkitap");
    shot(ana, QStringLiteral("uye-listesi"), "buye");
    shot(ana, QStringLiteral("uye-ekle"), "buye", addFromList({}, {}));
    shot(ana, QStringLiteral("odunc-verme"), "KitapOduncVer", [&](QWidget *) {
        QWidget *desk = ana.findChild<QWidget *>(QStringLiteral("TFAnaOdun"));
        if (!desk)
            return;
        scan(desk, QStringLiteral("edbul"), freeCopy);
        if (auto *byBarcode = desk->findChild<QAbstractButton *>(QStringLiteral("rg2_4")))
            byBarcode->click();
        scan(desk, QStringLiteral("euye"), pupil);
    });
    shot(ana, QStringLiteral("geri-alma"), "KitapGeriAlma1", [&](QWidget *) {
        if (QWidget *desk = ana.findChild<QWidget *>(QStringLiteral("TFAnaOdun")))
            scan(desk, QStringLiteral("ebul"), lentCopy);
    });
    shot(ana, QStringLiteral("bugun-getirecekler"), "BugunGelecek");
    // The overdue list, and the notice choice its "İhtar Yazdır" opens (taken from inside
    // the dialog's own loop, then cancelled, so the list is saved as it was).
    shot(ana, QStringLiteral("geciktirenler"), "GeciktirenlerListesi1", [](QWidget *) {
        QTimer::singleShot(700, [] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                save(d, QStringLiteral("ihtar-secimi"));
                d->reject();
            }
        });
        click(QStringLiteral("bihtar"), 300);
    });
    shot(ana, QStringLiteral("odunc-listesi"), "yelerinAldklarKitaplar1");
    shot(ana, QStringLiteral("ceza-alanlar"), "CezaAlanlarnListesi1");
    // Labels: "Kategori Barkod" of the book list, one category, then its sheet.
    labels::setSheetAsker([](labels::SheetSettings &s, int cells) {
        labels::SheetDialog d(s, cells);
        d.show();
        settle(400);
        save(&d, QStringLiteral("etiket-sayfasi"));
        s = d.settings();
        return true;
    });
    // "Kategori Barkod" of the book list with the poetry shelf chosen.
    auto labelWindow = []() -> LabelWindow * {
        if (!click(QStringLiteral("SpeedButton3")))
            return nullptr;
        auto *w = qobject_cast<LabelWindow *>(visible(QStringLiteral("TFBarkod")));
        if (!w)
            return nullptr;
        w->setItem(LabelWindow::WholeCategory);
        if (auto *cats = w->findChild<QComboBox *>(QStringLiteral("cbkat"))) {
            const int line = std::max(0, cats->findText(QStringLiteral("ŞİİR"), Qt::MatchContains));
            cats->setCurrentIndex(line);
            w->categoryChosen(line);
        }
        settle(300);
        return w;
    };
    shot(ana, QStringLiteral("etiket-formu"), "bkitap", [&](QWidget *) { g_subject = labelWindow(); });
    shot(ana, QStringLiteral("etiket-onizleme"), "bkitap", [&](QWidget *) {
        if (LabelWindow *w = labelWindow()) {
            w->printLabels();
            settle(800);
            g_subject = preview();
        }
    });
    // Member cards: every member listed, a few put on the card list, then the cards.
    auto cards = [](bool print) {
        return [print](QWidget *) {
            if (!click(QStringLiteral("spkimlikbas")) || !click(QStringLiteral("btnTum")))
                return;
            // The card list is kept between uses: the cards of the first picture are printed.
            auto *found = print ? nullptr : visible(QStringLiteral("DBGrid3"));
            for (int i = 0; i < 4 && found; ++i) {
                click(QStringLiteral("btnEkle"), 200);
                QTest::keyClick(found, Qt::Key_Down);
            }
            if (print) {
                click(QStringLiteral("btnYazdir"), 900);
                g_subject = preview();
            }
        };
    };
    shot(ana, QStringLiteral("kimlik-yazdirma"), "buye", cards(false));
    shot(ana, QStringLiteral("kimlik-onizleme"), "buye", cards(true));
    shot(ana, QStringLiteral("kitap-arama"), "KitapArama1", [](QWidget *) {
        if (QWidget *search = visible(QStringLiteral("TFArama"))) {
            click(QStringLiteral("rg1_2"), 200);   // Yazar
            scan(search, QStringLiteral("edbul"), QStringLiteral("Sabahattin"));
            g_subject = search;
        }
    });
    shot(ana, QStringLiteral("esit-barkodlu"), "Ayn1");
    // The windows of the later areas, when the program has them.
    shot(ana, QStringLiteral("en-cok-okuyanlar"), "enokkitapOkuyanlar1");
    shot(ana, QStringLiteral("sinif-grafigi"), "EnokKitapOkuyanSnflar1", [](QWidget *) {
        click(QStringLiteral("SpeedButton1"), 900);
        g_subject = visible(QStringLiteral("Tfgraf"));
    });
    shot(ana, QStringLiteral("kategori-grafigi"), "EnokOkunanKategoriler1", [](QWidget *) {
        click(QStringLiteral("SpeedButton1"), 900);
        g_subject = visible(QStringLiteral("TFBGraf"));
    });
    shot(ana, QStringLiteral("istatistikler"), "Istatistik");
    // A count by shelf: some copies of the fullest shelf scanned, and a barcode no copy carries.
    shot(ana, QStringLiteral("sayim"), "KitapSayimi1", [](QWidget *) {
        auto *w = qobject_cast<StocktakeWindow *>(visible(QStringLiteral("TFSayim")));
        if (!w || !w->startCount(QStringLiteral("2026 Yıl Sonu Sayımı"), QDate::currentDate(), true, {}))
            return;
        const QString shelf = firstValue(
            "SELECT FIRST 1 DOLAPID FROM KITAP WHERE DOLAPID IS NOT NULL GROUP BY DOLAPID ORDER BY COUNT(*) DESC");
        w->selectShelf(shelf.toInt());
        for (int i = 0; i < 6; ++i)
            w->scan(firstValue(QStringLiteral("SELECT FIRST 1 SKIP %1 BARKODNO FROM KITAP WHERE DOLAPID = %2 ORDER BY KITAP_ID")
                                   .arg(i * 3).arg(shelf)));
        w->scan(QStringLiteral("8690000999990"));
        w->refreshLists();
        g_subject = w;
    });
    // A real backup, so the history shows it; its closing message is answered.
    shot(ana, QStringLiteral("yedekleme"), "VeritabanYedekleme1", [](QWidget *) {
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->accept();
        });
        answer.start(250);
        click(QStringLiteral("bbackbasla"), 300);
        answer.stop();
        g_subject = visible(QStringLiteral("TFyedekleme"));
    });
    shot(ana, QStringLiteral("hesaplar"), "HesapListesi1");
    // The import grid: a class list read in, before anything is sent to the database.
    QTemporaryDir sheets;
    const QString pupilSheet = writePupilSheet(sheets.path());
    shot(ana, QStringLiteral("uye-aktarma"), "ExceldenyeListesiAl1", [&pupilSheet](QWidget *) {
        if (!pupilSheet.isEmpty())
            exchange::MemberExchangeWindow::instance()->importFile(pupilSheet);
        g_subject = exchange::MemberExchangeWindow::instance();
        g_subject->resize(1240, 560);   // every column of the list in view
    });
    shot(ana, QStringLiteral("odunc-filtre"), "dnTablosuFiltreleme1", [&ana](QWidget *) {
        if (QWidget *filter = ana.findChild<QWidget *>(QStringLiteral("TFOduncFiltre"))) {
            click(QStringLiteral("rg1_2"), 200);   // Yazar
            scan(filter, QStringLiteral("edbul"), QStringLiteral("Reşat Nuri"));
        }
    });
    // The editor with the kind of letter a library sends home.
    shot(ana, QStringLiteral("kelime-islem"), "YazimEditor", [](QWidget *) {
        auto *editor = qobject_cast<QTextEdit *>(visible(QStringLiteral("Editor")));
        if (!editor)
            return;
        editor->setHtml(QStringLiteral(
            "<p align=center><b>CUMHURİYET LİSESİ KÜTÜPHANESİ</b></p><p>Sayın Veli,</p>"
            "<p>Öğrenciniz 10-A sınıfından Eymen Türkmen'in kütüphanemizden ödünç aldığı <i>Çalıkuşu</i> "
            "adlı kitabın teslim tarihi geçmiştir. Kitabın en kısa sürede kütüphaneye getirilmesini rica "
            "ederiz.</p><p>Okumaya gösterdiğiniz ilgi için teşekkür ederiz.</p>"
            "<p align=right>Kütüphane Sorumlusu</p>"));
        editor->document()->setModified(false);   // closing asks nothing
        g_subject = editor->window();
    });
    shot(ana, QStringLiteral("giris-kayitlari"), "ProgramaGirisKayitlari1");
    shot(ana, QStringLiteral("geciktirenleri-ver"), "dnalpgetirmeyenlerlistesi1");
    shot(ana, QStringLiteral("kutuphane-bilgileri"), "KtphaneBilgileri1");

    std::printf("%d pictures\n", g_saved);
    DM->shutdown();
    std::fflush(stdout);
    ::_exit(g_saved > 0 ? 0 : 1);   // no exit question, no backup reminder
}
