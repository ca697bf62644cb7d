/*
 * Builds the loan desk: a tab widget whose pages lend a copy to a member, take copies back by copy
 * or by member, and list loans, fines, damages and losses with a cancel button each. Every grid
 * shows a dataset of the shared data module DM, and searches refill those datasets through
 * search(). Lends go through lendWithChecks and returns through returnWithOptionalFine and
 * damagedOrLostReturn, and after each one the focus goes back to a search box. eventFilter makes
 * Enter in a search box run its search and select the text, so a scanner can work the desk.
 */
#include "LoanDesk.h"
#include "widgets/WindowKit.h"
#include "DeskQueries.h"
#include "catalogue/BookQueries.h"
#include "Lending.h"
#include "LendFlow.h"
#include "Scan.h"
#include "Returns.h"
#include "widgets/Application.h"
#include "common/Messages.h"
#include "common/Resources.h"
#include "common/Session.h"
#include "widgets/DBControls.h"
#include "data/TDM.h"
#include "members/MemberEntry.h"
#include "members/MemberQueries.h"
#include "shell/ListHabits.h"
#include "shell/WindowRule.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QVBoxLayout>

using widgets::GridColumn;
using widgets::col;
using widgets::hidden;

namespace {
// The checked id indexes these lists. bookCriterionChosen treats ids 7 and 8, Kategori and Dolap
// Adı, as pick-lists instead of typed text.
const QStringList kBookItems = {QStringLiteral("Barkod Numarası"), QStringLiteral("Kitap Adı"), QStringLiteral("Yazar"),
                                QStringLiteral("Yayınevi"), QStringLiteral("Demirbaş No"), QStringLiteral("ISBN Numarası"),
                                QStringLiteral("Anahtar Sözcük"), QStringLiteral("Kategori"), QStringLiteral("Dolap Adı")};
const QStringList kBookCaptions = {QStringLiteral("Barkod Numarası"), QStringLiteral("Kitap Adı"), QStringLiteral("Yazar"),
                                   QStringLiteral("Yayınevi"), QStringLiteral("Demirbaş No"), QStringLiteral("ISBN numarası"),
                                   QStringLiteral("Anahtar Sözcük"), QStringLiteral("Kategori"), QStringLiteral("Dolap Adı")};
// Position 4, Barkod No, is the criterion findMember and findLoans fall back on for a scanned
// card.
const QStringList kMemberItems = {QStringLiteral("Öğrenci/Kişi No"), QStringLiteral("TC Kimlik No"), QStringLiteral("Adı"),
                                  QStringLiteral("Soyadı"), QStringLiteral("Barkod No")};
// Differs from kMemberItems only in the last item's text.
const QStringList kMemberItems2 = {QStringLiteral("Öğrenci/Kişi No"), QStringLiteral("TC Kimlik No"), QStringLiteral("Adı"),
                                   QStringLiteral("Soyadı"), QStringLiteral("Üye Barkod No")};
const QStringList kMemberCaptions = {QStringLiteral("Öğrenci No/Kişi No"), QStringLiteral("TC Kimlik No"), QStringLiteral("Adı"),
                                     QStringLiteral("Soyadı"), QStringLiteral("Üye Barkod No")};
// Also used as the captions of the copy return page's search box.
const QStringList kReturnItems = {QStringLiteral("Barkod Numarası"), QStringLiteral("Kitap Adı"), QStringLiteral("Yazar"),
                                  QStringLiteral("Yayınevi"), QStringLiteral("Demirbaş No"), QStringLiteral("ISBN Numarası")};


// A read-only heading that cannot take focus, so Tab and the scanner's path pass over it.
QLineEdit *navyBox(QWidget *parent, const QString &text)
{
    auto *e = new QLineEdit(text, parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignCenter);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: #000080; color: white; font-weight: bold; }"));
    return e;
}
// The bold font is made 1.15 times larger: 10 points become 11.5.
QLineEdit *searchBox(QWidget *parent, const QString &name, const QString &colour)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: %1; font-weight: bold; }").arg(colour));
    QFont f = e->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    e->setFont(f);
    return e;
}

// The icon, when given, is loaded from the resource path :/img/<icon>.svg.
QPushButton *button(QWidget *parent, const QString &name, const QString &text, const QString &icon = QString())
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    if (!icon.isEmpty())
        b->setIcon(QIcon(QStringLiteral(":/img/%1.svg").arg(icon)));
    // Enter on a focused button presses it: the desk is worked from the keyboard.
    b->setAutoDefault(true);
    return b;
}

// The desk's one way of building a search: criteria, caption box, search box, find button.
struct FinderSpec {
    QString criteria, box, text, find;   // documented control names
    QString criteriaTitle;
    QStringList items;
    // Number of columns the criteria radio group is laid out in.
    int columns;
    QString boxTitle, colour, findText;
    bool findInBox;   // the return pages put the find button beside the search box
};

