#pragma once
#include "widgets/DBGrid.h"
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

// "Kategori Listeleri": categories with their Dewey codes, searched by code or name.
// Also the category picker of the book entry window ("Seç").
// documented as TFKategori
class CategoryList : public QWidget {
    Q_OBJECT
public:
    explicit CategoryList(QWidget *parent = nullptr);
    void FormShow();
    QSize sizeHint() const override { return {460, 440}; }

    void Edit1Change();
    void Edit2Change();
    void SpeedButton1Click();
    void spEkleClick();
    void spDuzeltClick();
    void spSilClick();
    void spSecClick();
    void SpeedButton8Click();

    QLineEdit *Edit1, *Edit2;
    QToolButton *SpeedButton1, *spSec, *spEkle, *spSil, *spDuzelt, *SpeedButton8;
    widgets::DBGrid *DBGrid1;

private:
    void search(const QString &sql);
};
