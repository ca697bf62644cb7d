/*
 * Adapts row data to the report's field lookup: an in-memory list of hashes, or a live dataset.
 * Both answer an out-of-range row or an unknown field with a null QVariant.
 */
#include "report/DataSource.h"
#include "data/Dataset.h"

namespace report {

QVariant TableSource::value(int row, const QString &field) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row].value(field.toUpper());
}

DatasetSource::DatasetSource(data::Dataset &dataset) : m_dataset(dataset)
{
    // An already open dataset is not reopened.
    if (!m_dataset.isActive())
        m_dataset.open();
    m_dataset.fetchAll();
}

int DatasetSource::rowCount() const { return m_dataset.rowCount(); }

QVariant DatasetSource::value(int row, const QString &field) const
{
    const int column = m_dataset.fieldIndex(field);
    if (row < 0 || row >= m_dataset.rowCount() || column < 0)
        return {};
    return m_dataset.value(row, column);
}

} // namespace report
