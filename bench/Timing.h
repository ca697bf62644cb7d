#pragma once
// What the timing programs here share: one warm-up, then the median of several runs.
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <algorithm>
#include <functional>

namespace bench {

inline double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// Median milliseconds of fn over runs runs, after one run that warms the caches.
inline double medianMs(int runs, const std::function<void()> &fn)
{
    fn();
    QList<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer e;
        e.start();
        fn();
        t << e.nsecsElapsed() / 1e6;
    }
    return median(t);
}

// Fewer runs on the larger data sets, where one run takes long.
inline int runsFor(const QString &scale) { return scale == QLatin1String("S") ? 9 : scale == QLatin1String("M") ? 7 : 5; }

}
