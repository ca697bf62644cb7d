/*
 * Lists members from the shared DM->Tuyeler in a grid with a button bar, F-key shortcuts and a
 * search panel that can be hidden. Sorting, searching and hiding the panel each rewrite Tuyeler's
 * query and reopen it. Adding and editing open MemberEntryWindow on that same dataset. Because the
 * entry dialog edits Tuyeler in place, sorting, searching, hiding the panel, moving and deleting
 * first call entryInProgress and stop while a row is in edit. Deleting also checks for unreturned
 * loans, and the loans view opens through the opener installed via LoansWindow.
 */
#include "MemberListWindow.h"
#include "CardWindow.h"
#include "MemberEntryWindow.h"
#include "MemberQueries.h"
#include "catalogue/ReferenceCommon.h"
#include "LoansWindow.h"
#include "common/Messages.h"
#include "data/ListIndexes.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include "shell/SortedList.h"
#include "shell/WindowRule.h"
#include "ui_MemberListWindow.h"
#include <QAction>
#include <QKeyEvent>
#include <QRadioButton>

namespace {
// These captions are indexed by criterion id, so they must stay in the order of rg2_0..rg2_4 as
// added in the constructor.
const QStringList kBoxCaptions = {QStringLiteral("Öğrenci No/Kişi No"), QStringLiteral("TC Kimlik No"), QStringLiteral("Adı"),
                                  QStringLiteral("Soyadı"), QStringLiteral("Barkod No")};
}

MemberListWindow::MemberListWindow(QWidget *parent) : QWidget(parent)
{
    // the search panel and the grid come from the form; the button bar is the lists' own
    Ui::MemberListWindow ui;
    ui.setupUi(this);
    m_searchPanel = ui.Panel2;
    m_criteria = ui.rg2;
    m_searchGroup = ui.gb2;
    m_search = ui.euye;
    m_find = ui.buyebul;
    m_grid = ui.DBGrid1;
    // The five radio buttons get ids 0–4 in form order. Those ids pick the caption in
    // criterionChosen and the searched field in memberSearch.
    m_criteriaButtons = new QButtonGroup(this);
    int item = 0;
    for (QRadioButton *r : {ui.rg2_0, ui.rg2_1, ui.rg2_2, ui.rg2_3, ui.rg2_4})
        m_criteriaButtons->addButton(r, item++);
    // The filter is installed for the Enter handling in eventFilter. The panel starts hidden, and
    // toggleSearchPanel shows it.
    m_search->installEventFilter(this);
    m_searchPanel->hide();

    using widgets::hidden;
    // Id and setting columns such as SINIFID, MAKSKITAP, SURE and GUNBASCEZA are listed as hidden.
    m_grid->setDataset(DM->Tuyeler, {{QStringLiteral("UYEID"), QStringLiteral("Üye No"), 55},
                                      {QStringLiteral("BARKODNO"), QStringLiteral("Barkod No"), 120},
                                      {QStringLiteral("AD"), QStringLiteral("Adı"), 85},
                                      {QStringLiteral("SOYAD"), QStringLiteral("Soyadı"), 91},
                                      {QStringLiteral("TCKIMLIKNO"), QStringLiteral("TC Kimlik No"), 110},
                                      {QStringLiteral("SINIF"), QStringLiteral("SINIF"), 80},
                                      hidden("SINIFID"),
                                      {QStringLiteral("OGRENCINO"), QStringLiteral("Öğrenci No"), 89},
                                      {QStringLiteral("CEPTEL"), QStringLiteral("Telefon"), 106},
                                      {QStringLiteral("UNVAN"), QStringLiteral("Ünvan"), 78},
                                      {QStringLiteral("EPOSTA"), QStringLiteral("E-posta"), 160},
                                      hidden("UNVAN_ID"),
                                      {QStringLiteral("ADRES"), QStringLiteral("Adresi "), 64},
                                      hidden("MAKSKITAP"),
                                      {QStringLiteral("SEHIR"), QStringLiteral("Şehir"), 64},
                                      hidden("SURE"),
                                      hidden("GUNBASCEZA")});

    m_add = refwin::barButton(this, QStringLiteral("spEkle"), QStringLiteral("Ekle"), QStringLiteral("ic_ekle"), QStringLiteral("Kayıt Ekle"));
    m_delete = refwin::barButton(this, QStringLiteral("spSil"), QStringLiteral("Sil"), QStringLiteral("ic_sil"), QStringLiteral("Kaydı Sil"));
    m_edit = refwin::barButton(this, QStringLiteral("spDuzelt"), QStringLiteral("Düzelt"), QStringLiteral("ic_duzelt"), QStringLiteral("Kaydı Düzelt"));
    m_first = refwin::barButton(this, QStringLiteral("spIlk"), QStringLiteral("İlk Üye"), QStringLiteral("ic_ilk"));
    m_last = refwin::barButton(this, QStringLiteral("spSon"), QStringLiteral("Son Üye"), QStringLiteral("ic_son"));
    m_toggleSearch = refwin::barButton(this, QStringLiteral("spArama"), QStringLiteral("Arama"), QStringLiteral("ic_ara"), QStringLiteral("Üye Arama"));
    m_loans = refwin::barButton(this, QStringLiteral("spOkuduklari"), QStringLiteral("Okudukları"), QStringLiteral("ic_uyede"), QStringLiteral("Okuduğu Kitaplar"));
    m_printCards = refwin::barButton(this, QStringLiteral("spkimlikbas"), QStringLiteral("Kimlik Yazdır"), QStringLiteral("ic_yazdir"));
    m_close = refwin::barButton(this, QStringLiteral("spKapat"), QStringLiteral("Kapat"), QStringLiteral("ic_kapat"), QStringLiteral("Formu Kapat"));
    // The bar shows the buttons in exactly the order of this list.
    ui.lay->addWidget(refwin::buttonBar(this, {m_add, m_delete, m_edit, m_first, m_last, m_toggleSearch, m_loans, m_printCards, m_close}));

    // Binds a shortcut to a bar button. The shortcut fires only while focus is in this window or
    // its children, so another window's F-keys stay separate. It triggers click(), so key and
    // button run one path. An empty tooltip becomes just the key; otherwise tooltip T becomes "T
    // (F2)".
    auto action = [this](const QString &name, const QKeySequence &key, QToolButton *button) {
        auto *a = new QAction(this);
        a->setObjectName(name);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        connect(a, &QAction::triggered, button, &QToolButton::click);
        button->setToolTip(button->toolTip().isEmpty() ? key.toString() : button->toolTip() + QStringLiteral(" (") + key.toString() + u')');
    };
    action(QStringLiteral("Ekle"), Qt::Key_F2, m_add);
    action(QStringLiteral("Sil"), Qt::Key_F3, m_delete);
    action(QStringLiteral("Duzelt"), Qt::Key_F4, m_edit);
    action(QStringLiteral("Ilk"), Qt::Key_F9, m_first);
    action(QStringLiteral("Son"), Qt::Key_F10, m_last);

    connect(m_grid, &widgets::DBGrid::titleClicked, this, &MemberListWindow::sortByTitle);
    connect(m_criteriaButtons, &QButtonGroup::idClicked, this, &MemberListWindow::criterionChosen);
    // a scanner's digits search as they arrive
    connect(m_search, &QLineEdit::textChanged, this, &MemberListWindow::search);
    // Find reruns the same search that text changes already trigger.
    connect(m_find, &QPushButton::clicked, this, &MemberListWindow::search);
    connect(m_add, &QToolButton::clicked, this, &MemberListWindow::addMember);
    connect(m_delete, &QToolButton::clicked, this, &MemberListWindow::deleteMember);
    connect(m_edit, &QToolButton::clicked, this, &MemberListWindow::editMember);
    connect(m_first, &QToolButton::clicked, this, &MemberListWindow::goFirst);
    connect(m_last, &QToolButton::clicked, this, &MemberListWindow::goLast);
    connect(m_toggleSearch, &QToolButton::clicked, this, &MemberListWindow::toggleSearchPanel);
    connect(m_loans, &QToolButton::clicked, this, &MemberListWindow::showLoans);
    // The card window is opened independently, with no link to the current member.
    connect(m_printCards, &QToolButton::clicked, this, [] { openWindow<CardWindow>(true); });
    connect(m_close, &QToolButton::clicked, this, [this] { refwin::closeWindow(this); });
    closeOnEscape(this);
}

