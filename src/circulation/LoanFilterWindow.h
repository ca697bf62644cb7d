#pragma once
#include "widgets/DBGrid.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// "Ödünç Tablosu Filtreleme": open loans with their book, member, class, title and
// category, found by one of thirteen criteria into the shared QOduncFiltre, re-sorted by
// a title click (with the sort memory it shares with a member's loans) and sent to a
// spreadsheet file.
// documented as TFOduncFiltre
class LoanFilterWindow : public QWidget {
    Q_OBJECT
public:
    explicit LoanFilterWindow(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {1100, 600}; }
    void FormShow();

    void criterionChosen();
    void choiceChanged();
    void search();                          // "Sorgula"
    void sortByTitle(const QString &field); // a click on a column title
    // "Excel'e Gönder"; with no path the save dialog asks for the file.
    void exportResult(const QString &path = {});

    int criterion() const { return m_criterionButtons->checkedId(); }
    void setCriterion(int item);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The id chosen for a list criterion; false (after saying so) when the list is empty.
    bool chosenId(int item, int &id);
    QComboBox *idList(int item) const;

    QLineEdit *m_prompt, *m_searchText;
    QGroupBox *m_searchBox;
    QButtonGroup *m_criterionButtons;
    QComboBox *m_choices, *m_classIds, *m_titleIds, *m_categoryIds;
    QPushButton *m_search, *m_export, *m_close;
    widgets::DBGrid *m_grid;
};
