#include "CategoryEntryDialog.h"
#include "ReferenceCommon.h"
#include "common/Messages.h"
#include "common/Resources.h"
#include "data/TDM.h"
#include "shell/ListHabits.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

CategoryEntryDialog::CategoryEntryDialog(QWidget *parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TfKatEkle"));
    initDavrikResources();
    setObjectName(QStringLiteral("fKatEkle"));
    setWindowTitle(QStringLiteral("Kategori Ekle"));
    auto *lay = new QVBoxLayout(this);
    auto *box = new QGroupBox(this);
    auto *form = new QFormLayout(box);
    Edkodu = new QLineEdit(box);
    Edkodu->setObjectName(QStringLiteral("Edkodu"));
    Edkodu->setMaxLength(5);   // the column's width; more than 4 is refused with a message
    Edkodu->setFixedWidth(80);
    edadi = new QLineEdit(box);
    edadi->setObjectName(QStringLiteral("edadi"));
    edadi->setMaxLength(50);
    edadi->setMinimumWidth(280);
    form->addRow(QStringLiteral("Kategori Kodu"), Edkodu);
    form->addRow(QStringLiteral("Kategori Adı"), edadi);
    lay->addWidget(box);

    QHBoxLayout *buttons = saveCancelRow(this, bkaydet, QStringLiteral("bkaydet"), Biptal);
    lay->addLayout(buttons);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(bkaydet, &QPushButton::clicked, this, &CategoryEntryDialog::bkaydetClick);
    connect(Biptal, &QPushButton::clicked, this, &CategoryEntryDialog::BiptalClick);
    enterMovesFocus(this, Biptal);
    adjustSize();
    refwin::centerOnScreen(this);
}

void CategoryEntryDialog::FormShow()
{
    // A later "Ekle" or "Düzelt" only brings this dialog to the front; it saves as it was shown.
    m_mode = mode;
    data::Dataset *q = DM->QKategori;
    if (m_mode == 2 && q->isActive() && q->recNo() >= 0) {
        m_editedId = q->field(QStringLiteral("KATEGORIID"));
        m_editedCode = q->field(QStringLiteral("KOD")).toString();
        Edkodu->setText(m_editedCode);
        edadi->setText(q->field(QStringLiteral("KATEGORI")).toString());
    } else {
        m_editedId = QVariant();
        m_editedCode.clear();
        Edkodu->clear();
        edadi->clear();
    }
    Edkodu->setFocus();
}

void CategoryEntryDialog::bkaydetClick()
{
    const QString code = Edkodu->text();
    const QString name = edadi->text();
    if (name.trimmed().isEmpty()) {
        msg::showMessage(QStringLiteral("Lütfen Kategori adını giriniz!"));
        edadi->setFocus();
        return;
    }
    if (code.size() > 4) {
        msg::showMessage(QStringLiteral("Kategori Kodu 4 haneden büyük olamaz."));
        Edkodu->setFocus();
        return;
    }
    // A category may have no code. An edit that keeps its own code is no duplicate.
    const bool keepsOwnCode = m_mode == 2 && !m_editedId.isNull() && code == m_editedCode;
    if (!code.isEmpty() && !keepsOwnCode) {
        DM->QKATBUL->setParam(QStringLiteral("KOD"), code);
        DM->QKATBUL->execute();
        if (DM->QKATBUL->found()) {
            msg::warning(QStringLiteral("Bu Kategori Kodu daha önce verilmiş, Lütfen farklı bir kod seçiniz!"),
                         QStringLiteral("Uyarı"));
            Edkodu->setFocus();
            return;
        }
    }

    data::Dataset *t = DM->TKategori;
    QVariant savedId;
    if (m_mode == 1) {
        t->append();
    } else {
        if (m_editedId.isNull()) {
            msg::showMessage(QStringLiteral("Düzeltilecek kategori bulunamadı."));
            return;
        }
        // TKategori may not hold a row added since it was opened (on this or another workstation).
        if (!t->locate(QStringLiteral("KATEGORIID"), m_editedId)) {
            t->requery();
            if (!t->locate(QStringLiteral("KATEGORIID"), m_editedId)) {
                msg::showMessage(QStringLiteral("Düzeltilecek kategori bulunamadı."));
                return;
            }
        }
        t->edit();
    }
    try {
        t->setField(QStringLiteral("KOD"), code.isEmpty() ? QVariant() : QVariant(code));
        t->setField(QStringLiteral("KATEGORI"), name);
        t->post();
    } catch (...) {
        t->cancel();
        throw;
    }
    savedId = t->field(QStringLiteral("KATEGORIID"));

    // The list shows the change, on the saved row.
    DM->QKategori->requery();
    DM->QKategori->locate(QStringLiteral("KATEGORIID"), savedId);
    close();
}

void CategoryEntryDialog::BiptalClick()
{
    if (DM->TKategori->isEditing())
        DM->TKategori->cancel();
    close();
}
