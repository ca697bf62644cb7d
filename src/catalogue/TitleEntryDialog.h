#pragma once
#include "widgets/DBControls.h"
#include <QPushButton>
#include <QWidget>

// Adds or edits a title and its lending rules. The boxes are bound to TUnvan: the row
// is started when the dialog is shown and stays pending until "Kaydet" or closing.
// documented as TFUnvanEkle
class TitleEntryDialog : public QWidget {
    Q_OBJECT
public:
    // Set by the title list just before it opens the dialog: 1 = add, 2 = edit.
    inline static int mode = 1;
    inline static QString modeTitle;

    explicit TitleEntryDialog(QWidget *parent = nullptr);
    void FormShow();
    void BitBtn1Click();
    void BiptalClick();

    widgets::DBEdit *DBEdit1, *DBEdit2, *DBEdit4, *DBEdit3;   // UNVAN, SURE, MAKSKITAP, GUNBASCEZA
    QPushButton *BitBtn1, *Biptal;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    bool refuse(widgets::DBEdit *box, const QString &text);
};
