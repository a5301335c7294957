#pragma once

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QVector>

class QPainter;

// Where the lines of a section go on the display: the font size that fits the longest line and the whole
// block into the window, the line pitch and each line's origin (the top-left corner of its layout box).
struct SectionLayout {
    QString LongestLine; // the first of the lines with the most characters
    int LinesCount = 0;  // non-empty lines
    int FontSize = 0;    // em size in pixels, after the final reduction
    int FittedSize = 0;  // em size that fitted, before the final reduction
    int Pitch = 0;
    QSizeF Measured; // widened bounds of the longest line at FontSize
    double X0 = 0;
    double Y0 = 0;
    int CharWidth = 0;
    struct Line {
        QString Text;
        QPointF Origin;
    };
    QVector<Line> Lines;
    bool IsEmpty() const { return Lines.isEmpty(); }
};

// Where the copyright line goes: em size and layout origin.
struct CopyrightLayout {
    int Size = 0;
    QPointF Origin;
};

// Fits and paints section text on the display: large white letters with a black outline over the live
// background, and the copyright line at the bottom left. Paints onto any QPainter.
class SectionPainter {
public:
    static constexpr int SectionPen = 5;
    static constexpr int CopyrightPen = 2;
    static constexpr int SmallestSize = 5;

    // The lines of a text up to its end line ("STRINGEND" in any letter case), or all of them.
    static QStringList ReadLines(const QString& text);
    static QFont SectionFont(int size);
    static QFont CopyrightFont(int size);
    // Bounds of a line's outline at the size, widened by the section pen.
    static QSizeF Measure(const QString& line, int size);

    // Fits the text into the area (the window, or the part of it above the copyright line: TextArea). A line
    // too long to be read at ReadableSize is first wrapped at word boundaries; lines that fit stay as
    // written.
    static SectionLayout Fit(const QString& text, QSize area);
    // The smallest size a line is left at before it is wrapped: a 24th of the area's height.
    static int ReadableSize(QSize area);
    // Where the copyright line goes: percent of the window's height, smaller when the line would not fit the
    // width at that size, so that the whole line is always on the screen.
    static CopyrightLayout PlaceCopyright(QSize window, int percent, const QString& copyright);
    // Where a section's text may go: the whole window, or the part above the copyright line when one is
    // drawn.
    static QSize TextArea(QSize window, const QString& copyright, int percent);

    // Paints the background stretched over the window (when there is one), then the section (fitted to the
    // TextArea), then the copyright line when the percent is above 0.
    static void Paint(QPainter& painter, QSize window, const QImage& background, const SectionLayout& layout,
                      const QString& copyright, int percent);
    // The whole picture of a section over the background (on black where there is none).
    static QImage Render(QSize window, const QImage& background, const SectionLayout& layout,
                         const QString& copyright, int percent);
    static QImage Render(QSize window, const QImage& background, const QString& text,
                         const QString& copyright, int percent);
};
