/*
 * Shows a dataset in a read-only table view through a DatasetModel and keeps the selected row and
 * the dataset's current row in step both ways. Picking a row moves the dataset's cursor, and the
 * dataset's currentChanged moves the selection, with m_syncing stopping the echo. Enter, double
 * clicks and header clicks are passed on as signals for the owner to act on.
 */
#include "DBGrid.h"
#include <QHeaderView>
#include <QKeyEvent>

namespace widgets {

DBGrid::DBGrid(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The indicator column shows row numbers: it widens with the largest one shown
    // (the header measures its first and last sections), never narrower than an indicator.
    verticalHeader()->setMinimumWidth(14);
    verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    horizontalHeader()->setCursor(Qt::PointingHandCursor);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setStretchLastSection(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (m_model)
            emit titleClicked(m_model->columnField(section));
    });
}

void DBGrid::setDataset(data::Dataset *ds, const QList<GridColumn> &columns)
{
    // Each call replaces the model; deleting the old one also ends the connections it made.
    delete m_model;
    m_model = new DatasetModel(ds, this);
    m_model->setColumns(columns);
    setModel(m_model);
    applyWidths();
    // After a reset the column widths are set again and the selection goes back to the dataset's
    // current row.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyWidths();
        followDataset(m_model->dataset()->recNo());
    });
    // setModel gives the view a new selection model, so this connection is made again for every
    // dataset.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (m_syncing || !current.isValid())
            return;
        data::Dataset *d = m_model->dataset();
        if (d->isEditing()) {
            // The row being edited elsewhere stays current: the selection goes back to it,
            // so the grid never shows one row while a delete or edit would act on another.
            if (d->recNo() != current.row())
                QMetaObject::invokeMethod(this, [this] { followDataset(m_model->dataset()->recNo()); }, Qt::QueuedConnection);
            return;
        }
        // Setting the cursor raises currentChanged, which reaches followDataset; the equal-row
        // check keeps that from looping.
        if (d->recNo() != current.row())
            d->setRecNo(current.row());
    });
    connect(ds, &data::Dataset::currentChanged, this, &DBGrid::followDataset);
    followDataset(ds->recNo());
}

void DBGrid::applyWidths()
{
    const auto &cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].width > 0)
            setColumnWidth(i, cols[i].width);
}

void DBGrid::followDataset(int row)
{
    // A row out of range, such as recNo -1 on an empty dataset, leaves the selection as it is.
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return;
    m_syncing = true;
    // Keeps the column the user was in, or column 0 when there is no current index.
    const int col = std::max(0, currentIndex().column());
    selectionModel()->setCurrentIndex(m_model->index(row, col),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(m_model->index(row, col));
    m_syncing = false;
}

void DBGrid::setSortedField(const QString &field)
{
    if (m_model)
        m_model->setSortedField(field);
}

void DBGrid::keyPressEvent(QKeyEvent *e)
{
    // Enter is consumed and becomes enterPressed instead of the view's own key handling.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit enterPressed();
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent *e)
{
    QTableView::mouseDoubleClickEvent(e);
    // A double click on empty space below the rows emits nothing.
    if (indexAt(e->position().toPoint()).isValid())
        emit rowDoubleClicked();
}
}
