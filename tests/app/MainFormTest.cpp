/*
 * Tests the main window at start-up, its commands, menus and side menu, and window placement,
 * using the fixture's test services for monitors, wheel settings, dialogs and messages. SetUp
 * starts the application, and each test that needs the window on screen calls ShowMainWindow
 * itself. The two plain WindowPlacement tests check CentredTopLeft and SavedPlacement::FitsOneOf
 * without the fixture. The helpers send a wheel notch at a widget's centre and overfill a section
 * group so it has room to scroll.
 */
#include "app/TAboutForm.h"
#include "app/TMainForm.h"
#include "controls/TCategoryPanelGroup.h"
#include "controls/TDBMemoEdit.h"
#include "controls/TFileListBox.h"
#include "controls/TImageList.h"
#include "controls/TSideMenuFrame.h"
#include "data/TDM1.h"
#include "editing/TEditScheduleSong.h"
#include "editing/TEditSongScreen.h"
#include "editing/TNewSongScreen.h"
#include "platform/WindowPlacement.h"
#include "presentation/TDisplayScreen.h"
#include "schedule/TScheduleList.h"
#include "setup/TQuickSetup.h"
#include "setup/TSetupForm.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MainControls.h"
#include "tests/support/WidgetDriver.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

class MainFormTest : public AppFixture {
protected:
    void SetUp() override { StartUp(); }

    // One notch of the wheel with the pointer over the widget's centre, delivered to the widget under it.
    void wheelOver(QWidget* widget, int delta = -120) {
        // childAt finds the innermost child at the centre, so the event reaches the widget a real
        // pointer would be over.
        const QPoint local = widget->rect().center();
        QWidget* target = widget->childAt(local) ? widget->childAt(local) : widget;
        const QPoint targetLocal = target->mapFrom(widget, local);
        // An angle delta of -120 is one notch downwards; the pixel delta stays zero.
        QWheelEvent wheel(targetLocal, target->mapToGlobal(targetLocal), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers at once, so scroll bar values can be checked on the next line.
        QApplication::sendEvent(target, &wheel);
    }

    // Fills a section group with content taller than it.
    void fillGroup(TCategoryPanelGroup* group) {
        auto* tall = new QLabel(QStringLiteral("sections"), group->Panels());
        // 3000 pixels is taller than the group, so the group gains a scroll range.
        tall->setMinimumHeight(3000);
        group->PanelLayout()->insertWidget(0, tall);
        // The layout grows the scroll range only later, so the test waits for a range above 0
        // before any wheel test runs.
        ASSERT_TRUE(WaitUntil([group] { return group->verticalScrollBar()->maximum() > 0; }));
    }
};

} // namespace

