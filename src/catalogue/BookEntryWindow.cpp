#include "BookEntryWindow.h"
#include "ui_BookEntryWindow.h"
#include "BookQueries.h"
#include "Pickers.h"
#include "ReferenceCommon.h"
#include "common/Barcode.h"
#include "common/Messages.h"
#include "common/Resources.h"
#include "common/Text.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include "shell/WindowRule.h"
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The fields a double-click copies from a found book; never the id or the barcode.
const char *const kCopied[] = {"KITAPADI", "DOLAPID",  "KATEGORIID", "ISBN",  "YAYINEVI", "SAYFASAY",
                               "FIYAT",    "YAZAR",    "YAZAR2",     "YAZAR3", "PARAID",   "CILT",
                               "BASKI",    "KONUSU",   "DEMIRBASNO", "BASIMTRH", "STOKSAY"};
}

BookEntryWindow::Opening BookEntryWindow::adding(const QString &barcode, const QString &inventoryNo)
{
    return {widgets::EntryMode::adding(QStringLiteral("Yeni Kitap Ekleme")), barcode, inventoryNo};
}

BookEntryWindow::Opening BookEntryWindow::editing(const QString &barcode, const QString &inventoryNo)
{
    return {widgets::EntryMode::edit(QStringLiteral("Kitap Bilgilerini Düzeltme")), barcode, inventoryNo};
}

BookEntryWindow *BookEntryWindow::open(const Opening &opening)
{
    const bool modal = QApplication::activeModalWidget() != nullptr;
    BookEntryWindow *w = openWindow<BookEntryWindow>(false, opening);
    if (modal)
        refwin::liftAboveModal(w);
    return w;
}

BookEntryWindow::BookEntryWindow(const Opening &opening, QWidget *parent)
    : widgets::EntryWindow(DM->TKitap, opening.mode, parent),
      m_rememberedBarcode(opening.barcode),
      m_rememberedInventoryNo(opening.inventoryNo)
{
    setObjectName(QStringLiteral("TfrmKitapEkle"));
    initDavrikResources();
    setObjectName(QStringLiteral("frmKitapEkle"));
    data::Dataset *ds = DM->TKitap;

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 6);
    lay->setSpacing(4);
    setHeader(addEntryHeader(this, lay, QStringLiteral(":/img/tb_kitap.svg"), opening.mode.title));
    // The boxes, buttons and tab order are laid out in BookEntryWindow.ui.
    auto *form = new QWidget(this);
    Ui::BookEntryForm ui;
    ui.setupUi(form);
    lay->addWidget(form, 1);

    m_barcode = ui.DBEdit1, m_title = ui.DBEdit2, m_inventoryNo = ui.DBEdit3, m_publisher = ui.DBEdit5;
    m_author1 = ui.DBEdit6, m_author2 = ui.DBEdit7, m_author3 = ui.DBEdit8, m_stock = ui.DBEdit9;
    m_printDate = ui.DBEdit11, m_pages = ui.DBEdit12, m_volume = ui.DBEdit13, m_edition = ui.DBEdit14;
    m_isbn = ui.DBEdit15, m_price = ui.DBEdit16, m_keywords = ui.DBEdit18;
    m_shelf = ui.DBLookupComboBox1, m_category = ui.DBLookupComboBox2, m_currency = ui.DBLookupComboBox3;
    m_pickShelf = ui.BitBtn2, m_pickCategory = ui.BitBtn3, m_pickCurrency = ui.BitBtn4;
    m_save = ui.BitBtn1, m_cancel = ui.Biptal, m_autoBarcode = ui.ckbarkod, m_similarTitles = ui.DBGrid1;

    const std::pair<widgets::DBEdit *, const char *> fields[] = {
        {m_barcode, "BARKODNO"}, {m_title, "KITAPADI"},   {m_inventoryNo, "DEMIRBASNO"}, {m_publisher, "YAYINEVI"},
        {m_author1, "YAZAR"},    {m_author2, "YAZAR2"},   {m_author3, "YAZAR3"},         {m_stock, "STOKSAY"},
        {m_printDate, "BASIMTRH"}, {m_pages, "SAYFASAY"}, {m_volume, "CILT"},            {m_edition, "BASKI"},
        {m_isbn, "ISBN"},        {m_price, "FIYAT"},      {m_keywords, "KONUSU"}};
    for (const auto &[box, field] : fields)
        box->bind(ds, QString::fromLatin1(field));
    m_shelf->bind(ds, QStringLiteral("DOLAPID"), DM->TDolap, QStringLiteral("DOLAPID"), QStringLiteral("DOLAPADI"));
    m_category->bind(ds, QStringLiteral("KATEGORIID"), DM->TKategori, QStringLiteral("KATEGORIID"), QStringLiteral("KATEGORI"));
    m_currency->bind(ds, QStringLiteral("PARAID"), DM->TPara, QStringLiteral("PARA_ID"), QStringLiteral("PARA_KISA"));
    m_similarTitles->setDataset(DM->QKSor, {{QStringLiteral("KITAPADI"), QStringLiteral("Kitap Adı"), 180}});

    connect(m_title, &QLineEdit::textEdited, this, &BookEntryWindow::searchSimilarTitles);
    connect(m_similarTitles, &widgets::DBGrid::rowDoubleClicked, this, [this] {
        copyFoundBook();
        focusInventoryNumber();
    });
    connect(m_save, &QPushButton::clicked, this, &BookEntryWindow::save);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_pickShelf, &QToolButton::clicked, this, [] { openShelfList(); });
    connect(m_pickCategory, &QToolButton::clicked, this, [] { openCategoryList(); });
    connect(m_pickCurrency, &QToolButton::clicked, this, [] { openCurrencyList(); });
    enterMovesFocus(this, m_cancel);
    // Seen before the Enter habit above (filters installed later run first): Down in the
    // title goes to the similar titles, Enter there copies the book.
    qApp->installEventFilter(this);
    auto *save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(save, &QShortcut::activated, m_save, &QPushButton::click);
    m_save->setToolTip(QStringLiteral("Kaydet (Ctrl+S)"));
    setFixedSize(605, 428);
    refwin::centerOnScreen(this);

    setFirstBox(m_barcode);   // the first tab stop
    // The category picker moves the focus on to the publication date.
    bookPublicationDateBox() = m_printDate;
}

