// The schedule entry editor run by the main window's "Shd Song" on the real schedule list.
#include "app/TMainForm.h"
#include "controls/TPictureControl.h"
#include "editing/TEditScheduleSong.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/TScheduleList.h"
#include "setup/TBackgroundEdit.h"
#include "tests/support/AppFixture.h"
#include "tests/support/WidgetDriver.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The song entry most tests start from. Its fields are separated by "#D", and "\r\nEOF" follows
// the last field. As SplitSongEntry reads it in the tests below, index 2 is the background key and
// index 3 the name.
const QString SongEntry = QStringLiteral("0#D7#DSYSIMAGEImage3#DAmazing Grace#DVerse 1\r\nAmazing grace\r\n"
                                         "Chorus\r\nMy chains are gone#DJohn Newton, Public Domain\r\nEOF");

// Each test starts the application through StartUp. The editor and the background chooser are the
// application's shared windows, so changes made through them go to the real schedule list.
class EditScheduleSongTest : public AppFixture {
protected:
    void SetUp() override {
        StartUp();
        // Both windows are asserted here because every helper below dereferences them without
        // checking.
        ASSERT_NE(EditScheduleSong, nullptr);
        ASSERT_NE(BackgroundEdit, nullptr);
    }
    // The main window's schedule list. Its ListBox1 current row decides which entry "Shd Song"
    // opens.
    TScheduleList& schedule() { return *MainForm->ScheduleList; }
    void select(int row) { schedule().ListBox1->setCurrentRow(row); }
    // "Shd Song"; the steps run while the editor is open, then "Exit". False when the editor did not open.
    bool edit(const std::function<void()>& steps) {
        // This is set only inside the modal callback, so it stays false when actEdsch refuses to
        // open the editor.
        bool opened = false;
        DriveModal(
            EditScheduleSong, [] { MainForm->actEdsch->trigger(); },
            [&] {
                opened = true;
                steps();
                // "Exit" ends the editor's modal loop, so the trigger inside DriveModal returns.
                // Only what the steps stored through "Save" or the chooser reaches the entry.
                EditScheduleSong->actExit->trigger();
            });
        return opened;
    }
    // "Background" in the editor; the steps run while the chooser is open, then "Exit".
    void chooseBackground(const std::function<void()>& steps) {
        // This is called from inside edit's steps. The chooser opens modally over the still-open
        // editor, through the editor's Button3.
        EXPECT_EQ(DriveModal(
                      BackgroundEdit, [] { EditScheduleSong->Button3->click(); },
                      [&] {
                          steps();
                          BackgroundEdit->actExit->trigger();
                      }),
                  QString());
    }
    // Clicking a built-in picture only selects it in the chooser. The tests follow it with the
    // chooser's "Save" when the choice must take effect.
    static void clickBuiltIn(int index) { QTest::mouseClick(BackgroundEdit->BuiltIn(index), Qt::LeftButton); }
};

} // namespace

TEST_F(EditScheduleSongTest, LeavesAloneNoSelectionAndMediaEntries) {
    const QString audio = ScheduleEntry::MakeAudioEntry(QStringLiteral("hymn.mp3"), ResourcesFolder());
    const QString video = ScheduleEntry::MakeVideoEntry(QStringLiteral("intro.mp4"), ResourcesFolder());
    const QString slides =
        ScheduleEntry::MakePowerPointEntry(QStringLiteral("notices.pptx"), ResourcesFolder());
    // Row 0 is a song; rows 1 to 3 are the audio, video and PowerPoint entries, and the editor
    // must refuse each of them.
    schedule().SetEntries({SongEntry, audio, video, slides});
    // With no current row, "Shd Song" has nothing to open.
    schedule().ListBox1->clearSelection();
    EXPECT_FALSE(edit([] {})) << "no entry selected";
    for (int row = 1; row <= 3; ++row) {
        select(row);
        EXPECT_FALSE(edit([] {})) << row;
    }
    // Every refusal leaves all four entries exactly as they were.
    EXPECT_EQ(schedule().Entries(), (QStringList{SongEntry, audio, video, slides}));
}

TEST_F(EditScheduleSongTest, ShowsTheEntryAndGivesItBackUnchangedWithoutSave) {
    // Line feeds alone: closing without "Save" must not even normalise them.
    const QString entry = QStringLiteral("0#D7#DSYSIMAGEImage3#DBe Still#DVerse 1\nBe still#D \r\nEOF");
    schedule().SetEntries({SongEntry, entry});
    select(1);
    ASSERT_TRUE(edit([] {
        EXPECT_EQ(EditScheduleSong->Edit1->text(), QStringLiteral("Be Still"));
        EXPECT_EQ(EditScheduleSong->Memo1->toPlainText(), QStringLiteral("Verse 1\nBe still"));
        EXPECT_EQ(EditScheduleSong->Memo2->toPlainText(), QStringLiteral(" "));
        // The key SYSIMAGEImage3 resolves to the same picture the chooser shows as its Image3.
        EXPECT_EQ(EditScheduleSong->Image1->Picture(), BackgroundEdit->Image3->Picture());
        EditScheduleSong->Edit1->setText(QStringLiteral("Typed, never saved"));
    }));
    // The edited name and the bare line feeds come back untouched.
    EXPECT_EQ(schedule().Entries(), (QStringList{SongEntry, entry}));
    EXPECT_EQ(schedule().ListBox1->currentRow(), 1) << "the entry stays selected";
}

