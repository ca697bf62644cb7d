#pragma once
#include "data/SqlText.h"
#include "widgets/DBGrid.h"
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

// "Üye Listesi": the member register on the shared Tuyeler, sorted by title clicks,
// searched from a side panel, with add/edit/delete and the member's loans.
// documented as TFUyeList
class MemberListWindow : public QWidget {
    Q_OBJECT
public:
    explicit MemberListWindow(QWidget *parent = nullptr);
    void FormShow();
    QSize sizeHint() const override { return {1100, 560}; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool entryInProgress();
    void load(const data::SqlText &query);

    void sortByTitle(const QString &field);
    void criterionChosen();
    void search();
    void addMember();
    void deleteMember();
    void editMember();
    void goFirst();
    void goLast();
    void toggleSearchPanel();
    void showLoans();

    QWidget *m_searchPanel;
    QGroupBox *m_criteria, *m_searchGroup;
    QButtonGroup *m_criteriaButtons;
    QLineEdit *m_search;
    QPushButton *m_find;
    widgets::DBGrid *m_grid;
    QToolButton *m_add, *m_delete, *m_edit, *m_first, *m_last, *m_toggleSearch, *m_loans, *m_printCards, *m_close;
};
