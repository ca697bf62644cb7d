#pragma once
#include "widgets/DBGrid.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// "Kitap Düzelt": finds books by one of nine criteria into the shared QKitapp, opens a
// found book for editing or deletes it, and keeps the label list (TEMPB) below.
// documented as TFKDuzelt
class BookEditWindow : public QWidget {
    Q_OBJECT
public:
    // The criteria of rg1, in order.
    enum Criterion { Barkod, KitapAdi, Yazar, Yayinevi, Demirbas, Isbn, AnahtarSozcuk, Kategori, DolapAdi };

    explicit BookEditWindow(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {1100, 600}; }
    void FormShow();

    static QString baseSql();
    // The whole search statement for a text criterion (Barkod … AnahtarSozcuk).
    static QString searchSql(int criterion, const QString &text);

    void rg1Click();
    void cbbulChange();
    void bkitapbulClick();
    void beditClick();
    void BitBtn1Click();   // delete the found book
    void bprintClick();
    void BitBtn3Click();   // add the found book to the label list
    void BitBtn5Click();   // delete the selected label row ("Seçileni Sil" of the label list)
    void BitBtn4Click();   // empty the label list
    void BitBtn6Click();
    void BitBtn2Click();   // close

    int rg1ItemIndex() const { return rg1Buttons->checkedId(); }
    void setRg1ItemIndex(int item);

    QLineEdit *Edit1, *edbul;
    QGroupBox *rg1, *gb1;
    QButtonGroup *rg1Buttons;
    QComboBox *cbbul, *CBKAT, *CBDOLAP;
    QPushButton *bkitapbul, *bedit, *BitBtn1, *bprint, *BitBtn6, *BitBtn7, *BitBtn4, *BitBtn2, *BitBtn3;
    widgets::DBGrid *DBGrid1, *DBGrid2;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool m_arrowing = false;
    void fillChoices(data::Dataset *list, const QString &key, const QString &display, QComboBox *ids);
};
