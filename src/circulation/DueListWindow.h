#pragma once
#include "data/SqlText.h"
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

    void showDueToday();
    void showDueSoFar();

private:
    void returnSelected();
    void load(const QString &heading, const data::SqlText &query);

    QLabel *m_heading;
    widgets::DBGrid *m_grid;
    QToolButton *m_dueToday, *m_dueSoFar, *m_giveBack, *m_close;
};
