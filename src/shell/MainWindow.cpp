/*
 * Builds the library program's main window: a tool button panel, a child-window area with a cached
 * background picture, the main menu, a five-panel status bar and a one-second clock. Every menu
 * entry and tool button is created disabled; the constructor enables the shell's own commands and
 * then runs each registered CommandWiring so the areas can enable and connect theirs. FormCreate
 * runs the modal login before the window is shown. The first showEvent fills the status panels and
 * then narrows the window for levels "99" and "98". The exit command asks first and may offer a
 * backup, and every accepted close emits programEnding.
 */
#include "MainWindow.h"
#include "AboutWindow.h"
#include "HelpWindow.h"
#include "ProgressWindow.h"
#include "LoginDialog.h"
#include "WindowRule.h"
#include "common/BackupStamp.h"
#include "common/Messages.h"
#include "common/Session.h"
#include <QCloseEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMultiMap>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>

// Held in a function-local static so every caller shares one value, which stays 0 until one of the
// four clearing commands has run.
int &clearingMode()
{
    static int mode = 0;
    return mode;
}

namespace {

// The frame of the child windows: the background picture stretched over the client
// area and the logo at the bottom right, 20 pixels from the right edge and 10 above
// the status bar.
class Frame : public QMdiArea {
public:
    explicit Frame(QWidget *parent) : QMdiArea(parent)
    {
        setObjectName(QStringLiteral("mdi"));
        setBackground(Qt::white);
    }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        // Dropping the cached picture makes the next paint redraw it at the new viewport size.
        m_cache = QPixmap();
        QMdiArea::resizeEvent(e);
    }
    void paintEvent(QPaintEvent *e) override
    {
        const QSize size = viewport()->size();
        // Rebuilt only when the viewport size differs from the cache, so ordinary repaints just
        // copy from it; an empty viewport leaves the cache as it was.
        if (m_cache.size() != size && !size.isEmpty()) {
            m_cache = QPixmap(size);
            m_cache.fill(Qt::white);
            QPainter p(&m_cache);
            QSvgRenderer(QStringLiteral(":/img/background.svg")).render(&p, QRectF(QPointF(0, 0), size));
            // Example: a 1000×600 viewport puts the 320×96 logo at x = 1000 − 20 − 320 = 660 and y
            // = 600 − 10 − 96 = 494; a viewport narrower than 340 pixels pushes part of the logo
            // past the left edge.
            const QRect logo(size.width() - 20 - 320, size.height() - 10 - 96, 320, 96);
            QSvgRenderer(QStringLiteral(":/img/logo.svg")).render(&p, logo);
        }
        QPainter p(viewport());
        // Only the exposed rectangle is copied, taken from the same place in the cache.
        p.drawPixmap(e->rect(), m_cache, e->rect());
    }

private:
    QPixmap m_cache;
};

// Adds a named entry to a menu; an empty key sequence leaves the entry without a shortcut.
QAction *entry(QMenu *menu, const char *name, const QString &caption, const QKeySequence &key = {})
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    // Present but unusable until the module that owns the window wires it.
    a->setEnabled(false);
    return a;
}

void separator(QMenu *menu, const char *name) { menu->addSeparator()->setObjectName(QLatin1String(name)); }

// Names both the menu and the action that shows it in the bar, so either one answers to the same
// object name.
QMenu *topMenu(QMenuBar *bar, const char *name, const QString &caption)
{
    QMenu *m = bar->addMenu(caption);
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setObjectName(QLatin1String(name));
    return m;
}
}