// With findInBox the find button sits in the box's row. Otherwise only the text is in the box and
// the caller places f.find.
LoanDesk::Finder makeFinder(QWidget *page, const FinderSpec &s)
{
    LoanDesk::Finder f;
    // radioGroup fills f.items with the button group, which wireFinder and every checkedId call
    // use.
    f.criteria = widgets::radioGroup(page, s.criteria, s.criteriaTitle, s.items, f.items, s.columns);
    f.box = new QGroupBox(s.boxTitle, page);
    f.box->setObjectName(s.box);
    f.text = searchBox(f.box, s.text, s.colour);
    f.find = button(page, s.find, s.findText, QStringLiteral("ic_ara"));
    if (s.findInBox) {
        auto *gl = new QHBoxLayout(f.box);
        f.text->setMinimumWidth(220);
        gl->addWidget(f.text);
        gl->addWidget(f.find);
    } else {
        auto *gl = new QVBoxLayout(f.box);
        gl->addWidget(f.text);
    }
    return f;
}

// A current row needs an open dataset positioned on a record. lend and cancelEntry test it before
// reading fields.
bool hasRow(data::Dataset *ds) { return ds->isActive() && ds->recNo() >= 0; }

// Both lists are built once.
const QList<GridColumn> &returnColumns(bool memberPage)
{
    static const QList<GridColumn> book = {
        col("BARKODNO", QStringLiteral("Barkod Numarası"), 118), col("DEMIRBASNO", QStringLiteral("Demirbaş No")),
        col("KITAPADI", QStringLiteral("Kitap Adı"), 200), col("AD", QStringLiteral("Adı")), col("SOYAD", QStringLiteral("Soyadı")),
        col("YAZAR", QStringLiteral("Yazar (1)")), col("YAZAR2", QStringLiteral("Yazar (2)")), col("YAZAR3", QStringLiteral("Yazar (3)")),
        col("YAYINEVI", QStringLiteral("Yayınevi")), col("CILT", QStringLiteral("Cilt")), col("BASKI", QStringLiteral("Baskı")),
        col("ISBN", QStringLiteral("ISBN Numarası")), hidden("KITAPID"), hidden("UYEID"),
        col("ALISTAR", QStringLiteral("Alış Tarihi")), col("GELISTAR", QStringLiteral("Geliş Tarihi")), hidden("GELDIMI"),
        hidden("KULLANICIID")};
    // The member page copies the book list, widens Demirbaş No and Kitap Adı, and shows GELDIMI
    // (index 16, hidden in the book list) as a column.
    static const QList<GridColumn> member = [] {
        QList<GridColumn> c = book;
        c[1].width = 115;
        c[2].width = 279;
        c[16] = col("GELDIMI", QStringLiteral("Geldi mi"));
        return c;
    }();
    return memberPage ? member : book;
}
}

