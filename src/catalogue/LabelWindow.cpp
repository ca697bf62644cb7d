/*
 * Prints barcode labels in one of two modes: one typed barcode, or every book of one category. The
 * radio pair picks the mode. Either way the rows to print end up in the data module's shared
 * QRapor, which is handed to labels::preview with the fixed template. openingMode is a static that
 * openFromBookList sets before the window opens; FormShow reads it and resets it. The category
 * mode reloads QKategori into two combo boxes kept index for index: captions in the visible one,
 * KATEGORIID values in the hidden one. A category change refills QRapor and the count label, and
 * printing refills it once more.
 */
#include "LabelWindow.h"
#include "LabelQueries.h"
#include "LabelSheet.h"
#include "ReferenceCommon.h"
#include "common/Messages.h"
#include "data/TDM.h"
#include "shell/WindowRule.h"
#include "widgets/WindowKit.h"
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The one report file both modes print through, passed by name to labels::preview.
const QString kTemplate = QStringLiteral("fbarkod2052_2.fr3");
}

// A function-local static shared by every LabelWindow; returning a reference lets a caller set it
// before any window exists.
int &LabelWindow::openingMode()
{
    static int mode = 0;
    return mode;
}

LabelWindow *LabelWindow::openFromBookList()
{
    // Set before the window opens so FormShow sees 2 and fills in the current book's barcode;
    // FormShow puts it back to 0.
    openingMode() = 2;
    return openWindow<LabelWindow>(false);
}

LabelWindow::LabelWindow(QWidget *parent) : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TFBarkod"));
    setWindowTitle(QStringLiteral("Barkod Formu"));
    setFixedSize(412, 191);
    QFont bold = font();
    bold.setBold(true);

    auto *lay = new QVBoxLayout(this);
    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("rg1"));
    auto *radios = new QHBoxLayout(group);
    m_items = new QButtonGroup(this);
    const QStringList captions = {QStringLiteral("Tek barkod yazdır"), QStringLiteral("Kategori olarak barkod yazdır")};
    // Button ids 0 and 1 are the Item values OneBarcode and WholeCategory, so checkedId() compares
    // directly against Item.
    for (int i = 0; i < captions.size(); ++i) {
        auto *r = new QRadioButton(captions[i], group);
        r->setObjectName(QStringLiteral("rg1_%1").arg(i));
        m_items->addButton(r, i);
        radios->addWidget(r);
    }
    // setChecked emits no idClicked, and nothing is connected yet anyway, so itemChosen does not
    // run here; the category widgets are hidden by hand further down.
    m_items->button(OneBarcode)->setChecked(true);
    lay->addWidget(group);

    // The barcode box and the category list share one place.
    m_barcode = new QLineEdit(this);
    m_barcode->setObjectName(QStringLiteral("edbarkod"));
    m_barcode->setFont(bold);
    m_barcode->setMaxLength(25);
    m_categories = new QComboBox(this);
    m_categories->setObjectName(QStringLiteral("cbkat"));
    m_categories->setMaxVisibleItems(15);
    // Holds the KATEGORIID of each caption at the same index; it is hidden and never added to the
    // layout.
    m_categoryIds = new QComboBox(this);
    m_categoryIds->setObjectName(QStringLiteral("cbkatID"));
    m_categoryIds->hide();
    lay->addWidget(m_barcode);
    lay->addWidget(m_categories);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lbsayac"));
    lay->addWidget(m_count);
    lay->addStretch(1);

    m_print = new QPushButton(QStringLiteral("Yazdır"), this);
    m_print->setObjectName(QStringLiteral("byazdir"));
    m_cancel = new QPushButton(QStringLiteral("İptal"), this);
    m_cancel->setObjectName(QStringLiteral("Biptal"));
    for (QPushButton *b : {m_print, m_cancel})
        b->setFont(bold);
    m_offset = new QPushButton(QStringLiteral("Yazıcı Ayarı…"), this);
    m_offset->setObjectName(QStringLiteral("bYaziciAyar"));
    m_offset->setToolTip(QStringLiteral("Bu bilgisayarın yazıcısı etiketleri kaydırıyorsa baskıyı milimetre olarak düzeltir."));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_offset);
    buttons->addStretch(1);
    buttons->addWidget(m_print);
    buttons->addWidget(m_cancel);
    lay->addLayout(buttons);
    m_print->setDefault(true);

    m_categories->hide();
    m_count->hide();

    // idClicked comes only from user clicks; setItem calls itemChosen itself for a mode chosen in
    // code.
    connect(m_items, &QButtonGroup::idClicked, this, &LabelWindow::itemChosen);
    connect(m_categories, &QComboBox::currentIndexChanged, this, &LabelWindow::categoryChosen);
    connect(m_print, &QPushButton::clicked, this, &LabelWindow::printLabels);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_offset, &QPushButton::clicked, this, [this] { labels::editPrinterOffset(this); });
    // Enter in the barcode box prints just as "Yazdır" does.
    connect(m_barcode, &QLineEdit::returnPressed, this, &LabelWindow::printLabels);
}

