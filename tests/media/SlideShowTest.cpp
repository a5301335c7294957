/*
 * Drives the slide-show page of the main window end to end: a presentation is appended to the
 * schedule, previewed and handed on, then the page's Open, Next, Previous, Goto and Close buttons
 * and the show window's keys are used while the tests check the frameless show window on the
 * display monitor, the colour at its centre, the display screen and the messages the fixture
 * collects. SetUp writes a five-slide slides.pdf into the resources' PowerPoint folder, points the
 * settings at a cache inside a temporary folder and at a script that pauses, logs its process id
 * and hands over a three-slide ready.pdf; TearDown resets the settings. Later tests cover
 * conversion, its cache, cancelling, timeouts, closing the program while converting, alerts and
 * the live page's slide number and small pictures.
 */
#include "app/TMainForm.h"
#include "controls/TCategoryPanelGroup.h"
#include "controls/TPictureControl.h"
#include "data/TDM1.h"
#include "media/SlideCache.h"
#include "media/TConversionProgress.h"
#include "media/TLiveMedia.h"
#include "media/TPresentationApp.h"
#include "media/TSlideShowPage.h"
#include "media/TSlideShowWindow.h"
#include "presentation/LiveSession.h"
#include "presentation/TDisplayScreen.h"
#include "presentation/TLiveColumn.h"
#include "presentation/TLivePicture.h"
#include "presentation/TPreviewColumn.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/TScheduleList.h"
#include "tests/media/SlideShowFiles.h"
#include "tests/support/AlertChecks.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MainControls.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScheduleEntries.h"
#include "tests/support/SystemLeakSuppressions.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace {

// The geometry each show window is expected to have: 1280x720, placed 1920 pixels to the right.
const QRect DisplayMonitor(1920, 0, 1280, 720);

// False on a short write, so the ASSERTs around it stop the test.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class SlideShowTest : public AppFixture {
protected:
    // The settings and slides.pdf are in place before StartUp, so the started program finds the
    // converter, the cache and the presentation.
    void SetUp() override {
        ASSERT_TRUE(WriteSlides(FFiles.filePath(QStringLiteral("ready.pdf")), 3));
        useFakeConverter(0.3);
        // A cache inside the temporary folder, so no test sees another test's conversions.
        TPresentationApp::Settings().CacheFolder = FFiles.filePath(QStringLiteral("cache"));
        ASSERT_TRUE(WriteSlides(powerPoint(QStringLiteral("slides.pdf")), 5));
        StartUp();
        ShowMainWindow();
        page = MainForm->LiveMedia->SlideShowPage;
        ASSERT_TRUE(DisplayScreen->isVisible());
    }
    // Settings() is shared state that outlives the test, so it goes back to its defaults here.
    void TearDown() override { TPresentationApp::Settings() = {}; }

    // A converter that takes its time and then hands over a PDF of three slides.
    void useFakeConverter(double pause, bool writesPdf = true) {
        // Rewrites convert.sh and points the Converter setting at it; with writesPdf false the
        // script exits 0 without output, so a conversion ends in the "could not convert" failure.
        // Every run appends its process id to runs.txt.
        const QString script = FFiles.filePath(QStringLiteral("convert.sh"));
        ASSERT_TRUE(WriteFakeConverter(
            script, writesPdf ? FFiles.filePath(QStringLiteral("ready.pdf")) : QString(), runsFile(), pause));
        TPresentationApp::Settings().Converter = script;
    }
    QString runsFile() const { return FFiles.filePath(QStringLiteral("runs.txt")); }
    // One process id per converter run, in order of start; empty before the first run because the
    // file does not exist yet.
    QStringList converterRuns() const {
        QFile file(runsFile());
        return file.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                   : QStringList();
    }
    // Full path of a file in the resources' PowerPoint folder, where the tests put every
    // presentation they hand on.
    QString powerPoint(const QString& name) const {
        return ResourcesFolder() + QStringLiteral("/PowerPoint/") + name;
    }

    void append(const QString& entry) { MainForm->ScheduleList->AppendEntry(entry); }
    void open(int row) {
        // Selects only this row, then calls the preview's double-click handler on the list, which
        // previews the selected entry.
        MainControl<QListWidget>("ListBox1")->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        MainForm->Preview->ListBox1DblClick(MainControl<QListWidget>("ListBox1"));
    }
    // Puts the presentation at the end of the schedule, previews it and hands it on with a double-click on
    // the preview's "Show" bar.
    void handOn(const QString& name) {
        append(ScheduleEntry::MakePowerPointEntry(name, DM1->DataLocation()));
        // The row just appended is the last one.
        open(MainControl<QListWidget>("ListBox1")->count() - 1);
        QTest::mouseDClick(MainControl<QFrame>("Panel8"), Qt::LeftButton);
    }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void gotoSlide(const QString& text) {
        // Goto reads its slide number from Edit1, so the text is set before the click.
        page->Edit1->setText(text);
        click(page->PPTGotoBtn);
    }
    // After a second Open this gives the newer show's window, as OpenTwice relies on.
    TSlideShowWindow& showWindow() { return page->PPTPresentation->SlideShowWindow(); }
    // Scans all top-level widgets, so the windows of every opened presentation are counted, not
    // only the page's current one; hidden windows are left out.
    static QList<TSlideShowWindow*> visibleShows() {
        QList<TSlideShowWindow*> shows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* show = qobject_cast<TSlideShowWindow*>(widget); show && show->isVisible())
                shows << show;
        return shows;
    }
    // What the congregation sees in the middle of the show window.
    static QColor centre(TSlideShowWindow& window) {
        // Grabs the window as painted, so the check covers what is on screen and not just the
        // slide the view believes it shows.
        const QImage shown = window.grab().toImage();
        return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    }
    // Linux only: a missing /proc entry or the zombie state "Z" counts as ended.
    static bool alive(const QString& pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        return stat.open(QIODevice::ReadOnly) && !stat.readAll().contains(") Z ");
    }
    // Errors and Shown are separate lists, so a test can tell which way a message was reported.
    QStringList& errors() { return services.Messages.Errors; }
    QStringList& shown() { return services.Messages.Shown; }

    TSlideShowPage* page = nullptr;

