/*
 * Finds books by one of nine criteria, lets the user edit or delete a found book, and gathers a
 * list of books to print labels for. A search runs the text built by bookq::findBooks on the
 * shared dataset DM->QKitapp, which the upper grid shows. Editing goes through the book list
 * DM->TKitap and a single BookEntryWindow. A label row copies fields from the found book's current
 * row into DM->TTempB, which the lower grid shows. For the category and shelf criteria a combo
 * replaces the text box, and two hidden combos hold the ids of its lines.
 */
#include "BookEditWindow.h"
#include "ui_BookEditWindow.h"
#include "ReferenceCommon.h"
#include "BookEntryWindow.h"
#include "LabelSheet.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "data/TDM.h"
#include "report/PreviewWindow.h"
#include "report/Template.h"
#include "shell/ListHabits.h"
#include "shell/WindowRule.h"
#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>

namespace {
// Group box titles, indexed by criterion in the same order as the radio buttons rg1_0 to rg1_8;
// kCaptions.value gives an empty title for an index outside 0 to 8.
const QStringList kCaptions = {QStringLiteral("Barkod Numarası"), QStringLiteral("Kitap Adı"),   QStringLiteral("Yazar"),
                               QStringLiteral("Yayınevi"),        QStringLiteral("Demirbaş No"), QStringLiteral("ISBN numarası"),
                               QStringLiteral("Anahtar Sözcük"),  QStringLiteral("Kategori"),    QStringLiteral("Dolap Adı")};

// The KITAP columns a label row copies from the found book.
const char *const kLabelFields[] = {"BARKODNO", "KITAPADI", "YAYINEVI", "YAZAR",    "YAZAR2",     "YAZAR3",
                                    "BASKI",    "CILT",     "DEMIRBASNO", "ISBN",   "KONUSU",     "SAYFASAY",
                                    "BASIMTRH", "FIYAT",    "KITAP_ID", "DOLAPID",  "PARAID",     "KATEGORIID",
                                    "STOKSAY"};

// The found books and the labels show the same fields, titled by their names.
QList<widgets::GridColumn> columns(const QList<int> &widths, std::initializer_list<const char *> hiddenFields)
{
    // The fourteen shown fields; widths are matched to them by position, and a missing width
    // defaults to 120.
    static const char *const shown[] = {"BARKODNO", "KITAPADI", "YAYINEVI", "YAZAR",    "YAZAR2",   "YAZAR3", "BASKI",
                                        "CILT",     "DEMIRBASNO", "ISBN",   "KONUSU", "SAYFASAY", "BASIMTRH", "FIYAT"};
    QList<widgets::GridColumn> out;
    for (int i = 0; i < int(std::size(shown)); ++i)
        out << widgets::col(shown[i], QString::fromLatin1(shown[i]), widths.value(i, 120));
    // Hidden fields go after the shown ones, so the grid keeps them without showing them.
    for (const char *h : hiddenFields)
        out << widgets::hidden(h);
    return out;
}
}

