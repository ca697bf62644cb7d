#include "CurrencyList.h"
#include "ReferenceCommon.h"
#include "CurrencyEntryDialog.h"
#include "common/Messages.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include <QVBoxLayout>

CurrencyList::CurrencyList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFpara"));
    setWindowTitle(QStringLiteral("Para Birimleri"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    DBGrid1 = new widgets::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(DM->TPara, {{QStringLiteral("PARA_ID"), QString(), 0, Qt::AlignLeft | Qt::AlignVCenter, false},
                                    {QStringLiteral("PARA_KISA"), QStringLiteral("Para sembolü"), 100},
                                    {QStringLiteral("PARA_UZUN"), QStringLiteral("Para Adı"), 200}});
    lay->addWidget(DBGrid1, 1);

    SpeedButton4 = refwin::barButton(this, QStringLiteral("SpeedButton4"), QStringLiteral("Seç"), QStringLiteral("ic_sec"));
    SpeedButton2 = refwin::barButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("Ekle"), QStringLiteral("ic_ekle"));
    SpeedButton1 = refwin::barButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("Sil"), QStringLiteral("ic_sil"));
    SpeedButton3 = refwin::barButton(this, QStringLiteral("SpeedButton3"), QStringLiteral("Düzelt"), QStringLiteral("ic_duzelt"));
    SpeedButton8 = refwin::barButton(this, QStringLiteral("SpeedButton8"), QStringLiteral("Kapat"), QStringLiteral("ic_kapat"));
    lay->addWidget(refwin::buttonBar(this, {SpeedButton4, SpeedButton2, SpeedButton1, SpeedButton3, SpeedButton8}));

    connect(SpeedButton4, &QToolButton::clicked, this, &CurrencyList::SpeedButton4Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &CurrencyList::SpeedButton2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &CurrencyList::SpeedButton1Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &CurrencyList::SpeedButton3Click);
    connect(SpeedButton8, &QToolButton::clicked, this, &CurrencyList::SpeedButton8Click);
    // Keyboard use like the other lists: Enter picks, Escape closes.
    connect(DBGrid1, &widgets::DBGrid::enterPressed, this, &CurrencyList::SpeedButton4Click);
    closeOnEscape(this);
}

void CurrencyList::FormShow()
{
    if (!DM->TPara->isActive())
        DM->TPara->open();
    DBGrid1->setFocus();
}

void CurrencyList::SpeedButton4Click()
{
    if (refwin::pick(DM->TKitap, QStringLiteral("PARAID"), DM->TPara, QStringLiteral("PARA_ID")))
        refwin::closeWindow(this);
}

void CurrencyList::SpeedButton2Click()
{
    CurrencyEntryDialog::mode = 1;
    CurrencyEntryDialog::modeTitle = QStringLiteral("Yeni Para Ekleme");
    refwin::openWindowAboveModal<CurrencyEntryDialog>(false);
}

void CurrencyList::SpeedButton3Click()
{
    if (!DM->TPara->isActive() || DM->TPara->recNo() < 0) {
        msg::showMessage(QStringLiteral("Düzeltilecek para kaydı bulunamadı."));
        return;
    }
    CurrencyEntryDialog::mode = 2;
    CurrencyEntryDialog::modeTitle = QStringLiteral("Para Bilgisi Düzeltme");
    refwin::openWindowAboveModal<CurrencyEntryDialog>(false);
}

void CurrencyList::SpeedButton1Click()
{
    data::Dataset *ds = DM->TPara;
    if (!ds->isActive() || ds->recNo() < 0 || ds->isEditing())
        return;
    const int id = ds->field(QStringLiteral("PARA_ID")).toInt();
    // The warning names the symbol, not the long name.
    const QString symbol = ds->field(QStringLiteral("PARA_KISA")).toString();
    if (!refwin::confirmDelete(id, QStringLiteral("YTL para birimini silemezsiniz!"), DM->QKPara, QStringLiteral("PARAID"),
                               QStringLiteral("Bu PARA Birimi (") + symbol
                                   + QStringLiteral("), KITAP tablosunda tanımlı olduğundan ilgili kitabı veya kitaplari silmeden bu para birimini silemezsiniz!")))
        return;
    ds->remove();
}

void CurrencyList::SpeedButton8Click() { refwin::closeWindow(this); }