LoanDesk::LoanDesk(QWidget *parent) : QWidget(parent)
{
    initDavrikResources();
    setObjectName(QStringLiteral("TFAnaOdun"));
    setWindowTitle(QStringLiteral("Kitap Ödünç Verme/Geri Alma"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PgOdunc"));
    lay->addWidget(m_pages);

    // Set before the return pages are built, because buildReturnPage binds each page's grid to
    // r.loans.
    m_copyReturn.loans = DM->QOVer;
    m_memberReturn.loans = DM->QOver2;
    m_memberReturn.byMember = true;
    // The tab order is fixed: pageShown reads 0 as lend, 1 as copy return, 2 to 5 as the four
    // lists and 6 as member return.
    m_pages->addTab(buildLendPage(), QStringLiteral("Kitap Ödünç Verme"));
    m_pages->addTab(buildReturnPage(false), QStringLiteral("Kitap Geri Alma"));
    // buildListPage assigns the grid and cancel button through its reference parameters, so they
    // exist when they are connected below.
    m_pages->addTab(buildListPage(m_loanGrid, QStringLiteral("DBGrid1"), DM->QOdunc,
                                  {col("BARKODNO", QStringLiteral("K.Barkod No"), 120), col("KITAPADI", QStringLiteral("Kitap Adı"), 120),
                                   col("AD", QStringLiteral("Üye Adı"), 120), col("SOYAD", QStringLiteral("Üye Soyadı"), 120),
                                   col("YAZAR", QStringLiteral("Yazar(1)"), 120), col("YAYINEVI", QStringLiteral("Yayınevi"), 120),
                                   col("ALISTAR", QStringLiteral("Alış Tarihi")), col("GELISTAR", QStringLiteral("Geliş Tarihi")),
                                   col("GELDIMI", QStringLiteral("Kitap Geldi mi?")), hidden("KITAPID"), hidden("UYEID"),
                                   hidden("KULLANICIID"), col("YAZAR2", QStringLiteral("Yazar(2)"), 120),
                                   col("YAZAR3", QStringLiteral("Yazar(3)"), 120), col("CILT", QStringLiteral("Cilt"), 50),
                                   col("BASKI", QStringLiteral("Baskısı")), col("ISBN", QStringLiteral("ISBN No"), 100),
                                   col("DEMIRBASNO", QStringLiteral("Demirbaş No"), 100),
                                   col("KULLANICIAD", QStringLiteral("Veren Kullanıcı"))},
                                  m_cancelLoan, QStringLiteral("spSilOdunc")),
                    QStringLiteral("Tüm Ödünç Listesi"));
    m_pages->addTab(buildListPage(m_fineGrid, QStringLiteral("DBGrid3"), DM->QCeza,
                                  {col("TARIH", QStringLiteral("Tarih")), col("OGRENCINO", QStringLiteral("Öğrenci/Kişi No")),
                                   col("AD", QStringLiteral("Üye Adı")), col("SOYAD", QStringLiteral("Üye Soyadı")),
                                   col("TCKIMLIKNO", QStringLiteral("TC Kimlik No")), hidden("UYEID"),
                                   col("CEPTEL", QStringLiteral("Telefonu")), col("EPOSTA", QStringLiteral("E-posta")),
                                   hidden("CEZAID"), col("GECIKENGUN", QStringLiteral("Geçiken Gün")),
                                   col("TOPLAM", QStringLiteral("Toplam Ceza"), 0, Qt::AlignRight | Qt::AlignVCenter)},
                                  m_cancelFine, QStringLiteral("spSilCeza")),
                    QStringLiteral("Ceza Listesi"));
    m_pages->addTab(buildListPage(m_damageGrid, QStringLiteral("DBGrid4"), DM->QHasar,
                                  {col("TARIH", QStringLiteral("Tarih")), col("OGRENCINO", QStringLiteral("Kişi/Öğrenci No")),
                                   col("TCKIMLIKNO", QStringLiteral("TC Kimlik No")), col("AD", QStringLiteral("Üye Adı")),
                                   col("SOYAD", QStringLiteral("Üye Soyadı")), col("BARKODNO", QStringLiteral("Barkod No"), 110),
                                   col("KITAPADI", QStringLiteral("Kitap Adı"), 200), col("CILT", QStringLiteral("Cilt")),
                                   hidden("UYEID"), col("CEPTEL", QStringLiteral("Cep Telefonu")),
                                   col("EPOSTA", QStringLiteral("E-Posta Adresi")), col("YAZAR", QStringLiteral("Yazar (1)")),
                                   col("YAZAR2", QStringLiteral("Yazar (2)")), col("YAZAR3", QStringLiteral("Yazar (3)")),
                                   col("YAYINEVI", QStringLiteral("Yayınevi")), col("BASKI", QStringLiteral("BASKI")),
                                   col("ISBN", QStringLiteral("ISBN")), col("DEMIRBASNO", QStringLiteral("Demirbaş No")),
                                   hidden("KITAP_ID"), col("FIYAT", QStringLiteral("Fiyat"), 0, Qt::AlignRight | Qt::AlignVCenter)},
                                  m_cancelDamage, QStringLiteral("spSilHasar")),
                    QStringLiteral("Hasarlayanlar"));
    m_pages->addTab(buildListPage(m_lossGrid, QStringLiteral("DBGrid5"), DM->QKayip,
                                  {col("TARIH", QStringLiteral("Tarih")), col("OGRENCINO", QStringLiteral("Kişi/Öğrenci No")),
                                   col("TCKIMLIKNO", QStringLiteral("TC Kimlik No")), col("AD", QStringLiteral("Üye Adı")),
                                   col("SOYAD", QStringLiteral("Üye Soyadı")), col("BARKODNO", QStringLiteral("Barkod No"), 110),
                                   col("KITAPADI", QStringLiteral("Kitap Adı"), 200), hidden("UYEID"),
                                   col("CEPTEL", QStringLiteral("Telefonu")), col("EPOSTA", QStringLiteral("E-posta Adresi")),
                                   col("YAZAR", QStringLiteral("Yazar (1)")), col("YAZAR2", QStringLiteral("Yazar (2)")),
                                   col("YAZAR3", QStringLiteral("Yazar (3)")), col("YAYINEVI", QStringLiteral("Yayınevi")),
                                   col("CILT", QStringLiteral("Cilt")), col("BASKI", QStringLiteral("Baskı")),
                                   col("ISBN", QStringLiteral("ISBN")), col("DEMIRBASNO", QStringLiteral("Demirbaş No")),
                                   hidden("KITAP_ID"), col("FIYAT", QStringLiteral("Fiyat"), 0, Qt::AlignRight | Qt::AlignVCenter)},
                                  m_cancelLoss, QStringLiteral("spSilKayip")),
                    QStringLiteral("Kaybedenler"));
    m_pages->addTab(buildReturnPage(true), QStringLiteral("Üyenin Aldığı Kitaplar"));

    // buttons keep their whole caption however narrow the frame is
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->ensurePolished();
        b->setMinimumWidth(b->sizeHint().width());
    }
    // These connections come after every page is built, because the cancel buttons only exist once
    // buildListPage has run.
    connect(m_pages, &QTabWidget::currentChanged, this, &LoanDesk::pageShown);
    connect(m_cancelLoan, &QPushButton::clicked, this, &LoanDesk::cancelLoan);
    connect(m_cancelFine, &QPushButton::clicked, this, &LoanDesk::cancelFine);
    connect(m_cancelDamage, &QPushButton::clicked, this, &LoanDesk::cancelDamage);
    connect(m_cancelLoss, &QPushButton::clicked, this, &LoanDesk::cancelLoss);
    closeOnEscape(this);
}


QWidget *LoanDesk::buildLendPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(4, 4, 4, 4);

    // upper half: the book finder
    auto *upper = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *box1 = navyBox(page, QStringLiteral("Verilecek Kitabı Bulunuz"));
    box1->setFixedWidth(250);
    left->addWidget(box1);
    // Object names of criteria, box, text and button, then group title, items, one column, box
    // caption, colour, button text, and the button below the box.
    m_bookFinder = makeFinder(page, {QStringLiteral("rg1"), QStringLiteral("gb1"), QStringLiteral("edbul"), QStringLiteral("bkitapbul"),
                                     QStringLiteral("Neye göre aramak istiyorsunuz?"), kBookItems, 1, QStringLiteral(" Barkod Numarası "),
                                     QStringLiteral("yellow"), QStringLiteral("Kitap Kaydını Bul"), false});
    m_bookFinder.criteria->setFixedWidth(250);
    m_bookFinder.box->setFixedWidth(250);
    // Replaces the text box for category and shelf searches. It starts hidden.
    m_bookChoice = new QComboBox(m_bookFinder.box);
    m_bookChoice->setObjectName(QStringLiteral("cbbul"));
    m_bookChoice->setMaxVisibleItems(15);
    m_bookChoice->hide();
    // Added to the box's vertical layout, below the hidden-or-shown text box.
    m_bookFinder.box->layout()->addWidget(m_bookChoice);
    left->addWidget(m_bookFinder.criteria);
    left->addWidget(m_bookFinder.box);
    left->addWidget(m_bookFinder.find);
    left->addStretch();
    upper->addLayout(left);
    m_bookGrid = new widgets::DBGrid(page);
    m_bookGrid->setObjectName(QStringLiteral("DGKitap"));
    m_bookGrid->setDataset(DM->QKitap,
                        {col("BARKODNO", QStringLiteral("Barkod Numarası"), 120, Qt::AlignCenter),
                         col("DEMIRBASNO", QStringLiteral("Demirbaş No")), col("KITAPADI", QStringLiteral("Kitap Adı"), 200),
                         col("CILT", QStringLiteral("Cilt")), col("KOD", QStringLiteral("Kategori Kodu")),
                         col("KATEGORI", QStringLiteral("Kategori")), col("YAZAR", QStringLiteral("Yazar(1)")),
                         col("YAZAR2", QStringLiteral("Yazar(2)")), col("YAZAR3", QStringLiteral("Yazar(3)")),
                         col("YAYINEVI", QStringLiteral("Yayınevi")), col("DOLAPADI", QStringLiteral("Dolap Adı")),
                         col("FIYAT", QStringLiteral("Fiyat"), 0, Qt::AlignRight | Qt::AlignVCenter),
                         col("PARA_KISA", QStringLiteral("Para Birimi")), col("SAYFASAY", QStringLiteral("Sayfa Sayısı")),
                         col("BASKI", QStringLiteral("Baskı")), col("BASIMTRH", QStringLiteral("Basım Tarihi")),
                         hidden("KATEGORIID"), col("KONUSU", QStringLiteral("Konusu"), 250)});
    upper->addWidget(m_bookGrid, 1);
    lay->addLayout(upper, 1);

    // lower half: the member finder and the lend button
    auto *head = new QHBoxLayout;
    auto *box2 = navyBox(page, QStringLiteral("Kitabı Alacak Üyeyi Bulunuz"));
    box2->setFixedWidth(250);
    head->addWidget(box2);
    m_lend = button(page, QStringLiteral("btnOdunc"), QStringLiteral("Seçilen Kitabı, Seçili Üyeye Ödünç Ver"), QStringLiteral("ic_sec"));
    m_lend->setStyleSheet(QStringLiteral("QPushButton { color: red; font-weight: bold; padding: 4px 12px; }"));
    head->addWidget(m_lend);
    head->addStretch();
    lay->addLayout(head);
    auto *lower = new QHBoxLayout;
    auto *left2 = new QVBoxLayout;
    m_memberFinder = makeFinder(page, {QStringLiteral("rg2"), QStringLiteral("gb2"), QStringLiteral("euye"), QStringLiteral("buyebul"),
                                       QStringLiteral("Üyenin hangi bilgisini arayacaksınız?"), kMemberItems, 2,
                                       QStringLiteral(" Öğrenci No/Kişi No "), QStringLiteral("aqua"), QStringLiteral("Üye Kaydını Bul"), false});
    m_memberFinder.criteria->setFixedWidth(250);
    m_memberFinder.box->setFixedWidth(250);
    left2->addWidget(m_memberFinder.criteria);
    left2->addWidget(m_memberFinder.box);
    auto *buttons = new QHBoxLayout;
    m_close = button(page, QStringLiteral("bkapat"), QStringLiteral("Formu Kapat"), QStringLiteral("ic_kapat"));
    buttons->addWidget(m_memberFinder.find);
    buttons->addWidget(m_close);
    left2->addLayout(buttons);
    left2->addStretch();
    lower->addLayout(left2);
    m_memberGrid = new widgets::DBGrid(page);
    m_memberGrid->setObjectName(QStringLiteral("DGUye"));
    m_memberGrid->setDataset(DM->QUye,
                      {col("OGRENCINO", QStringLiteral("Kişi/Öğrenci No"), 100), col("UNVAN", QStringLiteral("Ünvan")),
                       col("AD", QStringLiteral("Adı")), col("SOYAD", QStringLiteral("Soyadı")),
                       col("TCKIMLIKNO", QStringLiteral("TC Kimlik No")), col("EPOSTA", QStringLiteral("E-posta")),
                       col("CEPTEL", QStringLiteral("Telefon")), col("SURE", QStringLiteral("Süre (Gün)")),
                       col("GUNBASCEZA", QStringLiteral("Ceza (Gün Başına)"), 115, Qt::AlignRight | Qt::AlignVCenter),
                       col("MAKSKITAP", QStringLiteral("Maks .Kitap")), col("ADRES", QStringLiteral("Adres")),
                       col("SEHIR", QStringLiteral("Şehir"))});
    lower->addWidget(m_memberGrid, 1);
    lay->addLayout(lower, 1);

    // the scanner's way through the page: book box, member box, lend button
    setTabOrder(m_bookFinder.text, m_memberFinder.text);
    setTabOrder(m_memberFinder.text, m_lend);
    // The combo is filtered too, so Enter on a chosen category or shelf runs findBook.
    m_bookChoice->installEventFilter(this);
    wireFinder(m_bookFinder, &LoanDesk::bookCriterionChosen, &LoanDesk::findBook);
    wireFinder(m_memberFinder, &LoanDesk::memberCriterionChosen, &LoanDesk::findMember);
    connect(m_lend, &QPushButton::clicked, this, &LoanDesk::lend);
    connect(m_close, &QPushButton::clicked, this, &LoanDesk::closeDesk);
    return page;
}

