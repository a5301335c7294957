/*
 * Tests the slide-show core without the main window: TSlideCursor's stepping, bounds and
 * render-ahead order, TSlideCache's content-based keys, PDF check and converter arguments,
 * TSlidePages' rendering to fit an area and its background render-ahead, and TPdfConverter run
 * against a script through success, failure, timeout, destruction and cancellation. Failures are
 * compared by message through messageOf, which turns a thrown Exception into its text. The
 * converter fixture writes a shell script that logs its process id to runs.txt on start, so tests
 * can count runs and check through /proc that each process has ended.
 */
#include "media/SlideCache.h"
#include "media/SlideCursor.h"
#include "media/TPdfConverter.h"
#include "media/TSlidePages.h"
#include "platform/Exception.h"
#include "tests/media/SlideShowFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Runs the work and returns the thrown Exception's message, or an empty string when nothing was
// thrown; only Exception is caught, so any other exception propagates out of the test and is
// reported there.
QString messageOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const Exception& error) {
        return error.Message();
    }
    return {};
}

// True only if the file opens and every byte is written; a short write returns false, so the
// ASSERTs around it stop the test.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Three slides starting at 1: Previous at the first slide and Next at the last return false and
// leave the slide where it was, with no wrap-around.
TEST(SlideCursorTest, StepsStayWithinTheSlides) {
    TSlideCursor cursor(3);
    EXPECT_FALSE(cursor.Previous());
    EXPECT_EQ(cursor.Current(), 1);
    EXPECT_TRUE(cursor.Next());
    EXPECT_TRUE(cursor.Next());
    EXPECT_FALSE(cursor.Next());
    EXPECT_EQ(cursor.Current(), 3);
    EXPECT_TRUE(cursor.Previous());
    EXPECT_EQ(cursor.Current(), 2);
}

// GoTo refuses 0, a negative number and a number past the count, each with a message naming the
// number and the range 1 to 5. A refused jump leaves the cursor on 4, and a cursor over zero
// slides cannot be built at all.
TEST(SlideCursorTest, GoToAcceptsOnlyTheSlidesThereAre) {
    TSlideCursor cursor(5);
    cursor.GoTo(4);
    EXPECT_EQ(cursor.Current(), 4);
    for (const int wrong : {0, -1, 6})
        EXPECT_EQ(messageOf([&] { cursor.GoTo(wrong); }),
                  QStringLiteral("There is no slide %1: the presentation has slides 1 to 5.").arg(wrong));
    EXPECT_EQ(cursor.Current(), 4);
    EXPECT_EQ(messageOf([] { TSlideCursor none(0); }), QStringLiteral("The presentation has no slides."));
}

// Ahead gives the two slides after the current one, then the one before, clipped to 1..count: from
// 1 of 4 that is {2, 3}, with no slide 0; from 2 it is {3, 4, 1}; from 4 only {3} is left.
TEST(SlideCursorTest, RendersAheadTheNextTwoThenThePreviousSlide) {
    TSlideCursor cursor(4);
    EXPECT_EQ(cursor.Ahead(), (QList<int>{2, 3}));
    cursor.GoTo(2);
    EXPECT_EQ(cursor.Ahead(), (QList<int>{3, 4, 1}));
    cursor.GoTo(4);
    EXPECT_EQ(cursor.Ahead(), (QList<int>{3}));
}

// a and b hold the same bytes under different names and extensions, c holds other bytes, so equal
// keys for a and b and a different one for c show the key follows the content alone; the key is 64
// characters long.
TEST(SlideCacheTest, KeysFollowTheContentNotTheName) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.pptx")), b = dir.filePath(QStringLiteral("b.odp")),
                  c = dir.filePath(QStringLiteral("c.pptx"));
    ASSERT_TRUE(writeFile(a, "same slides") && writeFile(b, "same slides") && writeFile(c, "other slides"));
    EXPECT_EQ(TSlideCache::KeyOf(a), TSlideCache::KeyOf(b));
    EXPECT_NE(TSlideCache::KeyOf(a), TSlideCache::KeyOf(c));
    EXPECT_EQ(TSlideCache::KeyOf(a).size(), 64);
    // A file that does not exist makes KeyOf throw; only the start of the message is checked.
    EXPECT_TRUE(messageOf([&] {
                    TSlideCache::KeyOf(dir.filePath(QStringLiteral("gone.pptx")));
                }).startsWith(QStringLiteral("Cannot read \"")));
}

