/*
 * Shows every book of the shared TKitap dataset in one grid, with a toolbar whose buttons (some
 * also on F-keys) add, edit, delete, move to the first or last book, sort by a clicked column
 * title, open the search, label and barcode windows, or give every book a new barcode. TKitap is
 * the same dataset the book entry window writes into, so each action that reloads, moves or
 * deletes it first asks entryInProgress and stops while a row is being edited. Adding and editing
 * never start a second entry window: an open one is only brought to the front.
 */
#include "BookListWindow.h"
#include "ReferenceCommon.h"
#include "BookEditWindow.h"
#include "BookEntryWindow.h"
#include "BookQueries.h"
#include "LabelWindow.h"
#include "common/Barcode.h"
#include "common/Messages.h"
#include "common/Text.h"
#include "data/BookList.h"
#include "data/ErrorText.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include "shell/SortedList.h"
#include "shell/WindowRule.h"
#include <QApplication>
#include <QHash>
#include <QVBoxLayout>

// Builds the grid on DM->TKitap, then the button bar beneath it, then the signal and F-key wiring;
// sorting and sizing wait for FormShow.
BookListWindow::BookListWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TfrmKListe"));
    setWindowTitle(QStringLiteral("Kitap Listesi"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    m_books = new widgets::DBGrid(this);
    m_books->setObjectName(QStringLiteral("DBGrid1"));
    // The whole grid, headings and cells alike, takes a bold copy of its own font.
    QFont bold = m_books->font();
    bold.setBold(true);
    m_books->setFont(bold);
    using widgets::col, widgets::hidden;
    const auto centred = Qt::AlignCenter;
    // KITAP_ID, DOLAPID, KATEGORIID and KONUSU are passed as hidden columns, while the shelf,
    // category and currency appear through their joined names DOLAPADI, KATEGORI and PARA_KISA,
    // which the entry window fills in when it saves.
    m_books->setDataset(DM->TKitap, {hidden("KITAP_ID"), hidden("DOLAPID"), hidden("KATEGORIID"),
                                     col("BARKODNO", QStringLiteral("Barkod No"), 120, centred),
                                     col("KITAPADI", QStringLiteral("Kitap Adı"), 151),
                                     col("CILT", QStringLiteral("Cilt"), 48, centred),
                                     col("DEMIRBASNO", QStringLiteral("DemirbaşNo"), 120, centred),
                                     col("YAYINEVI", QStringLiteral("Yayınevi"), 120),
                                     col("YAZAR", QStringLiteral("Yazar(1)"), 140),
                                     col("YAZAR2", QStringLiteral("Yazar(2)"), 120),
                                     col("YAZAR3", QStringLiteral("Yazar(3)"), 139),
                                     col("DOLAPADI", QStringLiteral("Dolap Adı"), 120),
                                     col("KATEGORI", QStringLiteral("Kategori"), 120),
                                     col("ISBN", QStringLiteral("ISBN No"), 120),
                                     col("BASIMTRH", QStringLiteral("Basım Tarihi"), 120),
                                     col("BASKI", QStringLiteral("Baskısı"), 50, centred),
                                     col("SAYFASAY", QStringLiteral("Sayfa Sayısı"), 120),
                                     hidden("KONUSU"),
                                     col("STOKSAY", QStringLiteral("Stok Sayısı"), 120),
                                     col("FIYAT", QStringLiteral("Fiyat"), 120),
                                     col("PARA_KISA", QStringLiteral("P.Birim"), 120)});
    lay->addWidget(m_books, 1);

    // The last argument is the tooltip; the F-key named there matches the shortcut set further
    // down. In the find button's caption "&D" marks the mnemonic and "&&" shows one literal
    // ampersand, as in any Qt caption.
    m_add = refwin::barButton(this, QStringLiteral("spEkle"), QStringLiteral("Ekle"), QStringLiteral("ic_ekle"), QStringLiteral("Kitap Ekle (F2)"));
    m_delete = refwin::barButton(this, QStringLiteral("spSil"), QStringLiteral("Sil"), QStringLiteral("ic_sil"), QStringLiteral("Kitabı Sil (F3)"));
    m_edit = refwin::barButton(this, QStringLiteral("spDuzelt"), QStringLiteral("Düzelt"), QStringLiteral("ic_duzelt"), QStringLiteral("Kitabı Düzelt (F4)"));
    m_first = refwin::barButton(this, QStringLiteral("spIlk"), QStringLiteral("İlk Kitap"), QStringLiteral("ic_ilk"), QStringLiteral("F9"));
    m_last = refwin::barButton(this, QStringLiteral("spSon"), QStringLiteral("Son Kitap"), QStringLiteral("ic_son"), QStringLiteral("F10"));
    m_findEdit = refwin::barButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("Bul &Düzelt && Barkodlama"), QStringLiteral("ic_ara"));
    m_renumber = refwin::barButton(this, QStringLiteral("spbarkod"), QStringLiteral("Barkod Numarala"), QStringLiteral("ic_barkod"),
                                 QStringLiteral("Tüm kayıtları tarayarak barkod numaralarını verir."));
    m_categoryLabels = refwin::barButton(this, QStringLiteral("SpeedButton3"), QStringLiteral("Kategori Barkod"), QStringLiteral("ic_yazdir"),
                                     QStringLiteral("Kitapları kategorik olarak ya da tek tek barkodlar."));
    m_close = refwin::barButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("Kapat"), QStringLiteral("ic_kapat"));
    // Captions stay whole; a narrow window scrolls its grid, not its button texts.
    for (QToolButton *b : {m_add, m_delete, m_edit, m_first, m_last, m_findEdit, m_renumber, m_categoryLabels, m_close})
        b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    lay->addWidget(refwin::buttonBar(this, {m_add, m_delete, m_edit, m_first, m_last, m_findEdit, m_renumber, m_categoryLabels, m_close}));

    // A click on a column title passes that column's field name to sortBy.
    connect(m_books, &widgets::DBGrid::titleClicked, this, &BookListWindow::sortBy);
    connect(m_add, &QToolButton::clicked, this, &BookListWindow::addBook);
    connect(m_delete, &QToolButton::clicked, this, &BookListWindow::deleteBook);
    connect(m_edit, &QToolButton::clicked, this, &BookListWindow::editBook);
    connect(m_first, &QToolButton::clicked, this, &BookListWindow::firstBook);
    connect(m_last, &QToolButton::clicked, this, &BookListWindow::lastBook);
    connect(m_findEdit, &QToolButton::clicked, this, &BookListWindow::openEditWindow);
    connect(m_renumber, &QToolButton::clicked, this, &BookListWindow::renumberBarcodes);
    connect(m_categoryLabels, &QToolButton::clicked, this, &BookListWindow::openCategoryLabels);
    connect(m_close, &QToolButton::clicked, this, &BookListWindow::closeList);
    // Only these five buttons have F-keys; the search, renumber, label and close buttons are
    // reached by mouse or focus.
    refwin::shortcut(this, Qt::Key_F2, m_add);
    refwin::shortcut(this, Qt::Key_F3, m_delete);
    refwin::shortcut(this, Qt::Key_F4, m_edit);
    refwin::shortcut(this, Qt::Key_F9, m_first);
    refwin::shortcut(this, Qt::Key_F10, m_last);
    closeOnEscape(this);
}

