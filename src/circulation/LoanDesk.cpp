#include "LoanDesk.h"
#include "Lending.h"
#include "Returns.h"
#include "widgets/Application.h"
#include "common/Messages.h"
#include "common/Resources.h"
#include "common/Session.h"
#include "common/Text.h"
#include "widgets/DBControls.h"
#include "data/TDM.h"
#include "members/MemberEntry.h"
#include "shell/ListHabits.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QVBoxLayout>

using widgets::GridColumn;

namespace {
const QStringList kBookItems = {QStringLiteral("Barkod Numarası"), QStringLiteral("Kitap Adı"), QStringLiteral("Yazar"),
                                QStringLiteral("Yayınevi"), QStringLiteral("Demirbaş No"), QStringLiteral("ISBN Numarası"),
                                QStringLiteral("Anahtar Sözcük"), QStringLiteral("Kategori"), QStringLiteral("Dolap Adı")};
const QStringList kBookCaptions = {QStringLiteral("Barkod Numarası"), QStringLiteral("Kitap Adı"), QStringLiteral("Yazar"),
                                   QStringLiteral("Yayınevi"), QStringLiteral("Demirbaş No"), QStringLiteral("ISBN numarası"),
                                   QStringLiteral("Anahtar Sözcük"), QStringLiteral("Kategori"), QStringLiteral("Dolap Adı")};
const QStringList kMemberItems = {QStringLiteral("Öğrenci/Kişi No"), QStringLiteral("TC Kimlik No"), QStringLiteral("Adı"),
                                  QStringLiteral("Soyadı"), QStringLiteral("Barkod No")};
const QStringList kMemberItems2 = {QStringLiteral("Öğrenci/Kişi No"), QStringLiteral("TC Kimlik No"), QStringLiteral("Adı"),
                                   QStringLiteral("Soyadı"), QStringLiteral("Üye Barkod No")};
const QStringList kMemberCaptions = {QStringLiteral("Öğrenci No/Kişi No"), QStringLiteral("TC Kimlik No"), QStringLiteral("Adı"),
                                     QStringLiteral("Soyadı"), QStringLiteral("Üye Barkod No")};
const QStringList kReturnItems = {QStringLiteral("Barkod Numarası"), QStringLiteral("Kitap Adı"), QStringLiteral("Yazar"),
                                  QStringLiteral("Yayınevi"), QStringLiteral("Demirbaş No"), QStringLiteral("ISBN Numarası")};

GridColumn col(const char *field, const QString &title, int width = 0, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter)
{
    return {QString::fromLatin1(field), title, width, a, true};
}
GridColumn hidden(const char *field) { return {QString::fromLatin1(field), QString(), 0, Qt::AlignLeft | Qt::AlignVCenter, false}; }

QLineEdit *navyBox(QWidget *parent, const QString &text)
{
    auto *e = new QLineEdit(text, parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignCenter);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: #000080; color: white; font-weight: bold; }"));
    return e;
}

QGroupBox *radioGroup(QWidget *parent, const QString &name, const QString &title, const QStringList &items,
                      QButtonGroup *&group, int columns = 1)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto *lay = new QGridLayout(box);
    lay->setContentsMargins(6, 4, 6, 4);
    lay->setVerticalSpacing(2);
    group = new QButtonGroup(box);
    const int rows = (int(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto *r = new QRadioButton(items[i], box);
        r->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
        group->addButton(r, i);
        lay->addWidget(r, i % rows, i / rows);
    }
    group->button(0)->setChecked(true);
    return box;
}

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

bool hasRow(data::Dataset *ds) { return ds->isActive() && ds->recNo() >= 0; }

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

QString LoanDesk::bookSearchSql(int item, const QString &text, const QString &choice)
{
    const QString t = SqlEscape(text);
    const QString u = SqlEscape(TurkishUpper(text));
    const QString c = SqlEscape(TurkishUpper(choice));
    QString sql = QStringLiteral("SELECT  K.KITAP_ID, KA.KOD, K.BARKODNO, K.DEMIRBASNO, K.KITAPADI, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, D.DOLAPADI, KA.KATEGORI, K.FIYAT, P.PARA_KISA, K.SAYFASAY, K.CILT, K.BASKI, K.BASIMTRH, K.KONUSU, K.KATEGORIID ")
                + QStringLiteral(" FROM KITAP K, DOLAP D, PARA P, KATEGORI KA WHERE (K.KATEGORIID=KA.KATEGORIID) AND (K.DOLAPID=D.DOLAPID) AND  (K.PARAID=P.PARA_ID)");
    switch (item) {
    case 0: sql += QStringLiteral(" AND K.BARKODNO='") + t + QStringLiteral("' ORDER BY BARKODNO"); break;
    case 1: sql += QStringLiteral(" AND (upper(K.KITAPADI collate PXW_TURK) LIKE '") + u + QStringLiteral("%') order by KITAPADI"); break;
    case 2:
        sql += QStringLiteral(" AND ((upper(K.YAZAR collate PXW_TURK) LIKE '") + u
             + QStringLiteral("%') OR (upper(K.YAZAR2 collate PXW_TURK) LIKE '%") + u
             + QStringLiteral("%') OR (upper(K.YAZAR3 collate PXW_TURK) LIKE '%") + u + QStringLiteral("%'))  ");
        break;
    case 3: sql += QStringLiteral(" AND (upper(K.YAYINEVI collate PXW_TURK) LIKE '") + u + QStringLiteral("%') ORDER BY YAYINEVI"); break;
    case 4: sql += QStringLiteral(" AND UPPER(K.DEMIRBASNO collate PXW_TURK) ='") + u + u'\''; break;
    case 5: sql += QStringLiteral(" AND (upper(K.ISBN collate PXW_TURK) LIKE '") + u + QStringLiteral("%')"); break;
    case 6: sql += QStringLiteral(" AND (upper(K.KONUSU collate PXW_TURK) LIKE '%") + u + QStringLiteral("%')"); break;
    case 7: sql += QStringLiteral(" AND UPPER(KA.KATEGORI collate PXW_TURK) ='") + c + u'\''; break;
    case 8: sql += QStringLiteral(" AND UPPER(D.DOLAPADI collate PXW_TURK) ='") + c + u'\''; break;
    default: break;
    }
    return sql;
}

QString LoanDesk::memberSearchSql(int item, const QString &text)
{
    const QString t = SqlEscape(text);
    const QString u = SqlEscape(TurkishUpper(text));
    QString sql = QStringLiteral("select U.UYEID, U.AD, U.BARKODNO,  U.SOYAD, U.SINIFID, U.UNVAN_ID, U.TCKIMLIKNO, U.OGRENCINO, U.EPOSTA, U.CEPTEL,U. ADRES, U.SEHIR, UN.UNVAN, UN.SURE, UN.GUNBASCEZA,UN.MAKSKITAP ")
                + QStringLiteral("from UYELER U, SINIF S,  UNVAN UN WHERE U.UNVAN_ID= UN.UNVAN_ID AND U.SINIFID=S.SINIFID ");
    switch (item) {
    case 0: sql += QStringLiteral(" AND U.OGRENCINO='") + t + u'\''; break;
    case 1: sql += QStringLiteral(" AND U.TCKIMLIKNO='") + t + u'\''; break;
    case 2: sql += QStringLiteral(" AND (upper(U.AD collate PXW_TURK) LIKE '") + u + QStringLiteral("%')"); break;
    case 3: sql += QStringLiteral(" AND (upper(U.SOYAD collate PXW_TURK) LIKE '") + u + QStringLiteral("%')"); break;
    case 4: sql += QStringLiteral(" AND U.BARKODNO='") + u + u'\''; break;
    default: break;
    }
    return sql;
}

QString LoanDesk::returnByCopySql(int item, const QString &text)
{
    const QString t = SqlEscape(text);
    const QString u = SqlEscape(TurkishUpper(text));
    QString sql = QStringLiteral("select K.KITAPADI, U.UYEID, U.AD, U.SOYAD, U.UNVAN_ID, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, ")
                + QStringLiteral(" O.UYEID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.KULLANICIID, O.ODUNCID from ODUNC O, KITAP K, UYELER U, KULLANICI KU ")
                + QStringLiteral(" WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID AND O.GELDIMI=0 ");
    switch (item) {
    case 0: sql += QStringLiteral(" AND K.BARKODNO='") + t + u'\''; break;
    case 1: sql += QStringLiteral("AND (upper(K.KITAPADI collate PXW_TURK) LIKE '%") + u + QStringLiteral("%')"); break;
    case 2:
        sql += QStringLiteral(" AND ((upper(K.YAZAR collate PXW_TURK) LIKE '%") + u
             + QStringLiteral("%') OR (upper(K.YAZAR2 collate PXW_TURK) LIKE '%") + u
             + QStringLiteral("%') OR (upper(K.YAZAR3 collate PXW_TURK) LIKE '%") + u + QStringLiteral("%'))  ");
        break;
    case 3: sql += QStringLiteral("AND (upper(K.YAYINEVI collate PXW_TURK) LIKE '%") + u + QStringLiteral("%')"); break;
    case 4: sql += QStringLiteral("AND UPPER(K.DEMIRBASNO collate PXW_TURK) ='") + u + u'\''; break;
    case 5: sql += QStringLiteral("AND K.ISBN ='") + t + u'\''; break;
    default: break;
    }
    return sql;
}

QString LoanDesk::returnByMemberSql(int item, const QString &text)
{
    const QString t = SqlEscape(text);
    const QString u = SqlEscape(TurkishUpper(text));
    QString sql = QStringLiteral("select K.KITAPADI, U.BARKODNO,  U.UYEID, U.AD, U.SOYAD, U.UNVAN_ID, K.YAZAR, K.YAZAR2, K.YAZAR3, K.YAYINEVI, K.DEMIRBASNO, K.CILT, K.BASKI, K.ISBN, O.KITAPID, ")
                + QStringLiteral(" O.UYEID, O.BARKODNO, O.GELISTAR, O.ALISTAR, O.GELDIMI, O.KULLANICIID, O.ODUNCID from ODUNC O, KITAP K, UYELER U, KULLANICI KU ")
                + QStringLiteral(" WHERE O.UYEID=U.UYEID AND O.KITAPID=K.KITAP_ID AND KU.KULLANICIID=O.KULLANICIID AND GELDIMI=0 ");
    switch (item) {
    case 0: sql += QStringLiteral(" AND U.OGRENCINO='") + t + u'\''; break;
    case 1: sql += QStringLiteral("AND  U.TCKIMLIKNO='") + t + u'\''; break;
    case 2: sql += QStringLiteral("AND (upper(U.AD collate PXW_TURK) LIKE '%") + u + QStringLiteral("%')"); break;
    case 3: sql += QStringLiteral("AND (upper(U.SOYAD collate PXW_TURK) LIKE '%") + u + QStringLiteral("%')"); break;
    case 4: sql += QStringLiteral("AND (U.BARKODNO ='") + t + QStringLiteral("')"); break;
    default: break;
    }
    return sql;
}

LoanDesk::LoanDesk(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFAnaOdun"));
    initDavrikResources();
    setObjectName(QStringLiteral("FAnaOdun"));
    setWindowTitle(QStringLiteral("Kitap Ödünç Verme/Geri Alma"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    PgOdunc = new QTabWidget(this);
    PgOdunc->setObjectName(QStringLiteral("PgOdunc"));
    lay->addWidget(PgOdunc);

    PgOdunc->addTab(buildLendPage(), QStringLiteral("Kitap Ödünç Verme"));
    PgOdunc->addTab(buildReturnByCopyPage(), QStringLiteral("Kitap Geri Alma"));
    PgOdunc->addTab(buildListPage(DBGrid1, DM->QOdunc,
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
                                  spSilOdunc, QStringLiteral("spSilOdunc")),
                    QStringLiteral("Tüm Ödünç Listesi"));
    PgOdunc->addTab(buildListPage(DBGrid3, DM->QCeza,
                                  {col("TARIH", QStringLiteral("Tarih")), col("OGRENCINO", QStringLiteral("Öğrenci/Kişi No")),
                                   col("AD", QStringLiteral("Üye Adı")), col("SOYAD", QStringLiteral("Üye Soyadı")),
                                   col("TCKIMLIKNO", QStringLiteral("TC Kimlik No")), hidden("UYEID"),
                                   col("CEPTEL", QStringLiteral("Telefonu")), col("EPOSTA", QStringLiteral("E-posta")),
                                   hidden("CEZAID"), col("GECIKENGUN", QStringLiteral("Geçiken Gün")),
                                   col("TOPLAM", QStringLiteral("Toplam Ceza"), 0, Qt::AlignRight | Qt::AlignVCenter)},
                                  spSilCeza, QStringLiteral("spSilCeza")),
                    QStringLiteral("Ceza Listesi"));
    PgOdunc->addTab(buildListPage(DBGrid4, DM->QHasar,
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
                                  spSilHasar, QStringLiteral("spSilHasar")),
                    QStringLiteral("Hasarlayanlar"));
    PgOdunc->addTab(buildListPage(DBGrid5, DM->QKayip,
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
                                  spSilKayip, QStringLiteral("spSilKayip")),
                    QStringLiteral("Kaybedenler"));
    PgOdunc->addTab(buildReturnByMemberPage(), QStringLiteral("Üyenin Aldığı Kitaplar"));

    // buttons keep their whole caption however narrow the frame is
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->ensurePolished();
        b->setMinimumWidth(b->sizeHint().width());
    }
    connect(PgOdunc, &QTabWidget::currentChanged, this, &LoanDesk::pageShown);
    connect(spSilOdunc, &QPushButton::clicked, this, &LoanDesk::spSilOduncClick);
    connect(spSilCeza, &QPushButton::clicked, this, &LoanDesk::spSilCezaClick);
    connect(spSilHasar, &QPushButton::clicked, this, &LoanDesk::spSilHasarClick);
    connect(spSilKayip, &QPushButton::clicked, this, &LoanDesk::spSilKayipClick);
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
    rg1 = radioGroup(page, QStringLiteral("rg1"), QStringLiteral("Neye göre aramak istiyorsunuz?"), kBookItems, rg1Buttons);
    rg1->setFixedWidth(250);
    left->addWidget(rg1);
    gb1 = new QGroupBox(QStringLiteral(" Barkod Numarası "), page);
    gb1->setObjectName(QStringLiteral("gb1"));
    gb1->setFixedWidth(250);
    auto *gl = new QVBoxLayout(gb1);
    edbul = searchBox(gb1, QStringLiteral("edbul"), QStringLiteral("yellow"));
    cbbul = new QComboBox(gb1);
    cbbul->setObjectName(QStringLiteral("cbbul"));
    cbbul->setMaxVisibleItems(15);
    cbbul->hide();
    gl->addWidget(edbul);
    gl->addWidget(cbbul);
    left->addWidget(gb1);
    bkitapbul = button(page, QStringLiteral("bkitapbul"), QStringLiteral("Kitap Kaydını Bul"), QStringLiteral("ic_ara"));
    left->addWidget(bkitapbul);
    left->addStretch();
    upper->addLayout(left);
    DGKitap = new widgets::DBGrid(page);
    DGKitap->setObjectName(QStringLiteral("DGKitap"));
    DGKitap->setDataset(DM->QKitap,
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
    upper->addWidget(DGKitap, 1);
    lay->addLayout(upper, 1);

    // lower half: the member finder and the lend button
    auto *head = new QHBoxLayout;
    auto *box2 = navyBox(page, QStringLiteral("Kitabı Alacak Üyeyi Bulunuz"));
    box2->setFixedWidth(250);
    head->addWidget(box2);
    btnOdunc = button(page, QStringLiteral("btnOdunc"), QStringLiteral("Seçilen Kitabı, Seçili Üyeye Ödünç Ver"), QStringLiteral("ic_sec"));
    btnOdunc->setStyleSheet(QStringLiteral("QPushButton { color: red; font-weight: bold; padding: 4px 12px; }"));
    head->addWidget(btnOdunc);
    head->addStretch();
    lay->addLayout(head);
    auto *lower = new QHBoxLayout;
    auto *left2 = new QVBoxLayout;
    rg2 = radioGroup(page, QStringLiteral("rg2"), QStringLiteral("Üyenin hangi bilgisini arayacaksınız?"), kMemberItems, rg2Buttons, 2);
    rg2->setFixedWidth(250);
    left2->addWidget(rg2);
    gb2 = new QGroupBox(QStringLiteral(" Öğrenci No/Kişi No "), page);
    gb2->setObjectName(QStringLiteral("gb2"));
    gb2->setFixedWidth(250);
    auto *gl2 = new QVBoxLayout(gb2);
    euye = searchBox(gb2, QStringLiteral("euye"), QStringLiteral("aqua"));
    gl2->addWidget(euye);
    left2->addWidget(gb2);
    auto *buttons = new QHBoxLayout;
    buyebul = button(page, QStringLiteral("buyebul"), QStringLiteral("Üye Kaydını Bul"), QStringLiteral("ic_ara"));
    bkapat = button(page, QStringLiteral("bkapat"), QStringLiteral("Formu Kapat"), QStringLiteral("ic_kapat"));
    buttons->addWidget(buyebul);
    buttons->addWidget(bkapat);
    left2->addLayout(buttons);
    left2->addStretch();
    lower->addLayout(left2);
    DGUye = new widgets::DBGrid(page);
    DGUye->setObjectName(QStringLiteral("DGUye"));
    DGUye->setDataset(DM->QUye,
                      {col("OGRENCINO", QStringLiteral("Kişi/Öğrenci No"), 100), col("UNVAN", QStringLiteral("Ünvan")),
                       col("AD", QStringLiteral("Adı")), col("SOYAD", QStringLiteral("Soyadı")),
                       col("TCKIMLIKNO", QStringLiteral("TC Kimlik No")), col("EPOSTA", QStringLiteral("E-posta")),
                       col("CEPTEL", QStringLiteral("Telefon")), col("SURE", QStringLiteral("Süre (Gün)")),
                       col("GUNBASCEZA", QStringLiteral("Ceza (Gün Başına)"), 115, Qt::AlignRight | Qt::AlignVCenter),
                       col("MAKSKITAP", QStringLiteral("Maks .Kitap")), col("ADRES", QStringLiteral("Adres")),
                       col("SEHIR", QStringLiteral("Şehir"))});
    lower->addWidget(DGUye, 1);
    lay->addLayout(lower, 1);

    // the scanner's way through the page: book box, member box, lend button
    setTabOrder(edbul, euye);
    setTabOrder(euye, btnOdunc);
    edbul->installEventFilter(this);
    cbbul->installEventFilter(this);
    euye->installEventFilter(this);

    connect(rg1Buttons, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            rg1Click();
    });
    connect(rg2Buttons, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            rg2Click();
    });
    connect(bkitapbul, &QPushButton::clicked, this, &LoanDesk::bkitapbulClick);
    connect(buyebul, &QPushButton::clicked, this, &LoanDesk::buyebulClick);
    connect(btnOdunc, &QPushButton::clicked, this, &LoanDesk::btnOduncClick);
    connect(bkapat, &QPushButton::clicked, this, &LoanDesk::bkapatClick);
    return page;
}

QWidget *LoanDesk::buildReturnByCopyPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(4, 4, 4, 4);
    auto *top = new QHBoxLayout;
    rg5 = radioGroup(page, QStringLiteral("rg5"), QStringLiteral(" Kitap  Arama Kriterleri "), kReturnItems, rg5Buttons, 2);
    top->addWidget(rg5);
    gr5 = new QGroupBox(QStringLiteral(" Barkod Numarası "), page);
    gr5->setObjectName(QStringLiteral("gr5"));
    auto *gl = new QHBoxLayout(gr5);
    ebul = searchBox(gr5, QStringLiteral("ebul"), QStringLiteral("yellow"));
    ebul->setMinimumWidth(220);
    bkbul = button(gr5, QStringLiteral("bkbul"), QStringLiteral("Kitap Bul"), QStringLiteral("ic_ara"));
    gl->addWidget(ebul);
    gl->addWidget(bkbul);
    top->addWidget(gr5);
    top->addStretch();
    lay->addLayout(top);
    auto *acts = new QHBoxLayout;
    bgerial = button(page, QStringLiteral("bgerial"), QStringLiteral("Seçilen Kitabı Geri Al"), QStringLiteral("ic_kutuphanede"));
    bgerial->setStyleSheet(QStringLiteral("QPushButton { font-weight: bold; }"));
    bHasar = button(page, QStringLiteral("bHasar"), QStringLiteral("Hasarlı Olarak Geri Al"));
    BKayip = button(page, QStringLiteral("BKayip"), QStringLiteral("Kaybedilen Listesine Ekle"));
    BitBtn1 = button(page, QStringLiteral("BitBtn1"), QStringLiteral("Formu Kapat"), QStringLiteral("ic_kapat"));
    for (QPushButton *x : {bgerial, bHasar, BKayip, BitBtn1})
        acts->addWidget(x);
    acts->addStretch();
    lay->addLayout(acts);
    DBGrid2 = new widgets::DBGrid(page);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataset(DM->QOVer, returnColumns(false));
    lay->addWidget(DBGrid2, 1);

