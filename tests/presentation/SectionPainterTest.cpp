#include "presentation/SectionPainter.h"

#include "platform/TextUtils.h"
#include "tests/support/QtPrinters.h"

#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

namespace {

QImage render(QSize window, const QString& text, const QString& copyright = QString(), int percent = 0,
              QColor background = QColor(30, 60, 160)) {
    QImage picture(window, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QImage ground(8, 8, QImage::Format_RGB32);
    ground.fill(background);
    QPainter painter(&picture);
    SectionPainter::Paint(painter, window, ground, SectionPainter::Fit(text, window), copyright, percent);
    return picture;
}

// Counts the pixels in area that pass test. The bounds are inclusive because QRect::bottom() and
// right() are the last row and column, so a rectangle 48 rows tall is scanned as exactly 48 rows.
int countPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

// Thresholds rather than exact colours leave room for antialiased edges; a pixel counts as white
// only if all three channels exceed 240.
bool isWhite(QColor c) {
    return c.red() > 240 && c.green() > 240 && c.blue() > 240;
}
bool isBlack(QColor c) {
    return c.red() < 15 && c.green() < 15 && c.blue() < 15;
}

} // namespace

// QFontInfo reports the family the font database actually matched, so this checks the substitution
// made on the machine running the test rather than the family that was asked for.
TEST(SectionPainter, CalibriResolvesToAFontWithItsMetrics) {
    EXPECT_EQ(QFontInfo(SectionPainter::SectionFont(100)).family(), QStringLiteral("Carlito"));
}

TEST(SectionPainter, TheCopyrightLineSitsAtTheBottomLeft) {
    struct Case {
        QSize Window;
        int Percent;
        int Size;
        QPointF Origin;
    };
    // The expected values agree with a size of the given percent of the window height, rounded (3%
    // of 1080 is 32.4, giving 32; 12% is 129.6, giving 130). They also agree with an x of 1% of
    // the width (19.2 gives 19) and a y one and a half sizes above the bottom (1080 - 48 = 1032;
    // 768 - 34.5 gives 733).
    const Case cases[] = {{QSize(1920, 1080), 3, 32, QPointF(19, 1032)},
                          {QSize(1024, 768), 3, 23, QPointF(10, 733)},
                          {QSize(1920, 1080), 12, 130, QPointF(19, 885)}};
    for (const Case& c : cases) {
        const CopyrightLayout place =
            SectionPainter::PlaceCopyright(c.Window, c.Percent, QStringLiteral("CCLI 1"));
        EXPECT_EQ(place.Size, c.Size) << c.Window.width();
        EXPECT_EQ(place.Origin, c.Origin) << c.Window.width();
    }
    const QRect strip(0, 1032, 900, 48);
    const QImage on = render(QSize(1920, 1080), QString(), QStringLiteral("Public Domain, CCLI 12345"), 3);
    EXPECT_GT(countPixels(on, strip, isWhite), 200);
    EXPECT_EQ(countPixels(on, QRect(0, 0, 1920, 1020), isWhite), 0)
        << "nothing else is drawn for an empty section";
    const QImage off = render(QSize(1920, 1080), QString(), QStringLiteral("Public Domain, CCLI 12345"), 0);
    EXPECT_EQ(countPixels(off, strip, isWhite), 0);
}

TEST(SectionPainter, ChoosesTheLargestSizeWhoseWidenedBoundsFitTheWidth) {
    const QSize windows[] = {QSize(1920, 1080), QSize(1024, 768)};
    const QString texts[] = {QStringLiteral("Amazing grace how sweet the sound that saved a wretch"),
                             QStringLiteral("Abide")};
    for (QSize window : windows) {
        for (const QString& text : texts) {
            // The fitted size s must be the first size, stepping down by 10 from 235, whose
            // measured width stays under the window width plus 20.
            const SectionLayout layout = SectionPainter::Fit(text, window);
            const int s = layout.FittedSize;
            EXPECT_LT(SectionPainter::Measure(text, s).width(), window.width() + 20) << text.toStdString();
            // At 235 there is no larger step to compare with. Below it, the step just above s must
            // fail the width test.
            if (s < 235) {
                EXPECT_GE(SectionPainter::Measure(text, s + 10).width(), window.width() + 20)
                    << text.toStdString();
            }
            // Every size tried is 235 less a multiple of 10, so s is one of 235, 225, 215 and so
            // on.
            EXPECT_EQ((245 - s) % 10, 0);
            // The drawn font size is the fitted size less an eighth of it, rounded half to even:
            // at 235, 29.375 rounds to 29, so FontSize is 206.
            EXPECT_EQ(layout.FontSize, s - RoundHalfEven(s / 8.0));
            // Pitch is 1.1 times the measured line height at the fitted size, not at the smaller
            // drawn size.
            EXPECT_EQ(layout.Pitch, RoundHalfEven(SectionPainter::Measure(text, s).height() * 1.1));
        }
    }
    EXPECT_EQ(SectionPainter::Fit(QStringLiteral("Abide"), QSize(1920, 1080)).FittedSize, 235)
        << "a short line takes the first size tried";
}

TEST(SectionPainter, ATallTextIsLoweredUntilTheBlockFitsTheHeight) {
    QStringList lines;
    for (int i = 0; i < 12; ++i)
        lines << QStringLiteral("Alleluia");
    const QSize window(1920, 1080);
    // Twelve short lines fit the width at a large size, so only the height check can lower the
    // size here.
    const SectionLayout layout = SectionPainter::Fit(lines.join(u'\n'), window);
    EXPECT_EQ(layout.LinesCount, 12);
    // The block of 12 pitches must stay under the window height, while the pitch at the next
    // larger step (FittedSize + 10) would make it reach or pass 1080.
    EXPECT_LT(12 * layout.Pitch, window.height());
    const int taller = RoundHalfEven(
        SectionPainter::Measure(QStringLiteral("Alleluia"), layout.FittedSize + 10).height() * 1.1);
    EXPECT_GE(12 * taller, window.height()) << "the next size up would not fit";
    // The last of the 12 lines sits exactly 11 pitches below the first, so the line origins are a
    // whole number of pitches apart.
    EXPECT_DOUBLE_EQ(layout.Lines.last().Origin.y() - layout.Lines.first().Origin.y(), 11.0 * layout.Pitch);
}

TEST(SectionPainter, ShorterLinesAreIndentedFromFourCharactersOn) {
    const QString longest = QStringLiteral("0123456789012345678901234567890123456789");
    // The lines are 40, 37 and 36 characters long, so the second is 3 shorter than the longest and
    // the third is 4 shorter.
    const QString text = longest + u'\n' + longest.left(37) + u'\n' + longest.left(36);
    const SectionLayout layout = SectionPainter::Fit(text, QSize(1920, 1080));
    ASSERT_EQ(layout.Lines.size(), 3);
    // Each expected x is 0.8 times the layout's offset. The 4-character shortfall indents the
    // third line by 2 character widths, half the difference, while the 3-character shortfall
    // leaves the second line unindented.
    EXPECT_DOUBLE_EQ(layout.Lines[0].Origin.x(), 0.8 * layout.X0);
    EXPECT_DOUBLE_EQ(layout.Lines[1].Origin.x(), 0.8 * layout.X0) << "3 characters shorter: no indent";
    EXPECT_DOUBLE_EQ(layout.Lines[2].Origin.x(), 0.8 * (layout.X0 + 2 * layout.CharWidth));
    // CharWidth is the longest line's measured width divided by its 40 characters, rounded half to
    // even.
    EXPECT_EQ(layout.CharWidth, RoundHalfEven(layout.Measured.width() / 40));
    // X0 centres the longest line and then moves 10 pixels left; Y0 centres the 3-line block of
    // pitches vertically and then moves 10 pixels up.
    EXPECT_DOUBLE_EQ(layout.X0, (1920 - layout.Measured.width()) / 2 - 10);
    EXPECT_DOUBLE_EQ(layout.Y0, (1080 - 3 * layout.Pitch) / 2.0 - 10);
}

TEST(SectionPainter, EmptyLinesTakeNoSpaceAndTheFirstLongestLineIsMeasured) {
    // The text mixes \r\n, a lone \r and a lone \n, and each of them breaks a line. The empty line
    // between the two \r\n breaks is dropped, and the line reading stringend ends the text, so the
    // line after it is never laid out.
    const SectionLayout layout = SectionPainter::Fit(
        QStringLiteral("Holy holy\r\n\r\nLord God\rMighty me\nstringend\nhidden line"), QSize(1280, 720));
    // Holy holy and Mighty me both have 9 characters; the one found first is kept as the longest.
    EXPECT_EQ(layout.LongestLine, QStringLiteral("Holy holy"));
    EXPECT_EQ(layout.LinesCount, 3);
    ASSERT_EQ(layout.Lines.size(), 3);
    // Dropped empty lines leave no gap: the three kept lines are exactly one pitch apart.
    EXPECT_DOUBLE_EQ(layout.Lines[1].Origin.y(), layout.Lines[0].Origin.y() + layout.Pitch);
    EXPECT_DOUBLE_EQ(layout.Lines[2].Origin.y(), layout.Lines[0].Origin.y() + 2 * layout.Pitch);
}

TEST(SectionPainter, AHopelesslyLongLineStopsAtTheSmallestSize) {
    // 2000 characters cannot fit 632 pixels at any size, so the search stops at SmallestSize
    // instead of going lower.
    const SectionLayout layout = SectionPainter::Fit(QString(2000, u'W'), QSize(632, 383));
    EXPECT_EQ(layout.FontSize, SectionPainter::SmallestSize);
}

TEST(SectionPainter, TheTextIsWhiteWithBlackEdgesOverTheBackground) {
    const QSize window(800, 600);
    const QImage picture = render(window, QStringLiteral("I"));
    const SectionLayout layout = SectionPainter::Fit(QStringLiteral("I"), window);
    QPainterPath path;
    const QFont font = SectionPainter::SectionFont(layout.FontSize);
    // The ascent is added because addText takes a baseline point, while the line origin is the
    // line's top. This puts the path where the painted letter should be.
    path.addText(layout.Lines[0].Origin + QPointF(0, QFontMetricsF(font).ascent()), font,
                 QStringLiteral("I"));
    const QRectF glyph = path.boundingRect();
    EXPECT_TRUE(isWhite(picture.pixelColor(glyph.center().toPoint()))) << "the letter is filled white";
    // The pixel wholly inside the outer half of the 5-pixel outline, left of the letter.
    const QPoint edge(int(std::floor(glyph.left())) - 1, int(glyph.center().y()));
    EXPECT_TRUE(isBlack(picture.pixelColor(edge))) << "its outline is black";
    // Pixel (5,5) lies far from the letter and shows the tile's colour instead of the black the
    // picture started with.
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(30, 60, 160)) << "the background is stretched over the window";
}

