/*
 * Adds or edits one currency through plain boxes whose text reaches TPara only on save. `load`
 * reads the current TPara row when editing and keeps its PARA_ID, or clears everything when
 * adding. `store` requires both the symbol and the name, then writes through the base's `startRow`
 * and `postRow`.
 */
#include "CurrencyEntryDialog.h"
#include "common/Messages.h"
#include "data/TDM.h"
#include <QFormLayout>

CurrencyEntryDialog::CurrencyEntryDialog(const EntryMode &mode, QWidget *parent)
    : ReferenceEntryDialog(QStringLiteral("TFParaEkle"), QStringLiteral("Para Ekleme"), mode, [] { return DM->TPara; }, parent)
{
    // The caption stays as given to the base rather than following the mode.
    m_captionFollowsMode = false;
    auto *form = new QFormLayout(m_box);
    m_symbolBox = new QLineEdit(m_box);
    m_symbolBox->setObjectName(QStringLiteral("edpsembol"));
    m_symbolBox->setMaxLength(3);
    m_symbolBox->setFixedWidth(70);
    m_nameBox = new QLineEdit(m_box);
    m_nameBox->setObjectName(QStringLiteral("edpadi"));
    m_nameBox->setMaxLength(20);
    m_nameBox->setMinimumWidth(220);
    form->addRow(QStringLiteral("Para Sembolü"), m_symbolBox);
    form->addRow(QStringLiteral("Para Adı"), m_nameBox);
    finish(QStringLiteral("bkaydet"));
}

void CurrencyEntryDialog::load()
{
    data::Dataset *ds = dataset();
    m_editedId = QVariant();
    // If TPara is not open or has no current row, an edit opens with empty boxes and a null
    // `m_editedId`.
    if (!m_mode.adds() && ds->isActive() && ds->recNo() >= 0) {
        m_editedId = ds->field(QStringLiteral("PARA_ID"));
        m_symbolBox->setText(ds->field(QStringLiteral("PARA_KISA")).toString());
        m_nameBox->setText(ds->field(QStringLiteral("PARA_UZUN")).toString());
    } else {
        m_symbolBox->clear();
        m_nameBox->clear();
    }
    m_symbolBox->setFocus();
}

bool CurrencyEntryDialog::store()
{
    // Both boxes are required, and a box holding only blanks counts as empty. The message names
    // both fields whichever one is missing.
    if (m_symbolBox->text().trimmed().isEmpty() || m_nameBox->text().trimmed().isEmpty()) {
        msg::showMessage(QStringLiteral("Lütfen Para Sembolü ve Para Adını giriniz"));
        return false;
    }
    // When `startRow` fails, nothing is written and the dialog stays open.
    if (!startRow(QStringLiteral("PARA_ID"), QStringLiteral("Düzeltilecek para kaydı bulunamadı.")))
        return false;
    postRow([this](data::Dataset *ds) {
        // `left(3)` cuts the symbol to 3 characters as well as the box's maximum length.
        ds->setField(QStringLiteral("PARA_KISA"), m_symbolBox->text().left(3));
        ds->setField(QStringLiteral("PARA_UZUN"), m_nameBox->text());
    });
    return true;
}
