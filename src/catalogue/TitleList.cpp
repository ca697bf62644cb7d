#include "TitleList.h"
#include "Pickers.h"
#include "ReferenceCommon.h"
#include "TitleEntryDialog.h"
#include "common/Messages.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include <QVBoxLayout>

TitleList::TitleList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFUnvan"));
    setWindowTitle(QStringLiteral("Ünvan Listesi"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1 = new widgets::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(DM->TUnvan, {{QStringLiteral("UNVAN_ID"), QString(), 0, Qt::AlignLeft | Qt::AlignVCenter, false},
                                     {QStringLiteral("UNVAN"), QStringLiteral("Ünvan Adı"), 130},
                                     {QStringLiteral("SURE"), QStringLiteral("Ödünç Süresi"), 86, right},
                                     {QStringLiteral("GUNBASCEZA"), QStringLiteral("Gün Baş.Ceza"), 86, right},
                                     {QStringLiteral("MAKSKITAP"), QStringLiteral("Alac.Maks.Kitap"), 96, right}});
    lay->addWidget(DBGrid1, 1);

    spSec = refwin::barButton(this, QStringLiteral("spSec"), QStringLiteral("Seç"), QStringLiteral("ic_sec"));
    spEkle = refwin::barButton(this, QStringLiteral("spEkle"), QStringLiteral("Ekle"), QStringLiteral("ic_ekle"), QStringLiteral("Ekle (F2)"));
    spSil = refwin::barButton(this, QStringLiteral("spSil"), QStringLiteral("Sil"), QStringLiteral("ic_sil"), QStringLiteral("Sil (F3)"));
    spDuzelt = refwin::barButton(this, QStringLiteral("spDuzelt"), QStringLiteral("Düzelt"), QStringLiteral("ic_duzelt"), QStringLiteral("Düzelt (F4)"));
    spKapat = refwin::barButton(this, QStringLiteral("spKapat"), QStringLiteral("Kapat"), QStringLiteral("ic_kapat"));
    for (QToolButton *b : {spSec, spEkle, spSil, spDuzelt, spKapat})
        b->setMinimumWidth(68);
    lay->addWidget(refwin::buttonBar(this, {spSec, spEkle, spSil, spDuzelt, spKapat}));

    connect(spSec, &QToolButton::clicked, this, &TitleList::spSecClick);
    connect(spEkle, &QToolButton::clicked, this, &TitleList::spEkleClick);
    connect(spSil, &QToolButton::clicked, this, &TitleList::spSilClick);
    connect(spDuzelt, &QToolButton::clicked, this, &TitleList::spDuzeltClick);
    connect(spKapat, &QToolButton::clicked, this, &TitleList::spKapatClick);
    connect(DBGrid1, &widgets::DBGrid::enterPressed, this, &TitleList::spSecClick);
    refwin::shortcut(this, Qt::Key_F2, spEkle);
    refwin::shortcut(this, Qt::Key_F3, spSil);
    refwin::shortcut(this, Qt::Key_F4, spDuzelt);
    closeOnEscape(this);
    setFixedSize(418, 300);
}

void TitleList::FormShow()
{
    if (!DM->TUnvan->isActive())
        DM->TUnvan->open();
    DBGrid1->setFocus();
}

void TitleList::spSecClick()
{
    if (!refwin::pick(DM->Tuyeler, QStringLiteral("UNVAN_ID"), DM->TUnvan, QStringLiteral("UNVAN_ID")))
        return;
    refwin::closeWindow(this);
    refwin::focusEntryBox(memberPhoneBox());
}

void TitleList::spEkleClick()
{
    TitleEntryDialog::mode = 1;
    TitleEntryDialog::modeTitle = QStringLiteral("Yeni Ünvan Ekleme");
    refwin::openWindowAboveModal<TitleEntryDialog>(false);
}

void TitleList::spDuzeltClick()
{
    if (!DM->TUnvan->isActive() || DM->TUnvan->recNo() < 0) {
        msg::showMessage(QStringLiteral("Düzeltilecek ünvan kaydı bulunamadı."));
        return;
    }
    TitleEntryDialog::mode = 2;
    TitleEntryDialog::modeTitle = QStringLiteral("Ünvan Düzeltme");
    refwin::openWindowAboveModal<TitleEntryDialog>(false);
}

void TitleList::spSilClick()
{
    data::Dataset *ds = DM->TUnvan;
    if (!ds->isActive() || ds->recNo() < 0 || ds->isEditing())
        return;
    const int id = ds->field(QStringLiteral("UNVAN_ID")).toInt();
    const QString name = ds->field(QStringLiteral("UNVAN")).toString();
    if (!refwin::confirmDelete(id, QStringLiteral("GENEL isimli Unvan silinemez, baska unvanlari silebilirsiniz!"),
                               DM->QKUnvan, QStringLiteral("UNVANID"),
                               QStringLiteral("Bu UNVAN ADI (") + name
                                   + QStringLiteral("), ÜYELER tablosunda tanımlı olduğundan ilgili üyeyi veya üyeleri silmeden bu ünvanı silemezsiniz!")))
        return;
    ds->remove();
}

void TitleList::spKapatClick() { refwin::closeWindow(this); }
