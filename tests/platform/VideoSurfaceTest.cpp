/*
 * Checks TVideoSurface's static PictureOf, which scales a frame into an area, and a live surface
 * fed through its video sink. Frames come from Frame, whose red and blue halves let the tests tell
 * the picture's left from its right after scaling. The second test follows one surface through
 * showing, resizing, a change of aspect mode, a burst of frames and the end of the media. At each
 * step it reads back both the converted Picture and the painted pixels.
 */
#include "platform/TVideoSurface.h"
#include "tests/support/SystemLeakSuppressions.h"
#include "tests/support/WaitUntil.h"

#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <gtest/gtest.h>

namespace {

// A decoded frame as a player delivers it: the left half red, the right half blue.
QVideoFrame Frame(QSize size) {
    QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_BGRX8888));
    // If the frame cannot be mapped for writing, an invalid frame is returned, which the first
    // test stops on through isValid.
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    for (int y = 0; y < size.height(); ++y) {
        // Rows are addressed by bytesPerLine, since a row may be padded beyond width times four
        // bytes.
        auto* line = reinterpret_cast<quint32*>(frame.bits(0) + y * frame.bytesPerLine(0));
        for (int x = 0; x < size.width(); ++x)
            line[x] = x < size.width() / 2 ? 0xffff0000u : 0xff0000ffu;
    }
    frame.unmap();
    return frame;
}

} // namespace

TEST(VideoSurface, AFrameIsFittedOrStretchedToTheArea) {
    const QVideoFrame frame = Frame({160, 90});
    ASSERT_TRUE(frame.isValid());
    struct Case {
        QSize area;
        Qt::AspectRatioMode mode;
        QSize shown;
    };
    // Keeping the aspect scales 160 by 90 by the smaller ratio: into 400 by 400 that is 2.5,
    // giving 400 by 225; into 80 by 200 it is 0.5, giving 80 by 45.
    for (const Case& c :
         {Case{{400, 400}, Qt::KeepAspectRatio, {400, 225}},
          Case{{400, 400}, Qt::IgnoreAspectRatio, {400, 400}}, Case{{80, 200}, Qt::KeepAspectRatio, {80, 45}},
          Case{{160, 90}, Qt::KeepAspectRatio, {160, 90}}}) {
        const QImage picture = TVideoSurface::PictureOf(frame, c.area, c.mode);
        EXPECT_EQ(picture.size(), c.shown) << c.area.width() << "x" << c.area.height();
        // Pixels two in from each edge on the middle row, away from the red-blue border, check
        // that each half stays on its side after scaling.
        EXPECT_EQ(picture.pixelColor(2, picture.height() / 2), QColor(Qt::red));
        EXPECT_EQ(picture.pixelColor(picture.width() - 3, picture.height() / 2), QColor(Qt::blue));
    }
    // An invalid frame or an empty area gives a null image.
    EXPECT_TRUE(TVideoSurface::PictureOf(QVideoFrame(), {400, 400}, Qt::KeepAspectRatio).isNull());
    EXPECT_TRUE(TVideoSurface::PictureOf(frame, {0, 0}, Qt::KeepAspectRatio).isNull());
}

TEST(VideoSurface, ShowsTheNewestFrameAtItsOwnSizeAndGoesBlackWhenTheMediaEnds) {
    TVideoSurface surface;
    surface.resize(320, 320);
    surface.videoSink()->setVideoFrame(Frame({160, 90}));
    // processEvents lets any queued delivery run, so a null Picture afterwards shows that the
    // hidden surface skipped the frame rather than being late.
    QCoreApplication::processEvents();
    EXPECT_TRUE(surface.Picture().isNull()) << "a hidden surface converts nothing";

    surface.show();
    // Shown at 320 by 320, the frame fits as 320 by 180 with 70 black rows above and below, so row
    // 5 lies in the bar and row 160 in the picture, its left side red.
    ASSERT_TRUE(WaitUntil([&] { return surface.Picture().size() == QSize(320, 180); }));
    const QImage shown = surface.grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::black)) << "bar above the picture";
    EXPECT_EQ(shown.pixelColor(5, 160), QColor(Qt::red));

    surface.resize(640, 200);
    // At 640 by 200 the height limits: 160 times 200 divided by 90 is 355.5, expected as 355.
    EXPECT_TRUE(WaitUntil([&] { return surface.Picture().size() == QSize(355, 200); }))
        << "a resized surface converts its frame again";
    surface.setAspectRatioMode(Qt::IgnoreAspectRatio);
    EXPECT_TRUE(WaitUntil([&] { return surface.Picture().size() == QSize(640, 200); }));

    // Many frames at once: the surface keeps up by dropping the ones it has no time for.
    for (int i = 0; i < 50; ++i)
        surface.videoSink()->setVideoFrame(Frame({160, 90}));
    // After 50 frames are queued at once, at most two more may be shown within 100 ms of the first
    // new one appearing.
    const qint64 before = surface.FramesShown();
    EXPECT_TRUE(WaitUntil([&] { return surface.FramesShown() > before; }));
    QTest::qWait(100);
    EXPECT_LE(surface.FramesShown() - before, 2);

    // The media ends while its last frame is still being converted.
    surface.videoSink()->setVideoFrame(Frame({160, 90}));
    surface.videoSink()->setVideoFrame(QVideoFrame());
    // An invalid frame clears the picture at once, and the frame whose conversion was already
    // under way must not bring it back.
    EXPECT_TRUE(surface.Picture().isNull());
    QTest::qWait(100);
    EXPECT_TRUE(surface.Picture().isNull()) << "a conversion begun before the end is not shown";
    EXPECT_EQ(surface.grab().toImage().pixelColor(160, 100), QColor(Qt::black));
}
