/*
 * Adds or edits one category row using plain line edits whose text reaches the TKategori table
 * only on save. `load` fills the boxes from the current QKategori row when editing, or clears them
 * when adding. `store` checks the name, the code length and whether another category already uses
 * the code, then writes the row through the base's `startRow` and `postRow`. After a save, the
 * QKategori list is requeried and put back on the saved row so the list window shows the change.
 */
#include "CategoryEntryDialog.h"
#include "ReferenceQueries.h"
#include "common/Messages.h"
#include "data/TDM.h"
#include <QFormLayout>

CategoryEntryDialog::CategoryEntryDialog(const EntryMode &mode, QWidget *parent)
    : ReferenceEntryDialog(QStringLiteral("TfKatEkle"), QStringLiteral("Kategori Ekle"), mode, [] { return DM->TKategori; }, parent)
{
    // The window keeps the caption given to the base instead of following the add or edit mode.
    m_captionFollowsMode = false;
    auto *form = new QFormLayout(m_box);
    m_codeBox = new QLineEdit(m_box);
    m_codeBox->setObjectName(QStringLiteral("Edkodu"));
    m_codeBox->setMaxLength(5);   // the column's width; more than 4 is refused with a message
    m_codeBox->setFixedWidth(80);
    m_nameBox = new QLineEdit(m_box);
    m_nameBox->setObjectName(QStringLiteral("edadi"));
    m_nameBox->setMaxLength(50);
    m_nameBox->setMinimumWidth(280);
    form->addRow(QStringLiteral("Kategori Kodu"), m_codeBox);
    form->addRow(QStringLiteral("Kategori Adı"), m_nameBox);
    finish(QStringLiteral("bkaydet"));
}

void CategoryEntryDialog::load()
{
    data::Dataset *q = DM->QKategori;
    // Editing takes the row under the QKategori cursor. An inactive list, or one with no current
    // row (recNo below 0), gives an empty form as when adding.
    if (!m_mode.adds() && q->isActive() && q->recNo() >= 0) {
        // The id and the original code are kept so `store` can tell an unchanged code apart from a
        // duplicate.
        m_editedId = q->field(QStringLiteral("KATEGORIID"));
        m_editedCode = q->field(QStringLiteral("KOD")).toString();
        m_codeBox->setText(m_editedCode);
        m_nameBox->setText(q->field(QStringLiteral("KATEGORI")).toString());
    } else {
        m_editedId = QVariant();
        m_editedCode.clear();
        m_codeBox->clear();
        m_nameBox->clear();
    }
    m_codeBox->setFocus();
}

bool CategoryEntryDialog::store()
{
    const QString code = m_codeBox->text();
    const QString name = m_nameBox->text();
    if (name.trimmed().isEmpty()) {
        msg::showMessage(QStringLiteral("Lütfen Kategori adını giriniz!"));
        m_nameBox->setFocus();
        return false;
    }
    // The box allows 5 characters but only 4 are accepted: "0123" passes and "01234" is refused
    // here.
    if (code.size() > 4) {
        msg::showMessage(QStringLiteral("Kategori Kodu 4 haneden büyük olamaz."));
        m_codeBox->setFocus();
        return false;
    }
    // A category may have no code. An edit that keeps its own code is no duplicate.
    const bool keepsOwnCode = !m_mode.adds() && !m_editedId.isNull() && code == m_editedCode;
    // For example, editing a category coded "100" and saving "100" skips the lookup, while
    // changing it to "200" runs `categoryCodeTaken("200")` in QKATBUL. An empty code is never
    // looked up.
    if (!code.isEmpty() && !keepsOwnCode) {
        data::apply(refquery::categoryCodeTaken(code), DM->QKATBUL);
        DM->QKATBUL->execute();
        if (DM->QKATBUL->found()) {
            msg::warning(QStringLiteral("Bu Kategori Kodu daha önce verilmiş, Lütfen farklı bir kod seçiniz!"),
                         QStringLiteral("Uyarı"));
            m_codeBox->setFocus();
            return false;
        }
    }
    // When `startRow` fails, nothing is written and the dialog stays open.
    if (!startRow(QStringLiteral("KATEGORIID"), QStringLiteral("Düzeltilecek kategori bulunamadı.")))
        return false;
    postRow([&](data::Dataset *t) {
        // An empty code is stored as NULL, not as an empty string, so codeless categories never
        // collide with each other.
        t->setField(QStringLiteral("KOD"), code.isEmpty() ? QVariant() : QVariant(code));
        t->setField(QStringLiteral("KATEGORI"), name);
    });
    // The list shows the change, on the saved row.
    const QVariant savedId = dataset()->field(QStringLiteral("KATEGORIID"));
    DM->QKategori->requery();
    DM->QKategori->locate(QStringLiteral("KATEGORIID"), savedId);
    return true;
}