// Declared ahead because the constructor reads the registry before its definition further down.
static QList<CommandWiring> &commandWirings();

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TfrmAna"));
    setWindowIcon(QIcon(QStringLiteral(":/img/app.svg")));
    resize(1024, 720);

    auto *client = new QWidget(this);
    auto *v = new QVBoxLayout(client);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // Creates Panel1, so it must run before Panel1 is added to the layout.
    buildToolBar();
    v->addWidget(Panel1);
    mdi = new Frame(client);
    // The child-window area takes the stretch, so the panel keeps its fixed 56-pixel height.
    v->addWidget(mdi, 1);
    setCentralWidget(client);
    mdiArea() = mdi;

    // The connections below need the actions and buttons built by these calls and by buildToolBar.
    buildMenus();
    buildStatusBar();

    // The first tick comes one interval after start, so the clock panel stays empty for the first
    // second.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &MainWindow::Timer1Timer);
    Timer1->start();

    // The shell's own commands.
    connect(ProgramKapat1, &QAction::triggered, this, &MainWindow::ProgramKapat1Click);
    connect(btnCikis, &QToolButton::clicked, this, &MainWindow::ProgramKapat1Click);
    connect(WebSitesi1, &QAction::triggered, this,
            [] { QDesktopServices::openUrl(QUrl(webAddress())); });
    // These entries, like all others, were created disabled by entry() and are enabled only here.
    for (QAction *a : {ProgramKapat1, WebSitesi1})
        a->setEnabled(true);
    // Help (F1) and about, by the window rule.
    connect(Yardm1, &QAction::triggered, this, [] { openWindow<HelpWindow>(true); });
    connect(ProgramYazar1, &QAction::triggered, this, [] { openWindow<AboutWindow>(false); });
    Yardm1->setEnabled(true);
    ProgramYazar1->setEnabled(true);
    btnCikis->setEnabled(true);
    // The clearing mode is set before the window opens: these connections come before
    // the one the maintenance module makes.
    connect(SnfSil1, &QAction::triggered, [] { clearingMode() = 1; });
    connect(mVeritabannBoaltma1, &QAction::triggered, [] { clearingMode() = 2; });
    connect(KitapTablosunuBoaltma1, &QAction::triggered, [] { clearingMode() = 3; });
    connect(myeleriSilme1, &QAction::triggered, [] { clearingMode() = 4; });

    // Runs last, once all menus, buttons and the shell's own connections exist; a wiring
    // registered after this window is built never reaches it.
    for (CommandWiring wire : commandWirings())
        wire(*this);

    // Installed on the application so the filter sees the key events of every widget; the filter
    // itself keeps only those inside this window.
    qApp->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *e)
{
    // A focused text box would otherwise take the menu's keys as its own and the entry
    // would never run: leaving the override unaccepted hands the key to the shortcut.
    if (e->type() == QEvent::ShortcutOverride && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        // Matched against each action's primary shortcut only; a disabled entry, such as one
        // greyed out by applyAuthority, leaves the key to the text box.
        const QKeySequence key(static_cast<QKeyEvent *>(e)->keyCombination());
        for (QAction *a : menuBar()->findChildren<QAction *>())
            if (a->isEnabled() && !a->menu() && a->shortcut() == key) {
                e->ignore();
                return true;
            }
    }
    return QMainWindow::eventFilter(watched, e);
}

MainWindow::~MainWindow()
{
    // Clears the shared reference only while it still points at this window's area, so a reference
    // set since by another window stays.
    if (mdiArea() == mdi)
        mdiArea() = nullptr;
}

QString MainWindow::webAddress() { return QStringLiteral("https://www.tornavix.com.tr/davrik"); }

