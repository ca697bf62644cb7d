#pragma once
#include "widgets/DBGrid.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

// "Kitap Arama": finds books by one of nine criteria into QKitapAra and shows, per
// book, whether it is in the library or out on loan, with the dates of its latest loan.
// One window for the whole run: shown modally, closing only hides it, so the criterion,
// the text and the last result are there again next time.
// documented as TFArama
class BookSearchWindow : public QDialog {
    Q_OBJECT
public:
    explicit BookSearchWindow(QWidget *parent = nullptr);

    void criterionChosen();
    void choiceChanged();
    void findBooks();      // "Kitabı Bul", Enter in the search box
    // "Sonucu Excel'e Gönder"; with no path the save dialog asks for the file.
    void exportResult(const QString &path = {});

    int criterion() const { return m_criterionButtons->checkedId(); }
    void setCriterion(int item);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void fillChoices(data::Dataset *list, const QString &key, QComboBox *ids);

    QLineEdit *m_heading, *m_prompt, *m_searchText;
    QGroupBox *m_searchBox;
    QButtonGroup *m_criterionButtons;
    QComboBox *m_choices, *m_categoryIds, *m_shelfIds;
    QPushButton *m_find, *m_close, *m_export;
    widgets::DBGrid *m_grid;
};

// The one window of the run, created hidden on the first call (at start-up, after the
// login) and owned by `parent`.
BookSearchWindow *bookSearchWindow(QWidget *parent = nullptr);

// "Kitap Arama", "Kitap Ara": shows the window modally, maximised.
void showBookSearch();
