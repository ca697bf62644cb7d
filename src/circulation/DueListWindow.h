#pragma once
#include "OverdueNotices.h"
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
    // "İhtar Yazdır": asks what to print, then previews it.
    void askNotices();
    // The notices of the overdue loans (sinifId 0: every class) in the preview; nothing
    // overdue gives a message and no report. Returns whether a preview opened.
    bool printNotices(circulation::notices::Kind kind, int sinifId = 0);

private:
    void returnSelected();
    void load(const QString &heading, const data::SqlText &query);

    QLabel *m_heading;
    widgets::DBGrid *m_grid;
    QToolButton *m_dueToday, *m_dueSoFar, *m_giveBack, *m_notices, *m_close;
};
