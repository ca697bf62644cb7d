#include "ClassList.h"
#include "Pickers.h"
#include "ReferenceCommon.h"
#include "ClassEntryDialog.h"
#include "common/Messages.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include <QVBoxLayout>

ClassList::ClassList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFSinif"));
    setWindowTitle(QStringLiteral("Sınıf Listesi"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    DBGrid1 = new widgets::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(DM->TSinif, {{QStringLiteral("SINIFID"), QString(), 0, Qt::AlignLeft | Qt::AlignVCenter, false},
                                     {QStringLiteral("SINIF"), QStringLiteral("Sınıf Adı"), 200}});
    lay->addWidget(DBGrid1, 1);

    spSec = refwin::barButton(this, QStringLiteral("spSec"), QStringLiteral("Seç"), QStringLiteral("ic_sec"));
    spEkle = refwin::barButton(this, QStringLiteral("spEkle"), QStringLiteral("Ekle"), QStringLiteral("ic_ekle"), QStringLiteral("Ekle (F2)"));
    spSil = refwin::barButton(this, QStringLiteral("spSil"), QStringLiteral("Sil"), QStringLiteral("ic_sil"), QStringLiteral("Sil (F3)"));
    spDuzelt = refwin::barButton(this, QStringLiteral("spDuzelt"), QStringLiteral("Düzelt"), QStringLiteral("ic_duzelt"), QStringLiteral("Düzelt (F4)"));
    spKapat = refwin::barButton(this, QStringLiteral("spKapat"), QStringLiteral("Kapat"), QStringLiteral("ic_kapat"));
    lay->addWidget(refwin::buttonBar(this, {spSec, spEkle, spSil, spDuzelt, spKapat}));

    connect(spSec, &QToolButton::clicked, this, &ClassList::spSecClick);
    connect(spEkle, &QToolButton::clicked, this, &ClassList::spEkleClick);
    connect(spSil, &QToolButton::clicked, this, &ClassList::spSilClick);
    connect(spDuzelt, &QToolButton::clicked, this, &ClassList::spDuzeltClick);
    connect(spKapat, &QToolButton::clicked, this, &ClassList::spKapatClick);
    connect(DBGrid1, &widgets::DBGrid::enterPressed, this, &ClassList::spSecClick);
    refwin::shortcut(this, Qt::Key_F2, spEkle);
    refwin::shortcut(this, Qt::Key_F3, spSil);
    refwin::shortcut(this, Qt::Key_F4, spDuzelt);
    closeOnEscape(this);
}

void ClassList::FormShow()
{
    if (!DM->TSinif->isActive())
        DM->TSinif->open();
    DBGrid1->setFocus();
}

void ClassList::spSecClick()
{
    if (!refwin::pick(DM->Tuyeler, QStringLiteral("SINIFID"), DM->TSinif, QStringLiteral("SINIFID")))
        return;
    refwin::closeWindow(this);
    refwin::focusEntryBox(memberTcBox());
}

void ClassList::spEkleClick()
{
    ClassEntryDialog::mode = 1;
    ClassEntryDialog::modeTitle = QStringLiteral("Yeni Sınıf Ekleme");
    refwin::openWindowAboveModal<ClassEntryDialog>(false);
}

void ClassList::spDuzeltClick()
{
    if (!DM->TSinif->isActive() || DM->TSinif->recNo() < 0) {
        msg::showMessage(QStringLiteral("Düzeltilecek sınıf kaydı bulunamadı."));
        return;
    }
    ClassEntryDialog::mode = 2;
    ClassEntryDialog::modeTitle = QStringLiteral("Sınıf Düzeltme");
    refwin::openWindowAboveModal<ClassEntryDialog>(false);
}

void ClassList::spSilClick()
{
    data::Dataset *ds = DM->TSinif;
    if (ds->isEditing())
        return;   // its dialog is still open
    if (!ds->isActive() || ds->recNo() < 0) {
        msg::information(QStringLiteral("Silinecek kayıt yok!"), QStringLiteral("Bilgi"));
        return;
    }
    const int id = ds->field(QStringLiteral("SINIFID")).toInt();
    const QString name = ds->field(QStringLiteral("SINIF")).toString();
    if (!refwin::confirmDelete(id, QStringLiteral("GENEL isimli SINIF silinemez, baska siniflari silebilirsiniz!"),
                               DM->QKSinif, QStringLiteral("SINIFID"),
                               QStringLiteral("Bu SINIF ADI (") + name
                                   + QStringLiteral("), ÜYELER  tablosunda tanımlı olduğundan ilgili üyeyi veya üyeleri silmeden bu sınıfı silemezsiniz!")))
        return;
    ds->remove();
}

void ClassList::spKapatClick() { refwin::closeWindow(this); }