private:
    QTemporaryDir FFiles;
};

// Before Open, Next, Previous and Goto with the default "1" report nothing and start no program;
// Goto still parses its field, so "x" is refused with a number-format error while the display
// screen stays up.
TEST_F(SlideShowTest, BeforeOpenTheStepsDoNothingButGotoStillChecksItsNumber) {
    EXPECT_EQ(page->Edit1->text(), QStringLiteral("1"));
    click(page->PPTNextBtn);
    click(page->PPTPreviousBtn);
    click(page->PPTGotoBtn);
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(TPresentationApp::Running(), nullptr);
    gotoSlide(QStringLiteral("x"));
    EXPECT_EQ(errors(), QStringList{QStringLiteral("'x' is not a valid integer value")});
    EXPECT_TRUE(DisplayScreen->isVisible());
    EXPECT_FALSE(page->FPowerPointLoaded);
}

TEST_F(SlideShowTest, CloseWithNothingOpenShowsTheBackgroundThenReportsTheFailedQuit) {
    // Close with no program running: the display screen, first hidden and blacked out, comes back
    // showing Image2's background stretched to its surface, and the failed quit is then reported
    // as an error.
    ASSERT_TRUE(MainControl<TPictureControl>("Image2")->HasPicture());
    DisplayScreen->hide();
    DisplayScreen->BlackScreen();
    click(page->PPTCloseBtn);
    EXPECT_TRUE(DisplayScreen->isVisible());
    EXPECT_EQ(DisplayScreen->Surface(),
              Stretched(MainControl<TPictureControl>("Image2")->Picture(), DisplayScreen->Surface().size()));
    EXPECT_EQ(errors(), QStringList{QStringLiteral("The slide-show program is not running.")});
    EXPECT_FALSE(page->FPowerPointLoaded);
}