void BookEntryWindow::searchSimilarTitles()
{
    // Only the operator's own typing in a new book searches (textEdited): a copy or
    // any other change made by the program does not.
    if (!isAdding() || m_copying)
        return;
    data::Dataset *q = DM->QKSor;
    data::apply(bookq::similarTitles(m_title->text()), q);
    q->open();   // the grid fetches the rest as it scrolls
}

void BookEntryWindow::copyFoundBook()
{
    data::Dataset *q = DM->QKSor;
    data::Dataset *ds = DM->TKitap;
    // A closed or empty list, or no row being entered: nothing to copy, nothing overwritten.
    if (!q->isActive() || q->recNo() < 0 || !ds->isEditing())
        return;
    m_copying = true;
    try {
        for (const char *name : kCopied) {
            const QString field = QString::fromLatin1(name);
            ds->setField(field, q->field(field));
        }
    } catch (...) {
        m_copying = false;
        throw;
    }
    m_copying = false;
}

QString BookEntryWindow::categoryName(const QVariant &id) const
{
    const int i = m_category->findData(id);
    return i >= 0 ? m_category->itemText(i) : QString();
}

// True (after its warning) when the box holds a number another stored book has. In edit
// mode an unchanged number is the book's own and is not tested; in add mode every
// stored book counts.
bool BookEntryWindow::numberTaken(data::Command *test, const QString &param, const QString &field, const QString &remembered)
{
    const QString value = DM->TKitap->field(field).toString();
    if (value.isEmpty() || (!isAdding() && value == remembered))
        return false;
    test->setParam(param, value);
    test->execute();
    return test->found();
}

void BookEntryWindow::save()
{
    data::Dataset *ds = DM->TKitap;
    if (!ds->isEditing()) {
        close();
        return;
    }
    if (numberTaken(DM->QBarkod, QStringLiteral("BARKODNO"), QStringLiteral("BARKODNO"), m_rememberedBarcode)) {
        msg::warning(QStringLiteral("Bu barkod numarası önceden verilmiş, farklı bir numara vermeniz önerilir."), QStringLiteral("Uyarı"));
        m_barcode->setFocus();
        return;
    }
    if (numberTaken(DM->QDemirbasno, QStringLiteral("DEMIRBASNO"), QStringLiteral("DEMIRBASNO"), m_rememberedInventoryNo)) {
        msg::warning(QStringLiteral("Bu Demirbaş numarası önceden verilmiş, farklı bir numara veriniz!"), QStringLiteral("Uyarı"));
        m_inventoryNo->setFocus();
        return;
    }
    if (ds->field(QStringLiteral("KITAPADI")).toString().trimmed().isEmpty()) {
        msg::information(QStringLiteral("Lütfen KİTAP ADI alanını doldurunuz!  "), QStringLiteral("Eksik Bilgi Girişi"));
        m_title->setFocus();
        return;
    }
    const QVariant category = ds->field(QStringLiteral("KATEGORIID"));
    if (category.isNull()) {
        msg::information(QStringLiteral("Lütfen Kategori alanını doldurunuz!  "), QStringLiteral("Eksik Bilgi Girişi"));
        m_category->setFocus();
        return;
    }

    // The automatic barcode is worked out before anything is written into the row, so a
    // refusal leaves the operator's input exactly as it was.
    QString barcode;
    if (ds->field(QStringLiteral("BARKODNO")).toString().isEmpty() && m_autoBarcode->isChecked()) {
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
            m_barcode->setFocus();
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
    shown(QStringLiteral("DOLAPADI"), m_shelf, QStringLiteral("DOLAPID"));
    shown(QStringLiteral("KATEGORI"), m_category, QStringLiteral("KATEGORIID"));
    shown(QStringLiteral("PARA_KISA"), m_currency, QStringLiteral("PARAID"));
    if (!refwin::postEntry(ds, this))
        return;
    emit bookSaved();
    close();
}

// A copy is mostly a further copy of the same title: its own inventory number comes next.
void BookEntryWindow::focusInventoryNumber()
{
    m_inventoryNo->setFocus();
    m_inventoryNo->selectAll();
}

bool BookEntryWindow::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    auto *k = static_cast<QKeyEvent *>(e);
    const int key = k->key();
    if (o == m_title && k->text() == QLatin1String("'")) {
        m_title->insert(QStringLiteral(" "));   // an apostrophe typed into the title becomes a blank
        return true;
    }
    if (o == m_title && key == Qt::Key_Down && DM->QKSor->isActive() && DM->QKSor->rowCount() > 0) {
        m_similarTitles->setFocus();
        return true;
    }
    if ((o == m_similarTitles || o == m_similarTitles->viewport()) && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        copyFoundBook();
        focusInventoryNumber();
        return true;
    }
    return false;
}