TEST(WindowPlacement, CentresOnTheMonitorRoundingHalvesToEven) {
    struct Case {
        QRect Monitor;
        QSize Window;
        QPoint TopLeft;
    };
    // First case: ((1920-1000)/2, (1080-600)/2) = (460, 240). Last case: x = 1920 + 237/2 = 1920 +
    // 118.5, rounded to the even 118, giving 2038; y = 100 + 97/2 = 100 + 48.5, rounded to 48,
    // giving 148.
    const Case cases[] = {
        {QRect(0, 0, 1920, 1080), QSize(1000, 600), QPoint(460, 240)},
        {QRect(0, 0, 1001, 599), QSize(1000, 600), QPoint(0, 0)},  // Round(0.5) = 0, Round(-0.5) = 0
        {QRect(0, 0, 1003, 597), QSize(1000, 600), QPoint(2, -2)}, // Round(1.5) = 2, Round(-1.5) = -2
        {QRect(1920, 100, 1280, 720), QSize(1043, 623), QPoint(2038, 148)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CentredTopLeft(c.Monitor, c.Window), c.TopLeft)
            << c.Window.height() << " on " << c.Monitor.height();
}

TEST_F(MainFormTest, ShowingCentresOnMonitorZeroAndCoversMonitorOneWithTheDisplay) {
    services.System.MonitorList = {QRect(0, 0, 1600, 900), QRect(1600, 0, 1280, 720)};
    ShowMainWindow();
    // The frame, not the client area, is what gets centred on monitor 0.
    EXPECT_EQ(MainForm->frameGeometry().topLeft(),
              CentredTopLeft(QRect(0, 0, 1600, 900), MainForm->frameGeometry().size()));
    EXPECT_TRUE(DisplayScreen->isVisible());
    // The display covers monitor 1 exactly.
    EXPECT_EQ(DisplayScreen->geometry(), QRect(1600, 0, 1280, 720));
    EXPECT_FALSE(DisplayScreen->WindowsMediaPlayer1->isVisible());
    EXPECT_GT(SetupForm->StyleSelect->count(), 0) << "the theme list is filled";
    EXPECT_EQ(MainControl<TFileListBox>("FileListBox1")->Directory(),
              ResourcesFolder() + QStringLiteral("/Audio"));
    EXPECT_EQ(MainControl<TFileListBox>("FileListBox4")->Directory(),
              ResourcesFolder() + QStringLiteral("/Bibles"));
    EXPECT_TRUE(services.Messages.Errors.isEmpty());
}

TEST_F(MainFormTest, WithOneMonitorTheDisplayTakesItsDesignPlace) {
    services.System.MonitorList = {QRect(0, 0, 1920, 1080)};
    ShowMainWindow();
    // With no second monitor, the display sits at the origin in its design size instead of
    // covering a monitor.
    EXPECT_EQ(DisplayScreen->geometry(), QRect(QPoint(0, 0), TDisplayScreen::DesignSize));
}

TEST_F(MainFormTest, AMissingSubfolderStopsTheFileListsThereButTheWindowOpens) {
    // Removes the PowerPoint subfolder and creates one empty video file, so the Video list before
    // it has exactly one entry.
    QDir(ResourcesFolder()).rmdir(QStringLiteral("PowerPoint"));
    QFile(ResourcesFolder() + QStringLiteral("/Video/hymn.mp4")).open(QIODevice::WriteOnly);
    ShowMainWindow();
    // Exactly one error, and it names the missing folder.
    ASSERT_EQ(services.Messages.Errors.size(), 1);
    EXPECT_TRUE(services.Messages.Errors[0].contains(ResourcesFolder() + QStringLiteral("/PowerPoint")));
    EXPECT_EQ(MainControl<TFileListBox>("FileListBox2")->Directory(),
              ResourcesFolder() + QStringLiteral("/Video"));
    EXPECT_EQ(MainControl<TFileListBox>("FileListBox2")->count(), 1);
    // The lists from the missing folder on keep the working directory, so filling stops at the
    // first folder that fails.
    EXPECT_EQ(MainControl<TFileListBox>("FileListBox3")->Directory(), QDir::currentPath());
    EXPECT_EQ(MainControl<TFileListBox>("FileListBox4")->Directory(), QDir::currentPath())
        << "the lists after it stay put";
    EXPECT_TRUE(MainForm->isVisible());
}

TEST_F(MainFormTest, TheWheelOverASectionGroupScrollsItWhateverHasTheFocus) {
    ShowMainWindow();
    fillGroup(MainControl<TCategoryPanelGroup>("CategoryPanelGroup1"));
    fillGroup(MainControl<TCategoryPanelGroup>("CategoryPanelGroup2"));
    for (int i = 0; i < 200; ++i)
        MainControl<QListWidget>("ListBox1")->addItem(QStringLiteral("entry %1").arg(i));
    MainControl<QListWidget>("ListBox1")->setFocus();
    QScrollBar* preview = MainControl<TCategoryPanelGroup>("CategoryPanelGroup1")->verticalScrollBar();
    QScrollBar* live = MainControl<TCategoryPanelGroup>("CategoryPanelGroup2")->verticalScrollBar();
    QScrollBar* schedule = MainControl<QListWidget>("ListBox1")->verticalScrollBar();

    wheelOver(MainControl<TCategoryPanelGroup>("CategoryPanelGroup1"));
    // With the test services' wheel setting, one notch scrolls three single steps, and only the
    // group under the pointer moves, not the focused list.
    EXPECT_EQ(preview->value(), 3 * preview->singleStep());
    EXPECT_EQ(live->value(), 0);
    EXPECT_EQ(schedule->value(), 0) << "the focused schedule list does not move";
    // The opposite notch brings the preview back to the top.
    wheelOver(MainControl<TCategoryPanelGroup>("CategoryPanelGroup1"), 120);
    EXPECT_EQ(preview->value(), 0);

    wheelOver(MainControl<TCategoryPanelGroup>("CategoryPanelGroup2"));
    EXPECT_EQ(live->value(), 3 * live->singleStep());

    // Over the editor, which lies outside both groups, the live group keeps its position.
    wheelOver(MainControl<TDBMemoEdit>("DBMemoEdit1"));
    EXPECT_EQ(preview->value(), 0) << "outside both groups neither scrolls";
    EXPECT_EQ(live->value(), 3 * live->singleStep());

    // With wheel lines set to 0, a notch scrolls nothing at all, neither the group nor the focused
    // schedule list.
    services.System.WheelLines = 0;
    wheelOver(MainControl<TCategoryPanelGroup>("CategoryPanelGroup1"));
    EXPECT_EQ(preview->value(), 0);
    EXPECT_EQ(schedule->value(), 0);
}

TEST_F(MainFormTest, TheSideMenuClosesToIconsAndOpensToCaptions) {
    ShowMainWindow();
    TSideMenuFrame* menu = MainForm->SideMenu();
    // "Export Songs" needs a little more than the usual 115 px.
    EXPECT_GT(menu->OpenWidth(), TSideMenuFrame::OpenedWidth);
    EXPECT_EQ(menu->ButtonColumnWidth(), menu->OpenWidth());
    QTest::mouseClick(menu->imgMenu, Qt::LeftButton);
    EXPECT_FALSE(menu->Opened());
    // Closed, the button column is 55 pixels wide, the same as the scroll view.
    EXPECT_EQ(menu->ButtonColumnWidth(), 55);
    EXPECT_EQ(menu->SV->width(), 55);
    EXPECT_FALSE(menu->CaptionsShown());
    QTest::mouseClick(menu->imgMenu, Qt::LeftButton);
    EXPECT_TRUE(menu->Opened());
    EXPECT_EQ(menu->ButtonColumnWidth(), menu->OpenWidth());
    EXPECT_TRUE(menu->CaptionsShown());
}

TEST_F(MainFormTest, EveryCommandOpensItsWindowModally) {
    ShowMainWindow();
    // "Shd Song" opens its window on a selected song entry only.
    MainForm->ScheduleList->AppendSong();
    MainControl<QListWidget>("ListBox1")->setCurrentRow(0);
    const std::pair<QAction*, QWidget*> commands[] = {
        {MainForm->actEdit, EditSongScreen}, {MainForm->actClone, NewSongScreen},
        {MainForm->actNew, NewSongScreen},   {MainForm->actEdsch, EditScheduleSong},
        {MainForm->actAbout, AboutForm},     {MainForm->actmAbout, AboutForm},
        {MainForm->actQSet, QuickSetup},     {MainForm->actSetup, SetupForm},
    };
    for (const auto& [action, window] : commands) {
        QWidget* shown = nullptr;
        // The second function records which window is modal at that moment and closes it; a
        // non-empty result from DriveModal is a failure message.
        const QString failure = DriveModal(
            qobject_cast<QDialog*>(window), [action = action] { action->trigger(); },
            [&shown] {
                shown = QApplication::activeModalWidget();
                if (shown)
                    shown->close();
            });
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        EXPECT_EQ(shown, window) << action->objectName().toStdString();
        // Windows opened twice in the list, such as NewSongScreen and AboutForm, must still exist
        // after being closed, because closing only hides them.
        EXPECT_FALSE(window->isVisible()) << "closing only hides";
    }
}

TEST_F(MainFormTest, TheMenuBarAndSideMenuListTheCommands) {
    QStringList menus;
    for (QAction* menu : MainForm->ActionMainMenuBar1->actions()) {
        QStringList items;
        for (QAction* item : menu->menu()->actions())
            items << item->text();
        menus << menu->text() + QStringLiteral(": ") + items.join(QStringLiteral(", "));
    }
    // Each menu is compared as its title followed by its item texts, mnemonic ampersands included.
    EXPECT_EQ(menus, (QStringList{"&File: &Exit, &Quick Set, &Setup", "&Schedule: &Load, &Save",
                                  "S&ongs: Import Songs, Export Songs", "Se&rvice: &Alert, Song &Usage",
                                  "&Help: &About"}));
    QStringList buttons;
    // The buttons are listed in the order findChildren returns them.
    for (QToolButton* button : MainForm->SideMenu()->CategoryButtons1->findChildren<QToolButton*>())
        buttons << button->defaultAction()->text();
    EXPECT_EQ(buttons, (QStringList{"&Exit", "Edit Song", "Clone", "New Song", "Shd Song", "Load", "Save",
                                    "&About", "Import Songs", "Export Songs"}));
    EXPECT_EQ(MainForm->actExit->toolTip(), QStringLiteral("Exit"));
    EXPECT_EQ(MainForm->actExit->statusTip(), QStringLiteral("Exit Application"));
}

TEST_F(MainFormTest, QuickSetAndSetupHavePicturesOfTheirOwn) {
    const auto picture = [](const QIcon& icon) { return icon.pixmap(32, 32).toImage(); };
    const QImage quickSet = picture(MainForm->actQSet->icon()), setup = picture(MainForm->actSetup->icon());
    // The two icons are compared as 32x32 images, so equal pictures count as equal even in
    // different icon objects.
    EXPECT_NE(quickSet, setup);
    for (int type = 0; type <= 4;
         ++type) { // the schedule's pictures of songs, passages, audio, video, slides
        const QImage entry = MainImageList().Pixmap(type).toImage();
        EXPECT_NE(quickSet, entry) << type;
        EXPECT_NE(setup, entry) << type;
    }
}

TEST_F(MainFormTest, ExitClosesTheMainWindowAndTheDisplay) {
    ShowMainWindow();
    ASSERT_TRUE(DisplayScreen->isVisible());
    MainForm->actExit->trigger();
    EXPECT_FALSE(MainForm->isVisible());
    EXPECT_FALSE(DisplayScreen->isVisible());
    // With no window left open, the application's loop ends, and with it the program.
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(), [](QWidget* window) {
        return window->isVisible() && window->testAttribute(Qt::WA_QuitOnClose);
    }));
    // Closing the last window ends the program only because quit-on-last-window-closed is on.
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
}

