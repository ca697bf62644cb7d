#include "MemberListWindow.h"
#include "MemberEntryWindow.h"
#include "catalogue/ReferenceCommon.h"
#include "LoansWindow.h"
#include "common/Messages.h"
#include "common/Text.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include "shell/WindowRule.h"
#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QStringList kItems = {QStringLiteral("Öğrenci/Kişi No"), QStringLiteral("TC Kimlik No"), QStringLiteral("Adı"),
                            QStringLiteral("Soyadı"), QStringLiteral("Barkod No")};
const QStringList kBoxCaptions = {QStringLiteral("Öğrenci No/Kişi No"), QStringLiteral("TC Kimlik No"), QStringLiteral("Adı"),
                                  QStringLiteral("Soyadı"), QStringLiteral("Barkod No")};
}

QString MemberListWindow::sortBaseSql()
{
    return QStringLiteral("SELECT U.AD,U.ADRES, U.BARKODNO,U.CEPTEL,U.EPOSTA,U.OGRENCINO,U.SEHIR,U.SINIFID, U.SOYAD, U.TCKIMLIKNO, U.UNVAN_ID, U.UYEID,  S.SINIF, UN.UNVAN ")
         + QStringLiteral(" FROM UYELER U, SINIF S, UNVAN UN WHERE S.SINIFID=U.SINIFID AND UN.UNVAN_ID=U.UNVAN_ID ");
}

QString MemberListWindow::searchBaseSql()
{
    return QStringLiteral("select U.UYEID, U.BARKODNO, U.AD, U.SOYAD, S.SINIF, U.SINIFID, U.UNVAN_ID, U.TCKIMLIKNO, U.OGRENCINO, U.EPOSTA, U.CEPTEL,U. ADRES, U.SEHIR, UN.UNVAN, UN.SURE, UN.GUNBASCEZA,UN.MAKSKITAP ")
         + QStringLiteral("from UYELER U, SINIF S,  UNVAN UN WHERE U.UNVAN_ID= UN.UNVAN_ID AND U.SINIFID=S.SINIFID ");
}

// Numbers and barcodes match exactly, names by case-insensitive prefix.
QString MemberListWindow::searchSql(int item, const QString &text)
{
    const QString t = SqlEscape(text);
    const QString up = SqlEscape(TurkishUpper(text));
    QString cond;
    switch (item) {
    case 0: cond = QStringLiteral(" AND U.OGRENCINO='") + t + u'\''; break;
    case 1: cond = QStringLiteral(" AND U.TCKIMLIKNO='") + t + u'\''; break;
    case 2: cond = QStringLiteral(" AND (upper(U.AD collate PXW_TURK) LIKE '") + up + QStringLiteral("%')"); break;
    case 3: cond = QStringLiteral(" AND (upper(U.SOYAD collate PXW_TURK) LIKE '") + up + QStringLiteral("%')"); break;
    case 4: cond = QStringLiteral(" AND U.BARKODNO= '") + t + u'\''; break;
    default: break;
    }
    return searchBaseSql() + cond;
}