void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    Dosya1 = topMenu(bar, "Dosya1", QStringLiteral("&Dosya"));
    myeni = Dosya1->addMenu(QStringLiteral("Yeni"));
    myeni->setObjectName(QStringLiteral("myeni"));
    myeni->menuAction()->setObjectName(QStringLiteral("myeni"));
    // These shortcuts are registered now but stay inert while the entries are disabled; Ctrl+S,
    // Ctrl+U, Ctrl+A and Ctrl+K overlap text-box editing keys, which eventFilter settles in the
    // menu's favour once an entry is enabled.
    Yenisnf1 = entry(myeni, "Yenisnf1", QStringLiteral("Yeni &Sinif"), QKeySequence(Qt::CTRL | Qt::Key_S));
    Yeninvan1 = entry(myeni, "Yeninvan1", QStringLiteral("Yeni Ü&nvan"), QKeySequence(Qt::CTRL | Qt::Key_N));
    Yeniye1 = entry(myeni, "Yeniye1", QStringLiteral("Yeni &Uye"), QKeySequence(Qt::CTRL | Qt::Key_U));
    YeniKitapKategorisi1 = entry(myeni, "YeniKitapKategorisi1", QStringLiteral("Yeni Kitap K&ategorisi"),
                                 QKeySequence(Qt::CTRL | Qt::Key_A));
    YeniDolap1 = entry(myeni, "YeniDolap1", QStringLiteral("Yeni &Dolap"), QKeySequence(Qt::CTRL | Qt::Key_D));
    YeniKitap1 = entry(myeni, "YeniKitap1", QStringLiteral("Yeni &Kitap"), QKeySequence(Qt::CTRL | Qt::Key_K));
    YeniParaBirimi1 = entry(myeni, "YeniParaBirimi1", QStringLiteral("Yeni &Para Birimi"), QKeySequence(Qt::CTRL | Qt::Key_P));
    separator(Dosya1, "N1");
    KtphaneBilgileri1 = entry(Dosya1, "KtphaneBilgileri1", QStringLiteral("Kütüphane Bilgileri"));
    ProgramKapat1 = entry(Dosya1, "ProgramKapat1", QStringLiteral("Programi Kapat"),
                          QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_X));

    msorgu = topMenu(bar, "msorgu", QStringLiteral("&Sorgular"));
    enokkitapOkuyanlar1 = entry(msorgu, "enokkitapOkuyanlar1", QStringLiteral("En çok Kitap &Okuyanlar"));
    EnokokunanKitaplar2 = entry(msorgu, "EnokokunanKitaplar2", QStringLiteral("En çok Okunan &Kitaplar"));
    EnokKitapOkuyanSnflar1 = entry(msorgu, "EnokKitapOkuyanSnflar1", QStringLiteral("En çok Kitap Okuyan &Siniflar"));
    EnokOkunanKategoriler1 = entry(msorgu, "EnokOkunanKategoriler1", QStringLiteral("En çok Okunan Kategoriler"));
    separator(msorgu, "N3");
    KitapArama1 = entry(msorgu, "KitapArama1", QStringLiteral("Kitap Arama"));
    separator(msorgu, "N7");
    dnTablosuFiltreleme1 = entry(msorgu, "dnTablosuFiltreleme1", QStringLiteral("Ödünç Tablosu Filtreleme"));
    separator(msorgu, "N8");
    Ayn1 = entry(msorgu, "Ayn1", QStringLiteral("Esit Barkodlu Kitaplar"));

    mkitapver = topMenu(bar, "mkitapver", QStringLiteral("Kitap &Ver/Al"));
    KitapOduncVer = entry(mkitapver, "KitapOduncVer", QStringLiteral("Kitap Ödünç &Verme"));
    separator(mkitapver, "N2");
    KitapGeriAlma1 = entry(mkitapver, "KitapGeriAlma1", QStringLiteral("Kitap &Geri Alma"));
    yeyeGreGeriAlam1 = entry(mkitapver, "yeyeGreGeriAlam1", QStringLiteral("Ü&yeye Göre Geri Alma"));
    separator(mkitapver, "N6");
    yelerinAldklarKitaplar1 = entry(mkitapver, "yelerinAldklarKitaplar1", QStringLiteral("Ö&dünç Kitap Listesi"));
    BugunGelecek = entry(mkitapver, "BugunGelecek", QStringLiteral("&Bugün Getireceklerin Listesi"));
    GeciktirenlerListesi1 = entry(mkitapver, "GeciktirenlerListesi1", QStringLiteral("&Geciktirenler Listesi"));
    separator(mkitapver, "N5");
    CezaAlanlarnListesi1 = entry(mkitapver, "CezaAlanlarnListesi1", QStringLiteral("&Ceza Alanlar Listesi"));
    HasarlayanlarListesi1 = entry(mkitapver, "HasarlayanlarListesi1", QStringLiteral("&Hasarlayanlar Listesi"));
    KaybedenlerListesi1 = entry(mkitapver, "KaybedenlerListesi1", QStringLiteral("Kayb&edenler Listesi"));

    mbakim = topMenu(bar, "mbakim", QStringLiteral("&Servis Islemleri"));
    // Ctrl+Y opens the backup window (the top-level "&Dosya" carries no shortcut here).
    VeritabanYedekleme1 = entry(mbakim, "VeritabanYedekleme1", QStringLiteral("Veritabani &Yedekleme"),
                                QKeySequence(Qt::CTRL | Qt::Key_Y));
    separator(mbakim, "N4");
    VeritabanGeriykleme1 = entry(mbakim, "VeritabanGeriykleme1", QStringLiteral("Veritabani &Geri yükleme"),
                                 QKeySequence(Qt::CTRL | Qt::Key_G));

    mhesap = topMenu(bar, "mhesap", QStringLiteral("&Hesaplar"));
    HesapListesi1 = entry(mhesap, "HesapListesi1", QStringLiteral("Hesap &Listesi"), QKeySequence(Qt::CTRL | Qt::Key_H));

    mayarlar = topMenu(bar, "mayarlar", QStringLiteral("&Ayarlar"));
    SnfSil1 = entry(mayarlar, "SnfSil1", QStringLiteral("Bir &Sınıfı Üyeleriyle Boşaltma"));
    KitapTablosunuBoaltma1 = entry(mayarlar, "KitapTablosunuBoaltma1", QStringLiteral("&Kitap Tablosunu Boşaltma"));
    myeleriSilme1 = entry(mayarlar, "myeleriSilme1", QStringLiteral("Tüm üyeleri Sınıf ve Ünvanla Boşaltma"));
    separator(mayarlar, "BtnVeritabannSilme1");
    mVeritabannBoaltma1 = entry(mayarlar, "mVeritabannBoaltma1", QStringLiteral("&Tüm Veritabanını Boşaltma"));

    malver = topMenu(bar, "malver", QStringLiteral("&Excel'den Al/Ver"));
    ExceldenKitapListesi1 = entry(malver, "ExceldenKitapListesi1", QStringLiteral("Kitap Listesi Al/Ver"));
    ExceldenyeListesiAl1 = entry(malver, "ExceldenyeListesiAl1", QStringLiteral("Üye Listesi Al/Ver"));
    dnalpgetirmeyenlerlistesi1 = entry(malver, "dnalpgetirmeyenlerlistesi1", QStringLiteral("Ödünç Alıp Getirmeyenler Listesini Ver"));
    dnTablosudetaylFiltreleme1 = entry(malver, "dnTablosudetaylFiltreleme1", QStringLiteral("Ödünç Tablosu Detaylı Filtreleme"));

    marac = topMenu(bar, "marac", QStringLiteral("&Araçlar"));
    YazimEditor = entry(marac, "YazimEditor", QStringLiteral("Kelime Islem &Editörü"));
    Istatistik = entry(marac, "Istatistik", QStringLiteral("Program I&statistikleri"));
    ProgramaGirisKayitlari1 = entry(marac, "ProgramaGirisKayitlari1", QStringLiteral("Programa Giris Kayitlari"));
    Aquery = entry(marac, "Aquery", QStringLiteral("Tornavix Query Maker  "));

    myardim = topMenu(bar, "myardim", QStringLiteral("&Yardim..."));
    Yardm1 = entry(myardim, "Yardm1", QStringLiteral("&Program Yardimi"), QKeySequence(Qt::Key_F1));
    WebSitesi1 = entry(myardim, "WebSitesi1", QStringLiteral("&Web Sitesi"));
    ProgramYazar1 = entry(myardim, "ProgramYazar1", QStringLiteral("&Hakkinda..."));
}

