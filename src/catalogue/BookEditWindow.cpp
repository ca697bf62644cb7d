#include "BookEditWindow.h"
#include "ReferenceCommon.h"
#include "BookEntryWindow.h"
#include "common/Messages.h"
#include "common/Text.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include "shell/WindowRule.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QStringList kItems = {QStringLiteral("Barkod Numarası"), QStringLiteral("Kitap Adı"),   QStringLiteral("Yazar"),
                            QStringLiteral("Yayınevi"),        QStringLiteral("Demirbaş No"), QStringLiteral("ISBN Numarası"),
                            QStringLiteral("Anahtar Sözcük"),  QStringLiteral("Kategori"),    QStringLiteral("Dolap Adı")};
const QStringList kCaptions = {QStringLiteral("Barkod Numarası"), QStringLiteral("Kitap Adı"),   QStringLiteral("Yazar"),
                               QStringLiteral("Yayınevi"),        QStringLiteral("Demirbaş No"), QStringLiteral("ISBN numarası"),
                               QStringLiteral("Anahtar Sözcük"),  QStringLiteral("Kategori"),    QStringLiteral("Dolap Adı")};

// The KITAP columns a label row copies from the found book.
const char *const kLabelFields[] = {"BARKODNO", "KITAPADI", "YAYINEVI", "YAZAR",    "YAZAR2",     "YAZAR3",
                                    "BASKI",    "CILT",     "DEMIRBASNO", "ISBN",   "KONUSU",     "SAYFASAY",
                                    "BASIMTRH", "FIYAT",    "KITAP_ID", "DOLAPID",  "PARAID",     "KATEGORIID",
                                    "STOKSAY"};

