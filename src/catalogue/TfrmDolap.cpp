/*
 * A hand-built shelf list over the shared TDolap dataset: a header, a search row with a refresh
 * button, a grid, and a bar of five buttons with F2 to F5 and Escape bound. FormShow clears the
 * search and reloads every shelf, and each change in edbul rewrites TDolap's SQL into a
 * name-prefix filter. Seç, Enter and a double click write the current DOLAPID into TKitap and
 * close the window. Ekle and Düzelt pass the mode through TfDolapEkle's static members. Because
 * TDolap is shared, its SQL and position are what every other view of the shelves sees.
 */
#include "TfrmDolap.h"
#include "Pickers.h"
#include "ReferenceCommon.h"
#include "TfDolapEkle.h"
#include "common/Messages.h"
#include "common/Text.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TfrmDolap::TfrmDolap(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDolap"));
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
    // The refresh button takes no focus, so clicking it leaves focus in the search box or the
    // grid.
    SpeedButton1 = refwin::barButton(search, QStringLiteral("SpeedButton1"), QStringLiteral("Yenile"), QString());
    SpeedButton1->setMinimumHeight(24);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    sl->addWidget(SpeedButton1);
    lay->addWidget(search);

    DBGrid1 = new data::DBGrid(this);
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

    connect(edbul, &QLineEdit::textChanged, this, &TfrmDolap::edbulChange);
    // Enter in the search box moves focus to the grid, so a second Enter picks the current row.
    connect(edbul, &QLineEdit::returnPressed, DBGrid1, [this] { DBGrid1->setFocus(); });
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmDolap::SpeedButton1Click);
    connect(spSec, &QToolButton::clicked, this, &TfrmDolap::spSecClick);
    connect(spEkle, &QToolButton::clicked, this, &TfrmDolap::spEkleClick);
    connect(spSil, &QToolButton::clicked, this, &TfrmDolap::spSilClick);
    connect(spDuzelt, &QToolButton::clicked, this, &TfrmDolap::spDuzeltClick);
    connect(spKapat, &QToolButton::clicked, this, &TfrmDolap::spKapatClick);
    connect(DBGrid1, &data::DBGrid::enterPressed, this, &TfrmDolap::spSecClick);
    connect(DBGrid1, &data::DBGrid::rowDoubleClicked, this, &TfrmDolap::spSecClick);
    refwin::shortcut(this, Qt::Key_F2, spEkle);
    refwin::shortcut(this, Qt::Key_F3, spSil);
    refwin::shortcut(this, Qt::Key_F4, spDuzelt);
    refwin::shortcut(this, Qt::Key_F5, spSec);
    closeOnEscape(this);
}

void TfrmDolap::FormShow()
{
    {
        // Signals are blocked while the box is cleared, so clearing does not run edbulChange and
        // open a filtered query just before the full list is loaded.
        const QSignalBlocker quiet(edbul);
        edbul->clear();
    }
    // The SQL is replaced while the dataset is closed and then reopened, so the grid shows every
    // shelf with no ORDER BY.
    DM->TDolap->close();
    DM->TDolap->setSql(QStringLiteral("select * from dolap"));
    DM->TDolap->open();
    edbul->setFocus();
}

void TfrmDolap::edbulChange()
{
    // TDolap is shared: the filter narrows every view of the shelves until the list is shown again.
    data::Dataset *ds = DM->TDolap;
    // No filter is applied while TDolap is being edited. The typed text stays in the box and is
    // applied on the next change.
    if (ds->isEditing())
        return;
    ds->close();
    // Example: typing "ab" gives TurkishUpper "AB", then SqlEscape, then "... LIKE 'AB%') order by
    // dolapadi", which keeps only names that start with AB. An empty box yields LIKE '%'.
    ds->setSql(QStringLiteral("SELECT * FROM dolap WHERE") + QStringLiteral(" (upper(DOLAPADI Collate PXW_TURK) LIKE '")
               + SqlEscape(TurkishUpper(edbul->text())) + QStringLiteral("%') order by dolapadi"));
    ds->open();
}

void TfrmDolap::SpeedButton1Click()
{
    if (DM->TDolap->isEditing())
        return;
    // requery re-runs the current SQL, so an active name filter stays in force.
    DM->TDolap->requery();
}

void TfrmDolap::spEkleClick()
{
    // The dialog takes no arguments, so the mode (1 for add) and its caption go through the static
    // members and must be set before the open call.
    TfDolapEkle::mode = 1;
    TfDolapEkle::modeTitle = QStringLiteral("Yeni Dolap Ekleme");
    refwin::openWindowAboveModal<TfDolapEkle>(false);
}

void TfrmDolap::spDuzeltClick()
{
    // Editing needs an open dataset with a current row; recNo below 0 means there is none.
    if (!DM->TDolap->isActive() || DM->TDolap->recNo() < 0) {
        msg::showMessage(QStringLiteral("Düzeltilecek dolap bulunamadı."));
        return;
    }
    // Mode 2 tells the dialog to edit the current TDolap row.
    TfDolapEkle::mode = 2;
    TfDolapEkle::modeTitle = QStringLiteral("Dolap Düzeltme");
    refwin::openWindowAboveModal<TfDolapEkle>(false);
}

void TfrmDolap::spSilClick()
{
    data::Dataset *ds = DM->TDolap;
    // When there is nothing to delete, or TDolap is being edited, the delete returns without any
    // message.
    if (!ds->isActive() || ds->recNo() < 0 || ds->isEditing())
        return;
    const int id = ds->field(QStringLiteral("DOLAPID")).toInt();
    const QString name = ds->field(QStringLiteral("DOLAPADI")).toString();
    // The delete goes ahead only if confirmDelete, given the protected text, the QKDolap command
    // with its DOLAPID parameter and the in-use text naming the shelf, returns true.
    if (!refwin::confirmDelete(id, QStringLiteral("GENEL isimli Dolap silinemez, baska dolaplari silebilirsiniz."),
                               DM->QKDolap, QStringLiteral("DOLAPID"),
                               QStringLiteral("Bu DOLAP ADI (") + name
                                   + QStringLiteral("), KITAP tablosunda tanımlı olduğundan ilgili kitabı veya kitaplari silmeden bu dolabi silemezsiniz!")))
        return;
    ds->remove();
}

void TfrmDolap::spSecClick()
{
    // pick copies TDolap's DOLAPID into TKitap's DOLAPID, and the window closes only when it
    // succeeds.
    if (!refwin::pick(DM->TKitap, QStringLiteral("DOLAPID"), DM->TDolap, QStringLiteral("DOLAPID")))
        return;
    refwin::closeWindow(this);
}

void TfrmDolap::spKapatClick() { refwin::closeWindow(this); }