QToolButton *MainWindow::toolButton(const QString &name, int left, const QString &caption, const QString &glyph)
{
    // Placed by hand on Panel1 without a layout, 81 pixels wide; NoFocus keeps keyboard focus
    // where it was when a button is clicked.
    auto *b = new QToolButton(Panel1);
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(QIcon(QStringLiteral(":/img/") + glyph));
    b->setIconSize(QSize(28, 28));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(left, 3, 81, 51);
    b->setEnabled(false);
    return b;
}

void MainWindow::buildToolBar()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(56);
    Panel1->setAutoFillBackground(true);
    // The left edges step by about 81 (3, 84, 165, 246, 327, 408, 488/489, 570), so neighbouring
    // buttons touch.
    buye = toolButton(QStringLiteral("buye"), 3, QStringLiteral("Uyeler"), QStringLiteral("tb_uyeler.svg"));
    bkitap = toolButton(QStringLiteral("bkitap"), 84, QStringLiteral("Kitap"), QStringLiteral("tb_kitap.svg"));
    bkitapver = toolButton(QStringLiteral("bkitapver"), 165, QStringLiteral("Kitap Ver Al"), QStringLiteral("tb_kitapver.svg"));
    byedek = toolButton(QStringLiteral("byedek"), 246, QStringLiteral("Yedek"), QStringLiteral("tb_yedek.svg"));
    bbugun = toolButton(QStringLiteral("bbugun"), 327, QStringLiteral("Bugun"), QStringLiteral("tb_bugun.svg"));
    beditor = toolButton(QStringLiteral("beditor"), 327, QStringLiteral("Editor"), QStringLiteral("tb_editor.svg"));
    bistatistik = toolButton(QStringLiteral("bistatistik"), 408, QStringLiteral("Istatistikler"), QStringLiteral("tb_istatistik.svg"));
    bhesap = toolButton(QStringLiteral("bhesap"), 488, QStringLiteral("Hesaplar"), QStringLiteral("tb_hesap.svg"));
    barama = toolButton(QStringLiteral("barama"), 489, QStringLiteral("Kitap Ara"), QStringLiteral("tb_arama.svg"));
    btnCikis = toolButton(QStringLiteral("btnCikis"), 570, QStringLiteral("Çıkış"), QStringLiteral("tb_cikis.svg"));
    btnCikis->setFixedWidth(86);
    // beditor shares bbugun's place and barama shares bhesap's; only one of each pair is shown,
    // and applyAuthority swaps them for the restricted levels.
    beditor->hide();
    barama->hide();
}

