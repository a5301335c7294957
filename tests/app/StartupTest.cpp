/*
 * Start-up tests on the shared application fixture. Each test prepares the library files, calls
 * StartUp to create the windows and the data module, then checks what start-up left behind. The
 * cases are a normal start, a start with the database file deleted, a start without a
 * configuration file, and how many built-in pictures get read. Errors arrive through the fixture's
 * scripted message service, so an empty Errors list means start-up reported nothing.
 */
#include "app/TAboutForm.h"
#include "app/TMainForm.h"
#include "bible/TSelectVerse.h"
#include "controls/TPictureControl.h"
#include "data/TDM1.h"
#include "editing/TEditScheduleSong.h"
#include "editing/TEditSongScreen.h"
#include "editing/TNewSongScreen.h"
#include "presentation/TDisplayScreen.h"
#include "schedule/TScheduleList.h"
#include "setup/BackgroundCatalogue.h"
#include "setup/TBackgroundEdit.h"
#include "setup/TQuickSetup.h"
#include "setup/TSetupForm.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MainControls.h"

#include <QFile>
#include <QImage>
#include <QTest>

namespace {

using StartUpTest = AppFixture;

} // namespace

TEST_F(StartUpTest, CreatesEveryWindowAndTheDataModuleWithWhatEachNeeds) {
    StartUp();
    // ASSERT stops the test at the first null pointer, so no later check can dereference a window
    // that was never created.
    for (QObject* instance : std::initializer_list<QObject*>{MainForm, DisplayScreen, DM1, NewSongScreen,
                                                             EditSongScreen, EditScheduleSong, BackgroundEdit,
                                                             AboutForm, SetupForm, SelectVerse, QuickSetup})
        ASSERT_NE(instance, nullptr);
    // The data module connected with the string the main window read before it.
    EXPECT_EQ(MainForm->ConnectionString(), library->ConnectionString());
    // A count of one shows the song query opened on the fixture's library, which this test expects
    // to hold exactly one song.
    EXPECT_EQ(DM1->SongQuery->RecordCount(), 1);
    EXPECT_EQ(DM1->DataLocation(), ResourcesFolder());
    EXPECT_TRUE(services.Messages.Errors.isEmpty()) << services.Messages.Errors.join(u'\n').toStdString();

    const std::pair<QWidget*, const char*> captions[] = {
        {MainForm, "Quiremark"},
        {NewSongScreen, "New Song Screen"},
        {EditSongScreen, "Edit Song Screen"},
        {EditScheduleSong, "Edit Schedule Song or Verses"},
        {BackgroundEdit, "Load and Edit Backgrounds"},
        {AboutForm, "About Quiremark"},
        {SetupForm, "Setup Form"},
        {SelectVerse, "Select Verse"},
        {QuickSetup, "Setup"},
    };
    // The display screen has no caption check in this table; it is checked separately below for
    // having no window frame.
    for (const auto& [window, caption] : captions) {
        EXPECT_EQ(window->windowTitle(), QLatin1String(caption));
        EXPECT_FALSE(window->isVisible()) << caption << " is shown only from its command";
    }
    EXPECT_TRUE(DisplayScreen->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(MainForm->ScheduleList->FRowHeight, 35);
}

TEST_F(StartUpTest, AFailedCreationIsReportedAndTheNextWindowsAreStillCreated) {
    // With the database file gone, the data module's connection fails. Exactly one error must name
    // that file, the connection must stay closed, and the windows listed after it must still
    // exist.
    QFile::remove(library->DatabaseFile());
    StartUp();
    ASSERT_EQ(services.Messages.Errors.size(), 1);
    EXPECT_TRUE(services.Messages.Errors[0].contains(library->DatabaseFile()));
    EXPECT_FALSE(DM1->QMConnection->Connected());
    for (QWidget* later : {static_cast<QWidget*>(NewSongScreen), static_cast<QWidget*>(QuickSetup),
                           static_cast<QWidget*>(SetupForm)})
        EXPECT_NE(later, nullptr);
    ShowMainWindow();
    EXPECT_TRUE(MainForm->isVisible()) << "the main window opens with an empty song list";
}

TEST_F(StartUpTest, WithoutAConfigurationTheProgramStartsWithNoDatabaseAndNoMessage) {
    // With no configuration file the connection string is empty. Start-up then leaves the song
    // query closed and, unlike the deleted-database case, reports no error.
    QFile::remove(ConfigPath());
    StartUp();
    EXPECT_EQ(MainForm->ConnectionString(), QString());
    EXPECT_FALSE(DM1->SongQuery->Active());
    EXPECT_TRUE(services.Messages.Errors.isEmpty());
}

// The built-in pictures take 40 MB once read: only the default background is read at start-up, the others
// when the chooser first opens.
TEST_F(StartUpTest, OnlyTheDefaultBuiltInPictureIsReadAtStartTheOthersWhenTheChooserOpens) {
    StartUp();
    ShowMainWindow();
    ASSERT_EQ(DM1->DefaultBackground(), QStringLiteral("SYSIMAGEImage4"));
    // The expected image is read straight from the resource file, so QImage equality compares
    // pixels and does not depend on the catalogue.
    const auto builtIn = [](int i) { return QImage(QStringLiteral(":/backgrounds/Image%1.jpg").arg(i)); };
    EXPECT_EQ(MainControl<TPictureControl>("Image3")->Picture(), builtIn(4));
    EXPECT_EQ(MainControl<TPictureControl>("Image2")->Picture(), builtIn(4));
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(Backgrounds->IsBuiltInRead(i), i == 4) << "picture " << i;

    // Showing the chooser is what reads the other eight pictures; waiting for exposure lets that
    // happen before the loop checks them.
    BackgroundEdit->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(BackgroundEdit));
    for (int i = 1; i <= 9; ++i) {
        EXPECT_TRUE(Backgrounds->IsBuiltInRead(i)) << "picture " << i;
        EXPECT_EQ(BackgroundEdit->BuiltIn(i)->Picture(), builtIn(i)) << "picture " << i;
    }
    BackgroundEdit->hide();
}