void LoanDesk::wireFinder(Finder &f, void (LoanDesk::*chosen)(), void (LoanDesk::*find)())
{
    f.text->installEventFilter(this);
    // Only the toggle that turns a button on runs the handler, so changing the criterion calls it
    // once and not twice.
    connect(f.items, &QButtonGroup::idToggled, this, [this, chosen](int, bool on) {
        if (on)
            (this->*chosen)();
    });
    connect(f.find, &QPushButton::clicked, this, find);
}

QWidget *LoanDesk::buildReturnPage(bool byMember)
{
    // r is a member of the desk, so the lambdas below that capture it by reference stay valid as
    // long as the desk.
    ReturnPage &r = byMember ? m_memberReturn : m_copyReturn;
    auto *page = new QWidget;
    page->setObjectName(byMember ? QStringLiteral("TabSheet7") : QStringLiteral("TabSheet2"));
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(4, 4, 4, 4);
    auto *top = new QHBoxLayout;
    r.finder = byMember ? makeFinder(page, {QStringLiteral("rg3"), QStringLiteral("gb3"), QStringLiteral("euye2"), QStringLiteral("buye2"),
                                            QStringLiteral("Üyenin hangi bilgisini arayacaksınız?"), kMemberItems2, 2,
                                            QStringLiteral(" Öğrenci No/Kişi No "), QStringLiteral("aqua"), QStringLiteral("Üye Bul"), true})
                        : makeFinder(page, {QStringLiteral("rg5"), QStringLiteral("gr5"), QStringLiteral("ebul"), QStringLiteral("bkbul"),
                                            QStringLiteral(" Kitap  Arama Kriterleri "), kReturnItems, 2,
                                            QStringLiteral(" Barkod Numarası "), QStringLiteral("yellow"), QStringLiteral("Kitap Bul"), true});
    top->addWidget(r.finder.criteria);
    top->addWidget(r.finder.box);
    top->addStretch();
    lay->addLayout(top);
    auto *acts = new QHBoxLayout;
    r.giveBack = button(page, byMember ? QStringLiteral("buyegerial") : QStringLiteral("bgerial"), QStringLiteral("Seçilen Kitabı Geri Al"),
                        QStringLiteral("ic_kutuphanede"));
    r.giveBack->setStyleSheet(QStringLiteral("QPushButton { font-weight: bold; }"));
    r.damaged = button(page, byMember ? QStringLiteral("bhasar2") : QStringLiteral("bHasar"), QStringLiteral("Hasarlı Olarak Geri Al"));
    r.lost = button(page, byMember ? QStringLiteral("bkayip2") : QStringLiteral("BKayip"), QStringLiteral("Kaybedilen Listesine Ekle"));
    r.close = button(page, byMember ? QStringLiteral("BitBtn2") : QStringLiteral("BitBtn1"), QStringLiteral("Formu Kapat"), QStringLiteral("ic_kapat"));
    for (QPushButton *x : {r.giveBack, r.damaged, r.lost, r.close})
        acts->addWidget(x);
    acts->addStretch();
    lay->addLayout(acts);
    r.grid = new widgets::DBGrid(page);
    r.grid->setObjectName(byMember ? QStringLiteral("DBGrid6") : QStringLiteral("DBGrid2"));
    r.grid->setDataset(r.loans, returnColumns(byMember));
    lay->addWidget(r.grid, 1);

    setTabOrder(r.finder.text, r.giveBack);
    // A reference to a namespace-level list, so the lambda's capture by reference outlives this
    // function.
    const QStringList &captions = byMember ? kMemberCaptions : kReturnItems;
    r.finder.text->installEventFilter(this);
    // The box's caption follows the chosen criterion: kMemberCaptions on the member page,
    // kReturnItems on the copy page.
    connect(r.finder.items, &QButtonGroup::idToggled, this, [&r, &captions](int item, bool on) {
        if (on)
            r.finder.box->setTitle(captions.value(item));
    });
    // Each button works on its own page's finder and dataset through r.
    connect(r.finder.find, &QPushButton::clicked, this, [this, &r] { findLoans(r); });
    connect(r.giveBack, &QPushButton::clicked, this, [this, &r] { returnSelected(r); });
    connect(r.damaged, &QPushButton::clicked, this, [this, &r] { returnDamagedOrLost(r, false); });
    connect(r.lost, &QPushButton::clicked, this, [this, &r] { returnDamagedOrLost(r, true); });
    connect(r.close, &QPushButton::clicked, this, &LoanDesk::closeDesk);
    return page;
}