    setTabOrder(ebul, bgerial);
    ebul->installEventFilter(this);
    connect(rg5Buttons, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            rg5Click();
    });
    connect(bkbul, &QPushButton::clicked, this, &LoanDesk::bkbulClick);
    connect(bgerial, &QPushButton::clicked, this, &LoanDesk::BitBtn5Click);
    connect(bHasar, &QPushButton::clicked, this, &LoanDesk::bHasarClick);
    connect(BKayip, &QPushButton::clicked, this, &LoanDesk::BKayipClick);
    connect(BitBtn1, &QPushButton::clicked, this, &LoanDesk::bkapatClick);
    return page;
}

QWidget *LoanDesk::buildReturnByMemberPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet7"));
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(4, 4, 4, 4);
    auto *top = new QHBoxLayout;
    rg3 = radioGroup(page, QStringLiteral("rg3"), QStringLiteral("Üyenin hangi bilgisini arayacaksınız?"), kMemberItems2, rg3Buttons, 2);
    top->addWidget(rg3);
    gb3 = new QGroupBox(QStringLiteral(" Öğrenci No/Kişi No "), page);
    gb3->setObjectName(QStringLiteral("gb3"));
    auto *gl = new QHBoxLayout(gb3);
    euye2 = searchBox(gb3, QStringLiteral("euye2"), QStringLiteral("aqua"));
    euye2->setMinimumWidth(220);
    buye2 = button(gb3, QStringLiteral("buye2"), QStringLiteral("Üye Bul"), QStringLiteral("ic_ara"));
    gl->addWidget(euye2);
    gl->addWidget(buye2);
    top->addWidget(gb3);
    top->addStretch();
    lay->addLayout(top);
    auto *acts = new QHBoxLayout;
    buyegerial = button(page, QStringLiteral("buyegerial"), QStringLiteral("Seçilen Kitabı Geri Al"), QStringLiteral("ic_kutuphanede"));
    buyegerial->setStyleSheet(QStringLiteral("QPushButton { font-weight: bold; }"));
    bhasar2 = button(page, QStringLiteral("bhasar2"), QStringLiteral("Hasarlı Olarak Geri Al"));
    bkayip2 = button(page, QStringLiteral("bkayip2"), QStringLiteral("Kaybedilen Listesine Ekle"));
    BitBtn2 = button(page, QStringLiteral("BitBtn2"), QStringLiteral("Formu Kapat"), QStringLiteral("ic_kapat"));
    for (QPushButton *x : {buyegerial, bhasar2, bkayip2, BitBtn2})
        acts->addWidget(x);
    acts->addStretch();
    lay->addLayout(acts);
    DBGrid6 = new widgets::DBGrid(page);
    DBGrid6->setObjectName(QStringLiteral("DBGrid6"));
    DBGrid6->setDataset(DM->QOver2, returnColumns(true));
    lay->addWidget(DBGrid6, 1);

    setTabOrder(euye2, buyegerial);
    euye2->installEventFilter(this);
    connect(rg3Buttons, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            rg3Click();
    });
    connect(buye2, &QPushButton::clicked, this, &LoanDesk::bUye2Click);
    connect(buyegerial, &QPushButton::clicked, this, &LoanDesk::bUyegerialClick);
    connect(bhasar2, &QPushButton::clicked, this, &LoanDesk::bhasar2Click);
    connect(bkayip2, &QPushButton::clicked, this, &LoanDesk::bkayip2Click);
    connect(BitBtn2, &QPushButton::clicked, this, &LoanDesk::bkapatClick);
    return page;
}

