#pragma once
#include "Import.h"
#include "Lists.h"
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class QToolButton;
namespace widgets { class DBGrid; }

namespace exchange {

// The import and export of a list (books or members). The sheet is first copied into an
// editable grid; "Veritabanına Gönder" checks every row, marks the cells it cannot store
// (colour and the reason as tooltip), asks what to do, and sends the rows in one go.
class ListExchangeWindow : public QWidget {
    Q_OBJECT
public:
    void FormShow();

    // "Excel'den Aktar" after the open dialog: the first sheet of the file into the grid.
    bool importFile(const QString &path);
    // "Veritabanına Gönder". Returns the rows written.
    int sendToDatabase();
    // "Excel dosyasına aktar" (the save dialog first).
    bool exportList();
    // "Tümünü Sil".
    void clearGrid();

    QTableWidget *grid() const { return m_grid; }
    ListKind kind() const { return m_kind; }
    // The rows of the grid as text (the data rows, heading row left out).
    QList<QStringList> gridRows() const;

protected:
    ListExchangeWindow(ListKind kind, QWidget *parent);
    void closeEvent(QCloseEvent *e) override;
    QWidget *m_exportPage = nullptr;
    QTabWidget *m_pages = nullptr;
    QCheckBox *m_autoBarcode = nullptr;

private:
    void chooseFile();
    void setRowCountFromBox();
    void markProblems(const QList<Problem> &problems);
    QString doneCaption() const;

    ListKind m_kind;
    QLineEdit *m_rowCount;
    QTableWidget *m_grid;
    QCheckBox *m_headingRow;
    QList<QStringList> m_fileRows;   // the file's data rows, as read
};

// documented as TFKitapAktar
class BookExchangeWindow : public ListExchangeWindow {
    Q_OBJECT
public:
    explicit BookExchangeWindow(QWidget *parent = nullptr);
    // The window of the whole run: made on first use, shown by the command.
    static BookExchangeWindow *instance();
};

// documented as TFuyeaktar
class MemberExchangeWindow : public ListExchangeWindow {
    Q_OBJECT
public:
    explicit MemberExchangeWindow(QWidget *parent = nullptr);
    static MemberExchangeWindow *instance();
    void FormShow();

private:
    widgets::DBGrid *m_preview;
};

}