void BookListWindow::FormShow()
{
    // The sort memory is set before sortBy runs because titleClickSort reads the stored field and
    // direction to choose the new order.
    maximiseInFrame(this);
    // Preset to the clicked field: the list opens by title ascending, the next click descends.
    sortMemory1().direction = QStringLiteral("DESC");
    sortMemory1().field = QStringLiteral("KITAPADI");
    sortBy(QStringLiteral("KITAPADI"));
    m_books->setFocus();
}

// Returns true, after a message and after raising any open entry window, when TKitap has a row in
// edit; callers then do nothing. Returns false at once when nothing is being edited.
bool BookListWindow::entryInProgress()
{
    // Reloading or moving the shared TKitap would drop or post the book being entered.
    if (!DM->TKitap->isEditing())
        return false;
    msg::showMessage(QStringLiteral("Açık olan kitap kaydını önce kaydediniz veya iptal ediniz."));
    if (BookEntryWindow *w = windowRef<BookEntryWindow>())
        bringToFront(w);
    return true;
}

void BookListWindow::sortBy(const QString &field)
{
    // An empty field name, as from a title with no field, sorts nothing.
    if (field.isEmpty() || entryInProgress())
        return;
    titleClickSort(m_books, DM->TKitap, &data::bookListSorted, field, sortMemory1());
}