void MainWindow::buildStatusBar()
{
    sb1 = new QStatusBar(this);
    sb1->setObjectName(QStringLiteral("sb1"));
    sb1->setSizeGripEnabled(false);
    setStatusBar(sb1);
    // Panel order: 0 program name, 1 edition, 2 version, 3 date, 4 clock; FormShow and Timer1Timer
    // fill them by these indices.
    const int widths[5] = {250, 150, 200, 200, 50};
    for (int i = 0; i < 5; ++i) {
        auto *l = new QLabel(sb1);
        l->setObjectName(QStringLiteral("sbPanel%1").arg(i));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setContentsMargins(4, 0, 4, 0);
        // At least the panel's width, wider only where the bold text would be cut off;
        // the last panel reaches to the end of the bar.
        l->setMinimumWidth(widths[i]);
        // The first four keep their width, and the clock panel takes stretch 1 to fill the rest of
        // the bar.
        l->setSizePolicy(i < 4 ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Preferred);
        sb1->addWidget(l, i == 4 ? 1 : 0);
        sbPanels[i] = l;
    }
}

bool MainWindow::FormCreate(QWidget *splash)
{
    // The splash is deleted here, so the caller must not use its pointer afterwards; a null splash
    // is accepted.
    if (splash) {
        splash->hide();
        delete splash;
    }
    auto *login = new LoginDialog(this);
    // Bench hook: the program start is measured up to a login window ready for input.
    if (qEnvironmentVariable("DAVRIK_EXIT_AT_LOGIN") == QLatin1String("1"))
        QTimer::singleShot(0, login, [login] {
            fputs("DAVRIK login ready\n", stdout);
            fflush(stdout);
            login->btnVazgecClick();
        });
    // Blocks until the dialog closes; only LoggedIn counts, so both NotLoggedIn and
    // AttemptRejected end the program.
    login->exec();
    const bool loggedIn = login->resultCode() == LoginDialog::LoggedIn;
    // The result is read before the dialog is deleted.
    delete login;
    return loggedIn;
}

