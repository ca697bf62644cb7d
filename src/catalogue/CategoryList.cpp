#include "CategoryList.h"
#include "Pickers.h"
#include "ReferenceCommon.h"
#include "CategoryEntryDialog.h"
#include "common/Messages.h"
#include "common/Text.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

CategoryList::CategoryList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFKategori"));
    setWindowTitle(QStringLiteral("Kategori Listeleri"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    auto *panel = new QWidget(this);
    auto *pl = new QGridLayout(panel);
    pl->setContentsMargins(6, 6, 6, 6);
    pl->addWidget(new QLabel(QStringLiteral("Dewey Kodu"), panel), 0, 0);
    pl->addWidget(new QLabel(QStringLiteral("Kategorisi"), panel), 0, 1);
    Edit1 = new QLineEdit(panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(5);
    Edit1->setFixedWidth(90);
    Edit2 = new QLineEdit(panel);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(50);
    SpeedButton1 = refwin::barButton(panel, QStringLiteral("SpeedButton1"), QStringLiteral("Yenile"), QString());
    SpeedButton1->setMinimumHeight(24);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    pl->addWidget(Edit1, 1, 0);
    pl->addWidget(Edit2, 1, 1);
    pl->addWidget(SpeedButton1, 1, 2);
    pl->setColumnStretch(1, 1);
    lay->addWidget(panel);

    DBGrid1 = new widgets::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(DM->QKategori,
                        {{QStringLiteral("KATEGORIID"), QString(), 0, Qt::AlignLeft | Qt::AlignVCenter, false},
                         {QStringLiteral("KOD"), QStringLiteral("DEWEY KODU"), 92},
                         {QStringLiteral("KATEGORI"), QStringLiteral("KATEGORI"), 313}});
    lay->addWidget(DBGrid1, 1);

    spSec = refwin::barButton(this, QStringLiteral("spSec"), QStringLiteral("Seç"), QStringLiteral("ic_sec"));
    spEkle = refwin::barButton(this, QStringLiteral("spEkle"), QStringLiteral("Ekle"), QStringLiteral("ic_ekle"), QStringLiteral("Ekle (F2)"));
    spSil = refwin::barButton(this, QStringLiteral("spSil"), QStringLiteral("Sil"), QStringLiteral("ic_sil"), QStringLiteral("Sil (F3)"));
    spDuzelt = refwin::barButton(this, QStringLiteral("spDuzelt"), QStringLiteral("Düzelt"), QStringLiteral("ic_duzelt"), QStringLiteral("Düzelt (F4)"));
    SpeedButton8 = refwin::barButton(this, QStringLiteral("SpeedButton8"), QStringLiteral("Kapat"), QStringLiteral("ic_kapat"));
    lay->addWidget(refwin::buttonBar(this, {spSec, spEkle, spSil, spDuzelt, SpeedButton8}));

    connect(Edit1, &QLineEdit::textChanged, this, &CategoryList::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &CategoryList::Edit2Change);
    connect(Edit1, &QLineEdit::returnPressed, Edit2, [this] { Edit2->setFocus(); });
    connect(Edit2, &QLineEdit::returnPressed, DBGrid1, [this] { DBGrid1->setFocus(); });
    connect(SpeedButton1, &QToolButton::clicked, this, &CategoryList::SpeedButton1Click);
    connect(spSec, &QToolButton::clicked, this, &CategoryList::spSecClick);
    connect(spEkle, &QToolButton::clicked, this, &CategoryList::spEkleClick);
    connect(spSil, &QToolButton::clicked, this, &CategoryList::spSilClick);
    connect(spDuzelt, &QToolButton::clicked, this, &CategoryList::spDuzeltClick);
    connect(SpeedButton8, &QToolButton::clicked, this, &CategoryList::SpeedButton8Click);
    connect(DBGrid1, &widgets::DBGrid::enterPressed, this, &CategoryList::spSecClick);
    connect(DBGrid1, &widgets::DBGrid::rowDoubleClicked, this, &CategoryList::spSecClick);
    refwin::shortcut(this, Qt::Key_F2, spEkle);
    refwin::shortcut(this, Qt::Key_F3, spSil);
    refwin::shortcut(this, Qt::Key_F4, spDuzelt);
    closeOnEscape(this);
}

void CategoryList::FormShow()
{
    {
        const QSignalBlocker q1(Edit1), q2(Edit2);
        Edit1->clear();
        Edit2->clear();
    }
    search(QStringLiteral("SELECT * FROM KATEGORI ORDER BY KOD;"));
    Edit1->setFocus();
}

void CategoryList::search(const QString &sql)
{
    DM->QKategori->close();
    DM->QKategori->setSql(sql);
    DM->QKategori->open();
}

// Only the box just changed filters; an emptied box lists the rows whose column has a value.
void CategoryList::Edit1Change()
{
    search(QStringLiteral("SELECT * FROM KATEGORI WHERE") + QStringLiteral(" (upper(KOD collate PXW_TURK) LIKE '")
           + SqlEscape(TurkishUpper(Edit1->text())) + QStringLiteral("%') order BY kod"));
}

void CategoryList::Edit2Change()
{
    search(QStringLiteral("SELECT * FROM KATEGORI WHERE") + QStringLiteral(" (upper(KATEGORI Collate PXW_TURK) LIKE '")
           + SqlEscape(TurkishUpper(Edit2->text())) + QStringLiteral("%') order by kategori"));
}

void CategoryList::SpeedButton1Click() { DM->QKategori->requery(); }

void CategoryList::spEkleClick()
{
    CategoryEntryDialog::mode = 1;
    CategoryEntryDialog::modeTitle = QStringLiteral("Yeni Kategori Ekleme");
    refwin::openWindowAboveModal<CategoryEntryDialog>(false);
}

void CategoryList::spDuzeltClick()
{
    // The dialog edits the row current in this list, so the list must show one.
    if (!DM->QKategori->isActive() || DM->QKategori->recNo() < 0) {
        msg::showMessage(QStringLiteral("Düzeltilecek kategori bulunamadı."));
        return;
    }
    CategoryEntryDialog::mode = 2;
    CategoryEntryDialog::modeTitle = QStringLiteral("Kategori Düzeltme");
    refwin::openWindowAboveModal<CategoryEntryDialog>(false);
}

void CategoryList::spSilClick()
{
    data::Dataset *q = DM->QKategori;
    if (!q->isActive() || q->recNo() < 0)
        return;
    const int id = q->field(QStringLiteral("KATEGORIID")).toInt();
    const QString name = q->field(QStringLiteral("KATEGORI")).toString();
    if (!refwin::confirmDelete(id, QStringLiteral("GENEL Kategoriyi silemezsiniz!"), DM->QKKategori,
                               QStringLiteral("KATEGORIID"),
                               QStringLiteral("Bu KATEGORI ADI (") + name
                                   + QStringLiteral("), KITAP tablosunda tanımlı olduğundan ilgili kitabı veya kitaplari silmeden bu kategoriyi silemezsiniz!")))
        return;
    DM->QKatSil->setParam(QStringLiteral("KATEGORIID"), id);
    DM->QKatSil->execute();
    const int row = q->recNo();
    q->requery();
    q->setRecNo(std::min(row, q->rowCount() - 1));
    // The whole-table dataset feeds the book window's category choice: drop the row there too.
    if (!DM->TKategori->isEditing())
        DM->TKategori->requery();
}

void CategoryList::spSecClick()
{
    if (!refwin::pick(DM->TKitap, QStringLiteral("KATEGORIID"), DM->QKategori, QStringLiteral("KATEGORIID")))
        return;
    refwin::closeWindow(this);
    refwin::focusEntryBox(bookPublicationDateBox());
}

void CategoryList::SpeedButton8Click() { refwin::closeWindow(this); }
