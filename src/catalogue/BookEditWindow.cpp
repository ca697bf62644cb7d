#include "BookEditWindow.h"
#include "ReferenceCommon.h"
#include "BookEntryWindow.h"
#include "common/Messages.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include "shell/WindowRule.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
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
    m_heading = new QLineEdit(QStringLiteral("Kitap Bilgileri"), panel);
    m_heading->setObjectName(QStringLiteral("Edit1"));
    m_heading->setReadOnly(true);
    m_heading->setFocusPolicy(Qt::NoFocus);
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setStyleSheet(QStringLiteral("QLineEdit { background: #000080; color: white; font-weight: bold; }"));
    pl->addWidget(m_heading);

    m_criteria = new QGroupBox(QStringLiteral(" Kitap  Arama Kriterleri "), panel);
    m_criteria->setObjectName(QStringLiteral("rg1"));
    auto *rl = new QVBoxLayout(m_criteria);
    rl->setSpacing(1);
    m_criterionButtons = new QButtonGroup(this);
    for (int i = 0; i < kItems.size(); ++i) {
        auto *r = new QRadioButton(kItems[i], m_criteria);
        r->setObjectName(QStringLiteral("rg1_%1").arg(i));
        m_criterionButtons->addButton(r, i);
        r->installEventFilter(this);
        rl->addWidget(r);
    }
    m_criterionButtons->button(0)->setChecked(true);
    pl->addWidget(m_criteria);

    m_searchBox = new QGroupBox(QStringLiteral(" Barkod Numarası "), panel);
    m_searchBox->setObjectName(QStringLiteral("gb1"));
    auto *gl = new QVBoxLayout(m_searchBox);
    m_searchText = new QLineEdit(m_searchBox);
    m_searchText->setObjectName(QStringLiteral("edbul"));
    m_searchText->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; font-weight: bold; }"));
    m_searchText->installEventFilter(this);
    gl->addWidget(m_searchText);
    m_choices = new QComboBox(m_searchBox);
    m_choices->setObjectName(QStringLiteral("cbbul"));
    m_choices->setMaxVisibleItems(15);
    m_choices->installEventFilter(this);
    m_choices->hide();
    gl->addWidget(m_choices);
    m_categoryIds = new QComboBox(this);
    m_categoryIds->setObjectName(QStringLiteral("CBKAT"));
    m_categoryIds->hide();
    m_shelfIds = new QComboBox(this);
    m_shelfIds->setObjectName(QStringLiteral("CBDOLAP"));
    m_shelfIds->hide();
    pl->addWidget(m_searchBox);

    m_find = panelButton(panel, "bkitapbul", QStringLiteral("Kitap Kaydını &Bul"), QStringLiteral("ic_ara"));
    m_edit = panelButton(panel, "bedit", QStringLiteral("Seçili Kaydı &Düzelt"), QStringLiteral("ic_duzelt"));
    m_delete = panelButton(panel, "BitBtn1", QStringLiteral("Seçileni Sil"), QStringLiteral("ic_sil"));
    m_print = panelButton(panel, "bprint", QStringLiteral("Üst Tabloyu Yazdır"), QStringLiteral("ic_yazdir"));
    m_printLabels = panelButton(panel, "BitBtn6", QStringLiteral("Tablodan Barkod Yazdır"), QStringLiteral("ic_barkod"));
    m_deleteLabel = panelButton(panel, "BitBtn7", QStringLiteral("Seçileni Sil"), QStringLiteral("ic_sil"));
    m_emptyLabels = panelButton(panel, "BitBtn4", QStringLiteral("Barkod Tablosunu Boşalt"), QStringLiteral("ic_iptal"));
    m_close = panelButton(panel, "BitBtn2", QStringLiteral("Formu &Kapat"), QStringLiteral("ic_kapat"));
    // Printing needs the report engine, which comes later.
    m_print->setEnabled(false);
    m_printLabels->setEnabled(false);
    for (QPushButton *b : {m_find, m_edit, m_delete, m_print})
        pl->addWidget(b);
    pl->addSpacing(10);
    auto *labels = new QLabel(QStringLiteral("Barkod Yazdırma Listesi"), panel);
    labels->setStyleSheet(QStringLiteral("font-weight: bold;"));
    pl->addWidget(labels);
    for (QPushButton *b : {m_printLabels, m_deleteLabel, m_emptyLabels})
        pl->addWidget(b);
    pl->addStretch();
    pl->addWidget(m_close);
    lay->addWidget(panel);

    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    lay->addLayout(right, 1);
    m_found = new widgets::DBGrid(this);
    m_found->setObjectName(QStringLiteral("DBGrid1"));
    m_found->setDataset(DM->QKitapp,
                        columns({"BARKODNO", "KITAPADI", "YAYINEVI", "YAZAR", "YAZAR2", "YAZAR3", "BASKI", "CILT",
                                 "DEMIRBASNO", "ISBN", "KONUSU", "SAYFASAY", "BASIMTRH", "FIYAT"},
                                {120, 200, 120, 124, 120, 120, 53, 60, 120, 120, 120, 80, 90, 90},
                                {"PARAID", "DOLAPID", "KITAP_ID", "KATEGORIID", "STOKSAY"}));
    right->addWidget(m_found, 3);

    auto *mid = new QWidget(this);
    auto *ml = new QHBoxLayout(mid);
    ml->setContentsMargins(4, 4, 4, 4);
    m_addLabel = panelButton(mid, "BitBtn3", QStringLiteral("Barkod Yazdırma Listesine Ekle"), QStringLiteral("ic_ekle"));
    ml->addWidget(m_addLabel);
    ml->addStretch();
    right->addWidget(mid);
    m_labels = new widgets::DBGrid(this);
    m_labels->setObjectName(QStringLiteral("DBGrid2"));
    m_labels->setDataset(DM->TTempB,
                        columns({"BARKODNO", "KITAPADI", "YAYINEVI", "YAZAR", "YAZAR2", "YAZAR3", "BASKI", "CILT",
                                 "DEMIRBASNO", "ISBN", "KONUSU", "SAYFASAY", "BASIMTRH", "FIYAT"},
                                {120, 146, 120, 124, 120, 120, 53, 60, 120, 120, 120, 120, 120, 120},
                                {"SEC", "STOKSAY", "PARAID", "TEMPB_ID", "KITAP_ID", "KATEGORIID", "DOLAPID"}));
    right->addWidget(m_labels, 2);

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
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->showMaximized();
    else
        showMaximized();
    if (!DM->TTempB->isActive())
        DM->TTempB->open();
    m_searchText->setFocus();
}

