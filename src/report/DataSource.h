#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace data {
class Dataset;
}

namespace report {

// Rows of named field values, as a report reads them.
class DataSource {
public:
    virtual ~DataSource() = default;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, const QString &field) const = 0;   // null when unknown
};

// Rows held in memory (settings rows, tests, a report saved whole).
class TableSource : public DataSource {
public:
    TableSource() = default;
    explicit TableSource(QList<QHash<QString, QVariant>> rows) : m_rows(std::move(rows)) {}
    void append(const QHash<QString, QVariant> &row) { m_rows.append(row); }
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, const QString &field) const override;

private:
    QList<QHash<QString, QVariant>> m_rows;   // field names upper case
};

// A program dataset: fetches every row once and leaves the dataset open, its current
// row where it was.
class DatasetSource : public DataSource {
public:
    explicit DatasetSource(data::Dataset &dataset);
    int rowCount() const override;
    QVariant value(int row, const QString &field) const override;

private:
    data::Dataset &m_dataset;
};

} // namespace report
