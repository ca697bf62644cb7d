#pragma once
#include <QLineEdit>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

// Adds or renames a shelf. Works on plain boxes: TDolap is written only by "Kaydet".
// documented as TfDolapEkle
class ShelfEntryDialog : public QWidget {
    Q_OBJECT
public:
    // Set by the shelf list just before it opens the dialog: 1 = add, 2 = edit.
    inline static int mode = 1;
    inline static QString modeTitle;

    explicit ShelfEntryDialog(QWidget *parent = nullptr);
    void FormShow();
    void bkaydetClick();
    void BiptalClick();

    QLineEdit *Edit1;
    QPushButton *bkaydet, *Biptal;

protected:
    QVariant m_editedId;   // DOLAPID of the shelf shown in mode 2
    int m_mode = 1;        // the mode it was shown with
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
};
