#include "ShelfList.h"
#include "Pickers.h"
#include "ReferenceCommon.h"
#include "ShelfEntryDialog.h"
#include "common/Messages.h"
#include "common/Text.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ShelfList::ShelfList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TfrmDolap"));
    setWindowTitle(QStringLiteral("Dolap Listeleri"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(refwin::headerPanel(this, QStringLiteral("Dolap Listeleri")));

    auto *search = new QWidget(this);
    auto *sl = new QHBoxLayout(search);
    sl->setContentsMargins(6, 6, 6, 6);
    sl->addWidget(new QLabel(QStringLiteral("Dolap Arama"), search));
    edbul = new QLineEdit(search);
    edbul->setObjectName(QStringLiteral("edbul"));
    sl->addWidget(edbul, 1);
    SpeedButton1 = refwin::barButton(search, QStringLiteral("SpeedButton1"), QStringLiteral("Yenile"), QString());
    SpeedButton1->setMinimumHeight(24);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    sl->addWidget(SpeedButton1);
    lay->addWidget(search);

    DBGrid1 = new widgets::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(DM->TDolap, {{QStringLiteral("DOLAPID"), QString(), 0, Qt::AlignLeft | Qt::AlignVCenter, false},
                                     {QStringLiteral("DOLAPADI"), QStringLiteral("Dolap Adı"), 255}});
    lay->addWidget(DBGrid1, 1);

    spSec = refwin::barButton(this, QStringLiteral("spSec"), QStringLiteral("Seç"), QStringLiteral("ic_sec"), QStringLiteral("Seç (F5)"));
    spEkle = refwin::barButton(this, QStringLiteral("spEkle"), QStringLiteral("Ekle"), QStringLiteral("ic_ekle"), QStringLiteral("Ekle (F2)"));
    spSil = refwin::barButton(this, QStringLiteral("spSil"), QStringLiteral("Sil"), QStringLiteral("ic_sil"), QStringLiteral("Sil (F3)"));
    spDuzelt = refwin::barButton(this, QStringLiteral("spDuzelt"), QStringLiteral("Düzelt"), QStringLiteral("ic_duzelt"), QStringLiteral("Düzelt (F4)"));
    spKapat = refwin::barButton(this, QStringLiteral("spKapat"), QStringLiteral("Kapat"), QStringLiteral("ic_kapat"));
    lay->addWidget(refwin::buttonBar(this, {spSec, spEkle, spSil, spDuzelt, spKapat}));

    connect(edbul, &QLineEdit::textChanged, this, &ShelfList::edbulChange);
    connect(edbul, &QLineEdit::returnPressed, DBGrid1, [this] { DBGrid1->setFocus(); });
    connect(SpeedButton1, &QToolButton::clicked, this, &ShelfList::SpeedButton1Click);
    connect(spSec, &QToolButton::clicked, this, &ShelfList::spSecClick);
    connect(spEkle, &QToolButton::clicked, this, &ShelfList::spEkleClick);
    connect(spSil, &QToolButton::clicked, this, &ShelfList::spSilClick);
    connect(spDuzelt, &QToolButton::clicked, this, &ShelfList::spDuzeltClick);
    connect(spKapat, &QToolButton::clicked, this, &ShelfList::spKapatClick);
    connect(DBGrid1, &widgets::DBGrid::enterPressed, this, &ShelfList::spSecClick);
    connect(DBGrid1, &widgets::DBGrid::rowDoubleClicked, this, &ShelfList::spSecClick);
    refwin::shortcut(this, Qt::Key_F2, spEkle);
    refwin::shortcut(this, Qt::Key_F3, spSil);
    refwin::shortcut(this, Qt::Key_F4, spDuzelt);
    refwin::shortcut(this, Qt::Key_F5, spSec);
    closeOnEscape(this);
}

void ShelfList::FormShow()
{
    {
        const QSignalBlocker quiet(edbul);
        edbul->clear();
    }
    DM->TDolap->close();
    DM->TDolap->setSql(QStringLiteral("select * from dolap"));
    DM->TDolap->open();
    edbul->setFocus();
}

void ShelfList::edbulChange()
{
    // TDolap is shared: the filter narrows every view of the shelves until the list is shown again.
    data::Dataset *ds = DM->TDolap;
    if (ds->isEditing())
        return;
    ds->close();
    ds->setSql(QStringLiteral("SELECT * FROM dolap WHERE") + QStringLiteral(" (upper(DOLAPADI Collate PXW_TURK) LIKE '")
               + SqlEscape(TurkishUpper(edbul->text())) + QStringLiteral("%') order by dolapadi"));
    ds->open();
}

void ShelfList::SpeedButton1Click()
{
    if (DM->TDolap->isEditing())
        return;
    DM->TDolap->requery();
}

void ShelfList::spEkleClick()
{
    ShelfEntryDialog::mode = 1;
    ShelfEntryDialog::modeTitle = QStringLiteral("Yeni Dolap Ekleme");
    refwin::openWindowAboveModal<ShelfEntryDialog>(false);
}

void ShelfList::spDuzeltClick()
{
    if (!DM->TDolap->isActive() || DM->TDolap->recNo() < 0) {
        msg::showMessage(QStringLiteral("Düzeltilecek dolap bulunamadı."));
        return;
    }
    ShelfEntryDialog::mode = 2;
    ShelfEntryDialog::modeTitle = QStringLiteral("Dolap Düzeltme");
    refwin::openWindowAboveModal<ShelfEntryDialog>(false);
}

void ShelfList::spSilClick()
{
    data::Dataset *ds = DM->TDolap;
    if (!ds->isActive() || ds->recNo() < 0 || ds->isEditing())
        return;
    const int id = ds->field(QStringLiteral("DOLAPID")).toInt();
    const QString name = ds->field(QStringLiteral("DOLAPADI")).toString();
    if (!refwin::confirmDelete(id, QStringLiteral("GENEL isimli Dolap silinemez, baska dolaplari silebilirsiniz."),
                               DM->QKDolap, QStringLiteral("DOLAPID"),
                               QStringLiteral("Bu DOLAP ADI (") + name
                                   + QStringLiteral("), KITAP tablosunda tanımlı olduğundan ilgili kitabı veya kitaplari silmeden bu dolabi silemezsiniz!")))
        return;
    ds->remove();
}

void ShelfList::spSecClick()
{
    if (!refwin::pick(DM->TKitap, QStringLiteral("DOLAPID"), DM->TDolap, QStringLiteral("DOLAPID")))
        return;
    refwin::closeWindow(this);
}

void ShelfList::spKapatClick() { refwin::closeWindow(this); }
