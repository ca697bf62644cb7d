/*
 * Adapts a shared data::Dataset to a Qt table model. The dataset's reset, fetch, insert, remove
 * and change signals become the matching model notifications, and m_rows counts the rows the views
 * have been told about. A column list maps each visible view column to a dataset column index
 * (m_datasetColumn); it is rebuilt on every dataset reset and on every setColumns call. data()
 * renders values through gridText and displayText, optional icons and row shading, and headerData
 * paints the sorted field's title. Scrolling views pull more rows through canFetchMore and
 * fetchMore, 256 at a time.
 */
#include "DatasetModel.h"
#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QPalette>
#include <QTime>

namespace widgets {

// Null or invalid values give an empty string. Money is tested before the switch because its id is
// a registered custom type, not a built-in one. Doubles print with up to 15 significant digits and
// a decimal comma, so 2.5 becomes "2,5". Any other type falls back to QVariant::toString.
QString displayText(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    const int id = v.metaType().id();
    if (id == qMetaTypeId<fb::Money>())
        return v.value<fb::Money>().toString(u',');
    switch (id) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
    default: return v.toString();
    }
}

namespace {
// Grids show money as amounts are read, with two decimals ("6,50", "20,00"); the edit
// boxes keep every stored decimal (displayText).
QString gridText(const QVariant &v)
{
    // Null money falls through to displayText, which returns an empty string.
    if (v.isValid() && !v.isNull() && v.metaType().id() == qMetaTypeId<fb::Money>())
        return v.value<fb::Money>().toFixed(2, u',');
    return displayText(v);
}
}

DatasetModel::DatasetModel(data::Dataset *ds, QObject *parent) : QAbstractTableModel(parent), m_ds(ds)
{
    // m_resetting pairs each beginResetModel with exactly one endResetModel. A second aboutToReset
    // before reset is ignored. A reset with no aboutToReset still refreshes the row count and
    // columns but sends no end.
    connect(ds, &data::Dataset::aboutToReset, this, [this] {
        if (!m_resetting) {
            m_resetting = true;
            beginResetModel();
        }
    });
    connect(ds, &data::Dataset::reset, this, [this] {
        m_rows = m_ds->rowCount();
        rebuildColumns();
        if (m_resetting) {
            m_resetting = false;
            endResetModel();
        }
    });
    // While a reset is open, fetched rows are left for the reset handler to count. Otherwise only
    // rows beyond those already announced are inserted: with m_rows 256 and the dataset now at
    // 512, rows 256 to 511 are announced.
    connect(ds, &data::Dataset::rowsFetched, this, [this](int, int) {
        if (m_resetting || m_ds->rowCount() <= m_rows)
            return;
        beginInsertRows({}, m_rows, m_ds->rowCount() - 1);
        m_rows = m_ds->rowCount();
        endInsertRows();
    });
    connect(ds, &data::Dataset::rowInserted, this, [this](int row) {
        beginInsertRows({}, row, row);
        m_rows = m_ds->rowCount();
        endInsertRows();
    });
    connect(ds, &data::Dataset::rowRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        m_rows = m_ds->rowCount();
        endRemoveRows();
    });
    // Rows the model has not announced yet are ignored.
    connect(ds, &data::Dataset::rowChanged, this, [this](int row) {
        if (row >= 0 && row < m_rows)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // During construction the count and columns are taken directly, without model notifications.
    m_rows = ds->rowCount();
    rebuildColumns();
}

void DatasetModel::setColumns(const QList<GridColumn> &columns)
{
    // The reset brackets the column change so attached views re-read the headers and the column
    // count.
    beginResetModel();
    m_requested = columns;
    rebuildColumns();
    endResetModel();
}

void DatasetModel::rebuildColumns()
{
    m_visible.clear();
    m_datasetColumn.clear();
    // With no requested columns, every dataset column is shown in dataset order, titled by its own
    // name.
    if (m_requested.isEmpty()) {
        for (int i = 0; i < m_ds->columns().size(); ++i) {
            m_visible.append({m_ds->columns()[i].name, m_ds->columns()[i].name});
            m_datasetColumn << i;
        }
        return;
    }
    // Hidden columns are left out, so view column numbers count only visible columns. A field that
    // fieldIndex cannot place gets a negative index, and data() then shows that column empty.
    for (const GridColumn &c : m_requested) {
        if (!c.visible)
            continue;
        m_visible << c;
        m_datasetColumn << m_ds->fieldIndex(c.field);
    }
}

int DatasetModel::fieldColumn(const QString &field) const
{
    // The match ignores case, and the first match wins if a field is listed twice.
    for (int i = 0; i < m_visible.size(); ++i)
        if (m_visible[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// QList::value gives a default GridColumn for an out-of-range column, so the result is then an
// empty string.
QString DatasetModel::columnField(int column) const { return m_visible.value(column).field; }

void DatasetModel::setSortedField(const QString &field)
{
    m_sortedField = field;
    // Only the header colours change, so every horizontal section is signalled instead of
    // resetting the model.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int DatasetModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

int DatasetModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_visible.size()); }

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // A view column beyond the map gives -1, which shows as an empty cell.
    const int col = m_datasetColumn.value(index.column(), -1);
    switch (role) {
    case Qt::DisplayRole:
        // A cell whose icon provider returns a picture shows no text, so the icon and the text
        // never overlap.
        if (m_icons && !m_icons(index.row(), m_visible[index.column()].field).isNull())
            return {};
        return col < 0 ? QVariant() : QVariant(gridText(m_ds->value(index.row(), col)));
    case Qt::DecorationRole:
        if (m_icons)
            if (QIcon icon = m_icons(index.row(), m_visible[index.column()].field); !icon.isNull())
                return icon;
        return {};
    case Qt::TextAlignmentRole: return QVariant(m_visible[index.column()].alignment);
    case Qt::BackgroundRole:
        // 1st, 3rd, 5th… rows shaded
        if (m_shading && index.row() % 2 == 0)
            return QBrush(QColor(240, 235, 174));
        return {};
    case Qt::ForegroundRole:
        // Shaded rows force black text so it stays readable on the light background whatever the
        // palette's text colour is.
        if (m_shading && index.row() % 2 == 0)
            return QBrush(Qt::black);
        return {};
    default: return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Vertical headers and out-of-range sections get the base class defaults.
    if (o != Qt::Horizontal || section < 0 || section >= m_visible.size())
        return QAbstractTableModel::headerData(section, o, role);
    // An empty sorted field marks no column.
    const bool sorted = !m_sortedField.isEmpty()
                     && m_visible[section].field.compare(m_sortedField, Qt::CaseInsensitive) == 0;
    switch (role) {
    case Qt::DisplayRole: return m_visible[section].title;
    case Qt::BackgroundRole: return sorted ? QBrush(QColor(0, 0, 128)) : QBrush(QApplication::palette().button());
    case Qt::ForegroundRole: return sorted ? QBrush(Qt::white) : QBrush(Qt::black);
    default: return {};
    }
}

bool DatasetModel::canFetchMore(const QModelIndex &parent) const
{
    // Only the top level can fetch; the dataset decides whether any rows are left.
    return !parent.isValid() && m_ds->canFetchMore();
}

void DatasetModel::fetchMore(const QModelIndex &parent)
{
    // The fetched rows reach the view through the rowsFetched handler above, which announces only
    // the new rows.
    if (!parent.isValid())
        m_ds->fetchMore(256);
}
}
