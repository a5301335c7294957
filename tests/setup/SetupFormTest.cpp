// The setup window over the real settings: theme, CCLI target, resources folder and default background.
#include "app/TMainForm.h"
#include "controls/TPictureControl.h"
#include "data/TDM1.h"
#include "platform/Services.h"
#include "platform/TStyleManager.h"
#include "setup/TBackgroundEdit.h"
#include "setup/TSetupForm.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MainControls.h"
#include "tests/support/WidgetDriver.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// SetUp starts the application and shows the main window, since whileOpen opens SetupForm through
// MainForm's actSetup.
class SetupFormTest : public AppFixture {
protected:
    void SetUp() override {
        StartUp();
        ASSERT_NE(SetupForm, nullptr);
        ShowMainWindow();
    }
    QString stored(const char* key) const {
        return library
            ->Scalar(QStringLiteral("select ReferenceValue from QMRef where RefCode = ?"),
                     {QLatin1String(key)})
            .toString();
    }
    // Changes a setting behind the program's back, so a store that should not happen would show.
    void storeOutside(const char* key, const QString& value) const {
        library->Exec(QStringLiteral("update QMRef set ReferenceValue = ? where RefCode = ?"),
                      {value, QLatin1String(key)});
    }
    // "Setup"; the steps run while the window is open, then "Exit".
    static void whileOpen(const std::function<void()>& steps) {
        EXPECT_EQ(DriveModal(
                      SetupForm, [] { MainForm->actSetup->trigger(); },
                      [&] {
                          steps();
                          SetupForm->actExit->trigger();
                      }),
                  QString());
    }
    // Opens the background chooser with Button3 from inside the open setup window, runs the steps,
    // then closes the chooser with its own Exit, so it nests inside whileOpen.
    static void chooseBackground(const std::function<void()>& steps) {
        EXPECT_EQ(DriveModal(
                      BackgroundEdit, [] { SetupForm->Button3->click(); },
                      [&] {
                          steps();
                          BackgroundEdit->actExit->trigger();
                      }),
                  QString());
    }
    static QImage builtIn(int index) { return BackgroundEdit->BuiltIn(index)->Picture(); }
};

} // namespace

TEST_F(SetupFormTest, AThemeAppliesAtOnceAndIsStoredOnlyByChange) {
    // The real themes, back on the plain look afterwards.
    TStyleManager themes;
    // The real style manager is installed for this test's scope only. The restore object's
    // destructor switches back to the Windows style when the test ends, including after a failed
    // ASSERT.
    PlatformServices withThemes = Services();
    withThemes.Styles = &themes;
    const ScopedServices installed(withThemes);
    struct PlainLookAfterwards {
        TStyleManager& themes;
        ~PlainLookAfterwards() { themes.TrySetStyle(QStringLiteral("Windows")); }
    } restore{themes};
    const auto lightness = [](QWidget* window) {
        return window->palette().color(QPalette::Window).lightness();
    };

    SetupForm->SetupStyleSelect();
    EXPECT_EQ(SetupForm->StyleSelect->currentText(), QStringLiteral("Windows"));
    // A main window lighter than 180 before, and darker than 80 once the dark theme is picked, is
    // how the test tells the two looks apart.
    ASSERT_GT(lightness(MainForm), 180);
    whileOpen([&] {
        SetupForm->StyleSelect->setCurrentIndex(SetupForm->StyleSelect->findText(QStringLiteral("Obsidian")));
        // WaitUntil gives the style change time to reach both the open setup window and the main
        // window behind it.
        EXPECT_TRUE(WaitUntil([&] { return lightness(SetupForm) < 80; })) << "at once, in the open window";
        EXPECT_TRUE(WaitUntil([&] { return lightness(MainForm) < 80; })) << "and in every other";
    });
    EXPECT_EQ(themes.ActiveStyle(), QStringLiteral("Obsidian"));
    EXPECT_EQ(stored("APPEARANCE"), QStringLiteral("Windows")) << "closing stores nothing";

    // No entry selected: the empty name is no theme, and "Change" stores it as it is.
    whileOpen([] {
        // Index -1 leaves no current text, so SpeedButton1 is handed the empty name; the style
        // manager reports it missing and keeps the dark theme active.
        SetupForm->StyleSelect->setCurrentIndex(-1);
        SetupForm->SpeedButton1->click();
    });
    EXPECT_EQ(services.Messages.Errors, QStringList{QStringLiteral("Style '' not found")});
    EXPECT_EQ(themes.ActiveStyle(), QStringLiteral("Obsidian"));
    EXPECT_EQ(stored("APPEARANCE"), QString());
}

