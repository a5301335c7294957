/*
 * These tests check what the display window paints on a 1024x768 second monitor: the live
 * background at start-up, a section of text over it, a picture prepared ahead of time, and black,
 * hidden and shown states driven by the main form's buttons. Expected images are built
 * independently with SectionPainter and Stretched, then compared pixel for pixel with the window's
 * Surface and, in places, with a grab of the window itself. The last test removes the Default
 * picture and reloads the live background, so Show has nothing to put back and text is drawn over
 * the black that is already there.
 */
#include "app/TMainForm.h"
#include "controls/TPictureControl.h"
#include "presentation/LiveSession.h"
#include "presentation/TDisplayScreen.h"
#include "setup/BackgroundCatalogue.h"
#include "setup/TBackgroundEdit.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MainControls.h"
#include "tests/support/Pictures.h"

#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace {

class DisplayTest : public AppFixture {
protected:
    void SetUp() override {
        // The second monitor is the projector, so the display window is expected on it at
        // 1024x768.
        services.System.MonitorList = {QRect(0, 0, 1600, 900), QRect(1600, 0, 1024, 768)};
        StartUp();
        ShowMainWindow();
    }

    // Samples every seventh pixel both ways and treats an HSV value up to 10 as black, so
    // near-black pixels still pass.
    static bool allBlack(const QImage& image) {
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                if (QColor(image.pixel(x, y)).value() > 10)
                    return false;
        return true;
    }

    const QString section = QStringLiteral("Amazing grace how sweet the sound\nThat saved a wretch like me");
    const QString credit = QStringLiteral("John Newton, Public Domain");
};

} // namespace

TEST_F(DisplayTest, StartUpShowsTheDefaultBackgroundAsDefaultAndLivePicture) {
    // SYSIMAGEImage4 is the picture the catalogue uses as Default at start-up.
    EXPECT_EQ(BackgroundEdit->Image11->Picture(), BackgroundEdit->Image4->Picture())
        << "SYSIMAGEImage4 is the default";
    EXPECT_EQ(MainControl<TPictureControl>("Image3")->Picture(), BackgroundEdit->Image11->Picture());
    EXPECT_EQ(MainControl<TPictureControl>("Image2")->Picture(), BackgroundEdit->Image11->Picture());
    EXPECT_EQ(DisplayScreen->geometry(), QRect(1600, 0, 1024, 768));
}

TEST_F(DisplayTest, ASectionIsPaintedOverTheLiveBackgroundAndSurvivesARepaint) {
    DisplayScreen->TextToScreen(section, credit, 3);
    // The longest line and the line count are what the text layout is fitted from. Two lines here
    // come from the single "\n".
    EXPECT_EQ(DisplayScreen->LongestLine(), QStringLiteral("Amazing grace how sweet the sound"));
    EXPECT_EQ(DisplayScreen->LinesCount(), 2);
    const QImage expected = SectionPainter::Render(
        QSize(1024, 768), MainControl<TPictureControl>("Image2")->Picture(), section, credit, 3);
    EXPECT_EQ(DisplayScreen->Surface(), expected);
    EXPECT_EQ(DisplayScreen->grab().toImage().convertToFormat(QImage::Format_RGB32), expected)
        << "the window shows what it painted when the system asks for a repaint";
}

TEST_F(DisplayTest, APreparedPictureIsTheSameAsOnePaintedAtTheClick) {
    const QString other = QStringLiteral("Verse two\nline");
    // PrepareSections renders pictures ahead of time. WaitForPrepared blocks until that work is
    // done, so IsPrepared can be asserted without a race.
    DisplayScreen->PrepareSections({section, other}, credit, 3);
    DisplayScreen->WaitForPrepared();
    ASSERT_TRUE(DisplayScreen->IsPrepared(section, credit, 3));
    DisplayScreen->TextToScreen(section, credit, 3);
    // The prepared picture must match one rendered from scratch with the same background, text,
    // credit and size.
    const QImage prepared = DisplayScreen->Surface();
    EXPECT_EQ(prepared,
              SectionPainter::Render(QSize(1024, 768), MainControl<TPictureControl>("Image2")->Picture(),
                                     section, credit, 3));

    // The copyright size changed since the section went live: the picture is painted at the click instead.
    DisplayScreen->TextToScreen(section, credit, 8);
    EXPECT_EQ(DisplayScreen->Surface(),
              SectionPainter::Render(QSize(1024, 768), MainControl<TPictureControl>("Image2")->Picture(),
                                     section, credit, 8));
}

TEST_F(DisplayTest, BlackPaintsEverythingBlackAndShowBringsTheBackgroundBack) {
    DisplayScreen->TextToScreen(section, credit, 3);
    // Button3 is Black. It blacks out the surface but keeps the window shown.
    QTest::mouseClick(MainForm->Button3, Qt::LeftButton);
    EXPECT_TRUE(allBlack(DisplayScreen->Surface()));
    EXPECT_TRUE(DisplayScreen->isVisible()) << "blacking out keeps the window shown";

    // Button5 hides the window. Button4 shows it again on the projector with the live background,
    // and the media player stays hidden.
    QTest::mouseClick(MainForm->Button5, Qt::LeftButton);
    EXPECT_FALSE(DisplayScreen->isVisible());
    QTest::mouseClick(MainForm->Button4, Qt::LeftButton);
    EXPECT_TRUE(DisplayScreen->isVisible());
    EXPECT_FALSE(DisplayScreen->WindowsMediaPlayer1->isVisible());
    EXPECT_EQ(DisplayScreen->geometry(), QRect(1600, 0, 1024, 768));
    EXPECT_EQ(DisplayScreen->Surface(),
              Stretched(MainControl<TPictureControl>("Image2")->Picture(), QSize(1024, 768)));

    // A click on a live section after "Black" paints background and text again.
    DisplayScreen->BlackScreen();
    // Text after Black repaints background and text, so the result is not all black.
    DisplayScreen->TextToScreen(section, credit, 3);
    EXPECT_FALSE(allBlack(DisplayScreen->Surface()));
}

TEST_F(DisplayTest, WithoutALiveBackgroundShowKeepsWhatTheWindowShowsAndTextGoesOverIt) {
    // No live background: no Default picture and no background name live.
    Backgrounds->SetDefaultPicture(QImage());
    // With no Default picture and no named background, reloading leaves no live background.
    Session->ReloadLiveBackground();
    DisplayScreen->BlackScreen();
    // With no background to restore, Show leaves the black surface as it is.
    QTest::mouseClick(MainForm->Button4, Qt::LeftButton);
    EXPECT_TRUE(allBlack(DisplayScreen->Surface()));
    DisplayScreen->TextToScreen(QStringLiteral("Alone"), credit, 0);
    QImage black(QSize(1024, 768), QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(DisplayScreen->Surface(), [&] {
        QPainter painter(&black);
        SectionPainter::Paint(painter, black.size(), QImage(),
                              SectionPainter::Fit(QStringLiteral("Alone"), black.size()), credit, 0);
        painter.end();
        return black;
    }());
}
