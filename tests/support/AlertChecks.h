#pragma once

#include "presentation/AlertPainter.h"
#include "presentation/TAlertBand.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

// Whether a window shows the alert band over what it showed before (`before`, grabbed without the alert):
// everything outside the band as it was, the band darker than what lies under it, with white letters.
inline ::testing::AssertionResult ShowsAlertBandOver(QWidget& window, const QImage& before,
                                                     bool atTop = false) {
    const QImage after = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage under = before.convertToFormat(QImage::Format_RGB32);
    if (after.size() != under.size())
        return ::testing::AssertionFailure() << "the window changed its size";
    const QRect band = AlertPainter::BandRect(after.size(), atTop);
    int darker = 0, white = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); x += 3) {
            const QColor now = after.pixelColor(x, y);
            const QColor was = under.pixelColor(x, y);
            if (!band.contains(x, y)) {
                if (now != was)
                    return ::testing::AssertionFailure()
                           << "a pixel outside the band changed at " << x << "," << y;
                continue;
            }
            if (now.lightness() < was.lightness() || was.lightness() == 0)
                ++darker;
            if (now == QColor(Qt::white))
                ++white;
        }
    const int sampled = band.height() * (band.width() / 3);
    if (darker < sampled / 2)
        return ::testing::AssertionFailure() << "the band does not darken what is under it";
    if (white < 10)
        return ::testing::AssertionFailure() << "no white letters in the band";
    return ::testing::AssertionSuccess();
}
