#include "BookEntryWindow.h"
#include "Pickers.h"
#include "ReferenceCommon.h"
#include "common/Barcode.h"
#include "common/Messages.h"
#include "common/Resources.h"
#include "common/Text.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QString kSimilarBase = QStringLiteral("SELECT * FROM KITAP WHERE (upper(KITAPADI collate PXW_TURK) LIKE '");

// The fields a double-click copies from a found book; never the id or the barcode.
const char *const kCopied[] = {"KITAPADI", "DOLAPID",  "KATEGORIID", "ISBN",  "YAYINEVI", "SAYFASAY",
                               "FIYAT",    "YAZAR",    "YAZAR2",     "YAZAR3", "PARAID",   "CILT",
                               "BASKI",    "KONUSU",   "DEMIRBASNO", "BASIMTRH", "STOKSAY"};
}

BookEntryWindow::BookEntryWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TfrmKitapEkle"));
    initDavrikResources();
    setObjectName(QStringLiteral("frmKitapEkle"));
    setWindowTitle(QStringLiteral("Yeni Kitap"));
    data::Dataset *ds = DM->TKitap;

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 6);
    lay->setSpacing(4);

    Baslik = addEntryHeader(this, lay, QStringLiteral(":/img/tb_kitap.svg"), modeTitle);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->setSpacing(8);
    lay->addLayout(body, 1);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    int row = 0;
    auto edit = [&](const char *name, const QString &label, const QString &field, int span = 2) {
        auto *e = new widgets::DBEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->bind(ds, field);
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(e, row++, 1, 1, span);
        return e;
    };
    auto lookup = [&](const char *name, const QString &label, const QString &field, data::Dataset *list,
                      const QString &key, const QString &display, QToolButton **dots, const char *dotsName) {
        auto *c = new widgets::DBLookupComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->bind(ds, field, list, key, display);
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(dotsName));
        b->setText(QStringLiteral("..."));
        b->setFocusPolicy(Qt::NoFocus);   // not a tab stop
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(c, row, 1);
        grid->addWidget(b, row++, 2);
        *dots = b;
        return c;
    };

    DBEdit1 = new widgets::DBEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->bind(ds, QStringLiteral("BARKODNO"));
    {
        auto *note = new QLabel(QStringLiteral("Otomatik Verilir."), this);
        note->setStyleSheet(QStringLiteral("color: #800000;"));
        auto *bl = new QHBoxLayout;
        bl->setSpacing(4);
        bl->addWidget(DBEdit1, 1);
        bl->addWidget(note);
        grid->addWidget(new QLabel(QStringLiteral("Barkod No"), this), row, 0);
        grid->addLayout(bl, row++, 1, 1, 2);
    }
    DBEdit2 = edit("DBEdit2", QStringLiteral("Kitap Adı"), QStringLiteral("KITAPADI"));
    DBEdit3 = edit("DBEdit3", QStringLiteral("Demirbaş No"), QStringLiteral("DEMIRBASNO"));
    DBLookupComboBox1 = lookup("DBLookupComboBox1", QStringLiteral("Dolap Adı"), QStringLiteral("DOLAPID"), DM->TDolap,
                               QStringLiteral("DOLAPID"), QStringLiteral("DOLAPADI"), &BitBtn2, "BitBtn2");
    DBEdit5 = edit("DBEdit5", QStringLiteral("Yayınevi"), QStringLiteral("YAYINEVI"));
    DBEdit6 = edit("DBEdit6", QStringLiteral("Yazar (1)"), QStringLiteral("YAZAR"));
    DBEdit7 = edit("DBEdit7", QStringLiteral("Yazar (2)"), QStringLiteral("YAZAR2"));
    DBEdit8 = edit("DBEdit8", QStringLiteral("Yazar (3)"), QStringLiteral("YAZAR3"));
    DBEdit9 = edit("DBEdit9", QStringLiteral("Stok Sayısı"), QStringLiteral("STOKSAY"));
    DBLookupComboBox2 = lookup("DBLookupComboBox2", QStringLiteral("Kategorisi"), QStringLiteral("KATEGORIID"),
                               DM->TKategori, QStringLiteral("KATEGORIID"), QStringLiteral("KATEGORI"), &BitBtn3, "BitBtn3");
    DBLookupComboBox2->setMaxVisibleItems(12);
    DBEdit11 = edit("DBEdit11", QStringLiteral("Basım Tarihi"), QStringLiteral("BASIMTRH"));
    DBEdit12 = edit("DBEdit12", QStringLiteral("Sayfa Sayısı"), QStringLiteral("SAYFASAY"));
    DBEdit13 = edit("DBEdit13", QStringLiteral("Cilt No"), QStringLiteral("CILT"));
    DBEdit14 = edit("DBEdit14", QStringLiteral("Baskısı"), QStringLiteral("BASKI"));
    DBEdit15 = edit("DBEdit15", QStringLiteral("ISBN Numarası"), QStringLiteral("ISBN"));
    {
        DBEdit16 = new widgets::DBEdit(this);
        DBEdit16->setObjectName(QStringLiteral("DBEdit16"));
        DBEdit16->bind(ds, QStringLiteral("FIYAT"));
        DBLookupComboBox3 = new widgets::DBLookupComboBox(this);
        DBLookupComboBox3->setObjectName(QStringLiteral("DBLookupComboBox3"));
        DBLookupComboBox3->bind(ds, QStringLiteral("PARAID"), DM->TPara, QStringLiteral("PARA_ID"), QStringLiteral("PARA_KISA"));
        DBLookupComboBox3->setFixedWidth(70);
        BitBtn4 = new QToolButton(this);
        BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
        BitBtn4->setText(QStringLiteral("..."));
        BitBtn4->setFocusPolicy(Qt::NoFocus);
        auto *pl = new QHBoxLayout;
        pl->setSpacing(4);
        pl->addWidget(DBEdit16, 1);
        pl->addWidget(DBLookupComboBox3);
        grid->addWidget(new QLabel(QStringLiteral("Fiyatı"), this), row, 0);
        grid->addLayout(pl, row, 1);
        grid->addWidget(BitBtn4, row++, 2);
    }
    DBEdit18 = edit("DBEdit18", QStringLiteral("Anahtar Sözcükler"), QStringLiteral("KONUSU"));
    grid->setColumnStretch(1, 1);

    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    left->addLayout(grid);
    ckbarkod = new QCheckBox(QStringLiteral("Boş geçilirse otomatik barkod ver."), this);
    ckbarkod->setObjectName(QStringLiteral("ckbarkod"));
    ckbarkod->setChecked(true);
    QHBoxLayout *buttons = saveCancelRow(this, BitBtn1, QStringLiteral("BitBtn1"), Biptal);
    buttons->insertWidget(0, ckbarkod);
    left->addLayout(buttons);
    body->addLayout(left, 3);

    DBGrid1 = new widgets::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(DM->QKSor, {{QStringLiteral("KITAPADI"), QStringLiteral("Kitap Adı"), 180}});
    DBGrid1->setFocusPolicy(Qt::ClickFocus);
    DBGrid1->setToolTip(QStringLiteral("Çift tıklanan kitabın bilgileri yeni kayda kopyalanır (barkod hariç)."));
    body->addWidget(DBGrid1, 2);

    QWidget *order[] = {DBEdit1,  DBEdit2,  DBEdit3,  DBLookupComboBox1, DBEdit5,  DBEdit6,
                        DBEdit7,  DBEdit8,  DBEdit9,  DBLookupComboBox2, DBEdit11, DBEdit12,
                        DBEdit13, DBEdit14, DBEdit15, DBEdit16,          DBLookupComboBox3, DBEdit18,
                        BitBtn1,  Biptal,   ckbarkod};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(DBEdit2, &QLineEdit::textEdited, this, &BookEntryWindow::DBEdit2Change);
    connect(DBGrid1, &widgets::DBGrid::rowDoubleClicked, this, [this] {
        DBGrid1DblClick();
        focusInventoryNumber();
    });
    connect(BitBtn1, &QPushButton::clicked, this, &BookEntryWindow::BitBtn1Click);
    connect(Biptal, &QPushButton::clicked, this, &BookEntryWindow::BiptalClick);
    connect(BitBtn2, &QToolButton::clicked, this, &BookEntryWindow::BitBtn2Click);
    connect(BitBtn3, &QToolButton::clicked, this, &BookEntryWindow::BitBtn3Click);
    connect(BitBtn4, &QToolButton::clicked, this, &BookEntryWindow::BitBtn4Click);
    enterMovesFocus(this, Biptal);
    // Seen before the Enter habit above (filters installed later run first): Down in the
    // title goes to the similar titles, Enter there copies the book.
    qApp->installEventFilter(this);
    auto *save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(save, &QShortcut::activated, BitBtn1, &QPushButton::click);
    BitBtn1->setToolTip(QStringLiteral("Kaydet (Ctrl+S)"));
    setFixedSize(605, 428);
    refwin::centerOnScreen(this);

    // The category picker moves the focus on to the publication date.
    bookPublicationDateBox() = DBEdit11;
}