TEST_F(MainFormTest, TheAboutWindowShowsTheVersionAndCloses) {
    const QList<QLabel*> labels = AboutForm->findChildren<QLabel*>();
    const bool hasVersion = std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
        return label->text() == QStringLiteral("Version 1.0.0");
    });
    EXPECT_TRUE(hasVersion);
    AboutForm->show();
    QTest::mouseClick(AboutForm->Button1, Qt::LeftButton);
    EXPECT_FALSE(AboutForm->isVisible());
}

TEST_F(MainFormTest, TheColumnsKeepTheirSharesWhenResized) {
    ShowMainWindow();
    for (int width : {1043, 1600}) {
        MainForm->resize(width, 700);
        // Processing events applies the new size to the layouts before the widths are read.
        QApplication::processEvents();
        const double total = MainForm->findChild<QWidget*>(QStringLiteral("GridPanel1"))->width();
        const double first = MainForm->findChild<QWidget*>(QStringLiteral("Panel3"))->width();
        const double last = MainForm->findChild<QWidget*>(QStringLiteral("MainDisplayPanel"))->width();
        // The first and last columns keep roughly 34% and 32% of the grid's width at both window
        // sizes.
        EXPECT_NEAR(first / total, 0.3392, 0.01) << width;
        EXPECT_NEAR(last / total, 0.3235, 0.01) << width;
    }
}