// grid and cancel are reference parameters, set to the new widgets so the constructor can keep and
// connect them. Every list page's close button is named spKapat.
QWidget *LoanDesk::buildListPage(widgets::DBGrid *&grid, const QString &gridName, data::Dataset *ds,
                                  const QList<GridColumn> &columns, QPushButton *&cancel, const QString &cancelName)
{
    auto *page = new QWidget;
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(4, 4, 4, 4);
    grid = new widgets::DBGrid(page);
    grid->setObjectName(gridName);
    grid->setDataset(ds, columns);
    lay->addWidget(grid, 1);
    auto *bar = new QHBoxLayout;
    auto *nav = new widgets::DBNavigator(page);
    nav->setDataset(ds);
    bar->addWidget(nav);
    cancel = button(page, cancelName, QStringLiteral("İptal Et"), QStringLiteral("ic_iptal"));
    auto *close = button(page, QStringLiteral("spKapat"), QStringLiteral("Kapat"), QStringLiteral("ic_kapat"));
    connect(close, &QPushButton::clicked, this, &LoanDesk::closeDesk);
    bar->addWidget(cancel);
    bar->addWidget(close);
    bar->addStretch();
    lay->addLayout(bar);
    return page;
}

// Opens on the lend page with the book search box ready for a scan.
void LoanDesk::FormShow()
{
    maximiseInFrame(this);
    m_pages->setCurrentIndex(0);
    m_bookFinder.text->setFocus();
}