TEST_F(SlideShowTest, ShowHandsThePresentationOnAndOpenRunsItOnTheDisplayMonitor) {
    append(OneVerseSongEntry(QStringLiteral("After the Slides")));
    handOn(QStringLiteral("slides.pdf"));
    // The hand-on only records the file in Label7 and FCurrentPPT and brings the page up in
    // PageControl5; Open then starts the program, hides the display screen and shows one frameless
    // window on the display monitor.
    EXPECT_EQ(page->Label7->text(), QStringLiteral("slides.pdf"));
    EXPECT_EQ(page->FCurrentPPT, powerPoint(QStringLiteral("slides.pdf")));
    EXPECT_EQ(MainControl<QStackedWidget>("PageControl5")->currentWidget(), page);
    // The last entry is previewed again after the hand-on; nothing runs before "Open".
    EXPECT_EQ(MainControl<QListWidget>("ListBox1")->currentRow(), 1);
    EXPECT_EQ(TPresentationApp::Running(), nullptr);

    click(page->PPTOpenBtn);
    EXPECT_EQ(shown(), QStringList());
    EXPECT_EQ(errors(), QStringList());
    ASSERT_TRUE(page->FPowerPointLoaded);
    EXPECT_FALSE(DisplayScreen->isVisible());
    ASSERT_EQ(visibleShows().size(), 1);
    TSlideShowWindow& window = showWindow();
    EXPECT_EQ(window.geometry(), DisplayMonitor);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(SameColour(centre(window), SlideColour(1)));

    // Each step is an action and the slide it must leave shown; both the view's slide and the
    // painted centre are checked, so they cannot drift apart.
    struct Step {
        std::function<void()> Do;
        int Slide;
    };
    // Next on slide 5 and Previous on slide 1 stay put; Right, Space, PageDown and Down step
    // forward, Left, PageUp and Up step back.
    const std::vector<Step> steps{
        {[&] { click(page->PPTNextBtn); }, 2},
        {[&] { click(page->PPTNextBtn); }, 3},
        {[&] { click(page->PPTPreviousBtn); }, 2},
        {[&] { gotoSlide(QStringLiteral("5")); }, 5},
        {[&] { click(page->PPTNextBtn); }, 5}, // the last slide stays
        {[&] { gotoSlide(QStringLiteral("1")); }, 1},
        {[&] { click(page->PPTPreviousBtn); }, 1},
        {[&] { QTest::keyClick(&window, Qt::Key_Right); }, 2},
        {[&] { QTest::keyClick(&window, Qt::Key_Space); }, 3},
        {[&] { QTest::keyClick(&window, Qt::Key_PageDown); }, 4},
        {[&] { QTest::keyClick(&window, Qt::Key_Left); }, 3},
        {[&] { QTest::keyClick(&window, Qt::Key_PageUp); }, 2},
        {[&] { QTest::keyClick(&window, Qt::Key_Down); }, 3},
        {[&] { QTest::keyClick(&window, Qt::Key_Up); }, 2},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].Do();
        EXPECT_EQ(window.View().CurrentSlide(), steps[i].Slide) << "step " << i;
        EXPECT_TRUE(SameColour(centre(window), SlideColour(steps[i].Slide))) << "step " << i;
    }
    EXPECT_EQ(errors(), QStringList());

    // Goto 9 of 5 is reported as an error, and the show stays on slide 2.
    gotoSlide(QStringLiteral("9"));
    EXPECT_EQ(errors(),
              QStringList{QStringLiteral("There is no slide 9: the presentation has slides 1 to 5.")});
    EXPECT_EQ(window.View().CurrentSlide(), 2);

    // Escape ends the show as the operator's own key would; the page still thinks it runs.
    QTest::keyClick(&window, Qt::Key_Escape);
    // The window is gone while FPowerPointLoaded stays true, so each of the three steps below
    // reports once that the show of slides.pdf is not running.
    EXPECT_EQ(visibleShows().size(), 0);
    errors().clear();
    click(page->PPTNextBtn);
    click(page->PPTPreviousBtn);
    gotoSlide(QStringLiteral("1"));
    const QString ended = QStringLiteral("The slide show of \"slides.pdf\" is not running.");
    EXPECT_EQ(errors(), (QStringList{ended, ended, ended}));
    EXPECT_TRUE(page->FPowerPointLoaded);

    click(page->PPTCloseBtn);
    // Close after Escape adds no fourth error, brings the display screen back and lets go of the
    // program.
    EXPECT_EQ(errors().size(), 3);
    EXPECT_TRUE(DisplayScreen->isVisible());
    EXPECT_FALSE(page->FPowerPointLoaded);
    EXPECT_EQ(page->PPTApplication, nullptr);
    EXPECT_EQ(TPresentationApp::Running(), nullptr);
    // "Close" keeps what was handed on, so "Open" shows it again.
    EXPECT_EQ(page->Label7->text(), QStringLiteral("slides.pdf"));
    click(page->PPTOpenBtn);
    EXPECT_TRUE(page->FPowerPointLoaded);
    EXPECT_TRUE(SameColour(centre(showWindow()), SlideColour(1)));
}

