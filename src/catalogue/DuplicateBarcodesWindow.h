#pragma once
#include "widgets/DBGrid.h"
#include <QPushButton>
#include <QWidget>

// "Aynı Barkodu Alanların Listesi": every book whose barcode another book holds too,
// grouped by barcode. It only shows; the books are corrected in the book windows.
// documented as TFAyBarkod
class DuplicateBarcodesWindow : public QWidget {
    Q_OBJECT
public:
    explicit DuplicateBarcodesWindow(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {1000, 520}; }
    void FormShow();
    void closeList();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void placeClose();

    widgets::DBGrid *m_list;
    QWidget *m_buttonPanel;
    QPushButton *m_close;
};