QPushButton *panelButton(QWidget *parent, const char *name, const QString &caption, const QString &icon)
{
    auto *b = new QPushButton(QIcon(QStringLiteral(":/img/%1.svg").arg(icon)), caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QList<widgets::GridColumn> columns(const QStringList &shown, const QList<int> &widths, const QStringList &hidden)
{
    QList<widgets::GridColumn> out;
    for (int i = 0; i < shown.size(); ++i)
        out << widgets::GridColumn{shown[i], shown[i], widths.value(i, 120)};
    for (const QString &h : hidden)
        out << widgets::GridColumn{h, h, 0, Qt::AlignLeft | Qt::AlignVCenter, false};
    return out;
}
}

QString BookEditWindow::baseSql()
{
    return QStringLiteral("SELECT  KITAP_ID, ISBN,STOKSAY, DOLAPID, BARKODNO, DEMIRBASNO, KITAPADI, YAZAR, YAZAR2, YAZAR3, YAYINEVI, FIYAT,  PARAID, SAYFASAY, CILT, BASKI, BASIMTRH, KONUSU, KATEGORIID ")
         + QStringLiteral(" FROM KITAP WHERE ");
}

// Barcode and inventory number match whole, keywords anywhere, the other texts as
// prefixes; every typed text is quoted safely.
QString BookEditWindow::searchSql(int criterion, const QString &text)
{
    const QString t = SqlEscape(TurkishUpper(text));
    QString cond;
    switch (criterion) {
    case Barkod: cond = QStringLiteral(" BARKODNO='") + SqlEscape(text) + QStringLiteral("' ORDER BY BARKODNO"); break;
    case KitapAdi: cond = QStringLiteral(" (UPPER(KITAPADI collate PXW_TURK) LIKE '") + t + QStringLiteral("%') order by KITAPADI"); break;
    case Yazar:
        cond = QStringLiteral(" ((upper(YAZAR collate PXW_TURK) LIKE '") + t + QStringLiteral("%') OR (upper(YAZAR2 collate PXW_TURK) LIKE '") + t
             + QStringLiteral("%') OR (upper(YAZAR3 collate PXW_TURK) LIKE '") + t + QStringLiteral("%'))  ");
        break;
    case Yayinevi: cond = QStringLiteral(" (upper(YAYINEVI collate PXW_TURK) LIKE '") + t + QStringLiteral("%') ORDER BY YAYINEVI"); break;
    case Demirbas:
        cond = QStringLiteral(" UPPER(DEMIRBASNO collate PXW_TURK) ='") + SqlEscape(QLocale(QLocale::Turkish).toUpper(text)) + u'\'';
        break;
    case Isbn: cond = QStringLiteral(" (upper(ISBN collate PXW_TURK) LIKE '") + t + QStringLiteral("%')"); break;
    case AnahtarSozcuk: cond = QStringLiteral(" (upper(KONUSU collate PXW_TURK) LIKE '%") + t + QStringLiteral("%')"); break;
    default: return QString();
    }
    return baseSql() + cond;
}

BookEditWindow::BookEditWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFKDuzelt"));
    setWindowTitle(QStringLiteral("Kitap Düzelt"));
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedWidth(240);
    auto *pl = new QVBoxLayout(panel);
    pl->setContentsMargins(4, 4, 4, 4);
    pl->setSpacing(4);
    Edit1 = new QLineEdit(QStringLiteral("Kitap Bilgileri"), panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    Edit1->setAlignment(Qt::AlignCenter);
    Edit1->setStyleSheet(QStringLiteral("QLineEdit { background: #000080; color: white; font-weight: bold; }"));
    pl->addWidget(Edit1);

    rg1 = new QGroupBox(QStringLiteral(" Kitap  Arama Kriterleri "), panel);
    rg1->setObjectName(QStringLiteral("rg1"));
    auto *rl = new QVBoxLayout(rg1);
    rl->setSpacing(1);
    rg1Buttons = new QButtonGroup(this);
    for (int i = 0; i < kItems.size(); ++i) {
        auto *r = new QRadioButton(kItems[i], rg1);
        r->setObjectName(QStringLiteral("rg1_%1").arg(i));
        rg1Buttons->addButton(r, i);
        r->installEventFilter(this);
        rl->addWidget(r);
    }
    rg1Buttons->button(0)->setChecked(true);
    pl->addWidget(rg1);

    gb1 = new QGroupBox(QStringLiteral(" Barkod Numarası "), panel);
    gb1->setObjectName(QStringLiteral("gb1"));
    auto *gl = new QVBoxLayout(gb1);
    edbul = new QLineEdit(gb1);
    edbul->setObjectName(QStringLiteral("edbul"));
    edbul->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; font-weight: bold; }"));
    edbul->installEventFilter(this);
    gl->addWidget(edbul);
    cbbul = new QComboBox(gb1);
    cbbul->setObjectName(QStringLiteral("cbbul"));
    cbbul->setMaxVisibleItems(15);
    cbbul->installEventFilter(this);
    cbbul->hide();
    gl->addWidget(cbbul);
    CBKAT = new QComboBox(this);
    CBKAT->setObjectName(QStringLiteral("CBKAT"));
    CBKAT->hide();
    CBDOLAP = new QComboBox(this);
    CBDOLAP->setObjectName(QStringLiteral("CBDOLAP"));
    CBDOLAP->hide();
    pl->addWidget(gb1);

    bkitapbul = panelButton(panel, "bkitapbul", QStringLiteral("Kitap Kaydını &Bul"), QStringLiteral("ic_ara"));
    bedit = panelButton(panel, "bedit", QStringLiteral("Seçili Kaydı &Düzelt"), QStringLiteral("ic_duzelt"));
    BitBtn1 = panelButton(panel, "BitBtn1", QStringLiteral("Seçileni Sil"), QStringLiteral("ic_sil"));
    bprint = panelButton(panel, "bprint", QStringLiteral("Üst Tabloyu Yazdır"), QStringLiteral("ic_yazdir"));
    BitBtn6 = panelButton(panel, "BitBtn6", QStringLiteral("Tablodan Barkod Yazdır"), QStringLiteral("ic_barkod"));
    BitBtn7 = panelButton(panel, "BitBtn7", QStringLiteral("Seçileni Sil"), QStringLiteral("ic_sil"));
    BitBtn4 = panelButton(panel, "BitBtn4", QStringLiteral("Barkod Tablosunu Boşalt"), QStringLiteral("ic_iptal"));
    BitBtn2 = panelButton(panel, "BitBtn2", QStringLiteral("Formu &Kapat"), QStringLiteral("ic_kapat"));
    // Printing needs the report engine, which comes later.
    bprint->setEnabled(false);
    BitBtn6->setEnabled(false);
    for (QPushButton *b : {bkitapbul, bedit, BitBtn1, bprint})
        pl->addWidget(b);
    pl->addSpacing(10);
    auto *labels = new QLabel(QStringLiteral("Barkod Yazdırma Listesi"), panel);
    labels->setStyleSheet(QStringLiteral("font-weight: bold;"));
    pl->addWidget(labels);
    for (QPushButton *b : {BitBtn6, BitBtn7, BitBtn4})
        pl->addWidget(b);
    pl->addStretch();
    pl->addWidget(BitBtn2);
    lay->addWidget(panel);

    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    lay->addLayout(right, 1);
    DBGrid1 = new widgets::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(DM->QKitapp,
                        columns({"BARKODNO", "KITAPADI", "YAYINEVI", "YAZAR", "YAZAR2", "YAZAR3", "BASKI", "CILT",
                                 "DEMIRBASNO", "ISBN", "KONUSU", "SAYFASAY", "BASIMTRH", "FIYAT"},
                                {120, 200, 120, 124, 120, 120, 53, 60, 120, 120, 120, 80, 90, 90},
                                {"PARAID", "DOLAPID", "KITAP_ID", "KATEGORIID", "STOKSAY"}));
    right->addWidget(DBGrid1, 3);

    auto *mid = new QWidget(this);
    auto *ml = new QHBoxLayout(mid);
    ml->setContentsMargins(4, 4, 4, 4);
    BitBtn3 = panelButton(mid, "BitBtn3", QStringLiteral("Barkod Yazdırma Listesine Ekle"), QStringLiteral("ic_ekle"));
    ml->addWidget(BitBtn3);
    ml->addStretch();
    right->addWidget(mid);
    DBGrid2 = new widgets::DBGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataset(DM->TTempB,
                        columns({"BARKODNO", "KITAPADI", "YAYINEVI", "YAZAR", "YAZAR2", "YAZAR3", "BASKI", "CILT",
                                 "DEMIRBASNO", "ISBN", "KONUSU", "SAYFASAY", "BASIMTRH", "FIYAT"},
                                {120, 146, 120, 124, 120, 120, 53, 60, 120, 120, 120, 120, 120, 120},
                                {"SEC", "STOKSAY", "PARAID", "TEMPB_ID", "KITAP_ID", "KATEGORIID", "DOLAPID"}));
    right->addWidget(DBGrid2, 2);

    connect(rg1Buttons, &QButtonGroup::idClicked, this, &BookEditWindow::rg1Click);
    connect(cbbul, &QComboBox::currentIndexChanged, this, &BookEditWindow::cbbulChange);
    connect(bkitapbul, &QPushButton::clicked, this, &BookEditWindow::bkitapbulClick);
    connect(bedit, &QPushButton::clicked, this, &BookEditWindow::beditClick);
    connect(BitBtn1, &QPushButton::clicked, this, &BookEditWindow::BitBtn1Click);
    connect(bprint, &QPushButton::clicked, this, &BookEditWindow::bprintClick);
    connect(BitBtn3, &QPushButton::clicked, this, &BookEditWindow::BitBtn3Click);
    connect(BitBtn7, &QPushButton::clicked, this, &BookEditWindow::BitBtn5Click);
    connect(BitBtn4, &QPushButton::clicked, this, &BookEditWindow::BitBtn4Click);
    connect(BitBtn6, &QPushButton::clicked, this, &BookEditWindow::BitBtn6Click);
    connect(BitBtn2, &QPushButton::clicked, this, &BookEditWindow::BitBtn2Click);
    // Enter or a double-click on a found book opens it for editing.
    connect(DBGrid1, &widgets::DBGrid::enterPressed, this, &BookEditWindow::beditClick);
    connect(DBGrid1, &widgets::DBGrid::rowDoubleClicked, this, &BookEditWindow::beditClick);
    closeOnEscape(this);
}