// A second Open while the first show runs reuses the running program, the same shared pointer,
// which now holds two presentations, each in its own visible window on the display monitor. The
// steps act only on the newer show: Next moves it to 2 while the first stays on the 2 it reached
// before. Close ends both without an error.
TEST_F(SlideShowTest, OpenTwiceAttachesToTheRunningProgramAndRunsASecondShow) {
    handOn(QStringLiteral("slides.pdf"));
    click(page->PPTOpenBtn);
    const std::shared_ptr<TPresentationApp> first = TPresentationApp::Running();
    TSlideShowWindow* firstShow = &showWindow();
    click(page->PPTNextBtn);

    click(page->PPTOpenBtn);
    EXPECT_EQ(TPresentationApp::Running(), first);
    EXPECT_EQ(page->PPTApplication, first);
    EXPECT_TRUE(page->FPowerPointLoaded);
    EXPECT_EQ(first->Presentations().Count(), 2);
    ASSERT_EQ(visibleShows().size(), 2);
    TSlideShowWindow* secondShow = &showWindow();
    EXPECT_NE(secondShow, firstShow);
    EXPECT_EQ(secondShow->geometry(), DisplayMonitor);
    EXPECT_EQ(secondShow->View().CurrentSlide(), 1);
    EXPECT_EQ(firstShow->View().CurrentSlide(), 2);
    click(page->PPTNextBtn);
    EXPECT_EQ(secondShow->View().CurrentSlide(), 2);
    EXPECT_EQ(firstShow->View().CurrentSlide(), 2);

    click(page->PPTCloseBtn);
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(visibleShows().size(), 0);
    EXPECT_FALSE(first->IsRunning());
    EXPECT_TRUE(DisplayScreen->isVisible());
}

TEST_F(SlideShowTest, ASongShownWhileASlideShowRunsClosesItAndBringsTheDisplayBack) {
    // The presentation comes first and the song second: open(0) previews the presentation, and
    // after its hand-on the preview moves on to the song.
    append(ScheduleEntry::MakePowerPointEntry(QStringLiteral("slides.pdf"), DM1->DataLocation()));
    append(OneVerseSongEntry(QStringLiteral("Amazing Grace")));
    open(0);
    QTest::mouseDClick(MainControl<QFrame>("Panel8"), Qt::LeftButton);
    click(page->PPTOpenBtn);
    ASSERT_TRUE(page->FPowerPointLoaded);
    ASSERT_FALSE(DisplayScreen->isVisible());
    // The song is previewed after the hand-on; its "Show" bar puts it live.
    MainForm->Preview->Panel16DblClick();
    // Putting the song live closes the show without an error, brings the display screen back,
    // turns PageControl5 to its first page and shows one live memo.
    EXPECT_EQ(errors(), QStringList());
    EXPECT_FALSE(page->FPowerPointLoaded);
    EXPECT_EQ(visibleShows().size(), 0);
    EXPECT_TRUE(DisplayScreen->isVisible());
    EXPECT_EQ(MainControl<QStackedWidget>("PageControl5")->currentIndex(), 0);
    EXPECT_EQ(MainForm->Live->LiveMemos().size(), 1);
}