QString MainWindow::turkishDayName(const QDate &date)
{
    static const char *const names[7] = {"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi", "Pazar"};
    // An invalid date has dayOfWeek 0, which would index before the table. Example: a Wednesday
    // gives dayOfWeek 3, so the name comes from names[2].
    if (!date.isValid())
        return {};
    return QString::fromUtf8(names[date.dayOfWeek() - 1]);   // Qt counts from Monday = 1
}

QString MainWindow::dateText(const QDate &date) { return backupStamp::shortDate(date) + u' ' + turkishDayName(date); }

void MainWindow::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // Only the first show runs FormShow; later shows, such as after restoring from minimised,
    // would otherwise repeat it.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void MainWindow::FormShow()
{
    // Caption, panels and pictures are decoration: nothing here may stop the
    // authority restrictions below.
    try {
        // A window that is not maximised moves to the top-left of the screen's available area,
        // clear of any task bar.
        if (!isMaximized())
            if (QScreen *s = screen())
                move(s->availableGeometry().topLeft());
        setWindowTitle(QStringLiteral("DAVRIK - Kutuphane Otomasyon Sistemi"));
        sbPanels[3]->setText(dateText(QDate::currentDate()));
        sbPanels[2]->setText(programVersionText());
        sbPanels[1]->setText(QStringLiteral("Tam Sürüm"));
        sbPanels[0]->setText(QStringLiteral("DAVRIK - Kutuphane Otomasyon Sistemi"));
        // Repaints the child-window area so the background and logo are drawn at the current size.
        mdi->viewport()->update();
    } catch (...) {
    }
    // Kept outside the try, so a failure above cannot skip it; it runs after the constructor's
    // wirings, so entries those enabled are switched off again here.
    applyAuthority(currentSession().level);
}

void MainWindow::applyAuthority(const QString &level)
{
    // Compared as text; every other level, "100" included, keeps the window as built.
    const bool limited = level == QLatin1String("99");
    const bool lender = level == QLatin1String("98");
    if (!limited && !lender)
        return;

    buye->setEnabled(false);
    bkitap->setEnabled(false);
    // Both levels lose the member, book, account and backup buttons; "98" keeps bkitapver and
    // bbugun, while "99" loses both and shows beditor in bbugun's place.
    if (limited) {
        bkitapver->setEnabled(false);
        bbugun->setEnabled(false);
        bbugun->hide();
    }
    bhesap->hide();
    // Backup and restore are for administrators: a guest logs in without a password.
    byedek->setEnabled(false);
    barama->show();
    beditor->setVisible(limited);

    // A disabled menu also takes the shortcuts of its entries out of use: Ctrl+S must not
    // open the class list when "Yeni" is greyed out.
    std::function<void(QMenu *)> disable = [&disable](QMenu *m) {
        m->menuAction()->setEnabled(false);
        for (QAction *a : m->actions()) {
            if (a->menu())
                disable(a->menu());
            else if (!a->isSeparator())
                a->setEnabled(false);
        }
    };
    // Both levels lose "Yeni", backup, accounts, settings, the Excel menu and the query maker;
    // "Kitap Ver/Al" closes only for "99", and Sorgular, Araçlar, Yardim and the rest of Dosya
    // stay open.
    disable(myeni);
    if (limited)
        disable(mkitapver);
    for (QMenu *m : {mbakim, mhesap, mayarlar, malver})
        disable(m);
    Aquery->setEnabled(false);
}

