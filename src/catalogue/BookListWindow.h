#pragma once
#include "widgets/DBGrid.h"
#include <QToolButton>
#include <QWidget>

// "Kitap Listesi": every book with its shelf, category and currency names on the shared
// TKitap, sorted by title clicks; adds, edits and deletes books, renumbers all barcodes
// and opens the edit window.
// documented as TfrmKListe
class BookListWindow : public QWidget {
    Q_OBJECT
public:
    explicit BookListWindow(QWidget *parent = nullptr);
    void FormShow();
    QSize sizeHint() const override { return {1100, 560}; }

    void sortBy(const QString &field);
    void addBook();
    void deleteBook();
    void editBook();
    void firstBook();
    void lastBook();
    void openEditWindow();       // "Bul Düzelt & Barkodlama"
    void renumberBarcodes();     // "Barkod Numarala"
    void openCategoryLabels();   // "Kategori Barkod"
    void closeList();            // "Kapat"

private:
    bool entryInProgress();

    widgets::DBGrid *m_books;
    QToolButton *m_add, *m_delete, *m_edit, *m_first, *m_last, *m_findEdit, *m_renumber, *m_categoryLabels, *m_close;
};