void LoanDesk::showPage(int index) { m_pages->setCurrentIndex(index); }

void LoanDesk::closeDesk()
{
    // Inside an MDI frame the sub-window is closed, so the frame goes too. Otherwise the widget
    // closes itself.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

// On error the dataset is closed, so its grid shows nothing instead of the last result, and false
// tells the caller to stop.
bool LoanDesk::search(data::Dataset *ds, const data::SqlText &query)
{
    try {
        data::apply(query, ds);
        ds->open();
        return true;
    } catch (const std::exception &e) {
        ds->close();
        Application::showException(e);
        return false;
    }
}

bool LoanDesk::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter runs the box's search and selects its text, so the next scan replaces it.
            if (o == m_bookFinder.text || o == m_bookChoice)
                findBook();
            else if (o == m_memberFinder.text)
                findMember();
            else if (o == m_copyReturn.finder.text)
                findLoans(m_copyReturn);
            else if (o == m_memberReturn.finder.text)
                findLoans(m_memberReturn);
            else
                return QWidget::eventFilter(o, e);
            // The category combo is no line edit, so nothing is selected there.
            if (auto *box = qobject_cast<QLineEdit *>(o))
                box->selectAll();
            // The Enter is consumed here and goes no further.
            return true;
        }
    }
    // Boxes and keys not handled above go on to QWidget's handling.
    return QWidget::eventFilter(o, e);
}

