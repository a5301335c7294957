// Alerts over the congregation's screen, as the operator sends them from the alert window.
#include "app/TAlertForm.h"
#include "app/TMainForm.h"
#include "presentation/AlertPainter.h"
#include "presentation/LiveSession.h"
#include "presentation/TAlertBand.h"
#include "presentation/TDisplayScreen.h"
#include "presentation/TLiveColumn.h"
#include "schedule/TScheduleList.h"
#include "tests/support/AlertChecks.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ScheduleEntries.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Long enough to be wider than the band, so the band has to scroll it.
const QString LongAlert =
    QStringLiteral("The car with the plate AB 123 CD parked by the side door has its lights "
                   "on and its doors open: would the owner please come to the front");

class AlertBandTest : public AppFixture {
protected:
    // Every test starts with one song live on the display: the entry is added, selected, opened
    // and sent live. The display screen is then shown and waited on until exposed, so grabs return
    // painted pixels.
    void SetUp() override {
        StartUp();
        ShowMainWindow();
        MainForm->ScheduleList->AppendEntry(OneVerseSongEntry(QStringLiteral("Be Still")));
        MainForm->ScheduleList->ListBox1->setCurrentRow(0);
        Session->OpenSelected(true);
        Session->GoLive();
        DisplayScreen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(DisplayScreen));
    }
    QImage shown() const { return DisplayScreen->grab().toImage(); }
    TAlertBand* band() const { return DisplayScreen->AlertBand; }
};

} // namespace

