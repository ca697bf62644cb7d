/*
 * Builds the window for printing member cards. A left panel holds the search criteria, the search
 * box and the buttons. On the right, a grid of members found into DM->Quyee sits above a grid of
 * the card list DM->TTempM. Searching rewrites Quyee's query and reopens it. Adding appends a
 * TTempM row that copies the current found member's shared columns. Deleting and emptying act only
 * on TTempM. Printing lays out frmkimlik.fr3 over TTempM and shows it in a preview. Both datasets
 * live on DM, so the window opens them only when they are not already active.
 */
#include "CardWindow.h"
#include "widgets/WindowKit.h"
#include "MemberQueries.h"
#include "catalogue/ReferenceCommon.h"
#include "common/Messages.h"
#include "data/TDM.h"
#include "report/PreviewWindow.h"
#include "shell/ListHabits.h"
#include "shell/WindowRule.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The UYELER columns a card row copies from the found member.
const char *const kCardFields[] = {"UYEID", "OGRENCINO", "SINIFID", "TCKIMLIKNO", "AD",    "SOYAD",   "CEPTEL",
                                   "EPOSTA", "UNVAN_ID", "ADRES",   "SEHIR",      "BARKODNO", "SINIF", "UNVAN"};

// Builds the column list that both grids share: eleven visible columns in one fixed order,
// followed by each name in hiddenFields appended as a hidden column. Only the surname caption and
// the city width differ between callers. For example, the found grid passes "Soyadı", width 90 and
// three hidden ids; the card grid passes "Soyad", width 120 and four hidden ids, including
// MEMBERID.
QList<widgets::GridColumn> memberColumns(const QString &surname, int cityWidth, std::initializer_list<const char *> hiddenFields)
{
    using widgets::col;
    QList<widgets::GridColumn> out{col("BARKODNO", QStringLiteral("Barkod No"), 120), col("AD", QStringLiteral("Adı"), 100),
                                   col("SOYAD", surname, 100),                         col("OGRENCINO", QStringLiteral("Üye No"), 80),
                                   col("TCKIMLIKNO", QStringLiteral("TC Kimlik No"), 100), col("CEPTEL", QStringLiteral("Telefon (1)"), 90),
                                   col("SINIF", QStringLiteral("Sınıf"), 70),           col("UNVAN", QStringLiteral("Ünvan"), 150),
                                   col("EPOSTA", QStringLiteral("E-posta"), 120),       col("ADRES", QStringLiteral("Adres"), 150),
                                   col("SEHIR", QStringLiteral("Şehir"), cityWidth)};
    // Hidden columns go after the visible ones, in the order the caller listed them.
    for (const char *h : hiddenFields)
        out << widgets::hidden(h);
    return out;
}
}