// The .pdf suffix is matched in any letter case, and only as the last suffix: a bare "pdf" with no
// dot, or ".pdf" followed by ".odp", still needs conversion.
TEST(SlideCacheTest, OnlyPdfIsShownWithoutConversion) {
    for (const char* name : {"a.pdf", "B.PDF", "c.Pdf"})
        EXPECT_FALSE(TSlideCache::NeedsConversion(QLatin1String(name))) << name;
    for (const char* name : {"a.pptx", "b.ppt", "c.odp", "pdf", "d.pdf.odp"})
        EXPECT_TRUE(TSlideCache::NeedsConversion(QLatin1String(name))) << name;
}

TEST(SlideCacheTest, ConverterGetsAPrivateProfileAndSeparateArguments) {
    const TSlideCache cache(QStringLiteral("/home/op/.cache/quiremark/slides"));
    EXPECT_EQ(cache.ProfileUrl(), QStringLiteral("file:///home/op/.cache/quiremark/slides/profile"));
    EXPECT_EQ(
        ConverterArguments(cache.ProfileUrl(), QStringLiteral("/tmp/out dir"),
                           QStringLiteral("/songs/Easter; rm -rf ~.pptx")),
        (QStringList{QStringLiteral("-env:UserInstallation=file:///home/op/.cache/quiremark/slides/profile"),
                     QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                     QStringLiteral("--outdir"), QStringLiteral("/tmp/out dir"),
                     QStringLiteral("/songs/Easter; rm -rf ~.pptx")}));
}

// WriteSlides makes 16:9 pages, so Page scales a page to fit inside the area while keeping that
// ratio: 1280x720 is filled exactly; 800x800 is limited by its width, giving 800 x 450; 1000x450
// is limited by its height, giving 450*16/9 = 800 wide. One pixel of rounding is allowed either
// way.
TEST(SlidePagesTest, RendersEachPageToFitTheArea) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("slides.pdf"));
    ASSERT_TRUE(WriteSlides(pdf, 4));
    TSlidePages pages(pdf);
    EXPECT_EQ(pages.Count(), 4);
    struct Case {
        QSize Area;
        QSize Expected;
    };
    for (const Case& c : {Case{QSize(1280, 720), QSize(1280, 720)}, Case{QSize(800, 800), QSize(800, 450)},
                          Case{QSize(1000, 450), QSize(800, 450)}}) {
        // Pages count from 1 like slides: the centre of page 3 has SlideColour(3), since the
        // number is drawn in a corner.
        const QImage image = pages.Page(3, c.Area);
        EXPECT_LE(std::abs(image.width() - c.Expected.width()), 1) << c.Area.width();
        EXPECT_LE(std::abs(image.height() - c.Expected.height()), 1) << c.Area.width();
        EXPECT_TRUE(SameColour(image.pixelColor(image.width() / 2, image.height() / 2), SlideColour(3)));
    }
}

// RenderAhead renders the named pages for one area in the background, and WaitForRenderedAhead
// blocks until that work is done. Page 9 of five is passed over without an error, and a page
// rendered for 640x360 does not count as rendered for 1280x720.
TEST(SlidePagesTest, PagesRenderedAheadAreTheSamePictures) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("slides.pdf"));
    ASSERT_TRUE(WriteSlides(pdf, 5));
    TSlidePages pages(pdf);
    const QSize area(640, 360);
    pages.RenderAhead({2, 3, 9}, area);
    pages.WaitForRenderedAhead();
    EXPECT_TRUE(pages.IsRenderedAhead(2, area));
    EXPECT_TRUE(pages.IsRenderedAhead(3, area));
    EXPECT_FALSE(pages.IsRenderedAhead(4, area));
    EXPECT_FALSE(pages.IsRenderedAhead(2, QSize(1280, 720)));
    // A page rendered ahead comes back from Page with the same picture: the centre 320,180 of a
    // 640x360 page has the slide's colour.
    for (const int page : {2, 3})
        EXPECT_TRUE(SameColour(pages.Page(page, area).pixelColor(320, 180), SlideColour(page))) << page;
    // A newer request drops what it does not name.
    pages.RenderAhead({4}, area);
    // Checked at once, without waiting, so the drop takes effect when the newer request is made.
    EXPECT_FALSE(pages.IsRenderedAhead(2, area));
}

