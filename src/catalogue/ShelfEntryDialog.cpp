#include "shell/ListHabits.h"
#include "ShelfEntryDialog.h"
#include "ReferenceCommon.h"
#include "common/Messages.h"
#include "common/Resources.h"
#include "data/TDM.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

ShelfEntryDialog::ShelfEntryDialog(QWidget *parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TfDolapEkle"));
    initDavrikResources();
    setObjectName(QStringLiteral("fDolapEkle"));
    setWindowTitle(QStringLiteral("Dolap Adı"));
    auto *lay = new QVBoxLayout(this);
    auto *box = new QGroupBox(this);
    auto *bl = new QVBoxLayout(box);
    bl->addWidget(new QLabel(QStringLiteral("Dolap Adını Giriniz"), box));
    Edit1 = new QLineEdit(box);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(30);
    Edit1->setMinimumWidth(260);
    Edit1->installEventFilter(this);
    bl->addWidget(Edit1);
    lay->addWidget(box);

    QHBoxLayout *buttons = saveCancelRow(this, bkaydet, QStringLiteral("bkaydet"), Biptal);
    bkaydet->setAutoDefault(true);
    Biptal->setAutoDefault(true);
    lay->addLayout(buttons);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(bkaydet, &QPushButton::clicked, this, &ShelfEntryDialog::bkaydetClick);
    connect(Biptal, &QPushButton::clicked, this, &ShelfEntryDialog::BiptalClick);
    adjustSize();
    refwin::centerOnScreen(this);
}

bool ShelfEntryDialog::eventFilter(QObject *o, QEvent *e)
{
    // Enter in the name box goes on to "Kaydet" (a second Enter saves).
    if (o == Edit1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            bkaydet->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void ShelfEntryDialog::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        BiptalClick();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ShelfEntryDialog::FormShow()
{
    // A later "Ekle" or "Düzelt" only brings this dialog to the front; it saves as it was shown.
    m_mode = mode;
    setWindowTitle(modeTitle);
    data::Dataset *ds = DM->TDolap;
    m_editedId = QVariant();
    if (m_mode == 2 && ds->isActive() && ds->recNo() >= 0) {
        m_editedId = ds->field(QStringLiteral("DOLAPID"));
        Edit1->setText(ds->field(QStringLiteral("DOLAPADI")).toString());
    } else {
        Edit1->clear();
    }
    Edit1->setFocus();
}

void ShelfEntryDialog::bkaydetClick()
{
    if (Edit1->text().trimmed().isEmpty()) {
        msg::showMessage(QStringLiteral("Lütfen dolap adını giriniz!"));
        Edit1->setFocus();
        return;
    }
    data::Dataset *ds = DM->TDolap;
    if (m_mode == 1) {
        ds->append();
    } else {
        // The shelf shown is the one renamed, even if the list has moved on meanwhile.
        if (m_editedId.isNull() || !ds->isActive()
            || (ds->field(QStringLiteral("DOLAPID")) != m_editedId && !ds->locate(QStringLiteral("DOLAPID"), m_editedId))) {
            msg::showMessage(QStringLiteral("Düzeltilecek dolap bulunamadı."));
            return;
        }
        ds->edit();
    }
    try {
        ds->setField(QStringLiteral("DOLAPADI"), Edit1->text());
        ds->post();
    } catch (...) {
        ds->cancel();
        throw;
    }
    close();
}

void ShelfEntryDialog::BiptalClick()
{
    if (DM->TDolap->isEditing())
        DM->TDolap->cancel();
    close();
}