BookEntryWindow::~BookEntryWindow()
{
    if (DM && DM->TKitap->isEditing())
        DM->TKitap->cancel();
}

void BookEntryWindow::FormShow()
{
    m_mode = mode;
    m_barcode = rememberedBarcode;
    m_demirbas = rememberedDemirbas;
    setWindowTitle(modeTitle);
    Baslik->setText(modeTitle);
    if (m_mode == 1)
        DM->TKitap->append();   // the new id is drawn now
    else
        DM->TKitap->edit();
    DBEdit1->setFocus();   // the first tab stop
}

void BookEntryWindow::DBEdit2Change()
{
    // Only the operator's own typing in a new book searches (textEdited): a copy or
    // any other change made by the program does not.
    if (m_mode != 1 || copying)
        return;
    data::Dataset *q = DM->QKSor;
    q->close();
    q->setSql(kSimilarBase + SqlEscape(TurkishUpper(DBEdit2->text())) + QStringLiteral("%')"));
    q->open();   // the grid fetches the rest as it scrolls
}

void BookEntryWindow::DBGrid1DblClick()
{
    data::Dataset *q = DM->QKSor;
    data::Dataset *ds = DM->TKitap;
    // A closed or empty list, or no row being entered: nothing to copy, nothing overwritten.
    if (!q->isActive() || q->recNo() < 0 || !ds->isEditing())
        return;
    copying = true;
    try {
        for (const char *name : kCopied) {
            const QString field = QString::fromLatin1(name);
            ds->setField(field, q->field(field));
        }
    } catch (...) {
        copying = false;
        throw;
    }
    copying = false;
}