// Read on a worker thread, a presentation comes with its first slide rendered for the show window, which
// the show then puts up without rendering it again.
TEST(SlidePagesTest, ALoadedPresentationComesWithItsFirstSlide) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("slides.pdf"));
    ASSERT_TRUE(WriteSlides(pdf, 3));
    const QSize area(1280, 720);
    TSlidePages::Loaded loaded;
    // The lambda fills loaded by reference; reading it after wait() has returned sees what the
    // worker wrote.
    QThread* worker = QThread::create([&] { loaded = TSlidePages::Load(pdf, area); });
    worker->start();
    ASSERT_TRUE(worker->wait(20000));
    delete worker;
    ASSERT_FALSE(loaded.FirstPage.isNull());
    const QImage first = loaded.FirstPage;
    // Moving the result in hands over its first page as rendered ahead for exactly that area;
    // 800x450 does not match, and Page(1, area) returns an equal image without rendering it again.
    TSlidePages pages(std::move(loaded));
    EXPECT_EQ(pages.Count(), 3);
    EXPECT_TRUE(pages.IsRenderedAhead(1, area));
    EXPECT_FALSE(pages.IsRenderedAhead(1, QSize(800, 450)));
    EXPECT_EQ(pages.Page(1, area), first);
    EXPECT_TRUE(SameColour(first.pixelColor(640, 360), SlideColour(1)));
    // Without an area nothing is rendered ahead.
    EXPECT_TRUE(TSlidePages::Load(pdf, {}).FirstPage.isNull());
    // A missing file gets the same refusal as a file that is no presentation, naming the file
    // without its folder.
    EXPECT_EQ(messageOf([&] { TSlidePages::Load(dir.filePath(QStringLiteral("none.pdf")), area); }),
              QStringLiteral("\"none.pdf\" cannot be read as a presentation."));
}

// A file named .pdf that holds plain text is refused when TSlidePages is constructed, and the
// message again names only the file.
TEST(SlidePagesTest, WhatIsNoPresentationIsRefused) {
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.pdf"));
    ASSERT_TRUE(writeFile(text, "just some notes"));
    EXPECT_EQ(messageOf([&] { TSlidePages pages(text); }),
              QStringLiteral("\"notes.pdf\" cannot be read as a presentation."));
}

// The converter, with a stand-in program that behaves as LibreOffice does on the command line.
class PdfConverterTest : public ::testing::Test {
protected:
    // ready.pdf has two slides for the script to copy; the source only needs bytes, since its key
    // is taken from its content once it is written.
    void SetUp() override {
        ASSERT_TRUE(WriteSlides(dir.filePath(QStringLiteral("ready.pdf")), 2));
        ASSERT_TRUE(writeFile(source, "slides of a presentation"));
        key = TSlideCache::KeyOf(source);
    }
    // Rewrites convert.sh on each call, so a test can change the pause, output or exit code
    // between runs, while every run keeps appending to the same runs.txt; an empty pdf makes the
    // script copy nothing.
    QString fake(const QString& pdf, double pause, int exitCode = 0) {
        const QString script = dir.filePath(QStringLiteral("convert.sh"));
        EXPECT_TRUE(WriteFakeConverter(script, pdf, runs, pause, exitCode));
        return script;
    }
    // Runs a conversion to its end.
    TPdfConverter::State convert(TPdfConverter& converter) {
        // The spy is connected before Start, so a Finished emitted during Start itself is caught;
        // only when none has come yet does it wait, up to 20 s.
        QSignalSpy finished(&converter, &TPdfConverter::Finished);
        converter.Start(source, key);
        if (finished.isEmpty()) {
            EXPECT_TRUE(finished.wait(20000));
        }
        return converter.Outcome();
    }
    // Each line is one process id, written by the script as it starts; before the first run the
    // file does not exist and the list is empty.
    QStringList runPids() const {
        QFile file(runs);
        return file.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                   : QStringList();
    }
    // Reads Linux's /proc; when the stat file cannot be opened the process has ended.
    static bool alive(const QString& pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process that ended but was not reaped yet by whoever adopted it counts as gone.
        return stat.open(QIODevice::ReadOnly) && !stat.readAll().contains(") Z ");
    }

    // Declared before the members built from it, since members are initialised in declaration
    // order and the paths below need this folder.
    QTemporaryDir dir;
    // The space in the name reaches the error messages and the script as part of a single
    // argument.
    QString source = dir.filePath(QStringLiteral("Easter Sunday.pptx"));
    QString runs = dir.filePath(QStringLiteral("runs.txt"));
    // The cache lies inside the temporary folder, so each test starts with an empty cache.
    TSlideCache cache{dir.filePath(QStringLiteral("cache"))};
    QString key;
};

