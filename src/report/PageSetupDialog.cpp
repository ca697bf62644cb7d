/*
 * Builds a form for editing a PageSetup: a paper list, width and height, an orientation list and
 * four margins, all in millimetre spin boxes. The constructor fills each field from the setup
 * passed in. It then picks the paper item whose size lies within half a millimetre of that setup,
 * or else the last item, which stands for a custom size. Choosing a listed paper copies its size
 * into the width and height boxes. Finishing an edit in either box picks the paper again, using a
 * 0.05 mm match. setup() reads the fields back, normally after the dialog is accepted.
 */
#include "report/PageSetupDialog.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QDoubleSpinBox>
#include <QFormLayout>

namespace report {
namespace {

// A named paper size in millimetres, given portrait: every entry below has width shorter than
// height.
struct Paper {
    const char *name;
    double width, height;
};
// The order here is the order of the paper list, so a list index below std::size(kPapers) is also
// an index into this table; the custom item comes after all of them.
const Paper kPapers[] = {{"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210}, {"B5", 176, 250}, {"Letter", 215.9, 279.4}};

// Makes a millimetre spin box with one decimal, ranging from min to 2000; QDoubleSpinBox clamps a
// value outside that range when it is set, so a 2500 mm setup shows as 2000.
QDoubleSpinBox *length(QWidget *parent, const char *name, double min, double value)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(min, 2000);
    s->setDecimals(1);
    s->setSuffix(QStringLiteral(" mm"));
    s->setValue(value);
    return s;
}

} // namespace

PageSetupDialog::PageSetupDialog(const PageSetup &setup, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PageSetupDialog"));
    setWindowTitle(QStringLiteral("Sayfa Düzeni"));
    auto *form = new QFormLayout(this);
    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("cbPaper"));
    for (const Paper &p : kPapers)
        m_paper->addItem(QString::fromLatin1(p.name));
    m_paper->addItem(QStringLiteral("Özel"));
    // Width and height may not go below 10 mm, while the margins further down may be 0.
    m_width = length(this, "edWidth", 10, setup.width);
    m_height = length(this, "edHeight", 10, setup.height);
    m_orientation = new QComboBox(this);
    m_orientation->setObjectName(QStringLiteral("cbOrientation"));
    m_orientation->addItems({QStringLiteral("Dikey"), QStringLiteral("Yatay")});
    m_orientation->setCurrentIndex(setup.landscape ? 1 : 0);
    m_left = length(this, "edLeft", 0, setup.left);
    m_top = length(this, "edTop", 0, setup.top);
    m_right = length(this, "edRight", 0, setup.right);
    m_bottom = length(this, "edBottom", 0, setup.bottom);
    // Starts on the custom item, and any later match overwrites it. Example: 210.2 x 297 is within
    // 0.5 mm of A4 and picks index 1, while 220 x 297 stays custom.
    int paper = m_paper->count() - 1;
    for (int i = 0; i < int(std::size(kPapers)); ++i)
        if (qAbs(kPapers[i].width - setup.width) < 0.5 && qAbs(kPapers[i].height - setup.height) < 0.5)
            paper = i;
    m_paper->setCurrentIndex(paper);
    form->addRow(QStringLiteral("Kağıt:"), m_paper);
    form->addRow(QStringLiteral("Genişlik:"), m_width);
    form->addRow(QStringLiteral("Yükseklik:"), m_height);
    form->addRow(QStringLiteral("Yön:"), m_orientation);
    form->addRow(QStringLiteral("Sol kenar:"), m_left);
    form->addRow(QStringLiteral("Üst kenar:"), m_top);
    form->addRow(QStringLiteral("Sağ kenar:"), m_right);
    form->addRow(QStringLiteral("Alt kenar:"), m_bottom);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // activated fires only on a user's choice, not on setCurrentIndex, so the index changes made
    // here and in the lambda below never overwrite the size boxes.
    connect(m_paper, &QComboBox::activated, this, &PageSetupDialog::paperChosen);
    // A size typed by hand is a paper of its own.
    for (QDoubleSpinBox *s : {m_width, m_height})
        connect(s, &QDoubleSpinBox::editingFinished, this, [this] {
            // The tolerance here is 0.05 mm, tighter than the half millimetre used at
            // construction, so a size edited to 210.1 x 297 shows as custom.
            int paper = m_paper->count() - 1;
            for (int i = 0; i < int(std::size(kPapers)); ++i)
                if (qAbs(kPapers[i].width - m_width->value()) < 0.05 && qAbs(kPapers[i].height - m_height->value()) < 0.05)
                    paper = i;
            m_paper->setCurrentIndex(paper);
        });
}

// Indexes outside the table, such as the custom item or -1, leave the sizes as typed.
void PageSetupDialog::paperChosen(int index)
{
    if (index < 0 || index >= int(std::size(kPapers)))
        return;
    m_width->setValue(kPapers[index].width);
    m_height->setValue(kPapers[index].height);
}

// Fields follow PageSetup's order: width, height, landscape, then the left, top, right and bottom
// margins. Landscape is true only when the second orientation item is chosen.
PageSetup PageSetupDialog::setup() const
{
    return {m_width->value(), m_height->value(), m_orientation->currentIndex() == 1,
            m_left->value(), m_top->value(), m_right->value(), m_bottom->value()};
}

} // namespace report
