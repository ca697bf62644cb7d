#pragma once
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// Adds or edits a category (Dewey code and name). Plain boxes: TKategori is written
// only by "Kaydet"; the list QKategori supplies the row being edited.
// documented as TfKatEkle
class CategoryEntryDialog : public QWidget {
    Q_OBJECT
public:
    // Set by the category list just before it opens the dialog: 1 = add, 2 = edit.
    inline static int mode = 1;
    inline static QString modeTitle;

    explicit CategoryEntryDialog(QWidget *parent = nullptr);
    void FormShow();
    void bkaydetClick();
    void BiptalClick();

    QLineEdit *Edkodu, *edadi;
    QPushButton *bkaydet, *Biptal;

private:
    int m_mode = 1;          // the mode it was shown with
    QVariant m_editedId;     // KATEGORIID of the row shown in mode 2
    QString m_editedCode;    // its code as it was shown
};