// With no pause and exit code 0, the script copies ready.pdf into the --outdir it was given under
// the source's base name; the result ends up at PdfPath(key) and opens as two pages.
TEST_F(PdfConverterTest, AConvertedPresentationLandsInTheCacheUnderItsKey) {
    TPdfConverter converter(fake(dir.filePath(QStringLiteral("ready.pdf")), 0), cache, 20000);
    ASSERT_EQ(convert(converter), TPdfConverter::State::Converted);
    EXPECT_EQ(converter.Pdf(), cache.PdfPath(key));
    EXPECT_TRUE(cache.Has(key));
    EXPECT_EQ(TSlidePages(converter.Pdf()).Count(), 2);
    // Nothing of the conversion's work is left beside the cache.
    EXPECT_EQ(QDir(cache.Folder()).entryList({QStringLiteral("work-*")}, QDir::AllEntries), QStringList());
}

// Three ways to fail, each with its own message: the script exits 0 but writes no PDF; the program
// name is not found; ready.pdf exists but cannot be started as a program.
TEST_F(PdfConverterTest, FailuresSayWhatWentWrong) {
    struct Case {
        QString Program;
        QString Error;
    };
    const QString name = QStringLiteral("Easter Sunday.pptx");
    const QList<Case> cases{
        {fake(QString(), 0), QStringLiteral("LibreOffice could not convert \"%1\" into slides.").arg(name)},
        {QStringLiteral("no-such-converter-here"),
         QStringLiteral("LibreOffice is needed to show \"%1\" and was not found on this computer.")
             .arg(name)},
        {dir.filePath(QStringLiteral("ready.pdf")),
         QStringLiteral("LibreOffice could not be started to convert \"%1\".").arg(name)},
    };
    for (const Case& c : cases) {
        TPdfConverter converter(c.Program, cache, 20000);
        EXPECT_EQ(convert(converter), TPdfConverter::State::Failed) << c.Program.toStdString();
        EXPECT_EQ(converter.Error(), c.Error);
        // No failure leaves an entry under the key.
        EXPECT_FALSE(cache.Has(key));
    }
    // Exit code 1 fails the conversion even though the script wrote its PDF, and that PDF is not
    // taken into the cache.
    TPdfConverter failing(fake(dir.filePath(QStringLiteral("ready.pdf")), 0, 1), cache, 20000);
    EXPECT_EQ(convert(failing), TPdfConverter::State::Failed);
    EXPECT_FALSE(cache.Has(key));
}

// The script sleeps 60 s against a 300 ms timeout; the message gives the limit in seconds, 300 ms
// as 0.3. Exactly one run started, and its process no longer lives, so a timeout ends the process
// and does not just stop waiting for it.
TEST_F(PdfConverterTest, AConverterThatHangsIsStoppedAfterTheTimeout) {
    TPdfConverter converter(fake(dir.filePath(QStringLiteral("ready.pdf")), 60), cache, 300);
    ASSERT_EQ(convert(converter), TPdfConverter::State::Failed);
    EXPECT_EQ(
        converter.Error(),
        QStringLiteral("Converting \"Easter Sunday.pptx\" took longer than 0.3 seconds and was stopped."));
    ASSERT_EQ(runPids().size(), 1);
    EXPECT_FALSE(alive(runPids().first()));
    EXPECT_FALSE(cache.Has(key));
}

// Destroying a converter while its program runs ends that process. A second converter's Cancel
// ends its own process, sets Cancelled and emits Finished once before returning, since both are
// checked without waiting.
TEST_F(PdfConverterTest, TheConverterEndsWithItsOwnerAndWhenCancelled) {
    {
        TPdfConverter converter(fake(dir.filePath(QStringLiteral("ready.pdf")), 60), cache, 60000);
        converter.Start(source, key);
        // Waits until the script has logged its id, so the process is running before the converter
        // goes out of scope.
        ASSERT_TRUE(QTest::qWaitFor([&] { return runPids().size() == 1; }, 10000));
        ASSERT_TRUE(alive(runPids().first()));
    }
    // The converter was destroyed at the closing brace above.
    EXPECT_FALSE(alive(runPids().first()));

    TPdfConverter converter(fake(dir.filePath(QStringLiteral("ready.pdf")), 60), cache, 60000);
    QSignalSpy finished(&converter, &TPdfConverter::Finished);
    converter.Start(source, key);
    ASSERT_TRUE(QTest::qWaitFor([&] { return runPids().size() == 2; }, 10000));
    converter.Cancel();
    EXPECT_EQ(converter.Outcome(), TPdfConverter::State::Cancelled);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_FALSE(alive(runPids().last()));
}

} // namespace