BookEditWindow::BookEditWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFKDuzelt"));
    // The panel, the criteria and the buttons are laid out in BookEditWindow.ui.
    Ui::BookEditForm ui;
    ui.setupUi(this);
    // Comma-separated assignments, one statement per line, binding the generated widgets to
    // members.
    m_heading = ui.Edit1, m_criteria = ui.rg1, m_searchBox = ui.gb1, m_searchText = ui.edbul, m_choices = ui.cbbul;
    m_find = ui.bkitapbul, m_edit = ui.bedit, m_delete = ui.BitBtn1, m_print = ui.bprint, m_printLabels = ui.BitBtn6;
    m_deleteLabel = ui.BitBtn7, m_emptyLabels = ui.BitBtn4, m_close = ui.BitBtn2, m_addLabel = ui.BitBtn3;
    m_found = ui.DBGrid1, m_labels = ui.DBGrid2;

    // The criteria by their order (bookq::Criterion); arrow keys among them are watched.
    m_criterionButtons = new QButtonGroup(this);
    // Each button's id is its index, and criterion() and setCriterion use that id as the criterion
    // number.
    const QList<QRadioButton *> radios = {ui.rg1_0, ui.rg1_1, ui.rg1_2, ui.rg1_3, ui.rg1_4, ui.rg1_5, ui.rg1_6, ui.rg1_7, ui.rg1_8};
    for (int i = 0; i < radios.size(); ++i) {
        m_criterionButtons->addButton(radios[i], i);
        radios[i]->installEventFilter(this);
    }
    m_searchText->installEventFilter(this);
    m_choices->installEventFilter(this);
    // The ids belonging, line by line, to the entries of the category or shelf list.
    m_categoryIds = new QComboBox(this);
    m_categoryIds->setObjectName(QStringLiteral("CBKAT"));
    m_categoryIds->hide();
    m_shelfIds = new QComboBox(this);
    m_shelfIds->setObjectName(QStringLiteral("CBDOLAP"));
    m_shelfIds->hide();

    // Fourteen widths for the fourteen shown fields; the ids stay hidden so editing and deleting
    // can find the book.
    m_found->setDataset(DM->QKitapp, columns({120, 200, 120, 124, 120, 120, 53, 60, 120, 120, 120, 80, 90, 90},
                                             {"PARAID", "DOLAPID", "KITAP_ID", "KATEGORIID", "STOKSAY"}));
    m_labels->setDataset(DM->TTempB, columns({120, 146, 120, 124, 120, 120, 53, 60, 120, 120, 120, 120, 120, 120},
                                             {"SEC", "STOKSAY", "PARAID", "TEMPB_ID", "KITAP_ID", "KATEGORIID", "DOLAPID"}));

    connect(m_criterionButtons, &QButtonGroup::idClicked, this, &BookEditWindow::criterionChosen);
    connect(m_choices, &QComboBox::currentIndexChanged, this, &BookEditWindow::choiceChanged);
    connect(m_find, &QPushButton::clicked, this, &BookEditWindow::findBooks);
    connect(m_edit, &QPushButton::clicked, this, &BookEditWindow::editFoundBook);
    connect(m_delete, &QPushButton::clicked, this, &BookEditWindow::deleteFoundBook);
    connect(m_print, &QPushButton::clicked, this, &BookEditWindow::printFound);
    connect(m_addLabel, &QPushButton::clicked, this, &BookEditWindow::addToLabels);
    connect(m_deleteLabel, &QPushButton::clicked, this, &BookEditWindow::deleteLabel);
    connect(m_emptyLabels, &QPushButton::clicked, this, &BookEditWindow::emptyLabels);
    connect(m_printLabels, &QPushButton::clicked, this, &BookEditWindow::printLabels);
    connect(m_close, &QPushButton::clicked, this, &BookEditWindow::closeEditWindow);
    // Enter or a double-click on a found book opens it for editing.
    connect(m_found, &widgets::DBGrid::enterPressed, this, &BookEditWindow::editFoundBook);
    connect(m_found, &widgets::DBGrid::rowDoubleClicked, this, &BookEditWindow::editFoundBook);
    closeOnEscape(this);
}

void BookEditWindow::FormShow()
{
    maximiseInFrame(this);
    // The label grid needs TTempB open before it can show the rows gathered earlier.
    if (!DM->TTempB->isActive())
        DM->TTempB->open();
    m_searchText->setFocus();
}

// A button checked from code does not emit idClicked, so criterionChosen is called here; an item
// with no button does nothing.
void BookEditWindow::setCriterion(int item)
{
    if (QAbstractButton *b = m_criterionButtons->button(item)) {
        b->setChecked(true);
        criterionChosen();
    }
}

void BookEditWindow::fillChoices(data::Dataset *list, const QString &key, const QString &display, QComboBox *ids)
{
    // Blocked so that clearing and refilling does not run choiceChanged while the id combo is only
    // partly filled.
    const QSignalBlocker block(m_choices);
    m_choices->clear();
    ids->clear();
    if (!list->isActive())
        list->open();
    list->fetchAll();
    // Read row by row without moving the shared dataset's current row.
    const int k = list->fieldIndex(key), d = list->fieldIndex(display);
    for (int r = 0; r < list->rowCount(); ++r) {
        m_choices->addItem(list->value(r, d).toString());
        ids->addItem(list->value(r, k).toString());
    }
    // No line is chosen after filling; findBooks falls back to the first line.
    m_choices->setCurrentIndex(-1);
    ids->setCurrentIndex(-1);
}

void BookEditWindow::criterionChosen()
{
    const int item = criterion();
    m_searchBox->setTitle(kCaptions.value(item));
    if (item == bookq::Category || item == bookq::Shelf) {
        m_searchText->hide();
        m_choices->show();
        if (item == bookq::Category)
            fillChoices(DM->TKategori, QStringLiteral("KATEGORIID"), QStringLiteral("KATEGORI"), m_categoryIds);
        else
            fillChoices(DM->TDolap, QStringLiteral("DOLAPID"), QStringLiteral("DOLAPADI"), m_shelfIds);
    } else {
        m_choices->hide();
        m_searchText->show();
        m_searchText->selectAll();
    }
    // A click goes on to the search box; arrow keys stay in the criteria.
    if (!m_arrowing)
        (m_searchText->isVisibleTo(this) ? static_cast<QWidget *>(m_searchText) : m_choices)->setFocus();
    m_arrowing = false;
}

