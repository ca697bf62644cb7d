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
#include "fb/Attachment.h"
#include "fb/Row.h"
#include "fb/Statement.h"
#include "report/DefaultTemplates.h"
#include "shell/LoginDialog.h"
#include "shell/MainWindow.h"
#include "widgets/Application.h"
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

QString g_out;
int g_saved = 0;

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
    QTimer::singleShot(900, [&ana, name, then, shownWindow] {
        if (then) {
            then(shownWindow());
            settle(500);
        }
        save(shownWindow(), name);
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
    shot(ana, QStringLiteral("geciktirenler"), "GeciktirenlerListesi1");
    shot(ana, QStringLiteral("odunc-listesi"), "yelerinAldklarKitaplar1");
    shot(ana, QStringLiteral("ceza-alanlar"), "CezaAlanlarnListesi1");
    shot(ana, QStringLiteral("kitap-arama"), "KitapArama1");
    shot(ana, QStringLiteral("esit-barkodlu"), "Ayn1");
    // The windows of the later areas, when the program has them.
    shot(ana, QStringLiteral("en-cok-okuyanlar"), "enokkitapOkuyanlar1");
    shot(ana, QStringLiteral("istatistikler"), "Istatistik");
    shot(ana, QStringLiteral("yedekleme"), "VeritabanYedekleme1");
    shot(ana, QStringLiteral("hesaplar"), "HesapListesi1");
    shot(ana, QStringLiteral("kitap-listesi-al-ver"), "ExceldenKitapListesi1");
    shot(ana, QStringLiteral("uye-listesi-al-ver"), "ExceldenyeListesiAl1");
    shot(ana, QStringLiteral("geciktirenleri-ver"), "dnalpgetirmeyenlerlistesi1");
    shot(ana, QStringLiteral("kutuphane-bilgileri"), "KtphaneBilgileri1");

    std::printf("%d pictures\n", g_saved);
    DM->shutdown();
    std::fflush(stdout);
    ::_exit(g_saved > 0 ? 0 : 1);   // no exit question, no backup reminder
}
