#pragma once
#include "ReferenceEntryDialog.h"
#include "widgets/DBControls.h"

// Adds or edits a class. The box is bound to TSinif: the row is started when the
// dialog is shown and stays pending until "Kaydet" posts it or closing cancels it.
// documented as TFSinifEkle
class ClassEntryDialog : public ReferenceEntryDialog {
    Q_OBJECT
public:
    explicit ClassEntryDialog(const EntryMode &mode, QWidget *parent = nullptr);

    widgets::DBEdit *m_nameBox;

protected:
    void load() override;
    bool store() override;
};