void BookListWindow::addBook()
{
    // Unlike the other actions this does not call entryInProgress: an open entry window is raised
    // as it is, so its row and mode are kept.
    if (BookEntryWindow *w = windowRef<BookEntryWindow>()) {
        bringToFront(w);   // it keeps the row it started
        return;
    }
    data::Dataset *ds = DM->TKitap;
    // With a closed or empty list there is no current row, and the opening gets empty remembered
    // numbers instead of reading a field.
    const bool row = ds->isActive() && ds->recNo() >= 0;
    BookEntryWindow::open(BookEntryWindow::adding(row ? ds->field(QStringLiteral("BARKODNO")).toString() : QString(),
                                                  row ? ds->field(QStringLiteral("DEMIRBASNO")).toString() : QString()));
}

void BookListWindow::editBook()
{
    if (BookEntryWindow *w = windowRef<BookEntryWindow>()) {
        bringToFront(w);
        return;
    }
    data::Dataset *ds = DM->TKitap;
    // Editing needs a current row; its stored barcode and inventory number go along so the entry
    // window does not count the book's own unchanged numbers as taken.
    if (!ds->isActive() || ds->recNo() < 0) {
        msg::information(QStringLiteral("Düzeltilecek kayıt bulunamadı!"), QStringLiteral("Uyarı"));
        return;
    }
    BookEntryWindow::open(BookEntryWindow::editing(ds->field(QStringLiteral("BARKODNO")).toString(),
                                                   ds->field(QStringLiteral("DEMIRBASNO")).toString()));
}

void BookListWindow::deleteBook()
{
    data::Dataset *ds = DM->TKitap;
    // The order matters: the edit check comes first so the confirmation is never asked while a row
    // is open, and the loan look-up runs only after the operator has confirmed.
    if (entryInProgress())
        return;
    if (!ds->isActive() || ds->recNo() < 0) {
        msg::information(QStringLiteral("Silinecek kayıt bulunamadı!"), QStringLiteral("Uyarı"));
        return;
    }
    if (!msg::question(QStringLiteral("Silmek istediğinize emin misiniz?"), QStringLiteral("Uyarı")))
        return;
    // Any loan row, returned or not, keeps the book: the loan history refers to it.
    DM->QKKOduncmu->setParam(QStringLiteral("KITAPID"), ds->field(QStringLiteral("KITAP_ID")));
    DM->QKKOduncmu->execute();
    if (DM->QKKOduncmu->found()) {
        msg::warning(QStringLiteral("Bu Kitap ADI (") + ds->field(QStringLiteral("KITAPADI")).toString()
                         + QStringLiteral("), ODUNC tablosunda tanımlı olduğundan ilgili kitap geri getirilmeden bu kitabı silemezsiniz, ancak özelliklerini değiştirebilirsiniz!"),
                     QStringLiteral("Uyarı"));
        return;
    }
    // Reached only when QKKOduncmu found no loan row for this KITAP_ID.
    ds->remove();
}

void BookListWindow::firstBook()
{
    if (!entryInProgress())
        DM->TKitap->first();
}

void BookListWindow::lastBook()
{
    if (!entryInProgress())
        DM->TKitap->last();
}

// The search window finds books on its own query, QKitapp, not on this list's dataset.
void BookListWindow::openEditWindow() { openWindow<BookEditWindow>(true); }

