#pragma once
#include "widgets/DBControls.h"
#include <QPushButton>
#include <QWidget>

// Adds or edits a class. The box is bound to TSinif: the row is started when the
// dialog is shown and stays pending until "Kaydet" posts it or closing cancels it.
// documented as TFSinifEkle
class ClassEntryDialog : public QWidget {
    Q_OBJECT
public:
    // Set by the class list just before it opens the dialog: 1 = add, 2 = edit.
    inline static int mode = 1;
    inline static QString modeTitle;

    explicit ClassEntryDialog(QWidget *parent = nullptr);
    void FormShow();
    void BitBtn1Click();
    void BiptalClick();

    widgets::DBEdit *DBEdit1;
    QPushButton *BitBtn1, *Biptal;

protected:
    void closeEvent(QCloseEvent *e) override;
};
