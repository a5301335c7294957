#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

// Top-left corner that centres a window of the outer size on the monitor; halves round to the even
// neighbour and the result is not clamped, so a window larger than the monitor starts above or left of it.
QPoint CentredTopLeft(const QRect& monitor, const QSize& outerSize);

// Where a window was last time, and whether it was maximised; kept in a small file between starts.
struct SavedPlacement {
    QRect Geometry; // the normal (not maximised) geometry
    bool Maximised = false;
    // The placement is used again only when the middle of the window is on a monitor that is still there.
    bool FitsOneOf(const QVector<QRect>& monitors) const;
    static SavedPlacement Read(const QString& fileName);
    // A file that cannot be written keeps the old placement: nothing depends on it.
    void Write(const QString& fileName) const;
};
