#pragma once
#include "data/SqlText.h"
#include "widgets/DBGrid.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

// "Kitap Ödünç Verme/Geri Alma": the loan desk. Page 0 lends (book finder, member
// finder, lend button), pages 1 and 6 take copies back by copy or by member, pages
// 2–5 list the open loans, fines, damage and loss records with "İptal Et".
// documented as TFAnaOdun
class LoanDesk : public QWidget {
    Q_OBJECT
public:
    explicit LoanDesk(QWidget *parent = nullptr);
    void FormShow();
    void showPage(int index);
    QSize sizeHint() const override { return {1180, 720}; }

    // A search of the desk: the criteria (radio group), the box whose caption names the
    // chosen criterion, the search box and its find button.
    struct Finder {
        QGroupBox *criteria = nullptr;
        QButtonGroup *items = nullptr;
        QGroupBox *box = nullptr;
        QLineEdit *text = nullptr;
        QPushButton *find = nullptr;
    };
    // A return page: its finder, the three ways of taking a copy back and the open loans.
    struct ReturnPage {
        Finder finder;
        QPushButton *giveBack = nullptr, *damaged = nullptr, *lost = nullptr, *close = nullptr;
        widgets::DBGrid *grid = nullptr;
        data::Dataset *loans = nullptr;
        bool byMember = false;
    };

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QWidget *buildLendPage();
    QWidget *buildReturnPage(bool byMember);
    void wireFinder(Finder &f, void (LoanDesk::*chosen)(), void (LoanDesk::*find)());
    QWidget *buildListPage(widgets::DBGrid *&grid, const QString &gridName, data::Dataset *ds,
                           const QList<widgets::GridColumn> &columns, QPushButton *&cancel, const QString &cancelName);
    bool search(data::Dataset *ds, const data::SqlText &query);
    void readyForScan(QLineEdit *box);
    void cancelEntry(const QString &question, data::Command *del, const QString &param, data::Dataset *list,
                     const QString &field);
    void closeDesk();

    // page 0
    void bookCriterionChosen();
    void findBook();
    void memberCriterionChosen();
    void findMember();
    void lend();
    // pages 1 and 6
    void findLoans(ReturnPage &page);
    void returnSelected(ReturnPage &page);
    void returnDamagedOrLost(ReturnPage &page, bool lost);
    // pages 2–5
    void pageShown(int index);
    void cancelLoan();
    void cancelFine();
    void cancelDamage();
    void cancelLoss();

    QTabWidget *m_pages;
    // page 0
    Finder m_bookFinder, m_memberFinder;
    QComboBox *m_bookChoice;   // category or shelf name, in place of the book search box
    QPushButton *m_lend, *m_close;
    widgets::DBGrid *m_bookGrid, *m_memberGrid;
    // page 1 (by copy) and page 6 (by member)
    ReturnPage m_copyReturn, m_memberReturn;
    // pages 2–5
    widgets::DBGrid *m_loanGrid, *m_fineGrid, *m_damageGrid, *m_lossGrid;
    QPushButton *m_cancelLoan, *m_cancelFine, *m_cancelDamage, *m_cancelLoss;
};