// ---------------------------------------------------------------- page 0

void LoanDesk::bookCriterionChosen()
{
    // Ids below 7 search typed text. 7 fills the combo from TKategori's KATEGORI and 8 from
    // TDolap's DOLAPADI.
    const int item = m_bookFinder.items->checkedId();
    m_bookFinder.box->setTitle(kBookCaptions.value(item));
    if (item < 7) {
        m_bookChoice->hide();
        m_bookFinder.text->show();
        m_bookFinder.text->setFocus();
        return;
    }
    m_bookFinder.text->hide();
    m_bookChoice->clear();
    data::Dataset *list = item == 7 ? DM->TKategori : DM->TDolap;
    const QString field = item == 7 ? QStringLiteral("KATEGORI") : QStringLiteral("DOLAPADI");
    try {
        // Opened only when closed, then fully fetched, so rowCount covers every row and the combo
        // gets all entries.
        if (!list->isActive())
            list->open();
        list->fetchAll();
        const int c = list->fieldIndex(field);
        for (int r = 0; r < list->rowCount(); ++r)
            m_bookChoice->addItem(list->value(r, c).toString());
    } catch (const std::exception &e) {
        // After a failure the combo keeps the rows added before it and is still shown.
        Application::showException(e);
    }
    m_bookChoice->show();
    m_bookChoice->setFocus();
    // The first entry is selected, or none (-1) when the list is empty.
    m_bookChoice->setCurrentIndex(m_bookChoice->count() ? 0 : -1);
}

void LoanDesk::findBook()
{
    const int item = m_bookFinder.items->checkedId();
    const QString text = m_bookFinder.text->text();
    // Both the typed text and the combo's text are passed, and deskBookSearch picks by item.
    search(DM->QKitap, circulation::queries::deskBookSearch(*DM, item, text, m_bookChoice->currentText()));
}

void LoanDesk::memberCriterionChosen()
{
    m_memberFinder.box->setTitle(kMemberCaptions.value(m_memberFinder.items->checkedId()));
}

void LoanDesk::findMember()
{
    const int item = m_memberFinder.items->checkedId();
    const QString text = m_memberFinder.text->text();
    // A scanned member card is found whatever the chosen criterion.
    if (item != 4 && circulation::scan::looksLikeBarcode(text)) {
        // With criterion Adı and a scanned card code, the code is first searched as a barcode. A
        // hit ends here, and a miss falls through to the search by name.
        if (!search(DM->QUye, members::queries::memberSearch(4, text)))
            return;
        // A failed query returns above without the add-member question.
        if (!DM->QUye->isEmpty())
            return;
    }
    if (!search(DM->QUye, members::queries::memberSearch(item, text)))
        return;
    // Only when every search came back empty is the operator offered a new member.
    if (!DM->QUye->isEmpty())
        return;
    // No is the default: the scanner's next Enter must not open the new-member dialog.
    if (msg::questionDefaultNo(QStringLiteral("Bu üye bulunamadı arama kriterini doğru seçtiğinizden emin olunuz, eminseniz yeni üye eklemek ister misiniz?"),
                      QStringLiteral("Uyarı")))
        addMemberThroughEntryDialog();
}

void LoanDesk::lend()
{
    // Whatever the outcome, the next book comes from the scanner: left on this button, a
    // scan's Enter would offer the same loan again.
    struct Refocus {
        // The destructor runs on every path out of lend, including the early warning, so the focus
        // always goes back to the book box.
        LoanDesk *desk;
        ~Refocus() { desk->readyForScan(desk->m_bookFinder.text); }
    } refocus{this};
    data::Dataset *books = DM->QKitap, *members = DM->QUye;
    if (!hasRow(books) || !hasRow(members)) {
        msg::warning(QStringLiteral("Lütfen bir Kitap ve Üye seçiniz"), QStringLiteral("Uyarı"));
        return;
    }
    // confirm is true, so this desk always asks. The outcome is not read, because lendWithChecks
    // shows its own boxes.
    circulation::lendWithChecks(circulation::copyFrom(books), circulation::memberFrom(members), true);
}

// ---------------------------------------------------------------- pages 1 and 6