void BookEditWindow::setCriterion(int item)
{
    if (QAbstractButton *b = m_criterionButtons->button(item)) {
        b->setChecked(true);
        criterionChosen();
    }
}

void BookEditWindow::fillChoices(data::Dataset *list, const QString &key, const QString &display, QComboBox *ids)
{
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
    QComboBox *ids = criterion() == bookq::Category ? m_categoryIds : m_shelfIds;
    ids->setCurrentIndex(m_choices->currentIndex());
}

void BookEditWindow::findBooks()
{
    const int item = criterion();
    data::SqlText sql;
    if (item == bookq::Category || item == bookq::Shelf) {
        QComboBox *ids = item == bookq::Category ? m_categoryIds : m_shelfIds;
        if (m_choices->count() == 0) {
            msg::showMessage(item == bookq::Category ? QStringLiteral("Seçilebilecek kategori bulunamadı.")
                                              : QStringLiteral("Seçilebilecek dolap bulunamadı."));
            return;
        }
        // No line chosen yet: the first line is meant.
        if (m_choices->currentIndex() < 0)
            m_choices->setCurrentIndex(0);
        sql = bookq::findBooks(bookq::Finder::EditWindow, item, QString(), ids->itemText(ids->currentIndex()).toInt());
    } else {
        sql = bookq::findBooks(bookq::Finder::EditWindow, item, m_searchText->text());
    }
    data::Dataset *q = DM->QKitapp;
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
    if (e->type() == QEvent::KeyPress && m_criterionButtons->buttons().contains(qobject_cast<QAbstractButton *>(o))) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        m_arrowing = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
        return false;
    }
    if ((o == m_searchText || o == m_choices) && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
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

void BookEditWindow::printFound()
{
    // Prints the found list once the report engine exists; disabled until then.
}

void BookEditWindow::addToLabels()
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

void BookEditWindow::deleteLabel()
{
    data::Dataset *labels = DM->TTempB;
    if (labels->isActive() && labels->recNo() >= 0)
        labels->remove();
}

void BookEditWindow::emptyLabels()
{
    if (!msg::question(QStringLiteral("Tüm Geçici barkod tablosunu boşaltmak istediğinize emin misiniz?"), QStringLiteral("Soru")))
        return;
    DM->DELTempB->execute();
    DM->TTempB->close();
    DM->TTempB->open();
}

void BookEditWindow::printLabels()
{
    // Prints the label list once the report engine exists; disabled until then.
}

void BookEditWindow::closeEditWindow() { refwin::closeWindow(this); }
