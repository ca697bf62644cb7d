#pragma once
#include "widgets/DBControls.h"
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

// Adds or edits one member on the shared Tuyeler. The row is started when the dialog
// is shown and is posted by "Kaydet" (with its barcode recomputed) or cancelled by any
// other way of closing.
// documented as TFUyeEkle
class MemberEntryWindow : public QWidget {
    Q_OBJECT
public:
    // Set by whoever opens the dialog: 1 = add ("Yeni Üye Ekleme"), 2 = edit.
    inline static int mode = 1;
    inline static QString modeTitle = QStringLiteral("Yeni Üye Ekleme");

    explicit MemberEntryWindow(QWidget *parent = nullptr);
    ~MemberEntryWindow() override;
    void FormShow();
    void BitBtn1Click();
    void BiptalClick();
    void SpeedButton1Click();   // "..." beside the class
    void SpeedButton2Click();   // "..." beside the title

    QLabel *Baslik;
    widgets::DBEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5, *DBEdit6, *DBEdit7, *DBEdit8, *DBEdit9;
    widgets::DBLookupComboBox *DBLookupComboBox1, *DBLookupComboBox2;
    QToolButton *SpeedButton1, *SpeedButton2;
    QPushButton *BitBtn1, *Biptal;

signals:
    void memberSaved();

protected:
    void closeEvent(QCloseEvent *e) override;
};
