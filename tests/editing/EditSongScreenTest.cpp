// The edit song window over the real song list: the navigator, the bound fields and the background.
#include "app/TMainForm.h"
#include "controls/TDBFieldEdit.h"
#include "controls/TDBMemoEdit.h"
#include "controls/TDBNavigate.h"
#include "controls/TPictureControl.h"
#include "controls/TSideMenuFrame.h"
#include "data/TDM1.h"
#include "editing/TEditSongScreen.h"
#include "setup/TBackgroundEdit.h"
#include "tests/support/AppFixture.h"
#include "tests/support/WidgetDriver.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

namespace {

// TestLibrary::Song supplies every other field; only the background key is set here.
Song song(const QString& name, const QString& background) {
    Song s = TestLibrary::Song(name);
    s.Background = background;
    return s;
}

class EditSongScreenTest : public AppFixture {
protected:
    // Four songs, sorted by name so the navigator meets them in this order. They have no
    // background, built-in 3, built-in 7, and a file path that does not exist.
    EditSongScreenTest()
        : AppFixture({song(QStringLiteral("A Mighty Fortress"), QString()),
                      song(QStringLiteral("Be Still"), QStringLiteral("SYSIMAGEImage3")),
                      song(QStringLiteral("Cornerstone"), QStringLiteral("SYSIMAGEImage7")),
                      song(QStringLiteral("Deep Waters"), QStringLiteral("/no/such/folder/waters.jpg"))}) {}
    void SetUp() override {
        StartUp();
        ASSERT_NE(EditSongScreen, nullptr);
        ASSERT_TRUE(DM1->SongQuery->Active());
        // Every test begins on "A Mighty Fortress".
        DM1->SongQuery->First();
    }
    // "Edit Song"; the steps run while the window is open, then "Exit".
    static void whileOpen(const std::function<void()>& steps) {
        EXPECT_EQ(DriveModal(
                      EditSongScreen, [] { MainForm->actEdit->trigger(); },
                      [&] {
                          steps();
                          EditSongScreen->actExit->trigger();
                      }),
                  QString());
    }
    static void chooseBackground(const std::function<void()>& steps) {
        EXPECT_EQ(DriveModal(
                      BackgroundEdit, [] { EditSongScreen->Button3->click(); },
                      [&] {
                          steps();
                          BackgroundEdit->actExit->trigger();
                      }),
                  QString());
    }
    // Selecting a picture and then pressing the chooser's "Save" is what makes a choice take
    // effect.
    static void pick(int builtIn) {
        QTest::mouseClick(BackgroundEdit->BuiltIn(builtIn), Qt::LeftButton);
        BackgroundEdit->actSave->trigger();
    }
    static void navigate(TNavigateBtn button) {
        QTest::mouseClick(EditSongScreen->DBNavigate1->Button(button), Qt::LeftButton);
    }
    // This reads the query's current record, including values not yet posted.
    static QString current(const char* column) {
        return DM1->SongQuery->FieldByName(QLatin1String(column)).AsString();
    }
    // This reads the database directly, so it shows only what has been posted.
    QString stored(const QString& name) const {
        return library->Scalar(QStringLiteral("select Background from Songs where Name = ?"), {name})
            .toString();
    }
    static QImage builtIn(int index) { return BackgroundEdit->BuiltIn(index)->Picture(); }
};

} // namespace

TEST_F(EditSongScreenTest, TheNavigatorIsFlatWithoutInsertAndRefresh) {
    TDBNavigate* navigator = EditSongScreen->DBNavigate1;
    EXPECT_EQ(navigator->parentWidget(), EditSongScreen->Frame->Panel1);
    // The navigator sits in the side frame's Panel1 at a fixed 232 by 25 size.
    EXPECT_EQ(navigator->size(), QSize(232, 25));
    EXPECT_TRUE(navigator->Flat());
    for (TNavigateBtn hidden : {TNavigateBtn::nbInsert, TNavigateBtn::nbRefresh})
        EXPECT_FALSE(navigator->VisibleButtons().contains(hidden));
    // Two of the navigator's buttons are hidden and eight stay visible.
    EXPECT_EQ(navigator->VisibleButtons().size(), 8);
    EXPECT_FALSE(navigator->Button(TNavigateBtn::nbNext)->DarkBackground);
    EXPECT_EQ(EditSongScreen->DBFieldEdit1->text(), QStringLiteral("A Mighty Fortress"));
}

