/*
 * Searches books by one of nine criteria and lists them in a grid bound to the shared
 * DM->QKitapAra dataset, with a picture per row for whether the book is lent. Choosing a criterion
 * swaps the search box between a line edit and a list of category or shelf names. fillChoices
 * fills that list and a hidden list of ids line for line, and choiceChanged keeps the two on the
 * same index. findBooks builds the statement with booksearch::find and reloads the shared dataset;
 * Enter in either input runs it too. bookSearchWindow keeps one instance in a static QPointer, so
 * reopening it keeps the criterion, text and result.
 */
#include "BookSearchWindow.h"
#include "widgets/WindowKit.h"
#include "BookSearchQueries.h"
#include "common/Messages.h"
#include "common/Resources.h"
#include "data/TDM.h"
#include "shell/SheetExport.h"
#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

using widgets::col;
using widgets::hidden;

namespace {

// The radio labels, in the order of booksearch::Criterion, against whose values criterionChosen
// and findBooks compare the chosen item.
const QStringList kItems = {QStringLiteral("Barkod Numarası"), QStringLiteral("Kitap Adı"),   QStringLiteral("Yazar"),
                            QStringLiteral("Yayınevi"),        QStringLiteral("Demirbaş No"), QStringLiteral("ISBN Numarası"),
                            QStringLiteral("Anahtar Sözcük"),  QStringLiteral("Kategori"),    QStringLiteral("Dolap Adı")};
// The group box's caption per criterion (the ISBN one in lower case, as it always read).
const QStringList kCaptions = {QStringLiteral("Barkod Numarası"), QStringLiteral("Kitap Adı"),   QStringLiteral("Yazar"),
                               QStringLiteral("Yayınevi"),        QStringLiteral("Demirbaş No"), QStringLiteral("ISBN numarası"),
                               QStringLiteral("Anahtar Sözcük"),  QStringLiteral("Kategori"),    QStringLiteral("Dolap Adı")};

// The same two pictures serve the legend and the grid's "D" column, so the legend always matches
// what the rows show.
const QString kAvailable = QStringLiteral(":/img/ic_kutuphanede.svg");
const QString kLent = QStringLiteral(":/img/ic_uyede.svg");

// 15 by 15, the size the grid draws its icons at, so the legend's pictures look like the rows'.
QLabel *picture(QWidget *parent, const QString &file)
{
    auto *l = new QLabel(parent);
    l->setPixmap(QIcon(file).pixmap(15, 15));
    return l;
}

// Columns A to M of the sheet: header, width, field.
const sheet::Column kSheet[] = {
    {"Barkod Numarası", 20, "BARKODNO"}, {"Kitap Adı", 50, "KITAPADI"},       {"Cilt", 10, "CILT"},
    {"Yayınevi", 50, "YAYINEVI"},        {"Demirbaş No", 12, "DEMIRBASNO"},   {"Yazar (1)", 50, "YAZAR"},
    {"Yazar (2)", 50, "YAZAR2"},         {"Yazar (3)", 50, "YAZAR3"},         {"ISBN Numarası", 50, "ISBN"},
    {"Basım Tarihi", 10, "BASIMTRH"},    {"Sayfa Sayısı", 11, "SAYFASAY"},    {"Baskısı", 11, "BASKI"},
    {"Anahtar Sözcükler", 50, "KONUSU"}};

}

