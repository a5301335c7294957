#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

// Lets events run until the condition holds or the time is up; returns whether it holds.
template <typename Condition> bool WaitUntil(Condition condition, int timeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
