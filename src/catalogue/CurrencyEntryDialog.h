#pragma once
#include <QLineEdit>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

// Adds or edits a currency (symbol of at most 3 characters and name). Plain boxes:
// TPara is written only by "Kaydet".
// documented as TFParaEkle
class CurrencyEntryDialog : public QWidget {
    Q_OBJECT
public:
    // Set by the currency list just before it opens the dialog: 1 = add, 2 = edit.
    inline static int mode = 1;
    inline static QString modeTitle;

    explicit CurrencyEntryDialog(QWidget *parent = nullptr);
    void FormShow();
    void bkaydetClick();
    void BiptalClick();

    QLineEdit *edpsembol, *edpadi;
    QPushButton *bkaydet, *Biptal;

private:
    int m_mode = 1;        // the mode it was shown with
    QVariant m_editedId;   // PARA_ID of the currency shown in mode 2
};