void BookEditWindow::FormShow()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->showMaximized();
    else
        showMaximized();
    if (!DM->TTempB->isActive())
        DM->TTempB->open();
    edbul->setFocus();
}

void BookEditWindow::setRg1ItemIndex(int item)
{
    if (QAbstractButton *b = rg1Buttons->button(item)) {
        b->setChecked(true);
        rg1Click();
    }
}

void BookEditWindow::fillChoices(data::Dataset *list, const QString &key, const QString &display, QComboBox *ids)
{
    const QSignalBlocker block(cbbul);
    cbbul->clear();
    ids->clear();
    if (!list->isActive())
        list->open();
    list->fetchAll();
    // Read row by row without moving the shared dataset's current row.
    const int k = list->fieldIndex(key), d = list->fieldIndex(display);
    for (int r = 0; r < list->rowCount(); ++r) {
        cbbul->addItem(list->value(r, d).toString());
        ids->addItem(list->value(r, k).toString());
    }
    cbbul->setCurrentIndex(-1);
    ids->setCurrentIndex(-1);
}

void BookEditWindow::rg1Click()
{
    const int item = rg1ItemIndex();
    gb1->setTitle(kCaptions.value(item));
    if (item == Kategori || item == DolapAdi) {
        edbul->hide();
        cbbul->show();
        if (item == Kategori)
            fillChoices(DM->TKategori, QStringLiteral("KATEGORIID"), QStringLiteral("KATEGORI"), CBKAT);
        else
            fillChoices(DM->TDolap, QStringLiteral("DOLAPID"), QStringLiteral("DOLAPADI"), CBDOLAP);
    } else {
        cbbul->hide();
        edbul->show();
        edbul->selectAll();
    }
    // A click goes on to the search box; arrow keys stay in the criteria.
    if (!m_arrowing)
        (edbul->isVisibleTo(this) ? static_cast<QWidget *>(edbul) : cbbul)->setFocus();
    m_arrowing = false;
}

