#pragma once
#include <QTableWidget>
#include <QToolButton>
#include <QWidget>

// "En Çok Okuyan Sınıflar": classes by the books their members returned; the pie
// chart draws the same counts.
// documented as TFCSinif
class TopClassesWindow : public QWidget {
    Q_OBJECT
public:
    explicit TopClassesWindow(QWidget *parent = nullptr);
    void FormShow();
    QSize sizeHint() const override { return {420, 460}; }

private:
    QTableWidget *m_grid;
    QToolButton *m_chart, *m_close;
};
