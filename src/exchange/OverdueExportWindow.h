#pragma once
#include "Export.h"
#include "data/SqlText.h"
#include <QDate>
#include <QWidget>

namespace widgets { class DBGrid; }

namespace exchange {

// The open loans due today or before, with member, class and book, written out to a
// sheet. The operator of a loan is joined with a left join: a loan whose operator row is
// gone is still overdue and still listed.
data::SqlText overdueQuery(const QDate &day);
SheetLayout overdueLayout();

// "Ödünç Alıp Getirmeyenler Listesi"
// documented as TFoduncaktar
class OverdueExportWindow : public QWidget {
    Q_OBJECT
public:
    explicit OverdueExportWindow(QWidget *parent = nullptr);
    static OverdueExportWindow *instance();
    // Reads the list again with today's date (on every showing).
    void FormShow();
    bool exportList();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    widgets::DBGrid *m_grid;
};

}
