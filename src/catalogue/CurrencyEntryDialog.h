#pragma once
#include "ReferenceEntryDialog.h"
#include <QLineEdit>

// Adds or edits a currency (symbol of at most 3 characters and name). Plain boxes:
// TPara is written only by "Kaydet".
// documented as TFParaEkle
class CurrencyEntryDialog : public ReferenceEntryDialog {
    Q_OBJECT
public:
    explicit CurrencyEntryDialog(const EntryMode &mode, QWidget *parent = nullptr);

    QLineEdit *m_symbolBox, *m_nameBox;

protected:
    void load() override;
    bool store() override;
};
