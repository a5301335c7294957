#include "presentation/SectionPainter.h"

#include "platform/TextUtils.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace {

// A path of one line of text whose layout box starts at the origin (Qt places text by its baseline).
void addLine(QPainterPath& path, const QPointF& origin, const QFont& font, const QString& text) {
    path.addText(origin + QPointF(0, QFontMetricsF(font).ascent()), font, text);
}

void outline(QPainter& painter, const QPainterPath& path, int penWidth) {
    painter.strokePath(path, QPen(Qt::black, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, Qt::white);
}

QFont calibri(int size, bool bold) {
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(std::max(1, size));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

} // namespace

QStringList SectionPainter::ReadLines(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines;
    for (const QString& line : text.split(lineBreak)) {
        if (line.left(9).compare(QLatin1String("STRINGEND"), Qt::CaseInsensitive) == 0)
            break;
        lines << line;
    }
    return lines;
}

QFont SectionPainter::SectionFont(int size) {
    return calibri(size, true);
}

QFont SectionPainter::CopyrightFont(int size) {
    return calibri(size, false);
}

QSizeF SectionPainter::Measure(const QString& line, int size) {
    QPainterPath path;
    addLine(path, QPointF(1, 1), SectionFont(size), line);
    // The bounds of a path widened by a round-joined pen are its own bounds grown by half the pen each side.
    return path.boundingRect()
        .adjusted(-SectionPen / 2.0, -SectionPen / 2.0, SectionPen / 2.0, SectionPen / 2.0)
        .size();
}

int SectionPainter::ReadableSize(QSize area) {
    return std::max(SmallestSize, area.height() / 24);
}

namespace {

// The line in pieces that each fit the width at the size, broken at spaces; a single word wider than the
// width stays whole.
QStringList wrapped(const QString& line, int size, double width) {
    const QFontMetricsF metrics(SectionPainter::SectionFont(size));
    const auto fits = [&](const QString& piece) { return metrics.horizontalAdvance(piece) <= width; };
    if (fits(line))
        return {line};
    QStringList pieces;
    QString piece;
    for (const QString& word : line.split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = piece.isEmpty() ? word : piece + u' ' + word;
        if (piece.isEmpty() || fits(longer)) {
            piece = longer;
        } else {
            pieces << piece;
            piece = word;
        }
    }
    if (!piece.isEmpty())
        pieces << piece;
    return pieces;
}

// The distance from one line to the next: a tenth of a line's height between lines.
int pitchOf(const QSizeF& bounds) {
    return RoundHalfEven(bounds.height() + bounds.height() / 10);
}

// The lines with each one too long to read wrapped at words, at the largest size at which the whole block
// still fits the window's height; lines that read as written are kept as they are.
QStringList wrappedToFill(const QStringList& written, QSize window) {
    const int readable = SectionPainter::ReadableSize(window);
    const double room = window.width() - SectionPainter::SectionPen - 20.0;
    const QFontMetricsF metrics(SectionPainter::SectionFont(readable));
    QVector<bool> tooLong;
    for (const QString& line : written)
        tooLong << (metrics.horizontalAdvance(line) > room);
    if (!tooLong.contains(true))
        return written;
    const auto wrapAt = [&](int size) {
        QStringList lines;
        for (qsizetype i = 0; i < written.size(); ++i)
            lines << (tooLong[i] ? wrapped(written[i], size, room) : QStringList{written[i]});
        return lines;
    };
    // The same steps the fitting below takes, so the size found here is one it arrives at.
    for (int size = 235; size > readable; size -= 10) {
        const QStringList lines = wrapAt(size);
        qsizetype count = 0;
        const QString* longest = &lines.first();
        for (const QString& line : lines) {
            count += !line.isEmpty();
            if (line.size() > longest->size())
                longest = &line;
        }
        if (count * pitchOf(SectionPainter::Measure(*longest, size)) < window.height())
            return lines;
    }
    return wrapAt(readable);
}

} // namespace

SectionLayout SectionPainter::Fit(const QString& text, QSize window) {
    SectionLayout layout;
    QStringList lines;
    // A Bible verse is one long line: at a size that reads, it takes several.
    const QStringList written = ReadLines(text);
    lines = wrappedToFill(written, window);
    for (const QString& line : lines) {
        if (line.size() > layout.LongestLine.size())
            layout.LongestLine = line;
        if (!line.isEmpty())
            ++layout.LinesCount;
    }
    const qsizetype n = layout.LongestLine.size();
    if (n == 0 || layout.LinesCount == 0)
        return layout; // nothing to show but the background and the copyright line
    const int W = window.width();
    const int H = window.height();
    const int N = layout.LinesCount;

    int s = 245;
    QSizeF bounds;
    do {
        s -= 10;
        bounds = Measure(layout.LongestLine, s);
    } while (!(bounds.width() < W + 20) && s > SmallestSize);
    int pitch = pitchOf(bounds);
    if (N * pitch > H) {
        do {
            s -= 10;
            bounds = Measure(layout.LongestLine, s);
            pitch = pitchOf(bounds);
        } while (!(N * pitch < H) && s > SmallestSize);
    }
    layout.FittedSize = s;
    s = std::max(SmallestSize, s - RoundHalfEven(s / 8.0));
    bounds = Measure(layout.LongestLine, s);

    layout.FontSize = s;
    layout.Pitch = pitch;
    layout.Measured = bounds;
    layout.X0 = (W - bounds.width()) / 2 - 10;
    layout.Y0 = (H - N * pitch) / 2.0 - 10;
    layout.CharWidth = RoundHalfEven(bounds.width() / n);
    int k = 0;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        double x = layout.X0;
        const qsizetype shorter = n - line.size();
        if (shorter >= 4)
            x = layout.X0 + shorter * layout.CharWidth / 2.0;
        x -= x / 5;
        layout.Lines.append({line, QPointF(x, layout.Y0 + k * pitch)});
        ++k;
    }
    return layout;
}