void LoanDesk::findLoans(ReturnPage &page)
{
    const QString text = page.finder.text->text();
    if (text.isEmpty()) {
        msg::warning(QStringLiteral("Lütfen aranılacak alanı boş bırakmayınız"), QStringLiteral("Uyarı"));
        return;
    }
    const int item = page.finder.items->checkedId();
    // On the member page a scanned card is tried as a barcode (criterion 4) first, and only a
    // non-empty result stops. The copy page always uses the chosen criterion.
    if (page.byMember && item != 4 && circulation::scan::looksLikeBarcode(text)) {
        search(page.loans, circulation::queries::returnByMember(4, text));
        if (page.loans->isActive() && !page.loans->isEmpty())
            return;
    }
    // The grid fetches the rest as it scrolls: a search matching thousands of open loans
    // shows its first screen at once.
    search(page.loans, page.byMember ? circulation::queries::returnByMember(item, text) : circulation::queries::returnByCopy(item, text));
}

// After a lend or a return the focus goes to the page's search box: left on the button,
// the next scan's Enter would press it again.
void LoanDesk::readyForScan(QLineEdit *box)
{
    // When category or shelf is chosen the book box is hidden, so the combo takes the focus
    // instead.
    if (box == m_bookFinder.text && box->isHidden()) {   // searching by category or shelf
        m_bookChoice->setFocus();
        return;
    }
    box->setFocus();
    box->selectAll();
}

void LoanDesk::returnSelected(ReturnPage &page)
{
    // Returns the current row of this page's loans dataset.
    circulation::returnWithOptionalFine(page.loans);
    readyForScan(page.finder.text);
}

void LoanDesk::returnDamagedOrLost(ReturnPage &page, bool lost)
{
    // Tells damagedOrLostReturn which page it works for, by member or by copy.
    circulation::damagedOrLostReturn(page.loans, lost ? circulation::Record::Lost : circulation::Record::Damaged,
                                     page.byMember ? circulation::Form::MemberPage : circulation::Form::BookPage);
    readyForScan(page.finder.text);
}

// ---------------------------------------------------------------- pages 2–5

void LoanDesk::pageShown(int index)
{
    // a search page takes the scanner's input at once
    if (QLineEdit *box = index == 0 ? m_bookFinder.text : index == 1 ? m_copyReturn.finder.text : index == 6 ? m_memberReturn.finder.text : nullptr) {
        box->setFocus();
        box->selectAll();
        return;
    }
    // Entries 0 to 3 match tabs 2 to 5, so lists[index - 2] picks the dataset of the tab shown.
    data::Dataset *lists[] = {DM->QOdunc, DM->QCeza, DM->QHasar, DM->QKayip};
    // Tabs 0, 1 and 6 returned above. Any index outside 2 to 5 has no list to refresh.
    if (index < 2 || index > 5)
        return;
    try {
        // Requeried on every visit, so the list shows lends, returns and cancels made since it was
        // last opened.
        lists[index - 2]->requery();
    } catch (const std::exception &e) {
        Application::showException(e);
    }
}

void LoanDesk::cancelEntry(const QString &question, data::Command *del, const QString &param, data::Dataset *list,
                            const QString &field)
{
    if (!msg::question(question, QStringLiteral("Geri Al")))
        return;
    try {
        // With no current row the key sent is 0.
        del->setParam(param, hasRow(list) ? list->field(field).toInt() : 0);
        del->execute();
        // Requeried after the delete, so the grid drops the cancelled row.
        list->requery();
    } catch (const std::exception &e) {
        Application::showException(e);
    }
}

void LoanDesk::cancelLoan()
{
    // Loans are cancelled through OduncSil, keyed by the ODUNCID of QOdunc's current row.
    cancelEntry(QStringLiteral("Bu ODUNC islemini Geri Almak istediginize emin misiniz?"), DM->OduncSil,
                QStringLiteral("ODUNCID"), DM->QOdunc, QStringLiteral("ODUNCID"));
}

void LoanDesk::cancelFine()
{
    // Fines use QCezaSil with CEZAID. Damages and losses below follow the same pattern with their
    // own keys.
    cancelEntry(QStringLiteral("Bu CEZA işlemini Geri Almak istediğinize emin misiniz?"), DM->QCezaSil,
                QStringLiteral("CEZAID"), DM->QCeza, QStringLiteral("CEZAID"));
}

void LoanDesk::cancelDamage()
{
    cancelEntry(QStringLiteral("Bu HASARLANMA islemini Geri Almak istediğinize emin misiniz?"), DM->QHasarSil,
                QStringLiteral("HASARID"), DM->QHasar, QStringLiteral("HASARID"));
}

void LoanDesk::cancelLoss()
{
    cancelEntry(QStringLiteral("Bu KAYIP islemini Geri Almak istediğinize emin misiniz?"), DM->QKayipSil,
                QStringLiteral("KAYIPID"), DM->QKayip, QStringLiteral("KAYIPID"));
}
