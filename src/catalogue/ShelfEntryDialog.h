#pragma once
#include "ReferenceEntryDialog.h"
#include <QLineEdit>

// Adds or renames a shelf. Works on a plain box: TDolap is written only by "Kaydet".
// documented as TfDolapEkle
class ShelfEntryDialog : public ReferenceEntryDialog {
    Q_OBJECT
public:
    explicit ShelfEntryDialog(const EntryMode &mode, QWidget *parent = nullptr);

    QLineEdit *m_nameBox;

protected:
    void load() override;
    bool store() override;
};