// Each case hands on a file and opens it with the display screen shown or hidden; the failure
// lands in Shown exactly once and never in Errors, and the display keeps the state it had. Missing
// files, the text-only notes.pdf and both empty files are refused without a converter run;
// broken.pptx reaches the converter, which writes no PDF.
TEST_F(SlideShowTest, WhatCannotBeShownIsToldOnceAndLeavesTheDisplayAsItWas) {
    ASSERT_TRUE(writeFile(powerPoint(QStringLiteral("notes.pdf")), "just some notes"));
    ASSERT_TRUE(writeFile(powerPoint(QStringLiteral("broken.pptx")), "not really slides"));
    ASSERT_TRUE(writeFile(powerPoint(QStringLiteral("empty.pptx")), ""));
    ASSERT_TRUE(writeFile(powerPoint(QStringLiteral("empty.pdf")), ""));
    const auto missing = [&](const QString& name) {
        return QStringLiteral("The presentation \"%1\" does not exist.").arg(powerPoint(name));
    };
    struct Case {
        QString File;
        bool DisplayShown;
        QString Message;
    };
    const QList<Case> cases{
        {QStringLiteral("missing.pdf"), true, missing(QStringLiteral("missing.pdf"))},
        {QStringLiteral("missing.pdf"), false, missing(QStringLiteral("missing.pdf"))},
        {QStringLiteral("missing.pptx"), true, missing(QStringLiteral("missing.pptx"))},
        {QStringLiteral("notes.pdf"), true,
         QStringLiteral("\"notes.pdf\" cannot be read as a presentation.")},
        {QStringLiteral("broken.pptx"), false,
         QStringLiteral("LibreOffice could not convert \"broken.pptx\" into slides.")},
        // An empty file is refused before the converter could make a blank slide of it.
        {QStringLiteral("empty.pptx"), true,
         QStringLiteral("\"empty.pptx\" is empty: it has no slides to show.")},
        {QStringLiteral("empty.pdf"), true,
         QStringLiteral("\"empty.pdf\" is empty: it has no slides to show.")},
    };
    // No pause and no PDF: the one conversion that runs fails with the "could not convert"
    // message.
    useFakeConverter(0, false);
    for (const Case& c : cases) {
        handOn(c.File);
        // Set after the hand-on, so each case decides the display's state at the moment of Open.
        DisplayScreen->setVisible(c.DisplayShown);
        shown().clear();
        click(page->PPTOpenBtn);
        EXPECT_EQ(shown(), QStringList{c.Message}) << c.File.toStdString();
        EXPECT_EQ(errors(), QStringList());
        EXPECT_EQ(DisplayScreen->isVisible(), c.DisplayShown) << c.File.toStdString();
        EXPECT_FALSE(page->FPowerPointLoaded);
        EXPECT_EQ(visibleShows().size(), 0);
        // The program is left running, as after any failed "Open".
        EXPECT_NE(TPresentationApp::Running(), nullptr);
    }
    EXPECT_EQ(converterRuns().size(), 1) << "only the broken presentation reached the converter";
}

// Opening a presentation converted before reads it and its slides aside: the operator's windows go on
// meanwhile, and a song put live then stops the opening.
TEST_F(SlideShowTest, OpeningAPresentationKeepsTheWindowsResponsive) {
    // Large enough that reading it for its key takes a while; its slides are in the cache already.
    const QString big = powerPoint(QStringLiteral("Big.pptx"));
    // 64 MiB of one byte; its slides are copied into the cache under that content's key
    // beforehand, so Open only has to compute the key and read the cached PDF, and the converter
    // never runs.
    ASSERT_TRUE(writeFile(big, QByteArray(64 * 1024 * 1024, 'x')));
    const TSlideCache cache(TPresentationApp::Settings().CacheFolder);
    QDir().mkpath(cache.Folder());
    ASSERT_TRUE(
        QFile::copy(powerPoint(QStringLiteral("slides.pdf")), cache.PdfPath(TSlideCache::KeyOf(big))));
    handOn(QStringLiteral("Big.pptx"));
    bool respondedWhileOpening = false;
    // A zero-delay timer can fire inside the click only if Open lets the event loop run while it
    // opens; it must find IsOpening() true at that moment.
    QTimer::singleShot(0, MainForm, [&] { respondedWhileOpening = page->IsOpening(); });
    click(page->PPTOpenBtn);
    EXPECT_TRUE(respondedWhileOpening);
    ASSERT_TRUE(page->FPowerPointLoaded);
    // Five slides, from slides.pdf copied into the cache, not the three of the converter's
    // ready.pdf.
    EXPECT_EQ(showWindow().View().SlidesCount(), 5);
    EXPECT_TRUE(SameColour(centre(showWindow()), SlideColour(1)));
    EXPECT_EQ(converterRuns(), QStringList());
    click(page->PPTCloseBtn);

    // The song is previewed first; its Show bar, Panel16, is double-clicked from inside the
    // opening, which then ends with no show, no message and the song page up.
    append(OneVerseSongEntry(QStringLiteral("Meanwhile")));
    open(MainControl<QListWidget>("ListBox1")->count() - 1);
    QTimer::singleShot(0, MainForm,
                       [&] { QTest::mouseDClick(MainControl<QFrame>("Panel16"), Qt::LeftButton); });
    click(page->PPTOpenBtn);
    EXPECT_FALSE(page->FPowerPointLoaded);
    EXPECT_TRUE(visibleShows().isEmpty());
    EXPECT_TRUE(DisplayScreen->isVisible());
    EXPECT_EQ(MainControl<QStackedWidget>("PageControl5")->currentWidget(),
              MainControl<QWidget>("SongViewPage"));
    EXPECT_EQ(shown(), QStringList());
    EXPECT_EQ(errors(), QStringList());
}

