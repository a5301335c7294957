#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Top-left corner that centres a window of the outer size on the monitor; halves round to the even
// neighbour and the result is not clamped, so a window larger than the monitor starts above or left of it.
QPoint CentredTopLeft(const QRect& monitor, const QSize& outerSize);
