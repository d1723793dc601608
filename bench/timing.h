#pragma once
// The median wall time of repeated runs of some work, in milliseconds: one slow run on a
// shared machine does not move it.
#include <QElapsedTimer>
#include <QList>
#include <algorithm>
#include <functional>

inline double medianMs(int runs, const std::function<void()>& work)
{
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms << t.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return ms.at(ms.size() / 2);
}
