#pragma once
#include <QDate>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

// The main window: the frame of all child windows, with the main menu, the tool bar,
// the status bar and its clock. Menu entries and tool buttons carry the program's names.
// An entry whose window is not built yet stays disabled; each module enables and wires
// its own entries in its wire…Commands function.
// documented as TfrmAna
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The creation step of start-up: destroys the splash and runs the login modally.
    // False when the login was cancelled: the program is to end.
    bool FormCreate(QWidget *splash);

    // menus
    QMenu *Dosya1, *myeni, *msorgu, *mkitapver, *mbakim, *mhesap, *mayarlar, *malver, *marac, *myardim;
    // "&Dosya"
    QAction *Yenisnf1, *Yeninvan1, *Yeniye1, *YeniKitapKategorisi1, *YeniDolap1, *YeniKitap1, *YeniParaBirimi1,
        *KtphaneBilgileri1, *ProgramKapat1;
    // "&Sorgular"
    QAction *enokkitapOkuyanlar1, *EnokokunanKitaplar2, *EnokKitapOkuyanSnflar1, *EnokOkunanKategoriler1, *KitapArama1,
        *dnTablosuFiltreleme1, *Ayn1;
    // "Kitap &Ver/Al"
    QAction *KitapOduncVer, *KitapGeriAlma1, *yeyeGreGeriAlam1, *yelerinAldklarKitaplar1, *BugunGelecek,
        *GeciktirenlerListesi1, *CezaAlanlarnListesi1, *HasarlayanlarListesi1, *KaybedenlerListesi1;
    // "&Servis Islemleri", "&Hesaplar", "&Ayarlar"
    QAction *VeritabanYedekleme1, *VeritabanGeriykleme1, *HesapListesi1, *SnfSil1, *KitapTablosunuBoaltma1,
        *myeleriSilme1, *mVeritabannBoaltma1;
    // "&Excel'den Al/Ver", "&Araçlar", "&Yardim..."
    QAction *ExceldenKitapListesi1, *ExceldenyeListesiAl1, *dnalpgetirmeyenlerlistesi1, *dnTablosudetaylFiltreleme1,
        *YazimEditor, *Istatistik, *ProgramaGirisKayitlari1, *Aquery, *Yardm1, *WebSitesi1, *ProgramYazar1;

    // tool buttons on Panel1
    QWidget *Panel1;
    QToolButton *buye, *bkitap, *bkitapver, *byedek, *bbugun, *beditor, *bistatistik, *bhesap, *barama, *btnCikis;

    QMdiArea *mdi;
    QStatusBar *sb1;
    QLabel *sbPanels[5];
    QTimer *Timer1;

    // The show step: caption, status panels, pictures, then the authority restrictions.
    void FormShow();
    void applyAuthority(const QString &level);
    // The exit sequence; returns true when the program should end.
    bool exitSequence();
    // "Programi Kapat", "Çıkış": the exit sequence, then the end of the program.
    void ProgramKapat1Click();
    static QString turkishDayName(const QDate &date);
    // Status panel 3: the short date, a blank and the day name.
    static QString dateText(const QDate &date);
    static QString webAddress();

signals:
    // The main window closed: the program ends.
    void programEnding();

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    // The menu's shortcuts win over a text box's own editing keys (Ctrl+A, Ctrl+U, Ctrl+K…).
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void Timer1Timer();
    QToolButton *toolButton(const QString &name, int left, const QString &caption, const QString &glyph);
    bool m_shown = false;
};

// Set by the four commands of "&Ayarlar" before the bulk-clearing window opens, which
// reads it: 1 one class with its members, 2 the whole database, 3 the book table,
// 4 all members with classes and titles.
int &clearingMode();

// The windows that live for the whole run, created hidden after the login, in order.
// Each module adds its window here as it is built.
void createWholeRunWindows(MainWindow &ana);
// Areas above the shell add their whole-run windows at start (app/Areas); they are
// created after the progress window, by their place in the documented order
// (3 the book search, 4 the SQL tool, 5–7 the exchange windows, 8 backup).
void addWholeRunWindow(int place, void (*create)(MainWindow &ana));

// Each area enables and connects its own menu entries and tool buttons (a tool button
// is wired like the menu entry whose command it shares). The areas sit above the shell,
// so the program registers their wiring at start (app/Areas) and every main window
// runs it at the end of its constructor, in the order registered.
using CommandWiring = void (*)(MainWindow &ana);
void addCommandWiring(CommandWiring wire);