void LabelWindow::FormShow()
{
    // Centres over the active window when that is another window, otherwise on the screen.
    if (QWidget *main = QApplication::activeWindow(); main && main != this)
        move(main->geometry().center() - rect().center());
    else
        widgets::centerOnScreen(this);
    // Only the book-list opening prefills the box; the reset below stops the next open from doing
    // the same.
    if (openingMode() == 2)
        m_barcode->setText(currentBookBarcode());
    openingMode() = 0;
    m_barcode->setFocus();
    m_barcode->selectAll();
}

QString LabelWindow::currentBookBarcode() const
{
    // Returns an empty text when the book dataset is closed or has no current row (recNo below 0).
    data::Dataset *books = DM->TKitap;
    if (!books->isActive() || books->recNo() < 0)
        return {};
    return books->field(QStringLiteral("BARKODNO")).toString();
}

void LabelWindow::setItem(int item)
{
    // An id with no button, such as 5, is ignored and the mode stays as it was.
    if (QAbstractButton *b = m_items->button(item)) {
        b->setChecked(true);
        itemChosen();
    }
}

void LabelWindow::itemChosen()
{
    if (item() == OneBarcode) {
        m_barcode->show();
        m_categories->hide();
        m_count->hide();
        // Going back to one barcode replaces whatever was typed with the current book's barcode,
        // which is empty when there is none.
        m_barcode->setText(currentBookBarcode());
        m_barcode->setFocus();
        return;
    }
    m_count->show();
    m_categories->show();
    m_barcode->hide();
    {
        // The blocker keeps clear() and addItem from emitting currentIndexChanged, which would
        // load a category from a half-filled list.
        const QSignalBlocker block(m_categories);
        m_categories->clear();
        m_categoryIds->clear();
        data::Dataset *cats = DM->QKategori;
        // Closing before opening rereads the categories, so ones added since the last switch
        // appear.
        cats->close();
        cats->open();
        cats->fetchAll();
        const int kod = cats->fieldIndex(QStringLiteral("KOD")), name = cats->fieldIndex(QStringLiteral("KATEGORI")),
                  id = cats->fieldIndex(QStringLiteral("KATEGORIID"));
        for (int r = 0; r < cats->rowCount(); ++r) {
            // A row with KOD "12" and KATEGORI "Tarih" shows as "12 Tarih".
            m_categories->addItem(cats->value(r, kod).toString() + u' ' + cats->value(r, name).toString());
            m_categoryIds->addItem(cats->value(r, id).toString());
        }
        // Set to -1 while still blocked, so that setCurrentIndex(0) below is a real change and
        // emits the signal, even though adding the first item had already made 0 current.
        m_categories->setCurrentIndex(-1);
    }
    m_categories->setFocus();
    if (m_categories->count() > 0)
        m_categories->setCurrentIndex(0);   // loads it
    else
        m_count->setText(QStringLiteral("Kategorideki Kayıt Sayısı :0"));
}

void LabelWindow::categoryChosen(int line)
{
    // Keeps the hidden id list on the same line; a line of -1 means no choice and loads nothing.
    m_categoryIds->setCurrentIndex(line);
    if (line >= 0)
        loadCategory();
}

int LabelWindow::loadCategory()
{
    // Returns 0 without touching QRapor when no category is chosen. Otherwise it replaces QRapor's
    // rows with that category's books and returns their count, which printLabels reads.
    const int line = m_categories->currentIndex();
    if (line < 0)
        return 0;
    m_categoryIds->setCurrentIndex(line);
    data::Dataset *q = DM->QRapor;
    // The category id is the hidden combo's text at the same index, converted to int.
    data::apply(labelq::category(m_categoryIds->itemText(line).toInt()), q);
    q->open();
    q->fetchAll();
    m_count->setText(QStringLiteral("Kategorideki Kayıt Sayısı :") + QString::number(q->rowCount()));
    return q->rowCount();
}

void LabelWindow::printLabels()
{
    // Both branches leave the rows to print in QRapor before the preview; sourcesWithSettings
    // offers them under the report name frxQRapor.
    data::Dataset *q = DM->QRapor;
    if (item() == OneBarcode) {
        const QString barcode = m_barcode->text();
        if (barcode.isEmpty()) {
            msg::showMessage(QStringLiteral("Lütfen barkod numarasını giriniz"));
            return;
        }
        data::apply(labelq::oneBarcode(barcode), q);
        q->open();
        q->fetchAll();
        if (q->rowCount() == 0) {
            msg::showMessage(barcode + QStringLiteral(" numaralı barkod bulunamadı"));
            return;
        }
    } else if (loadCategory() == 0) {
        return;   // an empty category prints nothing; the count says 0
    }
    labels::preview(kTemplate, labels::sourcesWithSettings(QStringLiteral("frxQRapor"), *q), QStringLiteral("Barkod Etiketleri"), this);
}