// Both files hold the same bytes under different names. The script pauses 0.3 s, and the timer at
// 100 ms fires while Open waits for it.
TEST_F(SlideShowTest, APresentationIsConvertedOncePerContentWhileTheOperatorWorksOn) {
    ASSERT_TRUE(writeFile(powerPoint(QStringLiteral("Easter.pptx")), "easter slides"));
    ASSERT_TRUE(writeFile(powerPoint(QStringLiteral("Copy of Easter.pptx")), "easter slides"));
    handOn(QStringLiteral("Easter.pptx"));
    QString progressText;
    bool converting = false;
    // Runs while "Open" waits for the converter: the operator's windows still take their events.
    QTimer::singleShot(100, MainForm, [&] {
        // Open is disabled while exactly one converter run is under way, and the caption of any
        // visible progress window is read.
        converting = page->PPTOpenBtn->isEnabled() == false && converterRuns().size() == 1;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<TConversionProgress*>(widget);
                progress && progress->isVisible())
                progressText = progress->Caption->text();
    });
    click(page->PPTOpenBtn);
    EXPECT_TRUE(converting);
    EXPECT_EQ(progressText, QStringLiteral("Preparing the slides of \"Easter.pptx\"..."));
    EXPECT_EQ(shown(), QStringList());
    ASSERT_TRUE(page->FPowerPointLoaded);
    // Three slides: the converted ready.pdf, not the source file.
    EXPECT_EQ(showWindow().View().SlidesCount(), 3);
    EXPECT_TRUE(SameColour(centre(showWindow()), SlideColour(1)));
    EXPECT_TRUE(page->PPTOpenBtn->isEnabled());
    click(page->PPTCloseBtn);

    // Same bytes under another name give the same key, so the cached PDF is shown and the
    // converter is not run again.
    handOn(QStringLiteral("Copy of Easter.pptx"));
    click(page->PPTOpenBtn);
    EXPECT_TRUE(page->FPowerPointLoaded);
    EXPECT_EQ(converterRuns().size(), 1);
    EXPECT_EQ(errors(), QStringList());
}

// Four openings of Slow.pptx against a script that sleeps 60 s, each ended in a different way;
// after each one the newest logged process must be gone.
TEST_F(SlideShowTest, AConversionCanBeCancelledOrClosedAndOneThatHangsIsStopped) {
    useFakeConverter(60);
    ASSERT_TRUE(writeFile(powerPoint(QStringLiteral("Slow.pptx")), "slow slides"));
    handOn(QStringLiteral("Slow.pptx"));
    // Fires 300 ms into the conversion and presses Cancel on whichever progress window is visible.
    QTimer::singleShot(300, MainForm, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<TConversionProgress*>(widget);
                progress && progress->isVisible())
                QTest::mouseClick(progress->CancelButton, Qt::LeftButton);
    });
    click(page->PPTOpenBtn);
    // Cancelled by the operator: nothing to report.
    EXPECT_EQ(shown(), QStringList());
    EXPECT_FALSE(page->FPowerPointLoaded);
    ASSERT_EQ(converterRuns().size(), 1);
    EXPECT_FALSE(alive(converterRuns().last()));

    // "Close" while it converts quits the program, the converter with it.
    QTimer::singleShot(300, MainForm, [&] { click(page->PPTCloseBtn); });
    click(page->PPTOpenBtn);
    EXPECT_EQ(shown(), QStringList());
    EXPECT_EQ(errors(), QStringList());
    EXPECT_FALSE(page->FPowerPointLoaded);
    EXPECT_EQ(TPresentationApp::Running(), nullptr);
    ASSERT_EQ(converterRuns().size(), 2);
    EXPECT_FALSE(alive(converterRuns().last()));

    // A song going live while it converts stops it: the show does not start over the song later.
    append(OneVerseSongEntry(QStringLiteral("Meanwhile")));
    open(MainControl<QListWidget>("ListBox1")->count() - 1);
    QTimer::singleShot(300, MainForm,
                       [&] { QTest::mouseDClick(MainControl<QFrame>("Panel16"), Qt::LeftButton); });
    click(page->PPTOpenBtn);
    EXPECT_EQ(shown(), QStringList());
    EXPECT_FALSE(page->FPowerPointLoaded);
    EXPECT_EQ(MainControl<QStackedWidget>("PageControl5")->currentWidget(),
              MainControl<QWidget>("SongViewPage"));
    EXPECT_TRUE(DisplayScreen->isVisible());
    EXPECT_TRUE(visibleShows().isEmpty());
    ASSERT_EQ(converterRuns().size(), 3);
    EXPECT_FALSE(alive(converterRuns().last()));

    // With a 400 ms timeout the fourth run is stopped, and the limit is reported in seconds as
    // 0.4.
    TPresentationApp::Settings().ConversionTimeoutMs = 400;
    click(page->PPTOpenBtn);
    EXPECT_EQ(shown(), QStringList{QStringLiteral(
                           "Converting \"Slow.pptx\" took longer than 0.4 seconds and was stopped.")});
    EXPECT_FALSE(page->FPowerPointLoaded);
    EXPECT_TRUE(DisplayScreen->isVisible());
    ASSERT_EQ(converterRuns().size(), 4);
    EXPECT_FALSE(alive(converterRuns().last()));
}

