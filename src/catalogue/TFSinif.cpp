/*
 * A hand-built list window over the shared TSinif dataset: a grid, a bar of five buttons, F2 to F4
 * shortcuts and Escape to close. Seç and Enter write the current class id into Tuyeler's SINIFID,
 * close the window and move focus to the box memberTcBox returns. Ekle and Düzelt pass the mode
 * through TFSinifEkle's static members before opening that dialog. Sil checks the row, the
 * protected row and rows still in use before removing it.
 */
#include "TFSinif.h"
#include "Pickers.h"
#include "ReferenceCommon.h"
#include "TFSinifEkle.h"
#include "common/Messages.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include <QVBoxLayout>

TFSinif::TFSinif(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FSinif"));
    setWindowTitle(QStringLiteral("Sınıf Listesi"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    DBGrid1 = new data::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The id column has no title and zero width, so the grid shows only the 200-wide class name.
    DBGrid1->setDataset(DM->TSinif, {{QStringLiteral("SINIFID"), QString(), 0, Qt::AlignLeft | Qt::AlignVCenter, false},
                                     {QStringLiteral("SINIF"), QStringLiteral("Sınıf Adı"), 200}});
    lay->addWidget(DBGrid1, 1);

    spSec = refwin::barButton(this, QStringLiteral("spSec"), QStringLiteral("Seç"), QStringLiteral("ic_sec"));
    spEkle = refwin::barButton(this, QStringLiteral("spEkle"), QStringLiteral("Ekle"), QStringLiteral("ic_ekle"), QStringLiteral("Ekle (F2)"));
    spSil = refwin::barButton(this, QStringLiteral("spSil"), QStringLiteral("Sil"), QStringLiteral("ic_sil"), QStringLiteral("Sil (F3)"));
    spDuzelt = refwin::barButton(this, QStringLiteral("spDuzelt"), QStringLiteral("Düzelt"), QStringLiteral("ic_duzelt"), QStringLiteral("Düzelt (F4)"));
    spKapat = refwin::barButton(this, QStringLiteral("spKapat"), QStringLiteral("Kapat"), QStringLiteral("ic_kapat"));
    lay->addWidget(refwin::buttonBar(this, {spSec, spEkle, spSil, spDuzelt, spKapat}));

    connect(spSec, &QToolButton::clicked, this, &TFSinif::spSecClick);
    connect(spEkle, &QToolButton::clicked, this, &TFSinif::spEkleClick);
    connect(spSil, &QToolButton::clicked, this, &TFSinif::spSilClick);
    connect(spDuzelt, &QToolButton::clicked, this, &TFSinif::spDuzeltClick);
    connect(spKapat, &QToolButton::clicked, this, &TFSinif::spKapatClick);
    // Enter on a grid row runs the same pick as the Seç button, and no F5 key is bound in this
    // window.
    connect(DBGrid1, &data::DBGrid::enterPressed, this, &TFSinif::spSecClick);
    refwin::shortcut(this, Qt::Key_F2, spEkle);
    refwin::shortcut(this, Qt::Key_F3, spSil);
    refwin::shortcut(this, Qt::Key_F4, spDuzelt);
    closeOnEscape(this);
}

void TFSinif::FormShow()
{
    // TSinif is only opened when it is closed, so an already open dataset keeps its rows and
    // current position.
    if (!DM->TSinif->isActive())
        DM->TSinif->open();
    DBGrid1->setFocus();
}

void TFSinif::spSecClick()
{
    // If the pick fails, the window stays open and focus does not move.
    if (!refwin::pick(DM->Tuyeler, QStringLiteral("SINIFID"), DM->TSinif, QStringLiteral("SINIFID")))
        return;
    refwin::closeWindow(this);
    refwin::focusEntryBox(memberTcBox());
}

void TFSinif::spEkleClick()
{
    // The dialog is opened without arguments, so the mode (1 for add, 2 for edit) and the caption
    // travel through these static members and must be set before the open call.
    TFSinifEkle::mode = 1;
    TFSinifEkle::modeTitle = QStringLiteral("Yeni Sınıf Ekleme");
    refwin::openWindowAboveModal<TFSinifEkle>(false);
}

void TFSinif::spDuzeltClick()
{
    // recNo below 0 means there is no current row, for example when the table is empty, so there
    // is nothing to edit.
    if (!DM->TSinif->isActive() || DM->TSinif->recNo() < 0) {
        msg::showMessage(QStringLiteral("Düzeltilecek sınıf kaydı bulunamadı."));
        return;
    }
    TFSinifEkle::mode = 2;
    TFSinifEkle::modeTitle = QStringLiteral("Sınıf Düzeltme");
    refwin::openWindowAboveModal<TFSinifEkle>(false);
}

void TFSinif::spSilClick()
{
    data::Dataset *ds = DM->TSinif;
    // The delete is ignored silently while TSinif is in edit state, so a row still being entered
    // is not removed from under its dialog.
    if (ds->isEditing())
        return;   // its dialog is still open
    if (!ds->isActive() || ds->recNo() < 0) {
        msg::information(QStringLiteral("Silinecek kayıt yok!"), QStringLiteral("Bilgi"));
        return;
    }
    // The id and name are read before the check, because the name is built into the in-use
    // message.
    const int id = ds->field(QStringLiteral("SINIFID")).toInt();
    const QString name = ds->field(QStringLiteral("SINIF")).toString();
    // confirmDelete gets the id, the protected-row text, the QKSinif command, its SINIFID
    // parameter name and the in-use text. A false return leaves the row in place.
    if (!refwin::confirmDelete(id, QStringLiteral("GENEL isimli SINIF silinemez, baska siniflari silebilirsiniz!"),
                               DM->QKSinif, QStringLiteral("SINIFID"),
                               QStringLiteral("Bu SINIF ADI (") + name
                                   + QStringLiteral("), ÜYELER  tablosunda tanımlı olduğundan ilgili üyeyi veya üyeleri silmeden bu sınıfı silemezsiniz!")))
        return;
    // remove is reached only after every check above has passed.
    ds->remove();
}

void TFSinif::spKapatClick() { refwin::closeWindow(this); }