TEST(SectionPainter, TheCopyrightLineShrinksToStayOnTheScreenAndTheWordsStayAboveIt) {
    const QSize window(1280, 720);
    const QString credit =
        QStringLiteral("Words and music by John Newton and William Walker, Public Domain, CCLI "
                       "License No. 1234567");
    // 12% of 720 is 86.4, which rounds to the 86 that a short credit keeps; this long credit must
    // come out smaller.
    const CopyrightLayout place = SectionPainter::PlaceCopyright(window, 12, credit);
    EXPECT_LT(place.Size, 86) << "12 percent would run off the right edge";
    // The credit's right end must leave a margin at least as wide as the left one: the origin's x
    // plus the text's advance stays within the width less that x.
    EXPECT_LE(place.Origin.x() +
                  QFontMetricsF(SectionPainter::CopyrightFont(place.Size)).horizontalAdvance(credit),
              window.width() - place.Origin.x());
    EXPECT_EQ(SectionPainter::PlaceCopyright(window, 12, QStringLiteral("CCLI 1")).Size, 86)
        << "a short line keeps its size";

    QStringList lines;
    for (int i = 1; i <= 8; ++i)
        lines << QStringLiteral("Line %1 of a long verse of the hymn").arg(i);
    const QString verse = lines.join(u'\n');
    const QSize area = SectionPainter::TextArea(window, credit, 12);
    EXPECT_EQ(area.width(), window.width());
    EXPECT_LE(area.height(), int(place.Origin.y()));
    EXPECT_EQ(SectionPainter::TextArea(window, credit, 0), window);
    // The words alone, fitted as the display fits them, leave the copyright line's band empty.
    QImage words(window, QImage::Format_RGB32);
    words.fill(Qt::blue);
    QPainter painter(&words);
    // A null QImage is passed as the background and the percent is 0, so only the words are drawn,
    // fitted into the shortened area.
    SectionPainter::Paint(painter, window, QImage(), SectionPainter::Fit(verse, area), credit, 0);
    painter.end();
    EXPECT_EQ(countPixels(words, QRect(0, int(place.Origin.y()), 1280, 720 - int(place.Origin.y())), isWhite),
              0);
    // Both together: the copyright line is all on the screen (nothing white at the right edge).
    const QImage shown = SectionPainter::Render(window, QImage(), verse, credit, 12);
    EXPECT_GT(countPixels(shown, QRect(0, int(place.Origin.y()), 1280, place.Size), isWhite), 200);
    EXPECT_EQ(countPixels(shown, QRect(1270, 0, 10, 720), isWhite), 0);
}

