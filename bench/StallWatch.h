#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

// Measures the longest gap between the turns of the user-interface thread's event loop.
class StallWatch {
public:
    StallWatch() {
        FTimer.setInterval(1);
        QObject::connect(&FTimer, &QTimer::timeout, &FTimer,
                         [this] { FLongest = std::max(FLongest, FSince.restart()); });
        FSince.start();
        FTimer.start();
    }
    // Including the time since the last turn.
    qint64 Longest() const { return std::max(FLongest, FSince.elapsed()); }

private:
    QTimer FTimer;
    QElapsedTimer FSince;
    qint64 FLongest = 0;
};
