#pragma once
#include "widgets/DBGrid.h"
#include <QToolButton>
#include <QWidget>

// "Para Birimleri": the currencies. Also the currency picker of the book entry window.
// documented as TFpara
class CurrencyList : public QWidget {
    Q_OBJECT
public:
    explicit CurrencyList(QWidget *parent = nullptr);
    void FormShow();
    QSize sizeHint() const override { return {400, 300}; }

    void SpeedButton4Click();   // Seç
    void SpeedButton2Click();   // Ekle
    void SpeedButton1Click();   // Sil
    void SpeedButton3Click();   // Düzelt
    void SpeedButton8Click();   // Kapat

    QToolButton *SpeedButton4, *SpeedButton2, *SpeedButton1, *SpeedButton3, *SpeedButton8;
    widgets::DBGrid *DBGrid1;
};
