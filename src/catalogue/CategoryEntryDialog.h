#pragma once
#include "ReferenceEntryDialog.h"
#include <QLineEdit>

// Adds or edits a category (Dewey code and name). Plain boxes: TKategori is written
// only by "Kaydet"; the list QKategori supplies the row being edited.
// documented as TfKatEkle
class CategoryEntryDialog : public ReferenceEntryDialog {
    Q_OBJECT
public:
    explicit CategoryEntryDialog(const EntryMode &mode, QWidget *parent = nullptr);

    QLineEdit *m_codeBox, *m_nameBox;

protected:
    void load() override;
    bool store() override;

private:
    QString m_editedCode;    // the code of the row shown for editing
};
