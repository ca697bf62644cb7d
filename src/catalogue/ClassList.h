#pragma once
#include "widgets/DBGrid.h"
#include <QToolButton>
#include <QWidget>

// "Sınıf Listesi": the school classes. Also the class picker of the member entry window.
// documented as TFSinif
class ClassList : public QWidget {
    Q_OBJECT
public:
    explicit ClassList(QWidget *parent = nullptr);
    void FormShow();
    QSize sizeHint() const override { return {360, 380}; }

    void spSecClick();
    void spEkleClick();
    void spSilClick();
    void spDuzeltClick();
    void spKapatClick();

    QToolButton *spSec, *spEkle, *spSil, *spDuzelt, *spKapat;
    widgets::DBGrid *DBGrid1;
};