MemberListWindow::MemberListWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFUyeList"));
    setWindowTitle(QStringLiteral("Üye Listesi"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    lay->addLayout(middle, 1);

    // search panel
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedWidth(233);
    auto *pl = new QVBoxLayout(Panel2);
    pl->setContentsMargins(4, 4, 4, 4);
    Edit2 = new QLineEdit(QStringLiteral("Üye hangi bilgiye göre aranacak?"), Panel2);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    Edit2->setFocusPolicy(Qt::NoFocus);
    Edit2->setAlignment(Qt::AlignCenter);
    Edit2->setStyleSheet(QStringLiteral("QLineEdit { background: #000080; color: white; }"));
    pl->addWidget(Edit2);
    rg2 = new QGroupBox(QStringLiteral("Üyenin hangi bilgisini arayacaksınız?"), Panel2);
    rg2->setObjectName(QStringLiteral("rg2"));
    auto *rl = new QVBoxLayout(rg2);
    rg2Buttons = new QButtonGroup(this);
    for (int i = 0; i < kItems.size(); ++i) {
        auto *r = new QRadioButton(kItems[i], rg2);
        r->setObjectName(QStringLiteral("rg2_%1").arg(i));
        rg2Buttons->addButton(r, i);
        rl->addWidget(r);
    }
    rg2Buttons->button(0)->setChecked(true);
    pl->addWidget(rg2);
    gb2 = new QGroupBox(Panel2);
    gb2->setObjectName(QStringLiteral("gb2"));
    auto *gl = new QVBoxLayout(gb2);
    euye = new QLineEdit(gb2);
    euye->setObjectName(QStringLiteral("euye"));
    euye->setStyleSheet(QStringLiteral("QLineEdit { background: aqua; }"));
    euye->installEventFilter(this);
    gl->addWidget(euye);
    pl->addWidget(gb2);
    buyebul = new QPushButton(QIcon(QStringLiteral(":/img/ic_ara.svg")), QStringLiteral("Üye Kaydını Bul"), Panel2);
    buyebul->setObjectName(QStringLiteral("buyebul"));
    pl->addWidget(buyebul);
    pl->addStretch();
    middle->addWidget(Panel2);
    Panel2->hide();

    DBGrid1 = new widgets::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    const auto hidden = [](const char *f) {
        return widgets::GridColumn{QString::fromLatin1(f), QString(), 0, Qt::AlignLeft | Qt::AlignVCenter, false};
    };
    DBGrid1->setDataset(DM->Tuyeler, {{QStringLiteral("UYEID"), QStringLiteral("Üye No"), 55},
                                      {QStringLiteral("BARKODNO"), QStringLiteral("Barkod No"), 120},
                                      {QStringLiteral("AD"), QStringLiteral("Adı"), 85},
                                      {QStringLiteral("SOYAD"), QStringLiteral("Soyadı"), 91},
                                      {QStringLiteral("TCKIMLIKNO"), QStringLiteral("TC Kimlik No"), 110},
                                      {QStringLiteral("SINIF"), QStringLiteral("SINIF"), 80},
                                      hidden("SINIFID"),
                                      {QStringLiteral("OGRENCINO"), QStringLiteral("Öğrenci No"), 89},
                                      {QStringLiteral("CEPTEL"), QStringLiteral("Telefon"), 106},
                                      {QStringLiteral("UNVAN"), QStringLiteral("Ünvan"), 78},
                                      {QStringLiteral("EPOSTA"), QStringLiteral("E-posta"), 160},
                                      hidden("UNVAN_ID"),
                                      {QStringLiteral("ADRES"), QStringLiteral("Adresi "), 64},
                                      hidden("MAKSKITAP"),
                                      {QStringLiteral("SEHIR"), QStringLiteral("Şehir"), 64},
                                      hidden("SURE"),
                                      hidden("GUNBASCEZA")});
    middle->addWidget(DBGrid1, 1);

    spEkle = refwin::barButton(this, QStringLiteral("spEkle"), QStringLiteral("Ekle"), QStringLiteral("ic_ekle"), QStringLiteral("Kayıt Ekle"));
    spSil = refwin::barButton(this, QStringLiteral("spSil"), QStringLiteral("Sil"), QStringLiteral("ic_sil"), QStringLiteral("Kaydı Sil"));
    spDuzelt = refwin::barButton(this, QStringLiteral("spDuzelt"), QStringLiteral("Düzelt"), QStringLiteral("ic_duzelt"), QStringLiteral("Kaydı Düzelt"));
    spIlk = refwin::barButton(this, QStringLiteral("spIlk"), QStringLiteral("İlk Üye"), QStringLiteral("ic_ilk"));
    spSon = refwin::barButton(this, QStringLiteral("spSon"), QStringLiteral("Son Üye"), QStringLiteral("ic_son"));
    spArama = refwin::barButton(this, QStringLiteral("spArama"), QStringLiteral("Arama"), QStringLiteral("ic_ara"), QStringLiteral("Üye Arama"));
    spOkuduklari = refwin::barButton(this, QStringLiteral("spOkuduklari"), QStringLiteral("Okudukları"), QStringLiteral("ic_uyede"), QStringLiteral("Okuduğu Kitaplar"));
    spkimlikbas = refwin::barButton(this, QStringLiteral("spkimlikbas"), QStringLiteral("Kimlik Yazdır"), QStringLiteral("ic_yazdir"));
    spKapat = refwin::barButton(this, QStringLiteral("spKapat"), QStringLiteral("Kapat"), QStringLiteral("ic_kapat"), QStringLiteral("Formu Kapat"));
    spkimlikbas->setEnabled(false);   // card printing comes with the identity-card window
    lay->addWidget(refwin::buttonBar(this, {spEkle, spSil, spDuzelt, spIlk, spSon, spArama, spOkuduklari, spkimlikbas, spKapat}));

    auto action = [this](const QString &name, const QKeySequence &key, QToolButton *button) {
        auto *a = new QAction(this);
        a->setObjectName(name);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        connect(a, &QAction::triggered, button, &QToolButton::click);
        button->setToolTip(button->toolTip().isEmpty() ? key.toString() : button->toolTip() + QStringLiteral(" (") + key.toString() + u')');
        return a;
    };
    Ekle = action(QStringLiteral("Ekle"), Qt::Key_F2, spEkle);
    Sil = action(QStringLiteral("Sil"), Qt::Key_F3, spSil);
    Duzelt = action(QStringLiteral("Duzelt"), Qt::Key_F4, spDuzelt);
    Ilk = action(QStringLiteral("Ilk"), Qt::Key_F9, spIlk);
    Son = action(QStringLiteral("Son"), Qt::Key_F10, spSon);

    connect(DBGrid1, &widgets::DBGrid::titleClicked, this, &MemberListWindow::DBGrid1TitleClick);
    connect(rg2Buttons, &QButtonGroup::idClicked, this, &MemberListWindow::rg2Click);
    connect(euye, &QLineEdit::textChanged, this, &MemberListWindow::euyeChange);
    connect(buyebul, &QPushButton::clicked, this, &MemberListWindow::buyebulClick);
    connect(spEkle, &QToolButton::clicked, this, &MemberListWindow::spEkleClick);
    connect(spSil, &QToolButton::clicked, this, &MemberListWindow::spSilClick);
    connect(spDuzelt, &QToolButton::clicked, this, &MemberListWindow::spDuzeltClick);
    connect(spIlk, &QToolButton::clicked, this, &MemberListWindow::spIlkClick);
    connect(spSon, &QToolButton::clicked, this, &MemberListWindow::spSonClick);
    connect(spArama, &QToolButton::clicked, this, &MemberListWindow::spAramaClick);
    connect(spOkuduklari, &QToolButton::clicked, this, &MemberListWindow::spOkuduklariClick);
    connect(spkimlikbas, &QToolButton::clicked, this, &MemberListWindow::spkimlikbasClick);
    connect(spKapat, &QToolButton::clicked, this, &MemberListWindow::spKapatClick);
    closeOnEscape(this);
}

void MemberListWindow::FormShow()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->showMaximized();
    else
        showMaximized();
    // The preset field differs from the clicked one: the list opens by barcode with no
    // direction keyword and the remembered "DESC" waits for the first click on it.
    sortMemory1().field = QStringLiteral("AD");
    sortMemory1().direction = QStringLiteral("DESC");
    DBGrid1TitleClick(QStringLiteral("BARKODNO"));
    DBGrid1->setFocus();
}