void BookEditWindow::choiceChanged()
{
    // Both combos are indexed in step, so the id of the shown line is the hidden combo's current
    // text.
    QComboBox *ids = criterion() == bookq::Category ? m_categoryIds : m_shelfIds;
    ids->setCurrentIndex(m_choices->currentIndex());
}

void BookEditWindow::findBooks()
{
    const int item = criterion();
    data::SqlText sql;
    if (item == bookq::Category || item == bookq::Shelf) {
        QComboBox *ids = item == bookq::Category ? m_categoryIds : m_shelfIds;
        // An empty category or shelf table leaves nothing to search for.
        if (m_choices->count() == 0) {
            msg::showMessage(item == bookq::Category ? QStringLiteral("Seçilebilecek kategori bulunamadı.")
                                              : QStringLiteral("Seçilebilecek dolap bulunamadı."));
            return;
        }
        // No line chosen yet: the first line is meant.
        if (m_choices->currentIndex() < 0)
            m_choices->setCurrentIndex(0);
        // The id is the hidden line's text converted to an integer.
        sql = bookq::findBooks(bookq::Finder::EditWindow, item, QString(), ids->itemText(ids->currentIndex()).toInt());
    } else {
        sql = bookq::findBooks(bookq::Finder::EditWindow, item, m_searchText->text());
    }
    data::Dataset *q = DM->QKitapp;
    // The wait cursor is restored on both the normal path and the exception path before the
    // exception is passed on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        data::apply(sql, q);
        q->open();
        q->fetchAll();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

bool BookEditWindow::eventFilter(QObject *o, QEvent *e)
{
    // An arrow key on a criterion button is only noted; returning false lets the button group
    // handle it as usual.
    if (e->type() == QEvent::KeyPress && m_criterionButtons->buttons().contains(qobject_cast<QAbstractButton *>(o))) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        m_arrowing = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
        return false;
    }
    if ((o == m_searchText || o == m_choices) && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        // Enter in the search box or the choice list runs the search and is consumed.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            findBooks();
            if (o == m_searchText)
                m_searchText->selectAll();   // the next scan or search replaces the text
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void BookEditWindow::editFoundBook()
{
    data::Dataset *books = DM->TKitap;
    data::Dataset *found = DM->QKitapp;
    // Only one book is edited at a time: an open entry window is raised instead of a second one
    // being opened.
    if (BookEntryWindow *w = windowRef<BookEntryWindow>()) {
        bringToFront(w);   // one book at a time
        return;
    }
    // Both the book list and the found list need a current row.
    if (!books->isActive() || books->recNo() < 0 || !found->isActive() || found->recNo() < 0) {
        msg::information(QStringLiteral("Düzeltilecek kayıt bulunamadı!"), QStringLiteral("Uyarı"));
        return;
    }
    // locate moves the book list's current row to the found book, and fails when the book list
    // does not contain it.
    if (!books->locate(QStringLiteral("KITAP_ID"), found->field(QStringLiteral("KITAP_ID")))) {
        // The book list leaves out books whose category, shelf or currency row is missing.
        msg::showMessage(QStringLiteral("Bu kitap Kitap Listesinde bulunamadı; kategori, dolap veya para birimi kaydı eksik olabilir."));
        return;
    }
    BookEntryWindow::open(BookEntryWindow::editing(found->field(QStringLiteral("BARKODNO")).toString(),
                                                   found->field(QStringLiteral("DEMIRBASNO")).toString()));
}

void BookEditWindow::deleteFoundBook()
{
    data::Dataset *found = DM->QKitapp;
    if (!found->isActive()) {
        msg::showMessage(QStringLiteral("Silinecek kayit yok veya ilgili tablo kullanima kapali!"));
        return;
    }
    if (found->recNo() < 0) {
        msg::information(QStringLiteral("Sililecek kayıt bulunamadı!"), QStringLiteral("Uyarı"));
        return;
    }
    // While TKitap is in edit mode, the delete is refused so the open edit is not left holding a
    // removed row.
    if (DM->TKitap->isEditing()) {
        // the open entry window may hold this very book
        msg::showMessage(QStringLiteral("Açık olan kitap kaydını önce kaydediniz veya iptal ediniz."));
        if (BookEntryWindow *w = windowRef<BookEntryWindow>())
            bringToFront(w);
        return;
    }
    const QString title = found->field(QStringLiteral("KITAPADI")).toString();
    const QVariant id = found->field(QStringLiteral("KITAP_ID"));
    if (!msg::warningQuestion(title + QStringLiteral(" adlı kitap kalıcı olarak silinecektir, silmek istediğinize emin misiniz?"),
                              QStringLiteral("Uyarı")))
        return;
    // QKKOduncmu looks up loans for this KITAP_ID; a book that is still on loan is not deleted.
    DM->QKKOduncmu->setParam(QStringLiteral("KITAPID"), id);
    DM->QKKOduncmu->execute();
    if (DM->QKKOduncmu->found()) {
        msg::warning(QStringLiteral("Bu Kitap ADI (") + title
                         + QStringLiteral("), ODUNC tablosunda tanımlı olduğundan ilgili kitap geri getirilmeden bu kitabı silemezsiniz!"),
                     QStringLiteral("Uyarı"));
        return;
    }
    // The row is deleted through the found list, which moves its own current row.
    found->remove();
    // The book list must not go on showing (and offering to edit) the deleted book.
    data::Dataset *books = DM->TKitap;
    const int col = books->fieldIndex(QStringLiteral("KITAP_ID"));
    // The book list is reloaded only when the deleted id is among its loaded rows. It then fetches
    // pages of 256 rows until the old row index is loaded again or no rows remain, and clamps the
    // index. For example, with the current row at 600 and 599 rows left after the requery, the
    // current row becomes 598.
    for (int r = 0; books->isActive() && col >= 0 && r < books->rowCount(); ++r) {
        if (books->value(r, col) == id) {
            const int current = books->recNo();
            books->requery();
            while (books->rowCount() <= current && books->fetchMore(256) > 0) {
            }
            books->setRecNo(std::min(current, books->rowCount() - 1));
            break;
        }
    }
}

void BookEditWindow::printFound()
{
    data::Dataset *found = DM->QKitapp;
    data::Dataset *settings = DM->Tayarlar;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Reopened so the list prints as the database holds it now; the last search runs again.
        found->requery();
        if (!settings->isActive())
            settings->open();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    const QString path = Paths::reportDir() + QStringLiteral("ftumkitap.fr3");
    QString problem;
    // The rows are read once here; both datasets stay open for the windows that show them.
    auto prepared = report::loadReport(
        path,
        {{QStringLiteral("frxQKitapp"), std::make_shared<report::DatasetSource>(*found)},
         {QStringLiteral("frxAyarlar"), std::make_shared<report::DatasetSource>(*settings)}},
        1, &problem);
    QApplication::restoreOverrideCursor();
    report::showPreview(prepared, QStringLiteral("Kitap Listesi"), problem);
}

void BookEditWindow::addToLabels()
{
    data::Dataset *found = DM->QKitapp;
    if (!found->isActive() || found->recNo() < 0) {
        msg::showMessage(QStringLiteral("Barkod yazdırma listesine eklenecek kitap yok; önce kitap kaydını bulunuz."));
        return;
    }
    data::Dataset *labels = DM->TTempB;
    // A new label row is appended, and each listed field is copied from the same-named field of
    // the found row. If any step fails, the unposted row is cancelled before the exception is
    // passed on.
    labels->append();
    try {
        for (const char *name : kLabelFields) {
            const QString f = QString::fromLatin1(name);
            labels->setField(f, found->field(f));
        }
        labels->post();
    } catch (...) {
        if (labels->isEditing())
            labels->cancel();
        throw;
    }
}

void BookEditWindow::deleteLabel()
{
    data::Dataset *labels = DM->TTempB;
    // With no current label row, nothing happens.
    if (labels->isActive() && labels->recNo() >= 0)
        labels->remove();
}

void BookEditWindow::emptyLabels()
{
    if (!msg::question(QStringLiteral("Tüm Geçici barkod tablosunu boşaltmak istediğinize emin misiniz?"), QStringLiteral("Soru")))
        return;
    // DELTempB empties the table; closing and reopening TTempB makes the grid show the empty
    // table.
    DM->DELTempB->execute();
    DM->TTempB->close();
    DM->TTempB->open();
}

void BookEditWindow::printLabels()
{
    // The whole list, also when it is empty; it stays as it is after printing.
    report::Sources sources{{QStringLiteral("frxTempB"), labels::labelListRows()},
                            {QStringLiteral("frxAyarlar"), labels::snapshot(*DM->Tayarlar)}};
    labels::preview(QStringLiteral("fbarkod2052.fr3"), std::move(sources), QStringLiteral("Barkod Etiketleri"), this);
}

// Closing goes through the shared reference-window helper.
void BookEditWindow::closeEditWindow() { refwin::closeWindow(this); }
