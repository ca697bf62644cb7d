/*
 * Shows eight library counts in read-only boxes, one grid row per entry of a fixed table, filled
 * from the data module's SP_SAY command. The constructor builds a label and a box for each table
 * entry in order, so m_boxes[i] matches counts()[i]. FormShow centres the window, puts focus on
 * OK, runs the command and writes each output field into its box.
 */
#include "ProgramStatisticsWindow.h"
#include "data/TDM.h"
#include "widgets/Application.h"
#include "widgets/WindowKit.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// box is the line edit's object name, output is the command field read into it, and label is the
// text shown beside it.
struct Count { const char *box; const char *output; QString label; };
const QList<Count> &counts()
{
    // The order here sets the order of the rows on screen and of the boxes that FormShow fills.
    static const QList<Count> list = {
        {"kitapsay", "KITAPSAY", QStringLiteral("Toplam Kitap Sayısı")},
        {"Ogelmeyen", "OGELMEYEN", QStringLiteral("Şu an üyedeki Kitap Sayısı")},
        {"Ogelen", "OGELEN", QStringLiteral("Ödünç İşlem Sayısı")},
        {"hasarsay", "HASARSAY", QStringLiteral("Hasarlanan Kitap Sayısı")},
        {"kayipsay", "KAYIPSAY", QStringLiteral("Kaybedilen Kitap Sayısı")},
        {"cezasay", "CEZASAY", QStringLiteral("Ceza Alan  Üye Sayısı")},
        {"uyesay", "UYESAY", QStringLiteral("Toplam Üye Sayısı")},
        {"kategorisay", "KATEGORISAY", QStringLiteral("Toplam Kategori Sayısı")},
    };
    return list;
}
}

ProgramStatisticsWindow::ProgramStatisticsWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFstatistic"));
    setWindowTitle(QStringLiteral("İstatistikler"));
    // a close box only
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    auto *lay = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("  İstatistikler  "), this);
    auto *grid = new QGridLayout(group);
    grid->setHorizontalSpacing(12);
    for (int i = 0; i < counts().size(); ++i) {
        const Count &c = counts()[i];
        auto *label = new QLabel(c.label, group);
        auto *box = new QLineEdit(group);
        box->setObjectName(QString::fromLatin1(c.box));
        box->setReadOnly(true);
        // The boxes never take focus, so the keyboard stays on the OK button.
        box->setFocusPolicy(Qt::NoFocus);
        box->setAlignment(Qt::AlignRight);
        box->setFixedWidth(110);
        box->setStyleSheet(QStringLiteral("QLineEdit { background: #000080; color: white; font-weight: bold; }"));
        label->setBuddy(box);
        grid->addWidget(label, i, 0);
        grid->addWidget(box, i, 1);
        m_boxes << box;
    }
    lay->addWidget(group);
    m_ok = new QPushButton(QIcon(QStringLiteral(":/img/ic_sec.svg")), QStringLiteral("Tamam"), this);
    m_ok->setObjectName(QStringLiteral("BitBtn1"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_ok);
    bottom->addStretch();
    lay->addLayout(bottom);
    // The window takes the size its layout asks for and cannot be resized.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_ok, &QPushButton::clicked, this, &QWidget::close);
    // not a dialog: Enter is given to the OK button by hand
    widgets::shortcut(this, QKeySequence(Qt::Key_Return), m_ok);
    widgets::shortcut(this, QKeySequence(Qt::Key_Enter), m_ok);
}

void ProgramStatisticsWindow::FormShow()
{
    widgets::centerOnScreen(this);
    m_ok->setFocus();
    data::Command *sp = DM->SP_SAY;
    try {
        // Each field is read as a whole number and written as plain digits without grouping.
        sp->execute();
        for (int i = 0; i < counts().size(); ++i)
            m_boxes[i]->setText(QString::number(sp->field(QString::fromLatin1(counts()[i].output)).toLongLong()));
    } catch (const std::exception &e) {
        // On any std::exception the error is shown, and the boxes keep the text they had, which is
        // empty on the first show.
        Application::showException(e);
    }
}