TEST_F(EditSongScreenTest, TheBackgroundButtonStoresOnlyAChangeAndStoresItAtOnce) {
    whileOpen([this] {
        // No background: an empty picture. The fourth picture and "Save": stored and posted at once.
        EXPECT_FALSE(EditSongScreen->Image1->HasPicture());
        chooseBackground([] { pick(4); });
        EXPECT_EQ(stored(QStringLiteral("A Mighty Fortress")), QStringLiteral("SYSIMAGEImage4"));
        // The chosen background was posted, not left pending in an edit.
        EXPECT_EQ(DM1->SongQuery->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(EditSongScreen->Image1->Picture(), builtIn(4));

        // A resolvable background, the chooser closed without "Save": nothing stored.
        navigate(TNavigateBtn::nbNext);
        EXPECT_EQ(EditSongScreen->Image1->Picture(), builtIn(3));
        // Picture 9 is clicked but not saved, so Be Still keeps Image3 in the database.
        chooseBackground([] { QTest::mouseClick(BackgroundEdit->BuiltIn(9), Qt::LeftButton); });
        EXPECT_EQ(stored(QStringLiteral("Be Still")), QStringLiteral("SYSIMAGEImage3"));
        EXPECT_EQ(DM1->SongQuery->State(), TDataSetState::dsBrowse);

        // A background file deleted since: the choice left from before differs, so it is stored.
        navigate(TNavigateBtn::nbLast);
        // The missing file resolves to no picture.
        EXPECT_FALSE(EditSongScreen->Image1->HasPicture());
        chooseBackground([] {});
        // The choice left in the chooser is Be Still's Image3. Neither the unsaved click on
        // picture 9 nor the earlier pick of 4 becomes Deep Waters' background.
        EXPECT_EQ(stored(QStringLiteral("Deep Waters")), QStringLiteral("SYSIMAGEImage3"));
    });
}

TEST_F(EditSongScreenTest, MovesShowThePictureOfTheSongReached) {
    whileOpen([] {
        EXPECT_FALSE(EditSongScreen->Image1->HasPicture());
        navigate(TNavigateBtn::nbNext);
        EXPECT_EQ(current("Name"), QStringLiteral("Be Still"));
        EXPECT_EQ(EditSongScreen->Image1->Picture(), builtIn(3));
        navigate(TNavigateBtn::nbNext);
        EXPECT_EQ(EditSongScreen->Image1->Picture(), builtIn(7));
        // Going back to the first song clears the picture again, because that song has no
        // background.
        navigate(TNavigateBtn::nbFirst);
        EXPECT_FALSE(EditSongScreen->Image1->HasPicture());
    });
    // A move made from outside while the window is closed shows at the next opening.
    DM1->SongQuery->Locate(QStringLiteral("Name"), QStringLiteral("Cornerstone"));
    whileOpen([] {
        EXPECT_EQ(EditSongScreen->DBFieldEdit1->text(), QStringLiteral("Cornerstone"));
        EXPECT_EQ(EditSongScreen->Image1->Picture(), builtIn(7));
    });
    // Closing the window does not move the query back.
    EXPECT_EQ(current("Name"), QStringLiteral("Cornerstone")) << "the song reached stays current";
}

TEST_F(EditSongScreenTest, F5AppendsAnEmptySongAndKeepsThePicture) {
    const int before = library->Scalar(QStringLiteral("select count(*) from Songs")).toInt();
    whileOpen([this] {
        navigate(TNavigateBtn::nbNext);
        ASSERT_EQ(EditSongScreen->Image1->Picture(), builtIn(3));
        EditSongScreen->DBFieldEdit1->setFocus();
        // F5 in the name field starts an insert with empty fields.
        QTest::keyClick(EditSongScreen->DBFieldEdit1, Qt::Key_F5);
        EXPECT_EQ(DM1->SongQuery->State(), TDataSetState::dsInsert);
        EXPECT_EQ(EditSongScreen->DBFieldEdit1->text(), QString());
        // The picture is not cleared by the insert.
        EXPECT_EQ(EditSongScreen->Image1->Picture(), builtIn(3)) << "until the next move or opening";
        QTest::keyClicks(EditSongScreen->DBFieldEdit1, QStringLiteral("Zion"));
        // F2 posts the new row, and the query returns to browse.
        QTest::keyClick(EditSongScreen->DBFieldEdit1, Qt::Key_F2);
        EXPECT_EQ(DM1->SongQuery->State(), TDataSetState::dsBrowse);
    });
    // Exactly one row was added, and it carries the typed name.
    EXPECT_EQ(library->Scalar(QStringLiteral("select count(*) from Songs")).toInt(), before + 1);
    EXPECT_EQ(library->Scalar(QStringLiteral("select count(*) from Songs where Name = 'Zion'")).toInt(), 1);
}

// Two operators edit the same song at once: the later post is refused and the words typed stay in the window.
TEST_F(EditSongScreenTest, AnEditOfASongAnotherProgramChangedIsRefusedAndTheTypedWordsStay) {
    whileOpen([this] {
        EditSongScreen->DBMemoEdit2->setFocus();
        // Typing into the bound verses memo puts the query into edit.
        QTest::keyClicks(EditSongScreen->DBMemoEdit2, QStringLiteral(" and mine"));
        const QString typed = EditSongScreen->DBMemoEdit2->toPlainText();
        // The database row changes behind the open edit, as another program would change it.
        library->Exec(QStringLiteral("update Songs set Verses = 'Verse 1\nChanged elsewhere' where Name = ?"),
                      {QStringLiteral("A Mighty Fortress")});
        // The post is refused. The error names the column that changed elsewhere.
        navigate(TNavigateBtn::nbPost);
        EXPECT_EQ(services.Messages.Errors,
                  QStringList{"This song was changed by another program since you opened it. Changed there: "
                              "Verses."});
        EXPECT_EQ(EditSongScreen->DBMemoEdit2->toPlainText(), typed);
        // The edit stays open with the typed words, so nothing is lost.
        EXPECT_EQ(DM1->SongQuery->State(), TDataSetState::dsEdit);
        EXPECT_EQ(library
                      ->Scalar(QStringLiteral("select Verses from Songs where Name = ?"),
                               {QStringLiteral("A Mighty Fortress")})
                      .toString(),
                  QStringLiteral("Verse 1\nChanged elsewhere"));
        // Cancel shows the other program's words.
        navigate(TNavigateBtn::nbCancel);
        EXPECT_EQ(EditSongScreen->DBMemoEdit2->toPlainText(), QStringLiteral("Verse 1\nChanged elsewhere"));
    });
}
