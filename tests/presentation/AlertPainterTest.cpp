// The alert band's picture and its place over time, and the alert window's settings file.
#include "presentation/AlertPainter.h"

#include "presentation/AlertHistory.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Each case gives band width, strip width and elapsed milliseconds. A strip that fits is centred
// and still: (1920 - 1000) / 2 = 460 at 0 ms and at 5000 ms. A wider strip starts at the band's
// right edge and moves a tenth of the band per second, so 100 px/s here: 1000 - 100 = 900 after
// one second. After 39 s, 1000 - 3900 = -2900. The whole trip is band plus strip, 4000 px or 40 s,
// so at 40 000 ms it is back at 1000.
TEST(AlertPainterTest, AShortTextIsCentredAndALongOneScrollsInFromTheRightAndComesBack) {
    struct Case {
        const char* Name;
        int Band;
        int Strip;
        qint64 Ms;
        int X;
    } cases[] = {
        {"fits: centred, still", 1920, 1000, 0, 460},
        {"fits: centred at any time", 1920, 1000, 5000, 460},
        {"scrolls: starts at the right edge", 1000, 3000, 0, 1000},
        {"scrolls: a tenth of the band a second", 1000, 3000, 1000, 900},
        {"scrolls: gone past the left edge", 1000, 3000, 39'000, -2900},
        {"scrolls: enters again after the whole way", 1000, 3000, 40'000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(AlertPainter::StripX(c.Band, c.Strip, c.Ms), c.X);
    }
}

TEST(AlertPainterTest, TheTextIsDrawnLiterallyWhiteWithADarkOutlineAndFitsTheBand) {
    // The band is a tenth of the screen height: 1080 gives 108, and 360 gives 36 below.
    const int band = AlertPainter::BandHeight(QSize(1920, 1080));
    EXPECT_EQ(band, 108);
    const QImage plain = AlertPainter::TextStrip(QStringLiteral("bold"), band);
    const QImage markup = AlertPainter::TextStrip(QStringLiteral("<b>bold</b>"), band);
    EXPECT_LE(plain.height(), band);
    // The tags are letters on the screen, not formatting.
    EXPECT_GT(markup.width(), plain.width() * 2);

    QImage screen(1920, 1080, QImage::Format_RGB32);
    screen.fill(Qt::white);
    QPainter painter(&screen);
    const QRect rect = AlertPainter::BandRect(screen.size(), false);
    // By default the band sits at the bottom: 1080 - 108 = 972. With the second argument true it
    // starts at y 0.
    EXPECT_EQ(rect, QRect(0, 972, 1920, 108));
    // At time 0 the strip fits the 1920 px band, so StripX centres it.
    AlertPainter::Paint(painter, rect, plain, AlertPainter::StripX(rect.width(), plain.width(), 0));
    painter.end();
    // Above the band nothing changed; the band darkens what is under it; the letters are white.
    EXPECT_EQ(screen.pixelColor(960, 971), QColor(Qt::white));
    const QColor band0 = screen.pixelColor(5, 1000);
    EXPECT_LT(band0.lightness(), 120);
    int white = 0;
    for (int x = 0; x < 1920; ++x)
        if (screen.pixelColor(x, 1026) == QColor(Qt::white))
            ++white;
    EXPECT_GT(white, 20);
    EXPECT_EQ(AlertPainter::BandRect(QSize(640, 360), true), QRect(0, 0, 640, 36));
}

// Twelve notices leave Notice 12 down to Notice 3, newest first. Remembering Notice 5 again moves
// it to the front instead of adding a copy, giving ten: 5, 12…6, 4, 3. The blank one is ignored;
// had it been stored, Notice 3 would have dropped off the end.
TEST(AlertSettingsTest, TheTenNewestAlertsAreKeptOnceEachAndSurviveARestart) {
    AlertSettings settings;
    for (int i = 1; i <= 12; ++i)
        settings.Remember(QStringLiteral("Notice %1").arg(i));
    settings.Remember(QStringLiteral("Notice 5"));
    settings.Remember(QStringLiteral("   "));
    ASSERT_EQ(settings.Recent.size(), AlertSettings::Kept);
    EXPECT_EQ(settings.Recent.first(), QStringLiteral("Notice 5"));
    EXPECT_EQ(settings.Recent.count(QStringLiteral("Notice 5")), 1);
    EXPECT_EQ(settings.Recent.last(), QStringLiteral("Notice 3"));
    settings.Seconds = 45;
    settings.AtTop = true;
    // Quotes, angle brackets and a non-ASCII letter must come back from the file unchanged.
    // removeLast keeps the list at ten entries.
    settings.Recent.prepend(QStringLiteral("Señor's \"car\", plate <AB>"));
    settings.Recent.removeLast();

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("alerts.json"));
    settings.Write(file);
    // The comparison covers Seconds, AtTop and Recent together.
    EXPECT_EQ(AlertSettings::Read(file), settings);
}

TEST(AlertSettingsTest, AMissingOrDamagedFileGivesTheDefaults) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("alerts.json"));
    EXPECT_EQ(AlertSettings::Read(file), AlertSettings{});
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The JSON is cut off inside a string, so reading it fails and Read returns defaults rather
    // than a partial list.
    damaged.write("{\"recent\": [\"half");
    damaged.close();
    EXPECT_EQ(AlertSettings::Read(file), AlertSettings{});
    EXPECT_EQ(AlertSettings{}.Seconds, 20);
}