// The operator closes the program while a presentation is being prepared: the program ends, the converter
// with it, and no show opens on the projector afterwards.
TEST_F(SlideShowTest, ClosingTheMainWindowDuringAConversionEndsTheProgram) {
    // The script pauses 1.5 s; Open runs at 0 ms and the main window closes at 300 ms, both from
    // inside QApplication::exec below. The safety timer makes exec return 1 after 6 s only if
    // closing did not end the loop, so a result of 0 shows the program ended by itself.
    useFakeConverter(1.5);
    ASSERT_TRUE(writeFile(powerPoint(QStringLiteral("Late.pptx")), "late slides"));
    handOn(QStringLiteral("Late.pptx"));
    QTimer::singleShot(0, MainForm, [&] { click(page->PPTOpenBtn); });
    QTimer::singleShot(300, MainForm, [&] { MainForm->close(); });
    // Long after the converter would have finished; reached only when the program did not end.
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, &safety, [] { QApplication::exit(1); });
    safety.start(6000);
    EXPECT_EQ(QApplication::exec(), 0) << "the program ends with its main window";
    ASSERT_EQ(converterRuns().size(), 1);
    EXPECT_FALSE(alive(converterRuns().last()));
    EXPECT_TRUE(visibleShows().isEmpty());
    EXPECT_FALSE(page->FPowerPointLoaded);
    EXPECT_EQ(TPresentationApp::Running(), nullptr);
    EXPECT_EQ(shown(), QStringList());
}

TEST_F(SlideShowTest, AnImpressPresentationIsConvertedByLibreOfficeAndShown) {
    // Runs only where soffice is installed; otherwise the test is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the conversion of .odp files is not tested";
    TPresentationApp::Settings().Converter = QStringLiteral("soffice");
    // A presentation made by LibreOffice itself: two slides, red and blue.
    QTemporaryDir work;
    // MakeOdp builds a two-slide presentation, red then blue, so the checks below show that the
    // conversion keeps both the slide count and the order of the slides.
    ASSERT_TRUE(MakeOdp(ResourcesFolder() + QStringLiteral("/PowerPoint"), QStringLiteral("Colours"),
                        {QStringLiteral("#ff0000"), QStringLiteral("#0000ff")}, work.path()));

    handOn(QStringLiteral("Colours.odp"));
    click(page->PPTOpenBtn);
    EXPECT_EQ(shown(), QStringList());
    ASSERT_TRUE(page->FPowerPointLoaded);
    EXPECT_EQ(showWindow().View().SlidesCount(), 2);
    EXPECT_TRUE(SameColour(centre(showWindow()), Qt::red));
    click(page->PPTNextBtn);
    EXPECT_TRUE(SameColour(centre(showWindow()), Qt::blue));
    click(page->PPTCloseBtn);
    EXPECT_EQ(errors(), QStringList());
}

} // namespace

// An alert shown through the session paints a band over the show window, judged against the grab
// taken before it; the band stays up over the next slide, and ClearAlert hides it.
TEST_F(SlideShowTest, AnAlertLiesOverTheSlideShowWindow) {
    handOn(QStringLiteral("slides.pdf"));
    click(page->PPTOpenBtn);
    ASSERT_TRUE(page->FPowerPointLoaded);
    TSlideShowWindow& window = showWindow();
    const QImage before = window.grab().toImage();
    Session->ShowAlert(QStringLiteral("The car with plate AB 123 has its lights on"), 0);
    EXPECT_TRUE(ShowsAlertBandOver(window, before));
    click(page->PPTNextBtn);
    // The band is a child of the show window and is found there.
    EXPECT_TRUE(window.findChild<TAlertBand*>()->isVisible()) << "the band stays over the next slide";
    Session->ClearAlert();
    EXPECT_FALSE(window.findChild<TAlertBand*>()->isVisible());
}

