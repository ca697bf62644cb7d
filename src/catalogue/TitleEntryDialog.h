#pragma once
#include "ReferenceEntryDialog.h"
#include "widgets/DBControls.h"

// Adds or edits a title and its lending rules. The boxes are bound to TUnvan: the row
// is started when the dialog is shown and stays pending until "Kaydet" or closing.
// documented as TFUnvanEkle
class TitleEntryDialog : public ReferenceEntryDialog {
    Q_OBJECT
public:
    explicit TitleEntryDialog(const EntryMode &mode, QWidget *parent = nullptr);

    widgets::DBEdit *m_nameBox, *m_loanDaysBox, *m_maxBooksBox, *m_finePerDayBox;

protected:
    void load() override;
    bool store() override;

private:
    bool refuse(widgets::DBEdit *box, const QString &text);
};
