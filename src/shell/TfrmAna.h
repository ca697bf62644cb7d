#pragma once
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
class TfrmAna : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmAna(QWidget *parent = nullptr);
    ~TfrmAna() override;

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
    static QString turkishDayName(const QDate &date);

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void Timer1Timer();
    bool m_exiting = false;
};

// Each module enables and connects its own menu entries and tool buttons.
void wireCatalogueCommands(TfrmAna &ana);
void wireMemberCommands(TfrmAna &ana);
void wireCirculationCommands(TfrmAna &ana);
