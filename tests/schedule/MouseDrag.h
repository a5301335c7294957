#pragma once

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

// Drags with real mouse events, as an operator does: a press on the source, a move past the drag threshold
// that starts the drag, then, inside the drag's own event loop, moves over the target and a release there.
// Positions are in the widgets' own (for item views: their viewports') coordinates. True when a drag
// started and ran to the release.
inline bool DragWithMouse(QWidget* from, QPoint fromPos, QWidget* to, QPoint toPos) {
    bool released = false;
    QTimer insideTheDrag;
    insideTheDrag.setSingleShot(true);
    QObject::connect(&insideTheDrag, &QTimer::timeout, to, [&released, to, toPos] {
        QTest::mouseMove(to, toPos + QPoint(0, 1));
        QTest::mouseMove(to, toPos);
        QTest::mouseRelease(to, Qt::LeftButton, {}, toPos);
        released = true;
    });
    QTest::mousePress(from, Qt::LeftButton, {}, fromPos);
    insideTheDrag.start(0);
    QTest::mouseMove(from, fromPos + QPoint(0, 12)); // returns when a drag it started has ended
    insideTheDrag.stop();
    if (!released)
        QTest::mouseRelease(from, Qt::LeftButton, {}, fromPos + QPoint(0, 12));
    QCoreApplication::processEvents();
    return released;
}
