/*
 * Fills the shelf dialog's single name box and writes it back to TDolap: load copies the current
 * row's name when editing, and store refuses a blank name, then uses the base class's startRow and
 * postRow to write DOLAPADI.
 */
#include "ShelfEntryDialog.h"
#include "common/Messages.h"
#include "data/TDM.h"
#include <QLabel>
#include <QVBoxLayout>

ShelfEntryDialog::ShelfEntryDialog(const EntryMode &mode, QWidget *parent)
    : ReferenceEntryDialog(QStringLiteral("TfDolapEkle"), QStringLiteral("Dolap Adı"), mode, [] { return DM->TDolap; }, parent)
{
    auto *bl = new QVBoxLayout(m_box);
    bl->addWidget(new QLabel(QStringLiteral("Dolap Adını Giriniz"), m_box));
    m_nameBox = new QLineEdit(m_box);
    m_nameBox->setObjectName(QStringLiteral("Edit1"));
    m_nameBox->setMaxLength(30);
    m_nameBox->setMinimumWidth(260);
    bl->addWidget(m_nameBox);
    finish(QStringLiteral("bkaydet"));
}

void ShelfEntryDialog::load()
{
    data::Dataset *ds = dataset();
    m_editedId = QVariant();
    // An edit only reads the row when TDolap is open and has a current row. Otherwise the box is
    // cleared as for an add, and m_editedId stays an invalid QVariant.
    if (!m_mode.adds() && ds->isActive() && ds->recNo() >= 0) {
        m_editedId = ds->field(QStringLiteral("DOLAPID"));
        m_nameBox->setText(ds->field(QStringLiteral("DOLAPADI")).toString());
    } else {
        m_nameBox->clear();
    }
    m_nameBox->setFocus();
}

bool ShelfEntryDialog::store()
{
    if (m_nameBox->text().trimmed().isEmpty()) {
        msg::showMessage(QStringLiteral("Lütfen dolap adını giriniz!"));
        m_nameBox->setFocus();
        return false;
    }
    // startRow receives the key field and the text for a missing row. When it returns false, store
    // stops before any field is written.
    if (!startRow(QStringLiteral("DOLAPID"), QStringLiteral("Düzeltilecek dolap bulunamadı.")))
        return false;
    // The name is written untrimmed. The trim above only decides whether the box counts as empty.
    postRow([this](data::Dataset *ds) { ds->setField(QStringLiteral("DOLAPADI"), m_nameBox->text()); });
    return true;
}
