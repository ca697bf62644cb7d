#pragma once
#include "widgets/DBGrid.h"
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

// "Dolap Listeleri": the shelves, with a search as you type. Also the shelf picker of
// the book entry window ("Seç").
// documented as TfrmDolap
class ShelfList : public QWidget {
    Q_OBJECT
public:
    explicit ShelfList(QWidget *parent = nullptr);
    void FormShow();
    QSize sizeHint() const override { return {340, 420}; }

    void edbulChange();
    void SpeedButton1Click();
    void spSecClick();
    void spEkleClick();
    void spSilClick();
    void spDuzeltClick();
    void spKapatClick();

    QLineEdit *edbul;
    QToolButton *SpeedButton1, *spSec, *spEkle, *spSil, *spDuzelt, *spKapat;
    widgets::DBGrid *DBGrid1;
};
