/*
 * A reference-table list built from a ReferenceTable description: an optional header, search boxes
 * with a refresh button, a grid over the table's shared dataset, and a bar of Seç, Ekle, Sil,
 * Düzelt and Kapat. Each box's text change rebuilds the dataset's query from that box alone.
 * Searches and refreshes are skipped while the dataset is being edited, because the entry dialog
 * works on the same dataset. Seç writes the key into the pick target, closes the list and moves
 * the focus to the box the table names. Ekle and Düzelt go through openEntry, and Sil runs
 * confirmDelete before removeRow.
 */
#include "ReferenceList.h"
#include "ReferenceCommon.h"
#include "common/Messages.h"
#include "data/Dataset.h"
#include "shell/ListHabits.h"
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

ReferenceList::ReferenceList(ReferenceTable table, QWidget *parent) : QWidget(parent), m_table(std::move(table))
{
    setObjectName(m_table.objectName);
    setWindowTitle(m_table.caption);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    if (!m_table.header.isEmpty())
        lay->addWidget(widgets::headerPanel(this, m_table.header));

    if (!m_table.searches.isEmpty()) {
        // One box has its label beside it, several have theirs above.
        const bool labelsAbove = m_table.searches.size() > 1;
        auto *panel = new QWidget(this);
        auto *pl = new QGridLayout(panel);
        pl->setContentsMargins(6, 6, 6, 6);
        int col = 0;
        for (const ReferenceTable::Search &s : m_table.searches) {
            auto *box = new QLineEdit(panel);
            box->setObjectName(s.objectName);
            if (s.maxLength > 0)
                box->setMaxLength(s.maxLength);
            if (s.fixedWidth > 0)
                box->setFixedWidth(s.fixedWidth);
            else
                pl->setColumnStretch(labelsAbove ? col : col + 1, 1);
            if (labelsAbove) {
                pl->addWidget(new QLabel(s.label, panel), 0, col);
                pl->addWidget(box, 1, col++);
            } else {
                pl->addWidget(new QLabel(s.label, panel), 0, col++);
                pl->addWidget(box, 0, col++);
            }
            m_searchBoxes.append(box);
        }
        // col is now one past the last box, so the button sits to their right, in the boxes' row.
        m_refreshButton = widgets::barButton(panel, QStringLiteral("SpeedButton1"), QStringLiteral("Yenile"), QString());
        m_refreshButton->setMinimumHeight(24);
        m_refreshButton->setFocusPolicy(Qt::NoFocus);
        pl->addWidget(m_refreshButton, labelsAbove ? 1 : 0, col);
        lay->addWidget(panel);
        connect(m_refreshButton, &QToolButton::clicked, this, &ReferenceList::refresh);
    }

    m_grid = new widgets::DBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setDataset(list(), m_table.columns);
    lay->addWidget(m_grid, 1);

    const bool keys = m_table.functionKeys;
    // Without function keys the buttons get no hint text.
    auto hint = [keys](const char *text) { return keys ? QString::fromUtf8(text) : QString(); };
    m_pickButton = widgets::barButton(this, m_table.buttons.pick, QStringLiteral("Seç"), QStringLiteral("ic_sec"),
                                      m_table.pickOnF5 ? QStringLiteral("Seç (F5)") : QString());
    m_addButton = widgets::barButton(this, m_table.buttons.add, QStringLiteral("Ekle"), QStringLiteral("ic_ekle"), hint("Ekle (F2)"));
    m_deleteButton = widgets::barButton(this, m_table.buttons.remove, QStringLiteral("Sil"), QStringLiteral("ic_sil"), hint("Sil (F3)"));
    m_editButton = widgets::barButton(this, m_table.buttons.edit, QStringLiteral("Düzelt"), QStringLiteral("ic_duzelt"),
                                      hint("Düzelt (F4)"));
    m_closeButton = widgets::barButton(this, m_table.buttons.close, QStringLiteral("Kapat"), QStringLiteral("ic_kapat"));
    const QList<QAbstractButton *> bar{m_pickButton, m_addButton, m_deleteButton, m_editButton, m_closeButton};
    if (m_table.buttonMinWidth > 0)
        for (QAbstractButton *b : bar)
            b->setMinimumWidth(m_table.buttonMinWidth);
    lay->addWidget(widgets::buttonBar(this, bar));

    for (int i = 0; i < m_searchBoxes.size(); ++i) {
        connect(m_searchBoxes[i], &QLineEdit::textChanged, this, [this, i] { search(i); });
        // Enter goes on to the next box, from the last one into the list.
        QWidget *next = i + 1 < m_searchBoxes.size() ? static_cast<QWidget *>(m_searchBoxes[i + 1]) : m_grid;
        // next is the context object, so the connection ends when that widget is destroyed.
        connect(m_searchBoxes[i], &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
    }
    connect(m_pickButton, &QToolButton::clicked, this, &ReferenceList::pickRow);
    connect(m_addButton, &QToolButton::clicked, this, &ReferenceList::addRow);
    connect(m_deleteButton, &QToolButton::clicked, this, &ReferenceList::deleteRow);
    connect(m_editButton, &QToolButton::clicked, this, &ReferenceList::editRow);
    connect(m_closeButton, &QToolButton::clicked, this, &ReferenceList::closeList);
    connect(m_grid, &widgets::DBGrid::enterPressed, this, &ReferenceList::pickRow);
    if (m_table.doubleClickPicks)
        connect(m_grid, &widgets::DBGrid::rowDoubleClicked, this, &ReferenceList::pickRow);
    if (keys) {
        widgets::shortcut(this, Qt::Key_F2, m_addButton);
        widgets::shortcut(this, Qt::Key_F3, m_deleteButton);
        widgets::shortcut(this, Qt::Key_F4, m_editButton);
    }
    if (m_table.pickOnF5)
        widgets::shortcut(this, Qt::Key_F5, m_pickButton);
    closeOnEscape(this);
    if (!m_table.fixedSize.isEmpty())
        setFixedSize(m_table.fixedSize);
}

QSize ReferenceList::sizeHint() const { return m_table.sizeHint.isEmpty() ? QWidget::sizeHint() : m_table.sizeHint; }

void ReferenceList::FormShow()
{
    // Only tables with allRows are searching lists; the others keep whatever query the dataset
    // has.
    if (m_table.allRows) {
        // A searching list starts whole on every show (its filter narrows the shared dataset).
        for (QLineEdit *box : m_searchBoxes) {
            // Blocked so that clearing does not run a search per box; the full query is applied
            // once afterwards.
            const QSignalBlocker quiet(box);
            box->clear();
        }
        apply(m_table.allRows());
        if (!m_searchBoxes.isEmpty())
            m_searchBoxes.first()->setFocus();
        return;
    }
    // A list without searches opens its dataset only if it is closed, keeping the current row.
    if (!list()->isActive())
        list()->open();
    m_grid->setFocus();
}

void ReferenceList::apply(const data::SqlText &query)
{
    // The grid was bound to list() in the constructor, so swapping the query and reopening is all
    // it takes to show new rows.
    data::Dataset *ds = list();
    data::apply(query, ds);
    ds->open();
}

// Only the box just changed filters; an emptied box lists the rows whose column has a value.
void ReferenceList::search(int box)
{
    // the dataset is shared: a row being entered in the dialog is left alone
    if (list()->isEditing())
        return;
    apply(m_table.searches[box].query(m_searchBoxes[box]->text()));
}

void ReferenceList::refresh()
{
    if (list()->isEditing())
        return;
    list()->requery();
}

void ReferenceList::pickRow()
{
    // When pick returns false the list stays open and the focus is not moved.
    if (!widgets::pick(m_table.pickTarget(), m_table.pickField, list(), m_table.key))
        return;
    widgets::closeWindow(this);
    // The focus moves only after the list has closed, since closing it brings the main window
    // forward.
    if (m_table.afterPick)
        refwin::focusEntryBox(m_table.afterPick());
}

void ReferenceList::addRow() { openEntry({EntryMode::Add, m_table.addTitle}); }

void ReferenceList::editRow()
{
    // The dialog edits the row current in this list, so the list must show one.
    if (!list()->isActive() || list()->recNo() < 0) {
        msg::showMessage(m_table.editMissingText);
        return;
    }
    openEntry({EntryMode::Edit, m_table.editTitle});
}

void ReferenceList::deleteRow()
{
    data::Dataset *ds = list();
    if (ds->isEditing())
        return;   // its dialog is still open
    if (!ds->isActive() || ds->recNo() < 0) {
        if (!m_table.emptyDeleteText.isEmpty())
            msg::information(m_table.emptyDeleteText, QStringLiteral("Bilgi"));
        return;
    }
    // Both are read before the question; the name fills the %1 of inUseText.
    const int id = ds->field(m_table.key).toInt();
    const QString name = ds->field(m_table.nameField).toString();
    // confirmDelete asks first, refuses id 1 with protectedText, then runs the in-use query; the
    // row is removed only if all three pass.
    if (!refwin::confirmDelete(id, m_table.protectedText, m_table.inUseCommand(), m_table.inUseQuery(id),
                               m_table.inUseText.arg(name)))
        return;
    removeRow(id);
}

// Deletes the list's current row, the same row the id was read from.
void ReferenceList::removeRow(int) { list()->remove(); }

void ReferenceList::closeList() { widgets::closeWindow(this); }