bool MemberListWindow::entryInProgress()
{
    // Reloading or moving the shared dataset would drop or post the member being entered.
    if (!DM->Tuyeler->isEditing())
        return false;
    msg::showMessage(QStringLiteral("Açık olan üye kaydını önce kaydediniz veya iptal ediniz."));
    if (MemberEntryWindow *w = windowRef<MemberEntryWindow>())
        bringToFront(w);
    return true;
}

void MemberListWindow::load(const QString &sql)
{
    DM->Tuyeler->close();
    DM->Tuyeler->setSql(sql);
    DM->Tuyeler->open();
}

void MemberListWindow::DBGrid1TitleClick(const QString &field)
{
    if (field.isEmpty() || entryInProgress())
        return;
    titleClickSort(DBGrid1, DM->Tuyeler, sortBaseSql(), field, sortMemory1());
}

void MemberListWindow::setRg2ItemIndex(int item)
{
    if (QAbstractButton *b = rg2Buttons->button(item)) {
        b->setChecked(true);
        rg2Click();
    }
}

void MemberListWindow::rg2Click()
{
    gb2->setTitle(kBoxCaptions.value(rg2ItemIndex()));
    euye->setFocus();
}

void MemberListWindow::euyeChange() { buyebulClick(); }

void MemberListWindow::buyebulClick()
{
    if (entryInProgress())
        return;
    DBGrid1->setSortedField(QString());
    load(searchSql(rg2ItemIndex(), euye->text()));
}