QString BookEntryWindow::categoryName(const QVariant &id) const
{
    const int i = DBLookupComboBox2->findData(id);
    return i >= 0 ? DBLookupComboBox2->itemText(i) : QString();
}

// True (after its warning) when the box holds a number another stored book has. In edit
// mode an unchanged number is the book's own and is not tested; in add mode every
// stored book counts.
bool BookEntryWindow::numberTaken(data::Command *test, const QString &param, const QString &field, const QString &remembered)
{
    const QString value = DM->TKitap->field(field).toString();
    if (value.isEmpty() || (m_mode == 2 && value == remembered))
        return false;
    test->setParam(param, value);
    test->execute();
    return test->found();
}

void BookEntryWindow::BitBtn1Click()
{
    data::Dataset *ds = DM->TKitap;
    if (!ds->isEditing()) {
        close();
        return;
    }
    if (numberTaken(DM->QBarkod, QStringLiteral("BARKODNO"), QStringLiteral("BARKODNO"), m_barcode)) {
        msg::warning(QStringLiteral("Bu barkod numarası önceden verilmiş, farklı bir numara vermeniz önerilir."), QStringLiteral("Uyarı"));
        DBEdit1->setFocus();
        return;
    }
    if (numberTaken(DM->QDemirbasno, QStringLiteral("DEMIRBASNO"), QStringLiteral("DEMIRBASNO"), m_demirbas)) {
        msg::warning(QStringLiteral("Bu Demirbaş numarası önceden verilmiş, farklı bir numara veriniz!"), QStringLiteral("Uyarı"));
        DBEdit3->setFocus();
        return;
    }
    if (ds->field(QStringLiteral("KITAPADI")).toString().trimmed().isEmpty()) {
        msg::information(QStringLiteral("Lütfen KİTAP ADI alanını doldurunuz!  "), QStringLiteral("Eksik Bilgi Girişi"));
        DBEdit2->setFocus();
        return;
    }
    const QVariant category = ds->field(QStringLiteral("KATEGORIID"));
    if (category.isNull()) {
        msg::information(QStringLiteral("Lütfen Kategori alanını doldurunuz!  "), QStringLiteral("Eksik Bilgi Girişi"));
        DBLookupComboBox2->setFocus();
        return;
    }

    // The automatic barcode is worked out before anything is written into the row, so a
    // refusal leaves the operator's input exactly as it was.
    QString barcode;
    if (ds->field(QStringLiteral("BARKODNO")).toString().isEmpty() && ckbarkod->isChecked()) {
        data::Dataset *k = DM->qKODBUL;
        k->close();
        k->setParam(QStringLiteral("KATEGORIID"), category);
        k->open();
        const QString code = k->rowCount() ? k->value(0, 0).toString() : QString();
        k->close();
        if (!IsAllDigits(code)) {
            msg::warning(QStringLiteral("\"%1\" kategorisinin kodu (%2) rakam dışında karakter içerdiği için otomatik barkod verilemez. "
                                        "Kategori kodunu yalnızca rakamlarla düzeltiniz veya barkod numarasını elle giriniz.")
                             .arg(categoryName(category), code),
                         QStringLiteral("Uyarı"));
            DBEdit1->setFocus();
            return;
        }
        barcode = BarcodeNumber(code, ds->field(QStringLiteral("KITAP_ID")).toLongLong());
    }

    for (const char *f : {"DOLAPID", "PARAID"}) {
        const QVariant v = ds->field(QString::fromLatin1(f));
        if (v.isNull() || v.toInt() == 0)
            ds->setField(QString::fromLatin1(f), 1);
    }
    if (!barcode.isEmpty())
        ds->setField(QStringLiteral("BARKODNO"), barcode);
    // The joined names shown in the book list follow the choices at once.
    auto shown = [ds](const QString &field, widgets::DBLookupComboBox *box, const QString &key) {
        if (!ds->hasField(field))
            return;
        const int i = box->findData(ds->field(key));
        ds->setField(field, i >= 0 ? QVariant(box->itemText(i)) : QVariant());
    };
    shown(QStringLiteral("DOLAPADI"), DBLookupComboBox1, QStringLiteral("DOLAPID"));
    shown(QStringLiteral("KATEGORI"), DBLookupComboBox2, QStringLiteral("KATEGORIID"));
    shown(QStringLiteral("PARA_KISA"), DBLookupComboBox3, QStringLiteral("PARAID"));
    if (!refwin::postEntry(ds, this))
        return;
    emit bookSaved();
    close();
}