CopyrightLayout SectionPainter::PlaceCopyright(QSize window, int percent, const QString& copyright) {
    CopyrightLayout place;
    place.Size = RoundHalfEven(window.height() * percent / 100.0);
    const int left = RoundHalfEven(window.width() / 100.0);
    // The whole line stays on the screen, with the same margin on the right as on the left.
    const double room = window.width() - 2.0 * left - CopyrightPen;
    const auto width = [&copyright](int size) {
        return QFontMetricsF(CopyrightFont(size)).horizontalAdvance(copyright);
    };
    if (place.Size > SmallestSize && width(place.Size) > room) {
        place.Size = std::max(SmallestSize, int(place.Size * room / width(place.Size)));
        while (place.Size > SmallestSize && width(place.Size) > room)
            --place.Size;
    }
    place.Origin = QPointF(left, window.height() - place.Size - RoundHalfEven(place.Size * 0.5));
    return place;
}

QSize SectionPainter::TextArea(QSize window, const QString& copyright, int percent) {
    if (percent <= 0 || copyright.trimmed().isEmpty())
        return window;
    // Down to the top of the copyright line's own box, less its outline.
    const CopyrightLayout place = PlaceCopyright(window, percent, copyright);
    return QSize(window.width(), std::max(1, int(place.Origin.y()) - CopyrightPen));
}

void SectionPainter::Paint(QPainter& painter, QSize window, const QImage& background,
                           const SectionLayout& layout, const QString& copyright, int percent) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!background.isNull())
        painter.drawImage(QRect(QPoint(0, 0), window), background);
    if (!layout.IsEmpty()) {
        QPainterPath path;
        const QFont font = SectionFont(layout.FontSize);
        for (const SectionLayout::Line& line : layout.Lines)
            addLine(path, line.Origin, font, line.Text);
        outline(painter, path, SectionPen);
    }
    if (percent > 0) {
        const CopyrightLayout place = PlaceCopyright(window, percent, copyright);
        QPainterPath path;
        addLine(path, place.Origin, CopyrightFont(place.Size), copyright);
        outline(painter, path, CopyrightPen);
    }
}

QImage SectionPainter::Render(QSize window, const QImage& background, const SectionLayout& layout,
                              const QString& copyright, int percent) {
    QImage picture(window, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    Paint(painter, window, background, layout, copyright, percent);
    return picture;
}

QImage SectionPainter::Render(QSize window, const QImage& background, const QString& text,
                              const QString& copyright, int percent) {
    return Render(window, background, Fit(text, TextArea(window, copyright, percent)), copyright, percent);
}
