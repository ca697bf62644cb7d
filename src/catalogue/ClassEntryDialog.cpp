/*
 * Adds or edits a class through a box bound straight to the TSinif row. `load` starts that bound
 * row with `startBoundRow`. `store` refuses an empty name and then posts the row through
 * `refwin::postEntry`.
 */
#include "ClassEntryDialog.h"
#include "ReferenceCommon.h"
#include "common/Messages.h"
#include "data/TDM.h"
#include <QFormLayout>

ClassEntryDialog::ClassEntryDialog(const EntryMode &mode, QWidget *parent)
    : ReferenceEntryDialog(QStringLiteral("TFSinifEkle"), QStringLiteral("Sınıf Ekleme"), mode, [] { return DM->TSinif; }, parent)
{
    auto *form = new QFormLayout(m_box);
    m_nameBox = new widgets::DBEdit(m_box);
    m_nameBox->setObjectName(QStringLiteral("DBEdit1"));
    m_nameBox->setMinimumWidth(220);
    m_nameBox->bind(DM->TSinif, QStringLiteral("SINIF"));
    form->addRow(QStringLiteral("Sınıf Adı"), m_nameBox);
    finish(QStringLiteral("BitBtn1"));
}

void ClassEntryDialog::load() { startBoundRow(m_nameBox); }

bool ClassEntryDialog::store()
{
    data::Dataset *ds = dataset();
    // With no row in edit there is nothing pending, so the dialog closes as saved without writing.
    if (!ds->isEditing())
        return true;
    // A name of only blanks counts as empty.
    if (ds->field(QStringLiteral("SINIF")).toString().trimmed().isEmpty()) {
        msg::information(QStringLiteral("Lütfen Sınıf Adını giriniz!  "), QStringLiteral("Eksik Bilgi Girişi"));
        m_nameBox->setFocus();
        return false;
    }
    return refwin::postEntry(ds, this);
}
