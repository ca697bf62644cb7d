#pragma once
#include "BookQueries.h"
#include "widgets/DBGrid.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// "Kitap Düzelt": finds books by one of nine criteria into the shared QKitapp, opens a
// found book for editing or deletes it, and keeps the label list (TEMPB) below.
// documented as TFKDuzelt
class BookEditWindow : public QWidget {
    Q_OBJECT
public:
    explicit BookEditWindow(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {1100, 600}; }
    void FormShow();

    void criterionChosen();
    void choiceChanged();
    void findBooks();         // "Kitap Kaydını Bul", Enter in the search box
    void editFoundBook();     // "Seçili Kaydı Düzelt"
    void deleteFoundBook();   // "Seçileni Sil" under the criteria
    void printFound();
    void addToLabels();       // the found book into the label list
    void deleteLabel();       // "Seçileni Sil" of the label list
    void emptyLabels();
    void printLabels();
    void closeEditWindow();

    // The chosen criterion (bookq::Criterion).
    int criterion() const { return m_criterionButtons->checkedId(); }
    void setCriterion(int item);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool m_arrowing = false;
    void fillChoices(data::Dataset *list, const QString &key, const QString &display, QComboBox *ids);

    QLineEdit *m_heading, *m_searchText;
    QGroupBox *m_criteria, *m_searchBox;
    QButtonGroup *m_criterionButtons;
    QComboBox *m_choices, *m_categoryIds, *m_shelfIds;
    QPushButton *m_find, *m_edit, *m_delete, *m_print, *m_printLabels, *m_deleteLabel, *m_emptyLabels, *m_close, *m_addLabel;
    widgets::DBGrid *m_found, *m_labels;
};