TEST_F(EditScheduleSongTest, SaveAndClearRebuildTheEntry) {
    struct Case {
        const char* name;
        std::function<void()> steps;
        QString expected;
    };
    // Each case starts again from SongEntry, so the cases do not depend on one another.
    const Case cases[] = {
        {"Save without changes", [] { EditScheduleSong->actSave->trigger(); }, SongEntry},
        {"Clear then Save",
         [] {
             EditScheduleSong->actClear->trigger();
             EXPECT_EQ(EditScheduleSong->GetSource(), SongEntry) << "Clear alone changes no field";
             EditScheduleSong->actSave->trigger();
         },
         QStringLiteral("0#D7#DSYSIMAGEImage3#D#D#D\r\nEOF")},
        {"typed text with a separator",
         [] {
             EditScheduleSong->Edit1->setText(QStringLiteral("Grace#DGlory"));
             // Ctrl+End moves the cursor past the last verse line, so Return and the typed text
             // add a new final line. The saved verses use "\r\n" between all lines.
             QTest::keyClick(EditScheduleSong->Memo1, Qt::Key_End, Qt::ControlModifier);
             QTest::keyClick(EditScheduleSong->Memo1, Qt::Key_Return);
             QTest::keyClicks(EditScheduleSong->Memo1, QStringLiteral("Last line"));
             EditScheduleSong->actSave->trigger();
         },
         QStringLiteral("0#D7#DSYSIMAGEImage3#DGrace#DGlory#DVerse 1\r\nAmazing grace\r\nChorus\r\nMy chains "
                        "are gone\r\nLast line#DJohn Newton, Public Domain\r\nEOF")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        schedule().SetEntries({SongEntry});
        select(0);
        ASSERT_TRUE(edit(c.steps));
        EXPECT_EQ(schedule().Entry(0), c.expected);
    }
    // Read again, the typed separator splits the name.
    const QStringList fields = ScheduleEntry::SplitSongEntry(schedule().Entry(0));
    EXPECT_EQ(fields[3], QStringLiteral("Grace"));
    EXPECT_EQ(fields[4], QStringLiteral("Glory"));
    // The caption takes field 3, so the list shows only "Grace".
    EXPECT_EQ(schedule().ListBox1->item(0)->data(TScheduleList::CaptionRole).toString(),
              QStringLiteral("Grace"))
        << "the schedule shows the new name";
}

TEST_F(EditScheduleSongTest, ABackgroundChangeWithoutSaveKeepsTheOldText) {
    schedule().SetEntries({SongEntry});
    select(0);
    ASSERT_TRUE(edit([this] {
        EditScheduleSong->Edit1->setText(QStringLiteral("A new name, never saved"));
        chooseBackground([] {
            // Picture 6 is picked and saved in the chooser, while the editor itself is left with
            // "Exit".
            clickBuiltIn(6);
            BackgroundEdit->actSave->trigger();
        });
        EXPECT_EQ(EditScheduleSong->Image1->Picture(), BackgroundEdit->Image6->Picture());
    }));
    QString expected = SongEntry;
    // The expected entry differs from SongEntry only in the background key. The typed name is
    // dropped because the editor was not saved.
    expected.replace(QStringLiteral("SYSIMAGEImage3"), QStringLiteral("SYSIMAGEImage6"));
    EXPECT_EQ(schedule().Entry(0), expected);
}

TEST_F(EditScheduleSongTest, AnUnresolvableBackgroundTakesTheChoiceLeftFromBefore) {
    // A Bible entry's background is a single blank, which resolves to nothing.
    const QString bible =
        ScheduleEntry::MakeBibleEntry(QStringLiteral("John 3:16"), QStringLiteral("For God"));
    schedule().SetEntries({bible});
    // This sets the chooser's current choice to Image8 before the editor opens.
    BackgroundEdit->SetUseImage(QStringLiteral("SYSIMAGEImage8"));
    select(0);
    ASSERT_TRUE(edit([this] {
        // The blank background of the Bible entry resolves to no picture.
        EXPECT_FALSE(EditScheduleSong->Image1->HasPicture());
        // The chooser is closed without "Save". Image8 still becomes the entry's background and
        // the editor's picture.
        chooseBackground([] {});
    }));
    EXPECT_EQ(ScheduleEntry::SplitSongEntry(schedule().Entry(0))[2], QStringLiteral("SYSIMAGEImage8"));
    EXPECT_EQ(EditScheduleSong->Image1->Picture(), BackgroundEdit->Image8->Picture());
}
