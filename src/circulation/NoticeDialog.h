#pragma once
#include "OverdueNotices.h"
#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;

// "İhtar Yazdır": a letter for every member with overdue books, or a sheet per class for
// the class teachers; all classes or one.
// documented as TFIhtar
class NoticeDialog : public QDialog {
    Q_OBJECT
public:
    explicit NoticeDialog(const QDate &day, QWidget *parent = nullptr);
    circulation::notices::Kind kind() const;
    int sinifId() const;   // 0: every class

private:
    QButtonGroup *m_kind;
    QComboBox *m_class;
    QLabel *m_summary;
};
