#pragma once
#include "widgets/DBGrid.h"
#include <QPushButton>
#include <QWidget>

// "Üyenin Ödünç Aldığı Kitaplar": every loan of the member current in the member list,
// open or returned, with a picture telling whether the copy is still with the member.
// documented as TFOdunc2
class MemberLoansWindow : public QWidget {
    Q_OBJECT
public:
    explicit MemberLoansWindow(QWidget *parent = nullptr);
    void FormShow();
    // Caption and rows for the member now current in Tuyeler (also when the member
    // list asks again while the window is open).
    void showMember();

private:
    void sortByTitle(const QString &field);

    widgets::DBGrid *m_grid;
    QPushButton *m_close;
    int m_uyeId = 0;
};
