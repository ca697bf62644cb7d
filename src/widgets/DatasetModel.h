#pragma once
#include "data/Dataset.h"
#include <QAbstractTableModel>
#include <QIcon>
#include <functional>

namespace widgets {

// One visible (or hidden) column of a grid over a dataset.
struct GridColumn {
    QString field;
    QString title;
    int width = 0;                                   // 0 = let the grid choose
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool visible = true;
};

// A shown column and a hidden one, as the windows list their grids' columns.
inline GridColumn col(const char *field, const QString &title, int width = 0, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter)
{
    return {QString::fromLatin1(field), title, width, a, true};
}
inline GridColumn hidden(const char *field) { return {QString::fromLatin1(field), QString(), 0, Qt::AlignLeft | Qt::AlignVCenter, false}; }

// How a field value reads on screen: dates dd.MM.yyyy, money with a decimal comma.
QString displayText(const QVariant &value);

// A table model over a shared dataset. Rows come in as the grid scrolls (lazy fetch);
// odd rows are shaded; the sorted column's title is drawn white on navy.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(data::Dataset *ds, QObject *parent = nullptr);
    void setColumns(const QList<GridColumn> &columns);   // empty = every field, titled by name
    const QList<GridColumn> &columns() const { return m_visible; }
    data::Dataset *dataset() const { return m_ds; }
    int fieldColumn(const QString &field) const;         // view column of a field, -1 if not shown
    QString columnField(int column) const;
    void setSortedField(const QString &field);
    // Returns a picture for a cell, for icon columns (loan state and the like).
    void setIconProvider(std::function<QIcon(int row, const QString &field)> f) { m_icons = std::move(f); }
    void setShading(bool on) { m_shading = on; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    void rebuildColumns();
    data::Dataset *m_ds;
    QList<GridColumn> m_requested, m_visible;
    QList<int> m_datasetColumn;
    QString m_sortedField;
    int m_rows = 0;
    bool m_shading = true;
    bool m_resetting = false;
    std::function<QIcon(int, const QString &)> m_icons;
};

}
