// The display window follows monitors the window system adds and removes while the program runs. Runs
// under an X server of its own, where monitors are set and deleted with xrandr.
#include "platform/QtServices.h"
#include "presentation/TDisplayScreen.h"
#include "tests/support/AppFixture.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

namespace {

// Formats a rectangle as "x,y WxH" for failure messages.
std::string PrintToString(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Runs xrandr with its output thrown away; true only on a normal exit with code 0 within 10
// seconds.
bool xrandr(const QStringList& arguments) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("xrandr"), arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

class ProjectorPlug : public AppFixture {};

TEST_F(ProjectorPlug, TheDisplayWindowCoversAProjectorPluggedInAndGoesBackWhenItIsRemoved) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "monitors are added and removed only under an X server";
    // One 1920x1080 monitor named MAIN at the origin, with sizes given as pixels before each slash
    // and millimetres after, so the display starts with a single screen.
    ASSERT_TRUE(xrandr({"--setmonitor", "MAIN", "1920/508x1080/286+0+0", "screen"}));
    ASSERT_TRUE(WaitUntil([] { return QGuiApplication::screens().size() == 1; }));
    // QtSystemInfo is installed so the program sees the window system's screens.
    QtSystemInfo system;
    PlatformServices installed = Services();
    installed.System = &system;
    ScopedServices real(installed);
    StartUp();
    ShowMainWindow();
    // With one monitor the display is expected at the origin at its design size.
    const QRect designPlace(QPoint(0, 0), TDisplayScreen::DesignSize);
    ASSERT_TRUE(WaitUntil([&] { return DisplayScreen->geometry() == designPlace; }));

    // A 1280x720 monitor right of MAIN; the display is expected to move onto it and its surface to
    // take that size.
    ASSERT_TRUE(xrandr({"--setmonitor", "BEAMER", "1280/338x720/190+1920+0", "none"}));
    EXPECT_TRUE(WaitUntil([] { return DisplayScreen->geometry() == QRect(1920, 0, 1280, 720); }, 10000))
        << "display at " << PrintToString(DisplayScreen->geometry());
    EXPECT_EQ(DisplayScreen->Surface().size(), QSize(1280, 720));

    ASSERT_TRUE(xrandr({"--delmonitor", "BEAMER"}));
    EXPECT_TRUE(WaitUntil([&] { return DisplayScreen->geometry() == designPlace; }, 10000))
        << "display at " << PrintToString(DisplayScreen->geometry());
    // The windows are destroyed before checking that no error was reported along the way.
    DestroyApplicationWindows();
    EXPECT_TRUE(services.Messages.Errors.isEmpty());
}
