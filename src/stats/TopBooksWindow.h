#pragma once
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QWidget>

// "En Çok Okunan Kitaplar": the books read most, the first ten or twenty or as many as
// the librarian asks for.
// documented as TFECKitap
class TopBooksWindow : public QWidget {
    Q_OBJECT
public:
    explicit TopBooksWindow(QWidget *parent = nullptr);
    void FormShow();
    // "Kitabı Getir": as many rows as Edit1 asks for, from the counts read on opening.
    void fetchNumber();

private:
    void fill(int rows);

    QTableWidget *m_grid;
    QLineEdit *m_number;
    QToolButton *m_fetch, *m_close;
};
