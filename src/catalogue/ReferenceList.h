#pragma once
#include "data/SqlText.h"
#include "widgets/DBGrid.h"
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <functional>

namespace data { class Command; class Dataset; }

// How an entry dialog of a reference table was opened: to add a row or to edit the
// list's current row, and the caption that says which.
struct EntryMode {
    enum Kind { Add, Edit } kind = Add;
    QString title;
    bool adds() const { return kind == Add; }
};

// One reference table as its list window shows it.
struct ReferenceTable {
    QString objectName;                            // the documented window name
    QString caption;
    QString header;                                // navy strip over the list; empty = none
    QSize sizeHint;                                // empty = fixedSize
    QSize fixedSize;
    std::function<data::Dataset *()> list;         // the shared dataset the grid shows
    QString key;
    QList<widgets::GridColumn> columns;

    // Search boxes over the grid; each one filters on its own when its text changes.
    struct Search {
        QString objectName, label;
        int maxLength = 0;
        int fixedWidth = 0;                        // 0 = takes the room left
        std::function<data::SqlText(const QString &)> query;
    };
    QList<Search> searches;
    std::function<data::SqlText()> allRows;        // shown on every show; none = opened once

    // The documented names of the five bar buttons.
    struct ButtonNames {
        QString pick = QStringLiteral("spSec"), add = QStringLiteral("spEkle"), remove = QStringLiteral("spSil"),
                edit = QStringLiteral("spDuzelt"), close = QStringLiteral("spKapat");
    } buttons;
    bool functionKeys = true;                      // F2 add, F3 delete, F4 edit (named in the hints)
    bool pickOnF5 = false;
    bool doubleClickPicks = false;
    int buttonMinWidth = 0;

    // "Seç": the row being entered, its field, and the box the focus goes on to.
    std::function<data::Dataset *()> pickTarget;
    QString pickField;
    std::function<QPointer<QWidget> &()> afterPick;

    // "Sil".
    QString nameField;                              // names the row in the in-use warning
    QString protectedText;                          // row id 1
    std::function<data::Command *()> inUseCommand;
    std::function<data::SqlText(int)> inUseQuery;
    QString inUseText;                              // %1 = the row's name
    QString emptyDeleteText;                        // said when there is nothing to delete; empty = silent

    // "Ekle" / "Düzelt".
    QString addTitle, editTitle;
    QString editMissingText;
};

// The list window of a reference table: search boxes, grid and the bar of "Seç",
// "Ekle", "Sil", "Düzelt", "Kapat". A documented window is a subclass that gives
// its table and opens its own entry dialog, so each keeps a window of its own.
class ReferenceList : public QWidget {
    Q_OBJECT
public:
    ReferenceList(ReferenceTable table, QWidget *parent);
    void FormShow();
    QSize sizeHint() const override;

    void pickRow();
    void addRow();
    void editRow();
    void deleteRow();
    void refresh();
    void closeList();

    widgets::DBGrid *m_grid;
    QList<QLineEdit *> m_searchBoxes;
    QToolButton *m_refreshButton = nullptr;
    QToolButton *m_pickButton, *m_addButton, *m_deleteButton, *m_editButton, *m_closeButton;

protected:
    virtual void openEntry(const EntryMode &mode) = 0;
    // Deletes the current row once the checks have passed.
    virtual void removeRow(int id);
    data::Dataset *list() const { return m_table.list(); }

private:
    void search(int box);
    void apply(const data::SqlText &query);
    ReferenceTable m_table;
};