QWidget *LoanDesk::buildListPage(widgets::DBGrid *&grid, data::Dataset *ds, const QList<GridColumn> &columns,
                                  QPushButton *&cancel, const QString &cancelName)
{
    auto *page = new QWidget;
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(4, 4, 4, 4);
    grid = new widgets::DBGrid(page);
    grid->setDataset(ds, columns);
    lay->addWidget(grid, 1);
    auto *bar = new QHBoxLayout;
    auto *nav = new widgets::DBNavigator(page);
    nav->setDataset(ds);
    bar->addWidget(nav);
    cancel = button(page, cancelName, QStringLiteral("İptal Et"), QStringLiteral("ic_iptal"));
    auto *close = button(page, QStringLiteral("spKapat"), QStringLiteral("Kapat"), QStringLiteral("ic_kapat"));
    connect(close, &QPushButton::clicked, this, &LoanDesk::bkapatClick);
    bar->addWidget(cancel);
    bar->addWidget(close);
    bar->addStretch();
    lay->addLayout(bar);
    return page;
}

void LoanDesk::FormShow()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->showMaximized();
    else
        showMaximized();
    PgOdunc->setCurrentIndex(0);
    edbul->setFocus();
}

void LoanDesk::bkapatClick()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void LoanDesk::setItem(QButtonGroup *group, int item)
{
    if (QAbstractButton *b = group->button(item))
        b->setChecked(true);
}

