/*
 * Builds and drives the loan filter window: a radio group of thirteen criteria, a text box or a
 * list of choices, the buttons, and a grid over the shared QOduncFiltre dataset. Choosing a list
 * criterion swaps the text box for a combo box filled from the class, title or category table,
 * with a hidden combo box kept at the same index that holds each row's id. The search button and a
 * title click both read the criterion, the typed text and that id, and apply a statement built by
 * the loanfilter functions to QOduncFiltre. Search and FormShow set the shared sort memory so the
 * next title click starts from a known field and direction.
 */
#include "LoanFilterWindow.h"
#include "LoanFilterQueries.h"
#include "common/Messages.h"
#include "common/Resources.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include "shell/SortedList.h"
#include "shell/SheetExport.h"
#include "shell/WindowRule.h"
#include "widgets/WindowKit.h"
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace circulation::loanfilter;
using widgets::col;

namespace {

// Radio button texts, which must stay in Criterion order because the checked button's id is read
// back as the criterion.
const QStringList kItems = {QStringLiteral("Barkod Numarası"), QStringLiteral("Kitap Adı"),     QStringLiteral("Yazar"),
                            QStringLiteral("Yayınevi"),        QStringLiteral("Demirbaş No"),   QStringLiteral("ISBN Numarası"),
                            QStringLiteral("Anahtar Sözcük"),  QStringLiteral("Üye No"),        QStringLiteral("Üye Adı"),
                            QStringLiteral("Üye Soyadı"),      QStringLiteral("Üye Sınıfı"),    QStringLiteral("Üye Ünvanı"),
                            QStringLiteral("Kitap Kategori")};
// Captions for the search box title and the prompt, indexed by criterion; QList::value gives an
// empty caption for an id outside the list, such as -1 when no button is checked.
const QStringList kCaptions = {QStringLiteral("Barkod Numarası"), QStringLiteral("Kitap Adı"),     QStringLiteral("Yazar"),
                               QStringLiteral("Yayınevi"),        QStringLiteral("Demirbaş No"),   QStringLiteral("ISBN numarası"),
                               QStringLiteral("Anahtar Sözcük"),  QStringLiteral("Üye No"),        QStringLiteral("Üye Adı"),
                               QStringLiteral("Üye Soyadı"),      QStringLiteral("Sınıf"),         QStringLiteral("Ünvan"),
                               QStringLiteral("Kategori")};

// Columns A to V of the sheet: header, width, field.
const sheet::Column kSheet[] = {
    {"Üye Adı", 25, "AD"},           {"Üye Soyadı", 25, "SOYAD"},      {"Sınıf", 10, "SINIF"},
    {"Ünvan", 25, "UNVAN"},          {"Barkod No", 25, "BARKODNO"},    {"Kitap Adı", 30, "KITAPADI"},
    {"Kitap Kategori", 30, "KATEGORI"}, {"Alış Tarihi", 10, "ALISTAR"}, {"Geliş Tarihi", 10, "GELISTAR"},
    {"Sayfa Sayısı", 10, "SAYFASAY"}, {"Cilt", 5, "CILT"},             {"Baskısı", 5, "BASKI"},
    {"Yazar (1)", 20, "YAZAR"},      {"Yazar (2)", 20, "YAZAR2"},      {"Yazar (3)", 20, "YAZAR3"},
    {"Demirbaş No", 20, "DEMIRBASNO"}, {"ISBN", 20, "ISBN"},          {"Anahtar Sözcük", 20, "KONUSU"},
    {"Yayınevi", 15, "YAYINEVI"},    {"Kişi/Öğrenci No", 15, "OGRENCINO"}, {"Telefon", 10, "CEPTEL"},
    {"TC Kimlik No", 10, "TCKIMLIKNO"}};

// A combo box that is never shown and holds one id per row of the visible choices list; the two
// are linked only by matching index.
QComboBox *hiddenIdList(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->hide();
    return c;
}

// The restorer of the wait cursor on every way out.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // Qt stacks override cursors, so each WaitCursor restores only the one it set, even when the
    // query inside its scope throws.
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}

