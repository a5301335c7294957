/*
 * Draws the alert band: the band's size and place come from the window, and the text is rendered
 * once by TextStrip into a transparent strip of white letters ringed by offset black copies. On
 * each frame the caller gets the strip's left edge from StripX, using the band's width, the
 * strip's width and the time since the alert began, then passes it to Paint, which copies the
 * strip into the clipped band.
 */
#include "presentation/AlertPainter.h"

#include "presentation/SectionPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace AlertPainter {

namespace {

const QColor BandColour(0, 0, 0, 170);
constexpr int SmallestBand = 18;

} // namespace

int BandHeight(QSize window) {
    return std::max(SmallestBand, window.height() / 10);
}

QRect BandRect(QSize window, bool atTop) {
    // The min keeps a window shorter than SmallestBand from getting a band taller than itself. On
    // a 1920x1080 window the band is 108 high, and at the bottom it starts at y 972.
    const int height = std::min(window.height(), BandHeight(window));
    return QRect(0, atTop ? 0 : window.height() - height, window.width(), height);
}

QImage TextStrip(const QString& text, int bandHeight) {
    // Three fifths of the band: a band of 108 gives size 64, and so a reach of 2.
    const int size = std::max(SectionPainter::SmallestSize, bandHeight * 3 / 5);
    const QFont font = SectionPainter::SectionFont(size);
    const QFontMetrics metrics(font);
    // The outline as the display draws a section's, about a fourteenth of the size wide, made of the text
    // drawn in black around its place: stroking the outline of a long line costs a frame or more.
    const int reach = std::max(1, size / 28);
    // The width leaves room for the ring on both sides plus 2 pixels. The origin at reach + 1 puts
    // the leftmost black copy at x 1.
    QImage strip(std::max(1, metrics.horizontalAdvance(text) + 2 * reach + 2), metrics.height() + 2 * reach,
                 QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    const QPoint origin(reach + 1, reach + metrics.ascent());
    painter.setPen(Qt::black);
    // The offsets fill a disc of radius reach, and the centre is left for the white text. With
    // reach 2 the corners (±2, ±2) fall outside, which leaves 20 black copies.
    for (int dx = -reach; dx <= reach; ++dx)
        for (int dy = -reach; dy <= reach; ++dy)
            if (dx * dx + dy * dy <= reach * reach + 1 && (dx || dy))
                painter.drawText(origin + QPoint(dx, dy), text);
    painter.setPen(Qt::white);
    painter.drawText(origin, text);
    return strip;
}

bool Scrolls(int bandWidth, int stripWidth) {
    return stripWidth > bandWidth;
}

double Speed(int bandWidth) {
    return std::max(1, bandWidth) / 10.0;
}

int StripX(int bandWidth, int stripWidth, qint64 elapsedMs) {
    if (!Scrolls(bandWidth, stripWidth))
        return (bandWidth - stripWidth) / 2;
    // The strip travels from just past the band's right edge until it is wholly past its left
    // edge, then repeats. With band 1920 (speed 192 px/s) and strip 3000, after 10 s x is 0, and
    // the cycle lasts 25.6 s.
    const double travel = double(bandWidth) + stripWidth;
    const double moved =
        std::fmod(Speed(bandWidth) * double(std::max<qint64>(0, elapsedMs)) / 1000.0, travel);
    return bandWidth - int(std::lround(moved));
}

void Paint(QPainter& painter, const QRect& band, const QImage& strip, int stripX) {
    painter.save();
    // The clip keeps the parts of the strip outside the band from painting, and save/restore gives
    // the caller back its own clip.
    painter.setClipRect(band);
    painter.fillRect(band, BandColour);
    painter.drawImage(QPoint(band.left() + stripX, band.top() + (band.height() - strip.height()) / 2), strip);
    painter.restore();
}

} // namespace AlertPainter
