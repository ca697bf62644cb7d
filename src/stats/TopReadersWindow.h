#pragma once
#include "data/SqlText.h"
#include "widgets/DBGrid.h"
#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QWidget>

// "En Çok Kitap Okuyan Üyeler": members by the number of books they read, of every
// class or of one.
// documented as TFCOkuyan
class TopReadersWindow : public QWidget {
    Q_OBJECT
public:
    explicit TopReadersWindow(QWidget *parent = nullptr);
    void FormShow();
    // "Getir": returned loans only, of the class chosen.
    void fetchChosen();

private:
    void fillClasses();
    void load(const data::SqlText &text);

    QComboBox *m_classes, *m_classIds;
    QToolButton *m_fetch, *m_close;
    widgets::DBGrid *m_grid;
    QLabel *m_rows;
};