void MemberListWindow::FormShow()
{
    maximiseInFrame(this);
    // The preset field differs from the clicked one: the list opens by barcode with no
    // direction keyword and the remembered "DESC" waits for the first click on it.
    sortMemory1().field = QStringLiteral("AD");
    sortMemory1().direction = QStringLiteral("DESC");
    // Uses the same guarded path as a title click, so nothing happens while a member row is in
    // edit.
    sortByTitle(QStringLiteral("BARKODNO"));
    m_grid->setFocus();
}

// Returns true, after a message and raising any open entry dialog, when Tuyeler is in edit;
// callers then skip their step.
bool MemberListWindow::entryInProgress()
{
    // Reloading or moving the shared dataset would drop or post the member being entered.
    if (!DM->Tuyeler->isEditing())
        return false;
    msg::showMessage(QStringLiteral("Açık olan üye kaydını önce kaydediniz veya iptal ediniz."));
    if (MemberEntryWindow *w = windowRef<MemberEntryWindow>())
        bringToFront(w);
    return true;
}

// Has no guard of its own; every caller checks entryInProgress first.
void MemberListWindow::load(const data::SqlText &query)
{
    data::apply(query, DM->Tuyeler);
    DM->Tuyeler->open();
}

// An empty field name does nothing. titleClickSort builds the sorted query for the field and
// direction, using sortMemory1 to remember the last field and direction across clicks.
void MemberListWindow::sortByTitle(const QString &field)
{
    if (field.isEmpty() || entryInProgress())
        return;
    titleClickSort(m_grid, DM->Tuyeler, [](const QString &f, const QString &direction) {
        return data::memberListSorted(members::queries::sortBase(), f, direction);
    }, field, sortMemory1());
}

