#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

// The alert band: one line of white outlined text on a dark translucent band across the window, centred
// when it fits and otherwise scrolling from right to left. The text is drawn once into a strip; moving it
// is only a copy of that strip.
namespace AlertPainter {

// How tall the band is on a window: a tenth of its height, never less than a readable line.
int BandHeight(QSize window);
QRect BandRect(QSize window, bool atTop);
// The text in the display's outlined font, as tall as fits the band.
QImage TextStrip(const QString& text, int bandHeight);
bool Scrolls(int bandWidth, int stripWidth);
// How fast a scrolling alert moves: a tenth of the band's width a second, whatever the window's size.
double Speed(int bandWidth);
// The strip's left edge after so long: centred when the strip fits; otherwise entering at the right edge,
// leaving at the left and entering again.
int StripX(int bandWidth, int stripWidth, qint64 elapsedMs);
// The band and the strip at its place, over what the painter has painted already.
void Paint(QPainter& painter, const QRect& band, const QImage& strip, int stripX);

} // namespace AlertPainter
