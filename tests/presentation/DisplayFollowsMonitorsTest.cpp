// The display window follows the projector: plugged in or out, or given other bounds, while the program
// runs, it is placed again at once and what it showed is painted again at its new size.
#include "app/TMainForm.h"
#include "controls/TPictureControl.h"
#include "presentation/TDisplayScreen.h"
#include "setup/TBackgroundEdit.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MainControls.h"
#include "tests/support/Pictures.h"

#include <QPainter>
#include <QTest>

namespace {

const QRect DesignPlace(QPoint(0, 0), TDisplayScreen::DesignSize);

class DisplayFollowsMonitors : public AppFixture {
protected:
    void SetUp() override {
        // With only the main monitor, the display window sits at DesignPlace, as the assertion
        // below checks.
        services.System.MonitorList = {QRect(0, 0, 1600, 900)};
        StartUp();
        ShowMainWindow();
        ASSERT_EQ(DisplayScreen->geometry(), DesignPlace);
    }

    static QImage section(QSize size) {
        return SectionPainter::Render(size, MainControl<TPictureControl>("Image2")->Picture(), Words, Credit,
                                      3);
    }
    // The expected black screen is BackgroundEdit's Image1 picture stretched to the window size.
    static QImage black(QSize size) { return Stretched(BackgroundEdit->Image1->Picture(), size); }

    static inline const QString Words =
        QStringLiteral("Amazing grace how sweet the sound\nThat saved a wretch like me");
    static inline const QString Credit = QStringLiteral("John Newton, Public Domain");
};

} // namespace

TEST_F(DisplayFollowsMonitors, APlugInCoversTheProjectorAndAPlugOutGoesBackWithTheSectionRepainted) {
    DisplayScreen->TextToScreen(Words, Credit, 3);
    ASSERT_EQ(DisplayScreen->Surface(), section(DesignPlace.size()));

    // The new monitor is placed to the right of the 1600 px main one. The window moves there and
    // repaints at 1280x720 during this call.
    services.System.AddMonitor(QRect(1600, 0, 1280, 720));
    EXPECT_EQ(DisplayScreen->geometry(), QRect(1600, 0, 1280, 720));
    EXPECT_EQ(DisplayScreen->Surface(), section(QSize(1280, 720)));
    // The grab is only meaningful once the window is exposed; it checks what is actually on
    // screen, not just the stored surface.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(DisplayScreen));
    EXPECT_EQ(DisplayScreen->grab().toImage().convertToFormat(QImage::Format_RGB32),
              section(QSize(1280, 720)))
        << "the congregation sees the section at the projector's size";

    // The projector is set to another resolution.
    services.System.MonitorList[1] = QRect(1600, 0, 1024, 768);
    // Editing MonitorList directly does not notify anyone, so the signal is emitted by hand to
    // make the window re-place itself.
    emit services.System.MonitorsChanged();
    EXPECT_EQ(DisplayScreen->geometry(), QRect(1600, 0, 1024, 768));
    EXPECT_EQ(DisplayScreen->Surface(), section(QSize(1024, 768)));

    // With the projector gone, the window returns to DesignPlace and repaints at the design size.
    services.System.RemoveMonitor(1);
    EXPECT_EQ(DisplayScreen->geometry(), DesignPlace);
    EXPECT_EQ(DisplayScreen->Surface(), section(DesignPlace.size()));
    EXPECT_TRUE(services.Messages.Errors.isEmpty());
}

TEST_F(DisplayFollowsMonitors, ABlackScreenABackgroundAndAVideoStayAfterTheMove) {
    struct Case {
        const char* Shown;
        std::function<void()> Show;
        std::function<QImage(QSize)> Expected;
    };
    // Each case shows something, moves the window to a projector and back, and expects that
    // content repainted at each size.
    const Case cases[] = {
        {"black", [] { DisplayScreen->BlackScreen(); }, [](QSize size) { return black(size); }},
        {"background", [] { DisplayScreen->ImageToScreen(); },
         [](QSize size) { return Stretched(MainControl<TPictureControl>("Image2")->Picture(), size); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Shown);
        c.Show();
        services.System.AddMonitor(QRect(1600, 0, 1280, 720));
        EXPECT_EQ(DisplayScreen->Surface(), c.Expected(QSize(1280, 720)));
        services.System.RemoveMonitor(1);
        EXPECT_EQ(DisplayScreen->Surface(), c.Expected(DesignPlace.size()));
    }

    // The media player covers the whole window wherever the window goes.
    DisplayScreen->WindowsMediaPlayer1->show();
    services.System.AddMonitor(QRect(1600, 0, 1280, 720));
    EXPECT_TRUE(DisplayScreen->WindowsMediaPlayer1->isVisible());
    // The player's geometry is polled until it fills the window at 1280x720 in window coordinates.
    // It is not checked once straight after the move.
    EXPECT_TRUE(
        WaitUntil([] { return DisplayScreen->WindowsMediaPlayer1->geometry() == QRect(0, 0, 1280, 720); }));
}