TEST(SectionPainter, ALineTooLongToReadIsWrappedAtWordsAndLinesThatFitStayAsWritten) {
    const QSize window(1920, 1080);
    const QString verse = QStringLiteral("16 For God so loved the world, that he gave his only begotten Son, "
                                         "that whosoever believeth in him should "
                                         "not perish, but have everlasting life.");
    // On one line the verse would only fit at a small size, so Fit breaks it into several lines
    // instead.
    const SectionLayout layout = SectionPainter::Fit(verse, window);
    EXPECT_GE(layout.LinesCount, 3) << "the verse fills the screen in several lines";
    // On one line the verse fitted at 15 px; wrapped only as far as it must be to read, at 45 px.
    EXPECT_GE(layout.FontSize, 3 * SectionPainter::ReadableSize(window));
    EXPECT_LE(layout.Lines.last().Origin.y() + layout.Pitch, window.height()) << "and stays inside it";
    QStringList words;
    for (const SectionLayout::Line& line : layout.Lines)
        words << line.Text;
    // Rejoining the lines with single spaces must give the verse back exactly, so the breaks fall
    // only at spaces and no line gains or loses a character.
    EXPECT_EQ(words.join(u' '), verse) << "no word lost or split";
    // Each wrapped line passes the same width test as an unwrapped one: measured width under the
    // window width plus 20.
    for (const SectionLayout::Line& line : layout.Lines)
        EXPECT_LT(SectionPainter::Measure(line.Text, layout.FontSize).width(), window.width() + 20);

    const QString hymn = QStringLiteral("Amazing grace how sweet the sound\nThat saved a wretch like me");
    // Both hymn lines fit as written, so their own breaks are kept and neither line is rewrapped.
    const SectionLayout kept = SectionPainter::Fit(hymn, window);
    ASSERT_EQ(kept.Lines.size(), 2);
    EXPECT_EQ(kept.Lines[0].Text, QStringLiteral("Amazing grace how sweet the sound"));
    EXPECT_EQ(kept.Lines[1].Text, QStringLiteral("That saved a wretch like me"));
}
