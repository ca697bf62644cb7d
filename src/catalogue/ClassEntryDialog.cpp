#include "ClassEntryDialog.h"
#include "ReferenceCommon.h"
#include "common/Messages.h"
#include "common/Resources.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

ClassEntryDialog::ClassEntryDialog(QWidget *parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TFSinifEkle"));
    initDavrikResources();
    setObjectName(QStringLiteral("FSinifEkle"));
    setWindowTitle(QStringLiteral("Sınıf Ekleme"));
    auto *lay = new QVBoxLayout(this);
    auto *box = new QGroupBox(this);
    auto *form = new QFormLayout(box);
    DBEdit1 = new widgets::DBEdit(box);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setMinimumWidth(220);
    DBEdit1->bind(DM->TSinif, QStringLiteral("SINIF"));
    form->addRow(QStringLiteral("Sınıf Adı"), DBEdit1);
    lay->addWidget(box);

    QHBoxLayout *buttons = saveCancelRow(this, BitBtn1, QStringLiteral("BitBtn1"), Biptal);
    lay->addLayout(buttons);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, &ClassEntryDialog::BitBtn1Click);
    connect(Biptal, &QPushButton::clicked, this, &ClassEntryDialog::BiptalClick);
    enterMovesFocus(this, Biptal);
    adjustSize();
    refwin::centerOnScreen(this);
}

void ClassEntryDialog::FormShow()
{
    setWindowTitle(modeTitle);
    if (mode == 1)
        DM->TSinif->append();
    else
        DM->TSinif->edit();
    DBEdit1->setFocus();
    DBEdit1->selectAll();
}

void ClassEntryDialog::BitBtn1Click()
{
    data::Dataset *ds = DM->TSinif;
    if (ds->isEditing() && ds->field(QStringLiteral("SINIF")).toString().trimmed().isEmpty()) {
        msg::information(QStringLiteral("Lütfen Sınıf Adını giriniz!  "), QStringLiteral("Eksik Bilgi Girişi"));
        DBEdit1->setFocus();
        return;
    }
    if (ds->isEditing() && !refwin::postEntry(ds, this))
        return;
    close();
}

void ClassEntryDialog::BiptalClick() { close(); }

void ClassEntryDialog::closeEvent(QCloseEvent *e)
{
    // However the dialog closes, no half-entered class is left for another window to post.
    if (DM->TSinif->isEditing())
        DM->TSinif->cancel();
    QWidget::closeEvent(e);
}