// A copy is mostly a further copy of the same title: its own inventory number comes next.
void BookEntryWindow::focusInventoryNumber()
{
    DBEdit3->setFocus();
    DBEdit3->selectAll();
}

bool BookEntryWindow::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    auto *k = static_cast<QKeyEvent *>(e);
    const int key = k->key();
    if (o == DBEdit2 && k->text() == QLatin1String("'")) {
        DBEdit2->insert(QStringLiteral(" "));   // an apostrophe typed into the title becomes a blank
        return true;
    }
    if (o == DBEdit2 && key == Qt::Key_Down && DM->QKSor->isActive() && DM->QKSor->rowCount() > 0) {
        DBGrid1->setFocus();
        return true;
    }
    if ((o == DBGrid1 || o == DBGrid1->viewport()) && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        DBGrid1DblClick();
        focusInventoryNumber();
        return true;
    }
    return false;
}

void BookEntryWindow::BiptalClick() { close(); }

void BookEntryWindow::BitBtn2Click() { openShelfList(); }

void BookEntryWindow::BitBtn3Click() { openCategoryList(); }

void BookEntryWindow::BitBtn4Click() { openCurrencyList(); }

void BookEntryWindow::closeEvent(QCloseEvent *e)
{
    // A new row is dropped and an edited one returns to its stored values.
    if (DM->TKitap->isEditing())
        DM->TKitap->cancel();
    QWidget::closeEvent(e);
}