// The top panel holds the criteria on the left and the prompt, search box and buttons on the
// right; the grid below takes all extra height through stretch 1.
LoanFilterWindow::LoanFilterWindow(QWidget *parent) : QWidget(parent)
{
    initDavrikResources();
    setObjectName(QStringLiteral("TFOduncFiltre"));
    setWindowTitle(QStringLiteral("Ödünç Tablosu Filtreleme"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    auto *top = new QWidget(this);
    auto *tl = new QHBoxLayout(top);
    tl->setContentsMargins(8, 6, 8, 6);
    QGroupBox *criteria = widgets::radioGroup(top, QStringLiteral("rg1"), QString(), kItems, m_criterionButtons, 3);
    tl->addWidget(criteria);

    auto *right = new QVBoxLayout;
    m_prompt = widgets::navyBox(top, QStringLiteral("Edit2"), QStringLiteral("Aranılacak Barkod Numarası"));
    right->addWidget(m_prompt);
    m_searchBox = new QGroupBox(QString(), top);
    m_searchBox->setObjectName(QStringLiteral("gb1"));
    auto *gl = new QVBoxLayout(m_searchBox);
    m_searchText = new QLineEdit(m_searchBox);
    m_searchText->setObjectName(QStringLiteral("edbul"));
    m_searchText->setStyleSheet(QStringLiteral("QLineEdit { background: aqua; font-weight: bold; }"));
    m_searchText->setMinimumWidth(280);
    gl->addWidget(m_searchText);
    // Chosen from, never typed into: a typed text has no id to search for.
    m_choices = new QComboBox(m_searchBox);
    m_choices->setObjectName(QStringLiteral("cbBul"));
    m_choices->setEditable(false);
    m_choices->hide();
    gl->addWidget(m_choices);
    right->addWidget(m_searchBox);
    // The id lists belong to the window rather than the search box and stay hidden; only their
    // current index and text are ever used.
    m_classIds = hiddenIdList(this, QStringLiteral("cbSinifID"));
    m_titleIds = hiddenIdList(this, QStringLiteral("cbUnvanID"));
    m_categoryIds = hiddenIdList(this, QStringLiteral("cbkat"));
    auto *buttons = new QHBoxLayout;
    m_search = widgets::pictureButton(top, QStringLiteral("bSorgula"), QStringLiteral("&Sorgula"), QStringLiteral("ic_ara"));
    m_export = widgets::pictureButton(top, QStringLiteral("bExcel"), QStringLiteral("Excel'e Gönder"), QStringLiteral("ic_excel"));
    m_close = widgets::pictureButton(top, QStringLiteral("bKapat"), QStringLiteral("Formu &Kapat"), QStringLiteral("ic_kapat"));
    buttons->addWidget(m_search);
    buttons->addWidget(m_export);
    buttons->addWidget(m_close);
    right->addLayout(buttons);
    right->addStretch();
    tl->addLayout(right);
    tl->addStretch();
    lay->addWidget(top);

    m_grid = new widgets::DBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    QFont bold = m_grid->font();
    bold.setBold(true);
    m_grid->setFont(bold);
    // The grid shows the same 22 fields in the same order as kSheet, so the screen and the
    // exported sheet line up column for column.
    m_grid->setDataset(DM->QOduncFiltre,
                       {col("AD", QStringLiteral("Üye Adı")), col("SOYAD", QStringLiteral("Üye Soyadı")),
                        col("SINIF", QStringLiteral("Üye Sınıfı")), col("UNVAN", QStringLiteral("Üye Ünvanı")),
                        col("BARKODNO", QStringLiteral("Barkod No"), 125), col("KITAPADI", QStringLiteral("Kitap Adı"), 200),
                        col("KATEGORI", QStringLiteral("Kitap Kategorisi"), 120), col("ALISTAR", QStringLiteral("Alış Tarihi")),
                        col("GELISTAR", QStringLiteral("Geliş Tarihi")), col("SAYFASAY", QStringLiteral("Sayfa Sayısı")),
                        col("CILT", QStringLiteral("Cilt")), col("BASKI", QStringLiteral("Baskı")),
                        col("YAZAR", QStringLiteral("Yazar (1)")), col("YAZAR2", QStringLiteral("Yazar (2)")),
                        col("YAZAR3", QStringLiteral("Yazar (3)")), col("DEMIRBASNO", QStringLiteral("Demirbaş No")),
                        col("ISBN", QStringLiteral("ISBN")), col("KONUSU", QStringLiteral("Anahtar Sözcük")),
                        col("YAYINEVI", QStringLiteral("Yayınevi")), col("OGRENCINO", QStringLiteral("Kişi/Öğrenci No")),
                        col("CEPTEL", QStringLiteral("Telefon")), col("TCKIMLIKNO", QStringLiteral("TC Kimlik No"))});
    lay->addWidget(m_grid, 1);

    connect(m_criterionButtons, &QButtonGroup::idClicked, this, &LoanFilterWindow::criterionChosen);
    connect(m_choices, &QComboBox::currentIndexChanged, this, &LoanFilterWindow::choiceChanged);
    connect(m_search, &QPushButton::clicked, this, &LoanFilterWindow::search);
    connect(m_export, &QPushButton::clicked, this, [this] { exportResult(); });
    connect(m_close, &QPushButton::clicked, this, [this] { widgets::closeWindow(this); });
    connect(m_grid, &widgets::DBGrid::titleClicked, this, &LoanFilterWindow::sortByTitle);
    // The filters route Enter in the search text or on the search button, and Escape or Enter on
    // the grid, to eventFilter.
    m_search->installEventFilter(this);
    m_searchText->installEventFilter(this);
    m_grid->installEventFilter(this);
}

// The memory is primed before the call so that the first query runs through the title-click path
// on KITAPADI, starting from that field and direction.
void LoanFilterWindow::FormShow()
{
    maximiseInFrame(this);
    sortMemory2().direction = QStringLiteral("DESC");
    sortMemory2().field = QStringLiteral("KITAPADI");
    sortByTitle(QStringLiteral("KITAPADI"));
    m_searchText->setFocus();
}

// Only key presses are handled here. Returning true consumes the key; every other event and key
// goes to the base class.
bool LoanFilterWindow::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    const int key = static_cast<QKeyEvent *>(e)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if ((o == m_search || o == m_searchText) && enter) {
        search();
        // Selecting the text means the next search can be typed straight over the previous one.
        m_searchText->selectAll();
        return true;
    }
    if (o == m_grid) {
        if (key == Qt::Key_Escape) {
            widgets::closeWindow(this);
            return true;
        }
        if (enter) {
            // Enter on the grid moves focus to the next widget instead of reaching the grid.
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// setChecked does not emit idClicked, so criterionChosen is called directly. An unknown id finds
// no button and changes nothing.
void LoanFilterWindow::setCriterion(int item)
{
    if (QAbstractButton *b = m_criterionButtons->button(item)) {
        b->setChecked(true);
        criterionChosen();
    }
}

// Any item other than class or title falls through to the category list, so callers must pass list
// criteria only.
QComboBox *LoanFilterWindow::idList(int item) const
{
    return item == MemberClass ? m_classIds : item == MemberTitle ? m_titleIds : m_categoryIds;
}

// A text criterion only swaps widgets and the prompt. A list criterion refills both the visible
// and the hidden list from its table each time it is chosen.
void LoanFilterWindow::criterionChosen()
{
    const int item = criterion();
    const QString caption = kCaptions.value(item);
    m_searchBox->setTitle(caption);
    if (!isListCriterion(item)) {
        m_choices->hide();
        m_searchText->show();
        m_prompt->setText(QStringLiteral("Aranılacak ") + caption);
        m_searchText->setFocus();
        return;
    }
    m_searchText->hide();
    m_choices->show();
    m_prompt->setText(QStringLiteral("Seçilecek ") + caption);
    data::Dataset *list = item == MemberClass ? DM->TSinif : item == MemberTitle ? DM->TUnvan : DM->TKategori;
    QComboBox *ids = idList(item);
    // Blocks currentIndexChanged while clearing and filling, so choiceChanged never runs with the
    // two lists at different lengths; the indexes are set by hand afterwards for the same reason.
    const QSignalBlocker block(m_choices);
    m_choices->clear();
    ids->clear();
    // fetchAll makes rowCount cover every row of the table and not only those fetched so far.
    if (!list->isActive())
        list->open();
    list->fetchAll();
    // Read row by row, leaving the shared dataset's current row where it is.
    const int key = list->fieldIndex(item == MemberClass ? QStringLiteral("SINIFID")
                                     : item == MemberTitle ? QStringLiteral("UNVAN_ID") : QStringLiteral("KATEGORIID"));
    const int name = list->fieldIndex(item == MemberClass ? QStringLiteral("SINIF")
                                      : item == MemberTitle ? QStringLiteral("UNVAN") : QStringLiteral("KATEGORI"));
    // Only categories carry a code, which is shown before the name; a category with code A1 and
    // name Roman appears as "A1 Roman".
    const int code = item == BookCategory ? list->fieldIndex(QStringLiteral("KOD")) : -1;
    for (int r = 0; r < list->rowCount(); ++r) {
        const QString shown = code >= 0 ? list->value(r, code).toString() + u' ' + list->value(r, name).toString()
                                        : list->value(r, name).toString();
        m_choices->addItem(shown);
        ids->addItem(list->value(r, key).toString());
    }
    // An empty table leaves both lists at -1, which chosenId then reports to the operator.
    m_choices->setCurrentIndex(m_choices->count() ? 0 : -1);
    ids->setCurrentIndex(ids->count() ? 0 : -1);
    m_choices->setFocus();
}

// Keeps the hidden id list on the same index as the visible choice, so chosenId reads the id of
// the row the operator sees.
void LoanFilterWindow::choiceChanged()
{
    const int item = criterion();
    if (isListCriterion(item))
        idList(item)->setCurrentIndex(m_choices->currentIndex());
}

// Text criteria always succeed with id 0. For a list criterion the id is parsed from the hidden
// list's text, and text that is not a number parses as 0.
bool LoanFilterWindow::chosenId(int item, int &id)
{
    id = 0;
    if (!isListCriterion(item))
        return true;
    QComboBox *ids = idList(item);
    if (ids->currentIndex() < 0) {
        msg::showMessage(item == MemberClass   ? QStringLiteral("Seçilebilecek sınıf bulunamadı.")
                         : item == MemberTitle ? QStringLiteral("Seçilebilecek ünvan bulunamadı.")
                                               : QStringLiteral("Seçilebilecek kategori bulunamadı."));
        return false;
    }
    id = ids->currentText().toInt();
    return true;
}

void LoanFilterWindow::search()
{
    const int item = criterion();
    int id = 0;
    if (!chosenId(item, id))
        return;
    // The statement is built before the cursor changes; the dataset is closed first so the new
    // text and parameters take effect on open.
    const data::SqlText sql = circulation::loanfilter::search(item, m_searchText->text(), id);
    {
        WaitCursor wait;
        DM->QOduncFiltre->close();
        data::apply(sql, DM->QOduncFiltre);
        DM->QOduncFiltre->open();
    }
    // After a search the sort memory is set to AD DESC, so the next title click starts from that
    // field and direction.
    sortMemory2().direction = QStringLiteral("DESC");
    sortMemory2().field = QStringLiteral("AD");
}

// An empty field name ends the call at once, before any query runs.
void LoanFilterWindow::sortByTitle(const QString &field)
{
    if (field.isEmpty())
        return;
    const int item = criterion();
    int id = 0;
    if (!chosenId(item, id))
        return;
    const data::SqlText base = titleBase(item, m_searchText->text(), id);
    WaitCursor wait;
    // Binds the base's parameters to the dataset up front, because titleSorted returns only SQL
    // text and keeps those parameters unchanged.
    data::apply(base, DM->QOduncFiltre);
    // findsMany runs once per click, before sorting, and decides between walking the column's
    // index and sorting the criterion's own rows.
    const bool walk = findsMany(base, item, DM->IBTransaction);
    titleClickSort(m_grid, DM->QOduncFiltre,
                   [&](const QString &f, const QString &direction) { return titleSorted(base.sql, item, f, direction, walk); },
                   field, sortMemory2());
}

// Sends the rows QOduncFiltre holds now to the sheet, using kSheet's headers, widths and fields;
// an empty path leaves the choice of file to the save dialog.
void LoanFilterWindow::exportResult(const QString &path)
{
    sheet::Layout layout;
    layout.title = QStringLiteral("DAVRIK Ödünç Tablosu");
    layout.headerColour = 36;
    layout.barcodeColumn = 4;
    sheet::exportDataset(this, m_grid, *DM->QOduncFiltre, layout, kSheet, path);
}