void BookListWindow::renumberBarcodes()
{
    if (entryInProgress())
        return;
    // The question is asked before the dataset is touched; a refusal leaves every barcode as it
    // was.
    if (!msg::question(QStringLiteral("Bu işlem tüm kayıtlara otomatik barkod numarası verecektir, manuel olarak girdiğiniz barkod numaraları iptal edilebilir, emin misiniz?"),
                       QStringLiteral("Uyarı")))
        return;
    data::Dataset *ds = DM->TKitap;
    // A closed list is opened here so the walk covers the whole table, not only rows already
    // shown.
    if (!ds->isActive())
        ds->open();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Repainting is off during the walk so the grid does not redraw on each move. Both catch paths
    // fall through to the lines that turn it back on and restore the cursor, so neither is left
    // changed.
    m_books->setUpdatesEnabled(false);
    QString failure;
    int done = 0;
    try {
        ds->fetchAll();   // the walk rewrites the rows it reads
        // Category codes are cached by id: 500 books in 3 categories cost 3 qKODBUL queries, not
        // 500. A missing or null category becomes id 0 through toInt and shares one entry.
        QHash<int, QString> codes;   // one look-up per category, not per book
        for (bool more = ds->first(); more; more = ds->next()) {
            const QVariant categoryId = ds->field(QStringLiteral("KATEGORIID"));
            const int cat = categoryId.toInt();
            if (!codes.contains(cat)) {
                data::Dataset *k = DM->qKODBUL;
                k->close();
                k->setParam(QStringLiteral("KATEGORIID"), categoryId);
                k->open();
                codes.insert(cat, k->rowCount() ? k->value(0, 0).toString() : QString());
                k->close();
            }
            const QString code = codes.value(cat);
            // A code with a non-digit stops the whole walk at this book; the books posted before
            // it keep their new barcodes.
            if (!IsAllDigits(code)) {
                failure = QStringLiteral("\"%1\" adlı kitaba (Kitap No: %2) barkod verilemedi: \"%3\" kategorisinin kodu (%4) rakam dışında karakter içeriyor.")
                              .arg(ds->field(QStringLiteral("KITAPADI")).toString())
                              .arg(ds->field(QStringLiteral("KITAP_ID")).toInt())
                              .arg(ds->hasField(QStringLiteral("KATEGORI")) ? ds->field(QStringLiteral("KATEGORI")).toString() : QString(), code);
                break;
            }
            ds->edit();
            ds->setField(QStringLiteral("BARKODNO"), BarcodeNumber(code, ds->field(QStringLiteral("KITAP_ID")).toLongLong()));
            // An empty or zero shelf, currency or category id is set to 1 before posting, as the
            // entry window does for shelf and currency.
            for (const char *f : {"DOLAPID", "PARAID", "KATEGORIID"}) {
                const QVariant v = ds->field(QString::fromLatin1(f));
                if (v.isNull() || v.toInt() == 0)
                    ds->setField(QString::fromLatin1(f), 1);
            }
            try {
                // A failed post has its edit cancelled so the row is not left open. Title and id
                // are read before cancel(), so the message names the book as it stood.
                ds->post();   // committed at once, one book at a time
            } catch (const std::exception &e) {
                const QString title = ds->field(QStringLiteral("KITAPADI")).toString();
                const int id = ds->field(QStringLiteral("KITAP_ID")).toInt();
                ds->cancel();
                failure = QStringLiteral("\"%1\" adlı kitap (Kitap No: %2) kaydedilemedi: %3").arg(title).arg(id).arg(dberr::describe(e));
                break;
            }
            // Counts only posted books; the failure message reports this number as the books
            // already renumbered.
            ++done;
        }
    } catch (const std::exception &e) {
        if (ds->isEditing())
            ds->cancel();
        failure = dberr::describe(e);
    }
    m_books->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) {
        // The books before the failing one keep their new barcodes (each was committed).
        msg::showMessage(QStringLiteral("İşlem sırasında bir hata oluştu\n\n") + failure
                         + QStringLiteral("\n\nBu kitaptan önceki %1 kitap yeni barkodunu aldı; bu kitap ve sonrakiler eski barkodlarıyla kaldı.").arg(done));
        return;
    }
    msg::information(QStringLiteral("Barkod Otomatik numaralama işlemi tamamlandı!"), QStringLiteral("Tamam"));
}

void BookListWindow::openCategoryLabels() { LabelWindow::openFromBookList(); }

// Closing goes through the shared window rule and not through close() directly.
void BookListWindow::closeList() { refwin::closeWindow(this); }