bool MemberListWindow::eventFilter(QObject *o, QEvent *e)
{
    // A scanner types the digits and Enter: the search has run on the digits already;
    // Enter selects the text so the next scan replaces it.
    if (o == euye && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            euye->selectAll();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void MemberListWindow::spAramaClick()
{
    if (Panel2->isHidden()) {
        Panel2->show();
        euye->setFocus();
        euye->selectAll();
        return;
    }
    if (entryInProgress())
        return;
    Panel2->hide();
    DBGrid1->setSortedField(QString());
    load(searchBaseSql());
    DBGrid1->setFocus();
}

void MemberListWindow::spIlkClick()
{
    if (!entryInProgress())
        DM->Tuyeler->first();
}

void MemberListWindow::spSonClick()
{
    if (!entryInProgress())
        DM->Tuyeler->last();
}

void MemberListWindow::spEkleClick()
{
    MemberEntryWindow::mode = 1;
    MemberEntryWindow::modeTitle = QStringLiteral("Yeni Üye Ekleme");
    refwin::openWindowAboveModal<MemberEntryWindow>(false);
}

void MemberListWindow::spDuzeltClick()
{
    data::Dataset *ds = DM->Tuyeler;
    if (windowExists<MemberEntryWindow>()) {
        bringToFront(windowRef<MemberEntryWindow>());
        return;
    }
    if (!ds->isActive() || ds->recNo() < 0) {
        msg::information(QStringLiteral("Düzeltilecek kayıt bulunamadı!"), QStringLiteral("Uyarı"));
        return;
    }
    MemberEntryWindow::mode = 2;
    MemberEntryWindow::modeTitle = QStringLiteral("Üye Bilgilerini Düzeltme");
    refwin::openWindowAboveModal<MemberEntryWindow>(false);
}

void MemberListWindow::spSilClick()
{
    data::Dataset *ds = DM->Tuyeler;
    if (entryInProgress())
        return;
    if (!ds->isActive() || ds->recNo() < 0) {
        msg::information(QStringLiteral("Silinecek kayıt bulunamadı!"), QStringLiteral("Uyarı"));
        return;
    }
    const QString name = ds->field(QStringLiteral("AD")).toString();
    const QString surname = ds->field(QStringLiteral("SOYAD")).toString();
    if (!msg::question(name + u' ' + surname + QStringLiteral("adlı üyeyi silmek istediğinize emin misiniz?"),
                       QStringLiteral("Uyarı")))
        return;
    // Returned loans do not hold a member back; an unreturned one does.
    DM->QKUOdunc->setParam(QStringLiteral("UYEID"), ds->field(QStringLiteral("UYEID")));
    DM->QKUOdunc->execute();
    if (DM->QKUOdunc->found()) {
        msg::warning(QStringLiteral("Bu Uye (") + name + u' ' + surname
                         + QStringLiteral("), ODUNC  tablosunda bulundugundan bu uye aldigi kitaplari getirmeden bu uyeyi silemezsiniz!"),
                     QStringLiteral("Uyarı"));
        return;
    }
    ds->remove();
}

void MemberListWindow::spOkuduklariClick()
{
    data::Dataset *ds = DM->Tuyeler;
    if (!ds->isActive() || ds->recNo() < 0) {
        msg::warning(QStringLiteral("Hiç üye kaydı yapılmamış, lütfen üye kaydediniz."), QStringLiteral("Uyarı"));
        return;
    }
    const int id = ds->field(QStringLiteral("UYEID")).toInt();
    data::Dataset *q = DM->QOduncFiltre;
    q->close();
    q->setSql(QStringLiteral("select k.KITAP_ID , K.KONUSU, K.KATEGORIID, K.KITAPADI, K.SAYFASAY, U.AD, U.SOYAD, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, ")
              + QStringLiteral(" O.UYEID, O.ODUNCID, O.UBARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.KULLANICIID, KU.KULLANICIAD from ODUNC O, KITAP K, UYELER U, ")
              + QStringLiteral(" KULLANICI KU WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID  and U.UYEID=")
              + QString::number(id));
    q->open();
    if (q->isEmpty()) {
        msg::showMessage(QStringLiteral("Bu üye hiç ödünç kitap almamış.."));
        return;
    }
    members::openLoansWindow();
}

void MemberListWindow::spkimlikbasClick()
{
    // TODO(cards): openWindow<TFUyeKimlik>(true); — enabled with the identity-card window.
}

void MemberListWindow::spKapatClick() { refwin::closeWindow(this); }