void BookEditWindow::cbbulChange()
{
    QComboBox *ids = rg1ItemIndex() == Kategori ? CBKAT : CBDOLAP;
    ids->setCurrentIndex(cbbul->currentIndex());
}

void BookEditWindow::bkitapbulClick()
{
    const int item = rg1ItemIndex();
    QString sql;
    if (item == Kategori || item == DolapAdi) {
        QComboBox *ids = item == Kategori ? CBKAT : CBDOLAP;
        if (cbbul->count() == 0) {
            msg::showMessage(item == Kategori ? QStringLiteral("Seçilebilecek kategori bulunamadı.")
                                              : QStringLiteral("Seçilebilecek dolap bulunamadı."));
            return;
        }
        // No line chosen yet: the first line is meant.
        if (cbbul->currentIndex() < 0)
            cbbul->setCurrentIndex(0);
        sql = baseSql() + (item == Kategori ? QStringLiteral(" KATEGORIID =") : QStringLiteral(" DOLAPID ="))
            + QString::number(ids->itemText(ids->currentIndex()).toInt());
    } else {
        sql = searchSql(item, edbul->text());
    }
    data::Dataset *q = DM->QKitapp;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        q->close();
        q->setSql(sql);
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
    if (e->type() == QEvent::KeyPress && rg1Buttons->buttons().contains(qobject_cast<QAbstractButton *>(o))) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        m_arrowing = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
        return false;
    }
    if ((o == edbul || o == cbbul) && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            bkitapbulClick();
            if (o == edbul)
                edbul->selectAll();   // the next scan or search replaces the text
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void BookEditWindow::beditClick()
{
    data::Dataset *books = DM->TKitap;
    data::Dataset *found = DM->QKitapp;
    if (BookEntryWindow *w = windowRef<BookEntryWindow>()) {
        bringToFront(w);   // one book at a time
        return;
    }
    if (!books->isActive() || books->recNo() < 0 || !found->isActive() || found->recNo() < 0) {
        msg::information(QStringLiteral("Düzeltilecek kayıt bulunamadı!"), QStringLiteral("Uyarı"));
        return;
    }
    if (!books->locate(QStringLiteral("KITAP_ID"), found->field(QStringLiteral("KITAP_ID")))) {
        // The book list leaves out books whose category, shelf or currency row is missing.
        msg::showMessage(QStringLiteral("Bu kitap Kitap Listesinde bulunamadı; kategori, dolap veya para birimi kaydı eksik olabilir."));
        return;
    }
    BookEntryWindow::rememberedDemirbas = found->field(QStringLiteral("DEMIRBASNO")).toString();
    BookEntryWindow::rememberedBarcode = found->field(QStringLiteral("BARKODNO")).toString();
    BookEntryWindow::mode = 2;
    BookEntryWindow::modeTitle = QStringLiteral("Kitap Bilgilerini Düzeltme");
    refwin::openWindowAboveModal<BookEntryWindow>(false);
}

void BookEditWindow::BitBtn1Click()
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
    DM->QKKOduncmu->setParam(QStringLiteral("KITAPID"), id);
    DM->QKKOduncmu->execute();
    if (DM->QKKOduncmu->found()) {
        msg::warning(QStringLiteral("Bu Kitap ADI (") + title
                         + QStringLiteral("), ODUNC tablosunda tanımlı olduğundan ilgili kitap geri getirilmeden bu kitabı silemezsiniz!"),
                     QStringLiteral("Uyarı"));
        return;
    }
    found->remove();
    // The book list must not go on showing (and offering to edit) the deleted book.
    data::Dataset *books = DM->TKitap;
    const int col = books->fieldIndex(QStringLiteral("KITAP_ID"));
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

void BookEditWindow::bprintClick()
{
    // Prints the found list once the report engine exists; disabled until then.
}

void BookEditWindow::BitBtn3Click()
{
    data::Dataset *found = DM->QKitapp;
    if (!found->isActive() || found->recNo() < 0) {
        msg::showMessage(QStringLiteral("Barkod yazdırma listesine eklenecek kitap yok; önce kitap kaydını bulunuz."));
        return;
    }
    data::Dataset *labels = DM->TTempB;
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

void BookEditWindow::BitBtn5Click()
{
    data::Dataset *labels = DM->TTempB;
    if (labels->isActive() && labels->recNo() >= 0)
        labels->remove();
}

void BookEditWindow::BitBtn4Click()
{
    if (!msg::question(QStringLiteral("Tüm Geçici barkod tablosunu boşaltmak istediğinize emin misiniz?"), QStringLiteral("Soru")))
        return;
    DM->DELTempB->execute();
    DM->TTempB->close();
    DM->TTempB->open();
}

void BookEditWindow::BitBtn6Click()
{
    // Prints the label list once the report engine exists; disabled until then.
}

void BookEditWindow::BitBtn2Click() { refwin::closeWindow(this); }
