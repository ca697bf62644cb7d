#include "CurrencyEntryDialog.h"
#include "ReferenceCommon.h"
#include "common/Messages.h"
#include "common/Resources.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

CurrencyEntryDialog::CurrencyEntryDialog(QWidget *parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TFParaEkle"));
    initDavrikResources();
    setObjectName(QStringLiteral("FParaEkle"));
    setWindowTitle(QStringLiteral("Para Ekleme"));
    auto *lay = new QVBoxLayout(this);
    auto *box = new QGroupBox(this);
    auto *form = new QFormLayout(box);
    edpsembol = new QLineEdit(box);
    edpsembol->setObjectName(QStringLiteral("edpsembol"));
    edpsembol->setMaxLength(3);
    edpsembol->setFixedWidth(70);
    edpadi = new QLineEdit(box);
    edpadi->setObjectName(QStringLiteral("edpadi"));
    edpadi->setMaxLength(20);
    edpadi->setMinimumWidth(220);
    form->addRow(QStringLiteral("Para Sembolü"), edpsembol);
    form->addRow(QStringLiteral("Para Adı"), edpadi);
    lay->addWidget(box);

    QHBoxLayout *buttons = saveCancelRow(this, bkaydet, QStringLiteral("bkaydet"), Biptal);
    lay->addLayout(buttons);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(bkaydet, &QPushButton::clicked, this, &CurrencyEntryDialog::bkaydetClick);
    connect(Biptal, &QPushButton::clicked, this, &CurrencyEntryDialog::BiptalClick);
    enterMovesFocus(this, Biptal);
    adjustSize();
    refwin::centerOnScreen(this);
}

void CurrencyEntryDialog::FormShow()
{
    // A later "Ekle" or "Düzelt" only brings this dialog to the front; it saves as it was shown.
    m_mode = mode;
    data::Dataset *ds = DM->TPara;
    m_editedId = QVariant();
    if (m_mode == 2 && ds->isActive() && ds->recNo() >= 0) {
        m_editedId = ds->field(QStringLiteral("PARA_ID"));
        edpsembol->setText(ds->field(QStringLiteral("PARA_KISA")).toString());
        edpadi->setText(ds->field(QStringLiteral("PARA_UZUN")).toString());
    } else {
        edpsembol->clear();
        edpadi->clear();
    }
    edpsembol->setFocus();
}

void CurrencyEntryDialog::bkaydetClick()
{
    if (edpsembol->text().trimmed().isEmpty() || edpadi->text().trimmed().isEmpty()) {
        msg::showMessage(QStringLiteral("Lütfen Para Sembolü ve Para Adını giriniz"));
        return;
    }
    data::Dataset *ds = DM->TPara;
    if (m_mode == 1) {
        ds->append();
    } else {
        // The currency shown is the one changed, even if the list has moved on meanwhile.
        if (m_editedId.isNull() || !ds->isActive()
            || (ds->field(QStringLiteral("PARA_ID")) != m_editedId && !ds->locate(QStringLiteral("PARA_ID"), m_editedId))) {
            msg::showMessage(QStringLiteral("Düzeltilecek para kaydı bulunamadı."));
            return;
        }
        ds->edit();
    }
    try {
        ds->setField(QStringLiteral("PARA_KISA"), edpsembol->text().left(3));
        ds->setField(QStringLiteral("PARA_UZUN"), edpadi->text());
        ds->post();
    } catch (...) {
        ds->cancel();
        throw;
    }
    close();
}

void CurrencyEntryDialog::BiptalClick()
{
    if (DM->TPara->isEditing())
        DM->TPara->cancel();
    close();
}