TEST_F(MainFormTest, TheWindowComesBackWhereItWasLeftWhenThatMonitorIsStillThere) {
    ShowMainWindow();
    const QRect left(200, 150, 900, 600);
    MainForm->setGeometry(left);
    ASSERT_TRUE(MainForm->close());
    // The place saved when the window closed is read back at the next start.
    DestroyApplicationWindows();
    StartUp();
    ShowMainWindow();
    EXPECT_EQ(MainForm->geometry(), left);

    // Left on the second monitor, which is gone at the next start: centred on the first as usual.
    MainForm->setGeometry(QRect(2100, 100, 900, 500));
    ASSERT_TRUE(MainForm->close());
    DestroyApplicationWindows();
    // A single 1920-wide monitor: the saved middle at (2550, 350) lies on no monitor, so the
    // window is centred.
    services.System.MonitorList = {QRect(0, 0, 1920, 1080)};
    StartUp();
    ShowMainWindow();
    EXPECT_EQ(MainForm->frameGeometry().topLeft(),
              CentredTopLeft(QRect(0, 0, 1920, 1080), MainForm->frameGeometry().size()));
}

TEST(WindowPlacement, ASavedPlaceIsUsedOnlyWhenItsMiddleIsOnAMonitor) {
    // Middles: (500, 400) and (1900, 400) lie on the first monitor, and (2400, 350) on the second.
    // (3700, 400) lies right of both, and (-500, -400) above and left of both. The empty rectangle
    // counts as never saved and is rejected.
    const QVector<QRect> monitors{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 720)};
    const struct {
        QRect Saved;
        bool Used;
    } cases[] = {
        {QRect(100, 100, 800, 600), true},
        {QRect(2000, 100, 800, 500), true},
        {QRect(1500, 100, 800, 600), true},   // mostly on the first monitor
        {QRect(3300, 100, 800, 600), false},  // right of every monitor
        {QRect(-900, -700, 800, 600), false}, // above and left
        {QRect(), false},                     // never saved
    };
    for (const auto& c : cases)
        EXPECT_EQ((SavedPlacement{c.Saved, false}.FitsOneOf(monitors)), c.Used)
            << c.Saved.x() << "," << c.Saved.y();
}