bool LoanDesk::search(data::Dataset *ds, const QString &sql)
{
    try {
        ds->close();
        ds->setSql(sql);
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
            if (o == edbul || o == cbbul)
                bkitapbulClick();
            else if (o == euye)
                buyebulClick();
            else if (o == ebul)
                bkbulClick();
            else if (o == euye2)
                bUye2Click();
            else
                return QWidget::eventFilter(o, e);
            if (auto *box = qobject_cast<QLineEdit *>(o))
                box->selectAll();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// ---------------------------------------------------------------- page 0

void LoanDesk::rg1Click()
{
    const int item = rg1Buttons->checkedId();
    gb1->setTitle(kBookCaptions.value(item));
    if (item < 7) {
        cbbul->hide();
        edbul->show();
        edbul->setFocus();
        return;
    }
    edbul->hide();
    cbbul->clear();
    data::Dataset *list = item == 7 ? DM->TKategori : DM->TDolap;
    const QString field = item == 7 ? QStringLiteral("KATEGORI") : QStringLiteral("DOLAPADI");
    try {
        if (!list->isActive())
            list->open();
        list->fetchAll();
        const int c = list->fieldIndex(field);
        for (int r = 0; r < list->rowCount(); ++r)
            cbbul->addItem(list->value(r, c).toString());
    } catch (const std::exception &e) {
        Application::showException(e);
    }
    cbbul->show();
    cbbul->setFocus();
    cbbul->setCurrentIndex(cbbul->count() ? 0 : -1);
}

void LoanDesk::bkitapbulClick()
{
    search(DM->QKitap, bookSearchSql(rg1Buttons->checkedId(), edbul->text(), cbbul->currentText()));
}

void LoanDesk::rg2Click()
{
    gb2->setTitle(kMemberCaptions.value(rg2Buttons->checkedId()));
}

void LoanDesk::buyebulClick()
{
    if (!search(DM->QUye, memberSearchSql(rg2Buttons->checkedId(), euye->text())))
        return;
    if (!DM->QUye->isEmpty())
        return;
    if (msg::question(QStringLiteral("Bu üye bulunamadı arama kriterini doğru seçtiğinizden emin olunuz, eminseniz yeni üye eklemek ister misiniz?"),
                      QStringLiteral("Uyarı")))
        addMemberThroughEntryDialog();
}

void LoanDesk::btnOduncClick()
{
    // Whatever the outcome, the next book comes from the scanner: left on this button, a
    // scan's Enter would offer the same loan again.
    struct Refocus {
        LoanDesk *desk;
        ~Refocus() { desk->readyForScan(desk->edbul); }
    } refocus{this};
    data::Dataset *books = DM->QKitap, *members = DM->QUye;
    if (!hasRow(books) || !hasRow(members)) {
        msg::warning(QStringLiteral("Lütfen bir Kitap ve Üye seçiniz"), QStringLiteral("Uyarı"));
        return;
    }
    const circulation::Copy copy = circulation::copyFrom(books);
    const circulation::Member member = circulation::memberFrom(members);
    circulation::Check check;
    try {
        check = circulation::checkLend(*DM, copy, member);
    } catch (const std::exception &e) {
        Application::showException(e);
        return;
    }
    if (!check.ok()) {
        msg::warning(check.text, check.title);
        return;
    }
    if (!msg::question(circulation::confirmationText(copy, member), QStringLiteral("Bilgi")))
        return;
    QString error;
    switch (circulation::writeLoan(*DM, copy, member, currentSession().userId.toInt(), &error)) {
    case circulation::WriteResult::Written:
        break;
    case circulation::WriteResult::AlreadyLent:
        msg::warning(QStringLiteral("Bu kitap başka kullanıcıya verilmiş!"), QStringLiteral("Uyarı"));
        break;
    case circulation::WriteResult::Failed:
        msg::showMessage(QStringLiteral("Bir sorun oluştu, kaydedilemedi!") + (error.isEmpty() ? QString() : QStringLiteral("\n\n") + error));
        break;
    }
}

// ---------------------------------------------------------------- page 1

void LoanDesk::rg5Click()
{
    gr5->setTitle(kReturnItems.value(rg5Buttons->checkedId()));
}

void LoanDesk::bkbulClick()
{
    if (ebul->text().isEmpty()) {
        msg::warning(QStringLiteral("Lütfen aranılacak alanı boş bırakmayınız"), QStringLiteral("Uyarı"));
        return;
    }
    if (search(DM->QOVer, returnByCopySql(rg5Buttons->checkedId(), ebul->text())))
        DM->QOVer->fetchAll();
}

// After a lend or a return the focus goes to the page's search box: left on the button,
// the next scan's Enter would press it again.
void LoanDesk::readyForScan(QLineEdit *box)
{
    if (box == edbul && edbul->isHidden()) {   // searching by category or shelf
        cbbul->setFocus();
        return;
    }
    box->setFocus();
    box->selectAll();
}

void LoanDesk::BitBtn5Click()
{
    circulation::returnWithOptionalFine(DM->QOVer);
    readyForScan(ebul);
}

void LoanDesk::bHasarClick()
{
    circulation::damagedOrLostReturn(DM->QOVer, circulation::Record::Damaged, circulation::Form::BookPage);
    readyForScan(ebul);
}

void LoanDesk::BKayipClick()
{
    circulation::damagedOrLostReturn(DM->QOVer, circulation::Record::Lost, circulation::Form::BookPage);
    readyForScan(ebul);
}

// ---------------------------------------------------------------- page 6

void LoanDesk::rg3Click()
{
    gb3->setTitle(kMemberCaptions.value(rg3Buttons->checkedId()));
}

void LoanDesk::bUye2Click()
{
    if (euye2->text().isEmpty()) {
        msg::warning(QStringLiteral("Lütfen aranılacak alanı boş bırakmayınız"), QStringLiteral("Uyarı"));
        return;
    }
    if (search(DM->QOver2, returnByMemberSql(rg3Buttons->checkedId(), euye2->text())))
        DM->QOver2->fetchAll();
}

void LoanDesk::bUyegerialClick()
{
    circulation::returnWithOptionalFine(DM->QOver2);
    readyForScan(euye2);
}

void LoanDesk::bhasar2Click()
{
    circulation::damagedOrLostReturn(DM->QOver2, circulation::Record::Damaged, circulation::Form::MemberPage);
    readyForScan(euye2);
}

void LoanDesk::bkayip2Click()
{
    circulation::damagedOrLostReturn(DM->QOver2, circulation::Record::Lost, circulation::Form::MemberPage);
    readyForScan(euye2);
}

// ---------------------------------------------------------------- pages 2–5

void LoanDesk::pageShown(int index)
{
    // a search page takes the scanner's input at once
    if (QLineEdit *box = index == 0 ? edbul : index == 1 ? ebul : index == 6 ? euye2 : nullptr) {
        box->setFocus();
        box->selectAll();
        return;
    }
    data::Dataset *lists[] = {DM->QOdunc, DM->QCeza, DM->QHasar, DM->QKayip};
    if (index < 2 || index > 5)
        return;
    try {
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
        del->setParam(param, hasRow(list) ? list->field(field).toInt() : 0);
        del->execute();
        list->requery();
    } catch (const std::exception &e) {
        Application::showException(e);
    }
}

void LoanDesk::spSilOduncClick()
{
    cancelEntry(QStringLiteral("Bu ODUNC islemini Geri Almak istediginize emin misiniz?"), DM->OduncSil,
                QStringLiteral("ODUNCID"), DM->QOdunc, QStringLiteral("ODUNCID"));
}

void LoanDesk::spSilCezaClick()
{
    cancelEntry(QStringLiteral("Bu CEZA işlemini Geri Almak istediğinize emin misiniz?"), DM->QCezaSil,
                QStringLiteral("CEZAID"), DM->QCeza, QStringLiteral("CEZAID"));
}

void LoanDesk::spSilHasarClick()
{
    cancelEntry(QStringLiteral("Bu HASARLANMA islemini Geri Almak istediğinize emin misiniz?"), DM->QHasarSil,
                QStringLiteral("HASARID"), DM->QHasar, QStringLiteral("HASARID"));
}

void LoanDesk::spSilKayipClick()
{
    cancelEntry(QStringLiteral("Bu KAYIP islemini Geri Almak istediğinize emin misiniz?"), DM->QKayipSil,
                QStringLiteral("KAYIPID"), DM->QKayip, QStringLiteral("KAYIPID"));
}
