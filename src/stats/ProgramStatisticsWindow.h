#pragma once
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QWidget>

// "İstatistikler": eight overall counts of the library, taken once per opening from
// the procedure SP_SAY.
// documented as TFstatistic
class ProgramStatisticsWindow : public QWidget {
    Q_OBJECT
public:
    explicit ProgramStatisticsWindow(QWidget *parent = nullptr);
    void FormShow();

private:
    QList<QLineEdit *> m_boxes;
    QPushButton *m_ok;
};