// The operator sees where the show is: "Slide N of M", a small picture of every slide to click, and the
// slide itself in the live picture.
TEST_F(SlideShowTest, TheLivePageShowsTheSlideNumberAndSmallPicturesAndTheLivePictureTheSlide) {
    // Found by its object name; its centre is compared with the slide colours as the show moves.
    auto* livePicture = MainForm->findChild<TLivePicture*>(QStringLiteral("LivePicture"));
    ASSERT_NE(livePicture, nullptr);
    const auto liveCentre = [livePicture] {
        const QImage picture = livePicture->Picture();
        return picture.pixelColor(picture.width() / 2, picture.height() / 2);
    };
    handOn(QStringLiteral("slides.pdf"));
    EXPECT_EQ(page->SlideLabel->text(), QString());
    click(page->PPTOpenBtn);
    ASSERT_TRUE(page->FPowerPointLoaded);
    // "Slide N of M" appears only after Open; the list gets one row per slide, with row 0 current.
    EXPECT_EQ(page->SlideLabel->text(), QStringLiteral("Slide 1 of 5"));
    ASSERT_EQ(page->SlideThumbnails->count(), 5);
    EXPECT_EQ(page->SlideThumbnails->currentRow(), 0);
    // The small pictures fill in later, so the test waits until every icon is set before comparing
    // each centre with its slide's colour.
    ASSERT_TRUE(WaitUntil([&] {
        for (int row = 0; row < 5; ++row)
            if (page->SlideThumbnails->item(row)->icon().isNull())
                return false;
        return true;
    })) << "every slide gets its small picture";
    for (int slide = 1; slide <= 5; ++slide) {
        const QImage thumbnail = page->SlideThumbnails->item(slide - 1)
                                     ->icon()
                                     .pixmap(page->SlideThumbnails->iconSize())
                                     .toImage();
        EXPECT_TRUE(SameColour(thumbnail.pixelColor(thumbnail.width() / 2, thumbnail.height() / 2),
                               SlideColour(slide)))
            << slide;
    }
    // The live picture also catches up later, so it is awaited too.
    ASSERT_TRUE(WaitUntil([&] { return SameColour(liveCentre(), SlideColour(1)); }));

    // A click on a small picture shows that slide; the steps keep the number and the mark in step.
    const QRect fourth = page->SlideThumbnails->visualItemRect(page->SlideThumbnails->item(3));
    QTest::mouseClick(page->SlideThumbnails->viewport(), Qt::LeftButton, {}, fourth.center());
    EXPECT_EQ(showWindow().View().CurrentSlide(), 4);
    EXPECT_EQ(page->SlideLabel->text(), QStringLiteral("Slide 4 of 5"));
    click(page->PPTNextBtn);
    EXPECT_EQ(page->SlideLabel->text(), QStringLiteral("Slide 5 of 5"));
    EXPECT_EQ(page->SlideThumbnails->currentRow(), 4);
    ASSERT_TRUE(WaitUntil([&] { return SameColour(liveCentre(), SlideColour(5)); }));
    EXPECT_TRUE(SameColour(centre(showWindow()), SlideColour(5)));

    // Escape ends the show: the page and the live picture no longer claim a slide.
    QTest::keyClick(&showWindow(), Qt::Key_Escape);
    EXPECT_EQ(page->SlideLabel->text(), QString());
    EXPECT_EQ(page->SlideThumbnails->count(), 0);
    ASSERT_TRUE(WaitUntil([&] { return !SameColour(liveCentre(), SlideColour(5)); }));
    click(page->PPTCloseBtn);
    // After Close the live picture shows the display screen again, scaled to the picture's size
    // with the aspect ratio kept.
    ASSERT_TRUE(WaitUntil([&] {
        return livePicture->Picture() == DisplayScreen->Surface().scaled(livePicture->Picture().size(),
                                                                         Qt::KeepAspectRatio,
                                                                         Qt::FastTransformation);
    })) << "the display again";
}
