/*
 * Checks the demo media a new library is given: a three-page widescreen PDF welcome show, a
 * ten-second moving video, the failure of a video that cannot be written, and the files placed in
 * a new library's resource folders. The PDF is opened with Poppler and judged by page count,
 * aspect ratio, page text and the light and dark pixels of a rendered first page. The video is
 * judged with ffprobe for size and duration and, through frameAt, by two ffmpeg-decoded frames
 * whose hues must differ. Pixels are sampled and compared against thresholds so small rendering
 * and encoding differences do not matter.
 */
#include "tools/DemoMedia.h"

#include "tools/LibraryCreator.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <poppler-qt6.h>

namespace {

// One picture of the video at the second, as ffmpeg decodes it.
QImage frameAt(const QString& video, double second, const QString& folder) {
    // The second is part of the name so frames taken at different times in one folder do not
    // overwrite each other; -y lets an existing file be replaced.
    const QString picture = folder + QStringLiteral("/frame-%1.png").arg(second);
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-y", "-loglevel", "error", "-ss", QString::number(second), "-i",
                                            video, "-frames:v", "1", picture});
    // The wait's result is not checked; if no picture was written, the returned image is null,
    // which callers assert on.
    ffmpeg.waitForFinished(60000);
    return QImage(picture);
}

TEST(DemoMedia, TheWelcomeShowHasThreeWidePagesOfWhiteWordsOnColour) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("welcome.pdf"));
    DemoMedia::WriteWelcomeShow(file);

    const std::unique_ptr<Poppler::Document> show = Poppler::Document::load(file);
    ASSERT_TRUE(show && !show->isLocked());
    ASSERT_EQ(show->numPages(), 3);
    const std::unique_ptr<Poppler::Page> first = show->page(0);
    // The page must be 16:9 within 0.01.
    EXPECT_NEAR(first->pageSizeF().width() / first->pageSizeF().height(), 16.0 / 9.0, 0.01);
    EXPECT_TRUE(first->text({}).contains(QStringLiteral("Welcome to Quiremark")));
    EXPECT_TRUE(show->page(1)->text({}).contains(QStringLiteral("Running a service")));

    // Rendering at 48 dpi keeps the picture small; stepping by two in both directions samples a
    // quarter of its pixels.
    const QImage picture = first->renderToImage(48, 48);
    ASSERT_FALSE(picture.isNull());
    int white = 0, dark = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2) {
            const QColor colour = picture.pixelColor(x, y);
            // Lightness above 230 counts as white lettering and below 110 as dark background; mid
            // tones, such as anti-aliased edges, count as neither.
            white += colour.lightness() > 230;
            dark += colour.lightness() < 110;
        }
    EXPECT_GT(white, 20) << "the words are drawn";
    // Dark samples must outnumber white ones more than five to one, so the page is mostly dark
    // background with some lettering.
    EXPECT_GT(dark, white * 5) << "on a dark background";
}

TEST(DemoMedia, TheMovingBackgroundLastsTenSecondsAndMoves) {
    QTemporaryDir dir;
    const QString video = dir.filePath(QStringLiteral("moving.mp4"));
    DemoMedia::MovingBackground making(video);
    // Finish returns an empty string on success; no .part file may be left beside the finished
    // video.
    ASSERT_EQ(making.Finish(), QString());
    EXPECT_FALSE(QFile::exists(video + QStringLiteral(".part")));

    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {"-v", "error", "-show_entries", "format=duration:stream=width,height", "-of",
                 "default=noprint_wrappers=1", video});
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QString facts = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_TRUE(facts.contains(QStringLiteral("width=1280")) && facts.contains(QStringLiteral("height=720")))
        << facts.toStdString();
    // ffprobe prints key=value lines, such as duration=10.000000; the text after the first
    // duration= up to the line end is parsed.
    const double seconds = facts.section(QStringLiteral("duration="), 1).section(u'\n', 0, 0).toDouble();
    EXPECT_NEAR(seconds, 10.0, 0.2);

    const QImage early = frameAt(video, 0.5, dir.path());
    const QImage late = frameAt(video, 8.0, dir.path());
    ASSERT_FALSE(early.isNull());
    ASSERT_EQ(early.size(), late.size());
    int changed = 0;
    // Every sixteenth pixel in each direction is compared; on a 1280 by 720 frame that is 80 by
    // 45, 3600 points, of which more than 100 must change hue by over 10 degrees.
    for (int y = 0; y < early.height(); y += 16)
        for (int x = 0; x < early.width(); x += 16)
            changed += qAbs(early.pixelColor(x, y).hue() - late.pixelColor(x, y).hue()) > 10;
    EXPECT_GT(changed, 100) << "the colours drift";
}

TEST(DemoMedia, AVideoThatCannotBeWrittenSaysSoAndLeavesNothing) {
    QTemporaryDir dir;
    // The folder named in this path does not exist, so writing the video must fail.
    const QString video = dir.filePath(QStringLiteral("missing folder/moving.mp4"));
    DemoMedia::MovingBackground making(video);
    const QString problem = making.Finish();
    EXPECT_TRUE(
        problem.startsWith(QStringLiteral("The demo video ") + video + QStringLiteral(" could not be made")))
        << problem.toStdString();
    // Nothing, neither a partial file nor the missing folder, may be left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

TEST(DemoMedia, ANewLibraryHasTheVideoAndTheWelcomeShowInItsTabs) {
    QTemporaryDir dir;
    LibraryCreator::Options options;
    options.WriteConfig = false;
    LibraryCreator::CreateLibrary(dir.filePath(QStringLiteral("lib")), options,
                                  dir.filePath(QStringLiteral("sword")));
    const QDir resources(dir.filePath(QStringLiteral("lib/Resources")));
    // Each tab's folder must hold exactly the one demo file.
    EXPECT_EQ(QDir(resources.filePath(QStringLiteral("Video"))).entryList(QDir::Files),
              QStringList{QLatin1String(LibraryCreator::DemoVideoName)});
    EXPECT_EQ(QDir(resources.filePath(QStringLiteral("PowerPoint"))).entryList(QDir::Files),
              QStringList{QLatin1String(LibraryCreator::DemoShowName)});
}

} // namespace
