#pragma once
#include "widgets/DBGrid.h"
#include <QToolButton>
#include <QWidget>

// "En Çok Okunan Kategoriler": categories by the books of theirs that were returned;
// the bar chart draws the same counts.
// documented as TFCKategori
class TopCategoriesWindow : public QWidget {
    Q_OBJECT
public:
    explicit TopCategoriesWindow(QWidget *parent = nullptr);
    void FormShow();
    QSize sizeHint() const override { return {520, 460}; }

private:
    widgets::DBGrid *m_grid;
    QToolButton *m_chart, *m_close;
};