CardWindow::CardWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFUyeKimlik"));
    setWindowTitle(QStringLiteral("Barkodlu Üye Kimlik Yazdırma"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *tabs = new QTabWidget(this);
    outer->addWidget(tabs);
    auto *page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("Üye Kimlik Arama ve Yazdırma"));
    auto *lay = new QHBoxLayout(page);

    // The left panel: criteria, search box and the buttons.
    auto *panel = new QWidget(page);
    panel->setFixedWidth(208);
    auto *side = new QVBoxLayout(panel);
    side->setContentsMargins(0, 0, 0, 0);
    auto *heading = new QLineEdit(QStringLiteral("Üye Bilgileri"), panel);
    heading->setReadOnly(true);
    heading->setFocusPolicy(Qt::NoFocus);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("QLineEdit { background: teal; color: white; font-weight: bold; }"));
    side->addWidget(heading);
    // The question wraps above the items: a group box title would be cut at this width.
    auto *question = new QLabel(QStringLiteral("Üyenin hangi bilgisini arayacaksınız?"), panel);
    question->setWordWrap(true);
    side->addWidget(question);
    // radioGroup fills m_criteria with the five items under an empty title, because the wrapped
    // label above serves as the title. findMembers hands checkedId to cardSearch, so the ids these
    // items get decide which member field is searched.
    QGroupBox *criteria = widgets::radioGroup(panel, QStringLiteral("rg2"), QString(),
                                              {QStringLiteral("Öğrenci/Kişi No"), QStringLiteral("TC Kimlik No"),
                                               QStringLiteral("Adı"), QStringLiteral("Soyadı"), QStringLiteral("Barkod No")},
                                              m_criteria);
    // With no visible group title, the question text gives the criteria group its accessible name.
    criteria->setAccessibleName(question->text());
    side->addWidget(criteria);
    auto *box = new QGroupBox(QStringLiteral(" Barkod Numarası "), panel);
    auto *boxLay = new QVBoxLayout(box);
    m_search = new QLineEdit(box);
    m_search->setObjectName(QStringLiteral("euye"));
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; }"));
    boxLay->addWidget(m_search);
    side->addWidget(box);
    // Each button is added to the side column as soon as it is made, so the order of these calls
    // is the order on screen.
    auto button = [&](const QString &name, const QString &caption, const QString &icon) {
        auto *b = new QPushButton(QIcon(QStringLiteral(":/img/%1.svg").arg(icon)), caption, panel);
        b->setObjectName(name);
        side->addWidget(b);
        return b;
    };
    m_find = button(QStringLiteral("bkitapbul"), QStringLiteral("Üye Kaydını &Bul"), QStringLiteral("ic_ara"));
    m_all = button(QStringLiteral("btnTum"), QStringLiteral("Tümünü Göster"), QStringLiteral("ic_ilk"));
    side->addSpacing(16);
    m_print = button(QStringLiteral("btnYazdir"), QStringLiteral("Tablodan Kimlik Yazdır"), QStringLiteral("ic_yazdir"));
    m_deleteCard = button(QStringLiteral("btnSilTemp"), QStringLiteral("Seçileni Sil"), QStringLiteral("ic_sil"));
    m_empty = button(QStringLiteral("BitBtn4"), QStringLiteral("Barkod Tablosunu Boşalt"), QStringLiteral("ic_sil"));
    // The stretch pushes the close button to the bottom of the panel, apart from the working
    // buttons.
    side->addStretch(1);
    m_close = button(QStringLiteral("BitBtn2"), QStringLiteral("Formu &Kapat"), QStringLiteral("ic_kapat"));
    lay->addWidget(panel);

    // Right: the found members over the card list.
    auto *right = new QVBoxLayout;
    m_found = new widgets::DBGrid(page);
    m_found->setObjectName(QStringLiteral("DBGrid3"));
    // The found grid shows the shared Quyee; the three id columns are hidden but still listed.
    m_found->setDataset(DM->Quyee, memberColumns(QStringLiteral("Soyadı"), 90, {"UYEID", "SINIFID", "UNVAN_ID"}));
    right->addWidget(m_found, 1);
    m_add = new QPushButton(QIcon(QStringLiteral(":/img/ic_ekle.svg")), QStringLiteral("Barkodlu Kimlik Yazdırma Listesine Ekle"), page);
    m_add->setObjectName(QStringLiteral("btnEkle"));
    auto *addRow = new QHBoxLayout;
    addRow->addWidget(m_add);
    addRow->addStretch(1);
    right->addLayout(addRow);
    m_cards = new widgets::DBGrid(page);
    m_cards->setObjectName(QStringLiteral("DBGrid2"));
    // The card grid shows TTempM. MEMBERID is hidden here, and it is not in kCardFields, so
    // addToCards never copies it.
    m_cards->setDataset(DM->TTempM, memberColumns(QStringLiteral("Soyad"), 120, {"MEMBERID", "SINIFID", "UNVAN_ID", "UYEID"}));
    right->addWidget(m_cards, 1);
    lay->addLayout(right, 1);

    connect(m_find, &QPushButton::clicked, this, &CardWindow::findMembers);
    // Enter in the search box runs the same search as the Find button.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        findMembers();
        m_search->selectAll();   // the next scan replaces the text
    });
    connect(m_all, &QPushButton::clicked, this, &CardWindow::showAll);
    connect(m_add, &QPushButton::clicked, this, &CardWindow::addToCards);
    connect(m_deleteCard, &QPushButton::clicked, this, &CardWindow::deleteCard);
    connect(m_empty, &QPushButton::clicked, this, &CardWindow::emptyCards);
    connect(m_print, &QPushButton::clicked, this, &CardWindow::printCards);
    connect(m_close, &QPushButton::clicked, this, [this] { refwin::closeWindow(this); });
    // Picking a criterion sends focus straight back to the search box, ready for typing or a scan.
    connect(m_criteria, &QButtonGroup::idClicked, this, [this] { m_search->setFocus(); });
    closeOnEscape(this);
}

