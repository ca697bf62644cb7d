#pragma once
#include "widgets/DBGrid.h"
#include <QLabel>
#include <QToolButton>
#include <QWidget>

// "Bugün Gelecek Kitaplar": the open loans due today, or due today and before, with a
// return straight from the list.
// documented as TFBOdunc
class DueListWindow : public QWidget {
    Q_OBJECT
public:
    explicit DueListWindow(QWidget *parent = nullptr);
    void FormShow();
    QSize sizeHint() const override { return {1100, 560}; }

    static QString dueTodaySql();
    static QString dueSoFarSql();

    void bbugunClick();
    void btumClick();
    void bGeriAlClick();
    void BkAPATClick();

    QLabel *Panel2;
    widgets::DBGrid *DBGrid1;
    QToolButton *bbugun, *btum, *bGeriAl, *bkapat;

private:
    void load(const QString &heading, const QString &sql);
};