// Resources are set up before any ":/img" icon below is loaded.
BookSearchWindow::BookSearchWindow(QWidget *parent) : QDialog(parent)
{
    initDavrikResources();
    setObjectName(QStringLiteral("TFArama"));
    setWindowTitle(QStringLiteral("Kitap Arama"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1100, 650);
    setSizeGripEnabled(true);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("Panel1"));
    auto *tl = new QHBoxLayout(top);
    tl->setContentsMargins(8, 6, 8, 6);

    // help text and the legend of the two pictures
    auto *left = new QVBoxLayout;
    auto *help = new QLabel(QStringLiteral("Aranılacak şeyin tamamını veya bir kısmını yazmanız yeterlidir.\n"
                                           "ENTER'e basarsanız veya Kitabı BUL düğmesine tıklarsanız \n"
                                           "aşağıdaki tabloya arama sonucu gelecektir. İyi günler."),
                            top);
    left->addWidget(help);
    auto *legend = new QWidget(top);
    legend->setObjectName(QStringLiteral("Legend"));
    legend->setAutoFillBackground(true);
    QPalette pal = legend->palette();
    pal.setColor(QPalette::Window, Qt::white);
    legend->setPalette(pal);
    auto *ll = new QHBoxLayout(legend);
    ll->setContentsMargins(6, 3, 6, 3);
    ll->addWidget(picture(legend, kAvailable));
    ll->addWidget(new QLabel(QStringLiteral("Mevcut"), legend));
    ll->addSpacing(16);
    ll->addWidget(picture(legend, kLent));
    ll->addWidget(new QLabel(QStringLiteral("Ödünç Alınmış"), legend));
    ll->addStretch();
    left->addWidget(legend);
    left->addStretch();
    tl->addLayout(left);

    // the criteria
    auto *middle = new QVBoxLayout;
    m_heading = widgets::navyBox(top, QStringLiteral("Edit1"), QStringLiteral("Ne aramak istiyorsunuz?"));
    middle->addWidget(m_heading);
    QGroupBox *criteria = widgets::radioGroup(top, QStringLiteral("rg1"), QString(), kItems, m_criterionButtons, 2);
    middle->addWidget(criteria);
    tl->addLayout(middle);

    // the search box (or the list) and the buttons
    auto *right = new QVBoxLayout;
    m_prompt = widgets::navyBox(top, QStringLiteral("Edit2"), QStringLiteral("Aranılacak Barkod Numarası"));
    right->addWidget(m_prompt);
    // The window opens on the barcode criterion: caption and prompt match it until criterionChosen
    // runs.
    m_searchBox = new QGroupBox(QStringLiteral(" Barkod Numarası "), top);
    m_searchBox->setObjectName(QStringLiteral("gb1"));
    auto *gl = new QVBoxLayout(m_searchBox);
    m_searchText = new QLineEdit(m_searchBox);
    m_searchText->setObjectName(QStringLiteral("edbul"));
    QFont bold = m_searchText->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    m_searchText->setFont(bold);
    m_searchText->setMinimumWidth(280);
    gl->addWidget(m_searchText);
    // Shown instead of the line edit only for the category and shelf criteria.
    m_choices = new QComboBox(m_searchBox);
    m_choices->setObjectName(QStringLiteral("cbbul"));
    m_choices->setMaxVisibleItems(15);
    m_choices->setFont(bold);
    m_choices->hide();
    gl->addWidget(m_choices);
    right->addWidget(m_searchBox);
    // the ids belonging, line by line, to the entries of the category or shelf list
    m_categoryIds = new QComboBox(this);
    // Never shown: these lists only hold ids, and findBooks reads the chosen line's text as the id
    // with toInt().
    m_categoryIds->setObjectName(QStringLiteral("CBKAT"));
    m_categoryIds->hide();
    m_shelfIds = new QComboBox(this);
    m_shelfIds->setObjectName(QStringLiteral("CBDOLAP"));
    m_shelfIds->hide();
    auto *buttons = new QHBoxLayout;
    m_find = widgets::pictureButton(top, QStringLiteral("bkitapbul"), QStringLiteral("Kitabı &Bul"), QStringLiteral("ic_ara"));
    m_close = widgets::pictureButton(top, QStringLiteral("BitBtn2"), QStringLiteral("Formu &Kapat"), QStringLiteral("ic_kapat"));
    m_export = widgets::pictureButton(top, QStringLiteral("BitBtn1"), QStringLiteral("Sonucu Excel'e Gönder"), QStringLiteral("ic_excel"));
    buttons->addWidget(m_find);
    buttons->addWidget(m_close);
    right->addLayout(buttons);
    right->addWidget(m_export);
    right->addStretch();
    tl->addLayout(right);
    auto *image = new QLabel(top);
    image->setPixmap(QIcon(QStringLiteral(":/img/tb_arama.svg")).pixmap(64, 64));
    tl->addWidget(image, 0, Qt::AlignTop);
    tl->addStretch();
    lay->addWidget(top);

    m_grid = new widgets::DBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->verticalHeader()->hide();   // no indicator column
    const auto centred = Qt::AlignCenter;
    // KITAP_ID and KITAPID stay hidden; GELDIMI fills the narrow "D" column, which the icon
    // provider below draws as a picture.
    m_grid->setDataset(DM->QKitapAra,
                       {hidden("KITAP_ID"), hidden("KITAPID"), col("GELDIMI", QStringLiteral("D"), 16),
                        col("BARKODNO", QStringLiteral("Barkod Numarası"), 125, centred), col("KITAPADI", QStringLiteral("Kitap Adı"), 250),
                        col("CILT", QStringLiteral("Cilt No"), 50, centred), col("DEMIRBASNO", QStringLiteral("Demirbaş No"), 90),
                        col("YAZAR", QStringLiteral("Yazar (1)"), 150), col("YAYINEVI", QStringLiteral("Yayınevi")),
                        col("KOD", QStringLiteral("Kategori Kodu"), 0, centred), col("KATEGORI", QStringLiteral("Kategori"), 200),
                        col("DOLAPADI", QStringLiteral("Dolap Adı"), 150), col("YAZAR2", QStringLiteral("Yazar (2)"), 150),
                        col("YAZAR3", QStringLiteral("Yazar (3)"), 150), col("BASKI", QStringLiteral("Baskısı"), 50),
                        col("ALISTAR", QStringLiteral("Alış Tarihi"), 0, centred), col("GELISTAR", QStringLiteral("Getiriş Tarihi"), 0, centred),
                        col("ISBN", QStringLiteral("ISBN Numarası"), 160), col("SAYFASAY", QStringLiteral("Sayfa Sayısı")),
                        col("BASIMTRH", QStringLiteral("Basım Tarihi")), col("KONUSU", QStringLiteral("Konusu"), 250)});
    m_grid->datasetModel()->setShading(false);
    // The lending state of the latest loan as a picture in the "D" column.
    const QIcon available(kAvailable), lent(kLent);
    // The icons are built once and captured by value; other fields get an empty icon. The row's
    // GELDIMI is read from the dataset: 0 gives the lent picture, while 1 or NULL (a book with no
    // loan, left unmatched by the LEFT JOIN) gives the available one.
    m_grid->datasetModel()->setIconProvider([available, lent](int row, const QString &field) -> QIcon {
        if (field != QLatin1String("GELDIMI"))
            return {};
        data::Dataset *ds = DM->QKitapAra;
        return booksearch::isLent(ds->value(row, ds->fieldIndex(QStringLiteral("GELDIMI")))) ? lent : available;
    });
    m_grid->setIconSize(QSize(15, 15));
    lay->addWidget(m_grid, 1);

    // criterionChosen reads the chosen item itself, so the clicked id is not passed on.
    connect(m_criterionButtons, &QButtonGroup::idClicked, this, &BookSearchWindow::criterionChosen);
    connect(m_choices, &QComboBox::currentIndexChanged, this, &BookSearchWindow::choiceChanged);
    connect(m_find, &QPushButton::clicked, this, &BookSearchWindow::findBooks);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_export, &QPushButton::clicked, this, [this] { exportResult(); });
    // Lets eventFilter catch Enter in both inputs before they or the dialog handle it.
    m_searchText->installEventFilter(this);
    m_choices->installEventFilter(this);
}