void MemberListWindow::criterionChosen()
{
    // The search box title follows the chosen criterion; an id of -1 gives an empty title through
    // value().
    m_searchGroup->setTitle(kBoxCaptions.value(m_criteriaButtons->checkedId()));
    m_search->setFocus();
}

// Runs on every text change and on Find. The grid's sorted field is cleared because the search
// query replaces the sorted one.
void MemberListWindow::search()
{
    if (entryInProgress())
        return;
    m_grid->setSortedField(QString());
    load(members::queries::memberSearch(m_criteriaButtons->checkedId(), m_search->text()));
}

bool MemberListWindow::eventFilter(QObject *o, QEvent *e)
{
    // A scanner types the digits and Enter: the search has run on the digits already;
    // Enter selects the text so the next scan replaces it.
    if (o == m_search && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_search->selectAll();
            // Consuming Enter keeps it from going any further once the text is selected.
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void MemberListWindow::toggleSearchPanel()
{
    // Showing the panel reloads nothing, so it needs no guard.
    if (m_searchPanel->isHidden()) {
        m_searchPanel->show();
        m_search->setFocus();
        m_search->selectAll();
        return;
    }
    // Hiding reloads the full list, so it is guarded; while a row is in edit, the panel stays
    // visible.
    if (entryInProgress())
        return;
    m_searchPanel->hide();
    m_grid->setSortedField(QString());
    // Base query with no parameters: the whole list, unsorted.
    load({members::queries::searchBase(), {}});
    m_grid->setFocus();
}

void MemberListWindow::goFirst()
{
    // Moving the current row is blocked during an entry, just like reloading.
    if (!entryInProgress())
        DM->Tuyeler->first();
}

void MemberListWindow::goLast()
{
    if (!entryInProgress())
        DM->Tuyeler->last();
}

void MemberListWindow::addMember()
{
    // Not guarded here: with an entry dialog already open, open() only raises it, and it keeps its
    // own row and mode.
    MemberEntryWindow::open(MemberEntryWindow::adding());
}

void MemberListWindow::editMember()
{
    data::Dataset *ds = DM->Tuyeler;
    // An open entry dialog is raised instead, so the row it is editing is not switched for another
    // one.
    if (windowExists<MemberEntryWindow>()) {
        bringToFront(windowRef<MemberEntryWindow>());
        return;
    }
    // Editing needs a current row; a closed dataset or recNo below 0 only gets a message.
    if (!ds->isActive() || ds->recNo() < 0) {
        msg::information(QStringLiteral("Düzeltilecek kayıt bulunamadı!"), QStringLiteral("Uyarı"));
        return;
    }
    MemberEntryWindow::open(MemberEntryWindow::editing());
}

void MemberListWindow::deleteMember()
{
    data::Dataset *ds = DM->Tuyeler;
    if (entryInProgress())
        return;
    if (!ds->isActive() || ds->recNo() < 0) {
        msg::information(QStringLiteral("Silinecek kayıt bulunamadı!"), QStringLiteral("Uyarı"));
        return;
    }
    const QString name = ds->field(QStringLiteral("AD")).toString();
    const QString surname = ds->field(QStringLiteral("SOYAD")).toString();
    if (!msg::question(name + u' ' + surname + QStringLiteral("adlı üyeyi silmek istediğinize emin misiniz?"),
                       QStringLiteral("Uyarı")))
        return;
    // Returned loans do not hold a member back; an unreturned one does.
    DM->QKUOdunc->setParam(QStringLiteral("UYEID"), ds->field(QStringLiteral("UYEID")));
    DM->QKUOdunc->execute();
    if (DM->QKUOdunc->found()) {
        msg::warning(QStringLiteral("Bu Uye (") + name + u' ' + surname
                         + QStringLiteral("), ODUNC  tablosunda bulundugundan bu uye aldigi kitaplari getirmeden bu uyeyi silemezsiniz!"),
                     QStringLiteral("Uyarı"));
        return;
    }
    // Reached only after the confirmation and with no loan row found.
    ds->remove();
}

void MemberListWindow::showLoans()
{
    data::Dataset *ds = DM->Tuyeler;
    if (!ds->isActive() || ds->recNo() < 0) {
        msg::warning(QStringLiteral("Hiç üye kaydı yapılmamış, lütfen üye kaydediniz."), QStringLiteral("Uyarı"));
        return;
    }
    // The member's loans are loaded into QOduncFiltre by id before opening, and the loans window
    // reads them from there.
    const int id = ds->field(QStringLiteral("UYEID")).toInt();
    data::Dataset *q = DM->QOduncFiltre;
    data::apply(members::queries::memberLoans(id), q);
    q->open();
    // A member with no loans gets a message instead of an empty window.
    if (q->isEmpty()) {
        msg::showMessage(QStringLiteral("Bu üye hiç ödünç kitap almamış.."));
        return;
    }
    members::openLoansWindow();
}