void MainWindow::Timer1Timer()
{
    QLabel *clock = sbPanels[4];
    clock->setAlignment(Qt::AlignCenter);
    QFont f = sb1->font();
    // The bar's font turns bold on the first tick, and from then on every panel shows bold text.
    if (!f.bold()) {
        f.setBold(true);
        sb1->setFont(f);
    }
    clock->setText(backupStamp::longTime(QTime::currentTime()));
}

bool MainWindow::exitSequence()
{
    // Declining keeps the program running.
    if (!msg::question(QStringLiteral("Programdan çıkmak istiyor musunuz?"), QStringLiteral("Programdan Çıkış")))
        return false;
    const QString level = currentSession().level;
    // The restricted levels skip the backup offer; applyAuthority has already disabled their
    // backup button and menu.
    if (level == QLatin1String("99") || level == QLatin1String("98"))
        return true;
    const backupStamp::Stamp last = backupStamp::read();
    // Compared as text in backupStamp's short date form, so a backup recorded today ends the
    // sequence at once.
    if (last.date == backupStamp::shortDate(QDate::currentDate()))
        return true;
    // An empty stored date means no backup has ever been recorded.
    const QString question = last.date.isEmpty()
        ? QStringLiteral("Daha once hic yedekleme yapilmamis, yedekleme yapmak ister misiniz?")
        : QStringLiteral("En son ") + last.date + QStringLiteral(" tarih ve ") + last.time
              + QStringLiteral(" zamaninda yedekleme yapilmis, yedekleme yapmak ister misiniz?");
    if (msg::question(question, QString())) {
        // The backup window is shown; the operator closes again afterwards.
        VeritabanYedekleme1->trigger();
        // False keeps the program open after triggering the backup entry; declining the backup
        // lets the program end.
        return false;
    }
    return true;
}

void MainWindow::ProgramKapat1Click()
{
    // close() reaches closeEvent, which accepts without asking again.
    if (exitSequence())
        close();
}

void MainWindow::closeEvent(QCloseEvent *e)
{
    // The close box ends the program at once, without the question.
    e->accept();
    emit programEnding();
}

void MainWindow::resizeEvent(QResizeEvent *e) { QMainWindow::resizeEvent(e); }

static QList<CommandWiring> &commandWirings()
{
    // A function-local static is built on first use, so areas can register at start-up whatever
    // the order in which other files' statics are initialised.
    static QList<CommandWiring> wirings;
    return wirings;
}

void addCommandWiring(CommandWiring wire)
{
    // A wiring that is already registered is ignored, so registering it twice still runs it once
    // per window.
    if (!commandWirings().contains(wire))
        commandWirings().append(wire);
}

static QMultiMap<int, void (*)(MainWindow &)> &wholeRunWindows()
{
    // Keyed by place; iterating the map visits the creators in ascending place.
    static QMultiMap<int, void (*)(MainWindow &)> windows;
    return windows;
}

void addWholeRunWindow(int place, void (*create)(MainWindow &ana))
{
    // The same creator is added only once at a given place, but can be added again at a different
    // place.
    if (!wholeRunWindows().values(place).contains(create))
        wholeRunWindows().insert(place, create);
}

void createWholeRunWindows(MainWindow &ana)
{
    // In this order: TMainForm (word processor), ProgressWindow, TFArama (book search), TFTool,
    // TFKitapAktar, TFuyeaktar, TFoduncaktar, TFyedekleme. All hidden, owned by the
    // main window; only shown and hidden afterwards.
    if (!FBAR)
        new ProgressWindow(&ana);
    for (auto create : wholeRunWindows())   // ordered by place
        create(ana);
}