void CardWindow::FormShow()
{
    // Only inactive datasets are opened. One that another window has already opened keeps the
    // query and position it has.
    maximiseInFrame(this);
    // The cast gives the initializer list a single element type, data::Dataset*, for the two DM
    // members.
    for (data::Dataset *ds : {static_cast<data::Dataset *>(DM->Quyee), DM->TTempM})
        if (!ds->isActive())
            ds->open();
    m_search->setFocus();
}

// Checks the criterion item with this id. An id with no button gets null from QButtonGroup::button
// and is ignored.
void CardWindow::setCriterion(int item)
{
    if (QAbstractButton *b = m_criteria->button(item))
        b->setChecked(true);
}

// Each search replaces Quyee's query with one built from the checked criterion and the box text,
// then reopens Quyee.
void CardWindow::findMembers()
{
    // The text is a parameter: a quote is searched for, never run.
    data::apply(members::queries::cardSearch(m_criteria->checkedId(), m_search->text()), DM->Quyee);
    DM->Quyee->open();
}

void CardWindow::showAll()
{
    // The base query with an empty parameter list, so every member is shown.
    data::apply({members::queries::cardSearchBase(), {}}, DM->Quyee);
    DM->Quyee->open();
}

// Appends the current found member to the card list. If Quyee is closed or has no current row
// (recNo below 0), only a message is shown and TTempM is left untouched.
void CardWindow::addToCards()
{
    data::Dataset *found = DM->Quyee;
    if (!found->isActive() || found->recNo() < 0) {
        msg::showMessage(QStringLiteral("Listeye eklenecek üye yok; önce üye kaydını bulunuz."));
        return;
    }
    data::Dataset *cards = DM->TTempM;
    if (!cards->isActive())
        cards->open();
    // After append, each kCardFields column that exists in both datasets is copied, and a column
    // missing from either side is skipped. post then writes the row.
    cards->append();
    try {
        for (const char *name : kCardFields) {
            const QString f = QString::fromLatin1(name);
            if (cards->hasField(f) && found->hasField(f))
                cards->setField(f, found->field(f));
        }
        cards->post();
    } catch (...) {
        if (cards->isEditing())
            cards->cancel();
        throw;
    }
}

// Removes the current card row with no confirmation. It does nothing when TTempM is closed or has
// no current row.
void CardWindow::deleteCard()
{
    data::Dataset *cards = DM->TTempM;
    if (cards->isActive() && cards->recNo() >= 0)
        cards->remove();
}

// The question comes first; answering no leaves everything as it was.
void CardWindow::emptyCards()
{
    if (!msg::question(QStringLiteral("Tüm Geçici barkod tablosunu boşaltmak istediğinize emin misiniz?"), QStringLiteral("Soru")))
        return;
    // The statement has no WHERE, so it removes every TEMPM row, including those other
    // workstations added.
    DM->sorgula(QStringLiteral("DELETE FROM TEMPM"));
    // Closing and reopening makes TTempM and its grid show the table as it now is, empty.
    DM->TTempM->close();
    DM->TTempM->open();
}

// Static and widget-free: it combines the template, the TTempM source with the frxKimlik settings,
// and default sheet settings.
labels::Prepared CardWindow::prepareCards()
{
    // Cards go on plain paper: no start position and no label offset.
    return labels::prepare(QStringLiteral("frmkimlik.fr3"), labels::sourcesWithSettings(QStringLiteral("frxKimlik"), *DM->TTempM),
                           labels::SheetSettings{});
}

void CardWindow::printCards()
{
    // The preview gets the prepared report together with any problem that prepare reported.
    const labels::Prepared p = prepareCards();
    report::showPreview(p.report, QStringLiteral("Üye Kimlik Kartları"), p.problem);
}
