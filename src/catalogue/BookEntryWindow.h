#pragma once
#include "widgets/DBControls.h"
#include "widgets/DBGrid.h"
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

// Adds or edits one book copy on the shared TKitap. The row is started when the window
// is shown and is posted by "Kaydet" after the duplicate and completeness checks, with
// an EAN-13 barcode built from the category code and the id when the barcode is left
// empty. While a new title is typed, the stored books whose titles begin the same way
// are listed; a double-click copies one of them into the new row.
// documented as TfrmKitapEkle
class BookEntryWindow : public QWidget {
    Q_OBJECT
public:
    // Set by the opener just before it opens the window: 1 = add, 2 = edit, the window
    // title, and the stored barcode and inventory number of the book to be edited.
    inline static int mode = 1;
    inline static QString modeTitle = QStringLiteral("Yeni Kitap Ekleme");
    inline static QString rememberedBarcode;
    inline static QString rememberedDemirbas;
    // Set while a found book is copied into the row, so the title change starts no search.
    inline static bool copying = false;

    explicit BookEntryWindow(QWidget *parent = nullptr);
    ~BookEntryWindow() override;
    void FormShow();

    void DBEdit2Change();     // the similar-titles search (Bul)
    void DBGrid1DblClick();   // copy the found book
    void BitBtn1Click();      // Kaydet
    void BiptalClick();
    void BitBtn2Click();      // "..." shelf
    void BitBtn3Click();      // "..." category
    void BitBtn4Click();      // "..." currency

    // The mode and remembered numbers this window was shown with (a later request for
    // the window only brings it to the front; it goes on saving the row it started).
    int shownMode() const { return m_mode; }

    QLabel *Baslik;
    widgets::DBEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit5, *DBEdit6, *DBEdit7, *DBEdit8, *DBEdit9, *DBEdit11, *DBEdit12,
        *DBEdit13, *DBEdit14, *DBEdit15, *DBEdit16, *DBEdit18;
    widgets::DBLookupComboBox *DBLookupComboBox1, *DBLookupComboBox2, *DBLookupComboBox3;
    QToolButton *BitBtn2, *BitBtn3, *BitBtn4;
    QPushButton *BitBtn1, *Biptal;
    QCheckBox *ckbarkod;
    widgets::DBGrid *DBGrid1;

signals:
    void bookSaved();

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool numberTaken(data::Command *test, const QString &param, const QString &field, const QString &remembered);
    QString categoryName(const QVariant &id) const;
    void focusInventoryNumber();
    int m_mode = 1;
    QString m_barcode, m_demirbas;
};
