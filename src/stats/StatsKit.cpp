/*
 * Builds the pieces the statistics windows share: placement centred on the main window, a close
 * button, a bottom bar that holds it, and a read-only text grid that resetGrid empties and sizes
 * and setCell then fills one cell at a time.
 */
#include "StatsKit.h"
#include "shell/WindowRule.h"
#include "widgets/WindowKit.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>

namespace stats {

void centreOnMainWindow(QWidget *w)
{
    // The main window is taken as the MDI area's top-level window; with no MDI area, or while that
    // window is hidden, the window is centred on the screen instead.
    QWidget *main = mdiArea() ? mdiArea()->window() : nullptr;
    // Example: a main window centred at (600,400) and a 400×300 window give a top-left corner of
    // (400,250).
    if (main && main->isVisible())
        w->move(main->geometry().center() - QPoint(w->width() / 2, w->height() / 2));
    else
        widgets::centerOnScreen(w);
}

QToolButton *closeButton(QWidget *window)
{
    return widgets::barButton(window, QStringLiteral("bOKapat"), QStringLiteral("Kapat"), QStringLiteral("ic_kapat"),
                              QStringLiteral("Formu Kapat"));
}

QWidget *bottomBar(QWidget *parent, const QList<QWidget *> &left, QAbstractButton *close)
{
    auto *bar = new QWidget(parent);
    auto *lay = new QHBoxLayout(bar);
    lay->setContentsMargins(4, 4, 20, 4);
    lay->setSpacing(6);
    for (QWidget *w : left)
        lay->addWidget(w);
    // The stretch takes the spare width, so the left controls stay packed to the left and the
    // close button sits at the right margin.
    lay->addStretch();
    if (close)
        lay->addWidget(close);
    return bar;
}

QTableWidget *textGrid(QWidget *parent, const QString &name, const QStringList &titles, const QList<int> &widths)
{
    // The grid gets one column per title and starts with no rows; resetGrid gives it rows before
    // setCell fills them.
    auto *g = new QTableWidget(0, int(titles.size()), parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(titles);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(18);
    g->verticalHeader()->setMinimumSectionSize(18);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setAlternatingRowColors(true);
    // Only as many columns get a width as widths has entries; any further columns keep the default
    // width.
    for (int c = 0; c < widths.size(); ++c)
        g->setColumnWidth(c, widths[c]);
    g->horizontalHeader()->setStretchLastSection(false);
    return g;
}

void resetGrid(QTableWidget *grid, int rows)
{
    // clearContents deletes the items but keeps the headers; setRowCount then adds empty rows or
    // drops extra ones.
    grid->clearContents();
    grid->setRowCount(rows);
}

void setCell(QTableWidget *grid, int row, int column, const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    if (column == 0) {
        // the position column stands out like a fixed column
        item->setBackground(grid->palette().button());
        item->setTextAlignment(Qt::AlignCenter);
    }
    grid->setItem(row, column, item);
}

}