// isVisibleTo tells which input the current criterion has left visible, even before the dialog
// itself is on screen.
void BookSearchWindow::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Nothing else is reset: the criterion, the text and the result stay.
    (m_searchText->isVisibleTo(this) ? static_cast<QWidget *>(m_searchText) : m_choices)->setFocus();
}

// Enter in either input runs the search. Returning true stops the key there, so the dialog's own
// Enter handling never sees it. Selecting the text lets the next search be typed straight over it.
bool BookSearchWindow::eventFilter(QObject *o, QEvent *e)
{
    if ((o == m_searchText || o == m_choices) && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            findBooks();
            if (o == m_searchText)
                m_searchText->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void BookSearchWindow::keyPressEvent(QKeyEvent *e)
{
    // The window has no key handling of its own: Escape does not close it.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// setChecked does not emit idClicked, so criterionChosen is called directly; an item with no
// button changes nothing.
void BookSearchWindow::setCriterion(int item)
{
    if (QAbstractButton *b = m_criterionButtons->button(item)) {
        b->setChecked(true);
        criterionChosen();
    }
}

// The blocker keeps choiceChanged from firing while both lists are half cleared or filled.
// fetchAll makes rowCount cover every row. Line i of m_choices and line i of ids come from the
// same row: a category with code "A1" and name "Roman" shows as "A1 Roman", with its KATEGORIID on
// the same line of ids.
void BookSearchWindow::fillChoices(data::Dataset *list, const QString &key, QComboBox *ids)
{
    const QSignalBlocker block(m_choices);
    m_choices->clear();
    ids->clear();
    if (!list->isActive())
        list->open();
    list->fetchAll();
    // Read row by row without moving the shared dataset's current row.
    const bool category = list == DM->TKategori;
    const int k = list->fieldIndex(key);
    const int name = list->fieldIndex(category ? QStringLiteral("KATEGORI") : QStringLiteral("DOLAPADI"));
    const int code = category ? list->fieldIndex(QStringLiteral("KOD")) : -1;
    for (int r = 0; r < list->rowCount(); ++r) {
        const QString shown = category ? list->value(r, code).toString() + u' ' + list->value(r, name).toString()
                                       : list->value(r, name).toString();
        m_choices->addItem(shown);
        ids->addItem(list->value(r, k).toString());
    }
    // With signals blocked, choiceChanged never ran, so both lists are set here. An empty table
    // leaves both at -1, which findBooks reports.
    m_choices->setCurrentIndex(m_choices->count() ? 0 : -1);
    ids->setCurrentIndex(ids->count() ? 0 : -1);
}

// The category or shelf list is refilled each time one of them is chosen, so changes to those
// tables show up on the next choice.
void BookSearchWindow::criterionChosen()
{
    const int item = criterion();
    const QString caption = kCaptions.value(item);
    m_searchBox->setTitle(caption);
    if (item == booksearch::Category || item == booksearch::Shelf) {
        m_searchText->hide();
        m_choices->show();
        m_prompt->setText(QStringLiteral("Seçilecek ") + caption);
        if (item == booksearch::Category)
            fillChoices(DM->TKategori, QStringLiteral("KATEGORIID"), m_categoryIds);
        else
            fillChoices(DM->TDolap, QStringLiteral("DOLAPID"), m_shelfIds);
        m_choices->setFocus();
    } else {
        m_choices->hide();
        m_searchText->show();
        m_prompt->setText(QStringLiteral("Aranılacak ") + caption);
        m_searchText->setFocus();
    }
}

// Keeps the hidden id list on the line of the shown name, since findBooks reads the id from there.
void BookSearchWindow::choiceChanged()
{
    QComboBox *ids = criterion() == booksearch::Category ? m_categoryIds : m_shelfIds;
    ids->setCurrentIndex(m_choices->currentIndex());
}

// The chosen list's id or the typed text goes into the statement as a parameter.
void BookSearchWindow::findBooks()
{
    const int item = criterion();
    data::SqlText sql;
    if (item == booksearch::Category || item == booksearch::Shelf) {
        QComboBox *ids = item == booksearch::Category ? m_categoryIds : m_shelfIds;
        // An empty list has no id to search for.
        if (ids->currentIndex() < 0) {
            msg::showMessage(item == booksearch::Category ? QStringLiteral("Seçilebilecek kategori bulunamadı.")
                                                          : QStringLiteral("Seçilebilecek dolap bulunamadı."));
            return;
        }
        sql = booksearch::find(item, QString(), ids->currentText().toInt());
    } else {
        sql = booksearch::find(item, m_searchText->text());
    }
    // The statement is applied while the shared dataset is closed, then reopened, which refreshes
    // the grid bound to it.
    data::Dataset *q = DM->QKitapAra;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        q->close();
        data::apply(sql, q);
        q->open();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

// The sheet is written from the rows loaded in DM->QKitapAra; the grid and path are handed on to
// sheet::exportDataset.
void BookSearchWindow::exportResult(const QString &path)
{
    sheet::Layout layout;
    layout.title = QStringLiteral("DAVRIK Kitap Arama Sonuçları");
    layout.headerColour = 36;
    // Column A of kSheet holds the barcode.
    layout.barcodeColumn = 0;
    sheet::exportDataset(this, m_grid, *DM->QKitapAra, layout, kSheet, path);
}

// The QPointer becomes null once the window is deleted, and the next call builds a new one; parent
// only matters for that first build.
BookSearchWindow *bookSearchWindow(QWidget *parent)
{
    static QPointer<BookSearchWindow> window;
    if (!window)
        window = new BookSearchWindow(parent);
    return window;
}

// Shown maximised and modal; the window is reused, so the previous criterion and result are still
// there.
void showBookSearch()
{
    BookSearchWindow *w = bookSearchWindow();
    w->setWindowState(w->windowState() | Qt::WindowMaximized);
    w->exec();
}
