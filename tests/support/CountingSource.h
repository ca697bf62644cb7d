#pragma once
#include "report/DataSource.h"
#include <QSet>

// A long list (100 000 rows) that remembers which rows the layout read, so a test can
// prove that only the pages asked for were laid out.
struct CountingSource : report::DataSource {
    mutable QSet<int> asked;
    int rowCount() const override { return 100000; }
    QVariant value(int row, const QString &) const override
    {
        asked.insert(row);
        return row;
    }
};