TEST_F(SetupFormTest, TheCCLITargetIsStoredTrimmedAndOnlyWhenChanged) {
    const QString target = DM1->CCLIforEdge();
    storeOutside("CCLIACCESS", QStringLiteral("changed elsewhere"));
    whileOpen([&] {
        EXPECT_EQ(SetupForm->Edit1->text(), target);
        // Spaces and a tab around the current target trim back to the target itself, which counts
        // as no change.
        SetupForm->Edit1->setText(QStringLiteral("  ") + target + QStringLiteral(" \t"));
        SetupForm->SpeedButton4->click();
        EXPECT_EQ(stored("CCLIACCESS"), QStringLiteral("changed elsewhere"))
            << "the trimmed text is unchanged";
        SetupForm->Edit1->setText(QStringLiteral(" https://example.org/songs\t"));
        SetupForm->SpeedButton4->click();
        // Text typed after the last Change is dropped on Exit, and the next opening shows the
        // stored target.
        SetupForm->Edit1->setText(QStringLiteral("typed and not stored"));
    });
    EXPECT_EQ(stored("CCLIACCESS"), QStringLiteral("https://example.org/songs"));
    EXPECT_EQ(DM1->CCLIforEdge(), QStringLiteral("https://example.org/songs"));
    whileOpen([] { EXPECT_EQ(SetupForm->Edit1->text(), QStringLiteral("https://example.org/songs")); });
}

// SpeedButton3 browses for a folder and fills only Edit2, while SpeedButton5 stores Edit2 both as
// PROGRAMDATA and in DM1. The second browse has no scripted answer left, so it is cancelled.
TEST_F(SetupFormTest, BrowsingFillsTheBoxAndChangeStoresTheFolder) {
    QTemporaryDir other;
    const QString before = DM1->DataLocation();
    services.Dialogs.Answers = {other.path()};
    whileOpen([&] {
        SetupForm->SpeedButton3->click();
        EXPECT_EQ(SetupForm->Edit2->text(), other.path());
        EXPECT_EQ(DM1->DataLocation(), before) << "browsing stores nothing";
        EXPECT_EQ(stored("PROGRAMDATA"), before);
        SetupForm->SpeedButton5->click();
        SetupForm->SpeedButton3->click(); // cancelled: the box keeps the folder
        EXPECT_EQ(SetupForm->Edit2->text(), other.path());
    });
    EXPECT_EQ(services.Dialogs.Captions, (QStringList{QString(), other.path()}))
        << "the first browse opens with an empty prompt, the next with the folder chosen";
    EXPECT_EQ(stored("PROGRAMDATA"), other.path());
    EXPECT_EQ(DM1->DataLocation(), other.path());
}

// Clicking a built-in without Save returns the unchanged name, so nothing is stored. Only after
// Save does BACKGROUND become SYSIMAGEImage8, which is then shown in the setup window, on the
// chooser's Default tab and in the main window's Image3.
TEST_F(SetupFormTest, ANewDefaultBackgroundIsStoredAndShownInThreePictures) {
    ASSERT_EQ(DM1->DefaultBackground(), QStringLiteral("SYSIMAGEImage4"));
    EXPECT_EQ(SetupForm->Image1->Picture(), builtIn(4));
    storeOutside("BACKGROUND", QStringLiteral("changed elsewhere"));
    whileOpen(
        [] { chooseBackground([] { QTest::mouseClick(BackgroundEdit->BuiltIn(2), Qt::LeftButton); }); });
    EXPECT_EQ(stored("BACKGROUND"), QStringLiteral("changed elsewhere")) << "the same name changes nothing";
    EXPECT_EQ(DM1->DefaultBackground(), QStringLiteral("SYSIMAGEImage4"));

    whileOpen([] {
        chooseBackground([] {
            QTest::mouseClick(BackgroundEdit->BuiltIn(8), Qt::LeftButton);
            BackgroundEdit->actSave->trigger();
        });
    });
    EXPECT_EQ(stored("BACKGROUND"), QStringLiteral("SYSIMAGEImage8"));
    EXPECT_EQ(DM1->DefaultBackground(), QStringLiteral("SYSIMAGEImage8"));
    for (TPictureControl* picture :
         {SetupForm->Image1, BackgroundEdit->Image11, MainControl<TPictureControl>("Image3")})
        EXPECT_EQ(picture->Picture(), builtIn(8)) << picture->objectName().toStdString();
}