TEST_F(AlertBandTest, AnAlertLiesOverWhatTheDisplayShowsAndLeavesThePictureUnderItAsItWas) {
    // For each of a section, black and the bare background, the band must cover the grab taken
    // before it and leave the display's Surface image untouched. Once cleared, the band must hide
    // and the grab must come back exactly.
    const struct Case {
        const char* Shows;
        std::function<void()> Put;
    } cases[] = {
        {"a section", [] { Session->ShowSection(0); }},
        {"black", [] { Session->Black(); }},
        {"the background", [] { Session->Show(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Shows);
        c.Put();
        const QImage before = shown();
        const QImage surface = DisplayScreen->Surface();
        Session->ShowAlert(QStringLiteral("Parents of child 42, please come to the nursery"), 0);
        EXPECT_TRUE(ShowsAlertBandOver(*DisplayScreen, before));
        EXPECT_EQ(DisplayScreen->Surface(), surface) << "the live picture under the band does not change";
        Session->ClearAlert();
        EXPECT_FALSE(band()->isVisible());
        EXPECT_EQ(shown(), before);
    }
    // A section shown while the alert is up is painted under it as usual.
    Session->ShowAlert(QStringLiteral("Welcome"), 0);
    // A section shown while the alert is up changes only the Surface under the band; that Surface
    // stays after clearing, and the display still holds a single band rather than gaining another.
    Session->ShowSection(0);
    const QImage surface = DisplayScreen->Surface();
    Session->ClearAlert();
    EXPECT_EQ(DisplayScreen->Surface(), surface);
    EXPECT_EQ(DisplayScreen->findChildren<TAlertBand*>().size(), 1);
}

TEST_F(AlertBandTest, ALongAlertScrollsFromRightToLeftAndAShortOneReplacingItStandsStillInTheMiddle) {
    Session->ShowSection(0);
    // A strip wider than the band scrolls; after 150 ms its StripX must have moved left while the
    // band's own geometry stays put.
    Session->ShowAlert(LongAlert, 0);
    ASSERT_TRUE(band()->Scrolling());
    EXPECT_GT(band()->Strip().width(), band()->width());
    const QRect place = band()->geometry();
    const int x0 = band()->StripX();
    const QImage first = band()->grab().toImage();
    QTest::qWait(150);
    const int x1 = band()->StripX();
    EXPECT_LT(x1, x0) << "the text moves to the left";
    EXPECT_NE(band()->grab().toImage(), first) << "the band's pixels move";
    EXPECT_EQ(band()->geometry(), place);

    // A short alert replacing the long one stops the scroll and centres its strip: StripX equals
    // band width minus strip width, halved, and the strip equals a fresh TextStrip at the band's
    // height.
    Session->ShowAlert(QStringLiteral("Welcome"), 0);
    EXPECT_FALSE(band()->Scrolling());
    EXPECT_EQ(band()->StripX(), (band()->width() - band()->Strip().width()) / 2);
    EXPECT_EQ(band()->Strip(), AlertPainter::TextStrip(QStringLiteral("Welcome"), band()->height()));
}

TEST_F(AlertBandTest, TheLiveColumnShowsTheSameAlertAndTheBandCanGoToTheTop) {
    // The live column in the main window has its own band, hidden until an alert is shown. That
    // band is expected to show the same text strip, sized to its own height.
    TAlertBand* inColumn = MainForm->Live->AlertBand;
    ASSERT_NE(inColumn, nullptr);
    EXPECT_FALSE(inColumn->isVisible());
    Session->ShowAlert(QStringLiteral("Welcome"), 0);
    EXPECT_TRUE(inColumn->isVisible());
    EXPECT_EQ(inColumn->Strip(), AlertPainter::TextStrip(QStringLiteral("Welcome"), inColumn->height()));

    // The comma operator clears the alert first and only then grabs, so before is the display
    // without any band.
    const QImage before = (Session->ClearAlert(), shown());
    Session->SetAlertAtTop(true);
    Session->ShowAlert(QStringLiteral("Welcome"), 0);
    // After SetAlertAtTop the next alert is placed at row 0, and clearing it hides the column's
    // band too.
    EXPECT_EQ(band()->geometry().top(), 0);
    EXPECT_TRUE(ShowsAlertBandOver(*DisplayScreen, before, true));
    Session->ClearAlert();
    EXPECT_FALSE(inColumn->isVisible());
}

TEST_F(AlertBandTest, TheAlertWindowSendsClearsAndRemembersItsAlertsBetweenStarts) {
    // The windows are restarted over an empty temporary state folder, so the recent alerts begin
    // empty and what is saved is read back from there after the second start. The folder lives
    // until the test ends.
    DestroyApplicationWindows();
    QTemporaryDir state;
    StateFolder = state.path();
    StartUp();
    ShowMainWindow();

    // Ctrl+M on the main window opens the alert window, whose Show button stays disabled while the
    // text box is empty.
    QTest::keyClick(MainForm, Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(AlertForm->isVisible());
    EXPECT_FALSE(AlertForm->ShowBtn->isEnabled()) << "nothing to show yet";
    QTest::keyClicks(AlertForm->AlertText, QStringLiteral("Parents of child 42"));
    AlertForm->UntilCleared->setChecked(true);
    QTest::mouseClick(AlertForm->ShowBtn, Qt::LeftButton);
    EXPECT_EQ(Session->Alert(), QStringLiteral("Parents of child 42"));
    EXPECT_TRUE(AlertForm->ClearBtn->isEnabled());
    AlertForm->AlertText->setText(QStringLiteral("Second notice"));
    QTest::keyClick(AlertForm->AlertText, Qt::Key_Return);
    EXPECT_EQ(Session->Alert(), QStringLiteral("Second notice")) << "Enter shows";
    QTest::mouseClick(AlertForm->ClearBtn, Qt::LeftButton);
    EXPECT_TRUE(Session->Alert().isEmpty());

    // Picking a recent alert puts it in the box; a double-click shows it again.
    ASSERT_EQ(AlertForm->RecentAlerts->count(), 2);
    // The recent list has the newest alert first, so row 1 holds the first one; emitting
    // itemActivated stands in for the double-click.
    AlertForm->RecentAlerts->setCurrentRow(1);
    EXPECT_EQ(AlertForm->AlertText->text(), QStringLiteral("Parents of child 42"));
    emit AlertForm->RecentAlerts->itemActivated(AlertForm->RecentAlerts->item(1));
    EXPECT_EQ(Session->Alert(), QStringLiteral("Parents of child 42"));
    AlertForm->AlertAtTop->setChecked(true);
    EXPECT_TRUE(Session->AlertAtTop());

    DestroyApplicationWindows();
    StartUp();
    // After the restart the list still holds two alerts, with the one shown last at the top. The
    // Until cleared choice and the top placement come back, the seconds box stays disabled because
    // of that choice, and no alert is on screen.
    EXPECT_EQ(AlertForm->RecentAlerts->count(), 2);
    EXPECT_EQ(AlertForm->RecentAlerts->item(0)->text(), QStringLiteral("Parents of child 42"));
    EXPECT_TRUE(AlertForm->UntilCleared->isChecked());
    EXPECT_FALSE(AlertForm->AlertSeconds->isEnabled());
    EXPECT_TRUE(Session->AlertAtTop());
    EXPECT_TRUE(Session->Alert().isEmpty()) << "a restart shows no old alert";
}
