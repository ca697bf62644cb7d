#pragma once
#include "widgets/DBGrid.h"
#include <QToolButton>
#include <QWidget>

// "Ünvan Listesi": member titles with their lending rules (loan period, daily fine,
// book limit). Also the title picker of the member entry window.
// documented as TFUnvan
class TitleList : public QWidget {
    Q_OBJECT
public:
    explicit TitleList(QWidget *parent = nullptr);
    void FormShow();

    void spSecClick();
    void spEkleClick();
    void spSilClick();
    void spDuzeltClick();
    void spKapatClick();

    QToolButton *spSec, *spEkle, *spSil, *spDuzelt, *spKapat;
    widgets::DBGrid *DBGrid1;
};
