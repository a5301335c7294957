// The live column's keys and the header buttons that stay pressed while the screen is black or hidden.
#include "app/TMainForm.h"
#include "presentation/LiveSession.h"
#include "presentation/TDisplayScreen.h"
#include "presentation/TLiveColumn.h"
#include "presentation/TLivePicture.h"
#include "presentation/TSectionMemo.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/TScheduleList.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MainControls.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The live memo's colour while its section is on the screen.
const QColor SkyBlue(166, 202, 240);
// The live memo's colour while the screen is black or hidden.
const QColor OffScreen(214, 214, 214);

class LiveKeysTest : public AppFixture {
protected:
    void SetUp() override {
        StartUp();
        ShowMainWindow();
        Song song;
        song.Key = QStringLiteral("1");
        song.Name = QStringLiteral("Four");
        // Four caption-and-text pairs with CRLF line ends give four sections, indexes 0 to 3.
        song.Verses =
            QStringLiteral("Verse 1\r\none\r\nVerse 2\r\ntwo\r\nVerse 3\r\nthree\r\nVerse 4\r\nfour");
        MainForm->ScheduleList->AppendEntry(ScheduleEntry::MakeSongEntry(song));
        MainForm->ScheduleList->Select(0);
        Session->OpenSelected(true);
        // After going live, no section is shown yet (ShownSection is -1), which is why the first
        // Down shows section 0.
        Session->GoLive();
    }
};

} // namespace

TEST_F(LiveKeysTest, KeysInTheLiveColumnStepThroughTheSectionsAndBMakesTheScreenBlack) {
    QWidget* memo = MainForm->Live->LiveMemos().at(0);
    // Keys go to the focused live memo. The column handles them rather than a text box.
    memo->setFocus();
    const struct {
        Qt::Key Key;
        int Shown;
    } steps[] = {
        {Qt::Key_Down, 0},  {Qt::Key_Right, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_Space, 3},
        {Qt::Key_Space, 3}, // the last stays
        {Qt::Key_Up, 2},    {Qt::Key_Left, 1},  {Qt::Key_PageUp, 0},   {Qt::Key_Up, 0},
    };
    // Down, Right, PageDown and Space step forward; Up, Left and PageUp step back. Both ends
    // clamp: a second Space stays on 3, and Up from 0 stays on 0.
    for (const auto& step : steps) {
        QTest::keyClick(memo, step.Key);
        EXPECT_EQ(Session->ShownSection(), step.Shown) << QTest::toString(step.Key);
    }
    EXPECT_EQ(MainForm->Live->LiveMemos().at(0)->Color(), SkyBlue);

    // B toggles: the first press blacks the screen and checks Button3, the second shows the screen
    // again and unchecks it.
    QTest::keyClick(memo, Qt::Key_B);
    EXPECT_EQ(Session->ScreenMode(), LiveSession::Screen::Black);
    EXPECT_TRUE(MainForm->Button3->isChecked()) << "Black stays pressed";
    EXPECT_EQ(MainForm->Live->LiveMemos().at(0)->Color(), OffScreen) << "the section is not on the screen";
    QTest::keyClick(memo, Qt::Key_B);
    EXPECT_EQ(Session->ScreenMode(), LiveSession::Screen::Shown);
    EXPECT_FALSE(MainForm->Button3->isChecked());
    EXPECT_EQ(MainForm->Live->LiveMemos().at(0)->Color(), SkyBlue);
}

TEST_F(LiveKeysTest, BlackAndHideStayPressedUntilShowOrASectionReleasesThem) {
    // Button5 (Hide) does not toggle: a second click leaves it checked. Black then releases Hide,
    // Show releases Black, and clicking a section memo also releases Black.
    QTest::mouseClick(MainForm->Button5, Qt::LeftButton);
    EXPECT_TRUE(MainForm->Button5->isChecked());
    QTest::mouseClick(MainForm->Button5, Qt::LeftButton); // pressing it again keeps the screen hidden
    EXPECT_TRUE(MainForm->Button5->isChecked());
    QTest::mouseClick(MainForm->Button3, Qt::LeftButton);
    EXPECT_TRUE(MainForm->Button3->isChecked());
    EXPECT_FALSE(MainForm->Button5->isChecked());
    QTest::mouseClick(MainForm->Button4, Qt::LeftButton);
    EXPECT_FALSE(MainForm->Button3->isChecked());
    QTest::mouseClick(MainForm->Button3, Qt::LeftButton);
    MainForm->Live->MemoClick(MainForm->Live->LiveMemos().at(1));
    EXPECT_FALSE(MainForm->Button3->isChecked()) << "a section shown is on the screen";
}

TEST_F(LiveKeysTest, NoSectionKeyActsWhileATextBoxHasTheFocus) {
    Session->ShowSection(1);
    QLineEdit* finder = MainControl<QLineEdit>("DBFind");
    // DBFind is a text box, so the arrow keys, Space and B below must be ignored by the section
    // keys.
    finder->setFocus();
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Space, Qt::Key_Up, Qt::Key_B})
        QTest::keyClick(finder, key);
    EXPECT_EQ(Session->ShownSection(), 1);
    EXPECT_EQ(Session->ScreenMode(), LiveSession::Screen::Shown);
}

TEST_F(LiveKeysTest, TheLivePictureFollowsWhatTheDisplayShows) {
    TLivePicture* picture = MainForm->findChild<TLivePicture*>(QStringLiteral("LivePicture"));
    ASSERT_NE(picture, nullptr);
    DisplayScreen->show();
    // The live picture is the display's surface scaled to the widget, keeping its aspect ratio and
    // using fast scaling.
    const auto copyOfTheDisplay = [picture] {
        return DisplayScreen->Surface().scaled(picture->size(), Qt::KeepAspectRatio, Qt::FastTransformation);
    };
    Session->ShowSection(2);
    // The live picture updates after the display does, so each check waits for it instead of
    // comparing at once.
    ASSERT_TRUE(WaitUntil([&] { return picture->Picture() == copyOfTheDisplay(); }));
    const QImage section = picture->Picture();
    Session->Black();
    ASSERT_TRUE(WaitUntil([&] { return picture->Picture() != section; }));
    EXPECT_EQ(picture->Picture(), copyOfTheDisplay());
    const QImage black = picture->Picture();
    EXPECT_EQ(black.pixelColor(black.width() / 2, black.height() / 2), QColor(Qt::black));

    // The alert the congregation sees is on the picture too.
    Session->Show();
    Session->ShowSection(2);
    QApplication::processEvents();
    const QImage before = picture->grab().toImage();
    // Duration 0 keeps the alert until it is cleared, so it is still there for the grab.
    Session->ShowAlert(QStringLiteral("Welcome"), 0);
    QApplication::processEvents();
    const QImage after = picture->grab().toImage();
    // The scaled picture is centred in the widget. This point is 2 px inside its left edge and 3
    // px above its bottom, inside the bottom alert band, which darkens it.
    const int left = (picture->width() - picture->Picture().width()) / 2 + 2;
    const int bottom = (picture->height() + picture->Picture().height()) / 2 - 3;
    EXPECT_LT(after.pixelColor(left, bottom).lightness(), before.pixelColor(left, bottom).lightness());
    // A point near the top middle lies outside the band and must not change.
    EXPECT_EQ(after.pixelColor(after.width() / 2, 10), before.pixelColor(before.width() / 2, 10));
}
