/*
 * These tests cover the new-song window against a library seeded with one song, "Amazing Grace".
 * The window's Paste splits the fake clipboard through SplitCCLIText, and Clear empties the
 * fields. Save adds a row whose key comes from MainSys, posts any pending edit of the song list
 * first, and reports failures through services.Messages.Errors. The window keeps its fields
 * between openings, so Clone and then New show the same text. CCLI hands a target to
 * services.Desktop, and an end-to-end test drives the main window's side menu and checks the song
 * grid.
 */
#include "app/TMainForm.h"
#include "controls/TSideMenuFrame.h"
#include "data/TDM1.h"
#include "editing/CCLIPaste.h"
#include "editing/TNewSongScreen.h"
#include "tests/support/AppFixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

const QString CopiedSong =
    QStringList{
        "Be Thou My Vision",
        "Verse 1",
        "Be Thou my vision O Lord of my heart",
        "",
        "Verse 2",
        "Be Thou my wisdom\u00a0and Thou my true word",
        "",
        "CCLI Song # 30639",
        "Eleanor Hull | Mary Byrne",
        "Words: Public Domain",
        "For use solely under the terms of use.",
        "CCLI Licence # 11223344",
    }
        .join(QStringLiteral("\r\n"));

Song original() {
    return Song{QStringLiteral("Amazing Grace"),
                QStringLiteral("CCLI Song # 22025"),
                QStringLiteral("John Newton"),
                QStringLiteral("CCLI Licence # 1"),
                QStringLiteral("Public Domain\nLine two"),
                QStringLiteral("Verse 1\nAmazing grace"),
                QStringLiteral("SYSIMAGEImage3")};
}

class NewSongScreenTest : public AppFixture {
protected:
    // The seeded song holds key 1, so the first song saved in a test gets key 2.
    NewSongScreenTest() : AppFixture({original()}) {}
    void SetUp() override {
        StartUp();
        ASSERT_NE(NewSongScreen, nullptr);
        ASSERT_TRUE(DM1->SongQuery->Active());
    }

    // The values the window currently shows, read back as one Song.
    static Song shown() { return NewSongScreen->Fields(); }
    // This finds the side-menu button whose default action is the given action, so clicks go
    // through the real button. It returns null when no button carries that action.
    static QToolButton* sideButton(QWidget* window, QAction* action) {
        for (auto* button : window->findChildren<QToolButton*>())
            if (button->defaultAction() == action)
                return button;
        return nullptr;
    }
    // One stored column of the song with the key.
    QVariant stored(int id, const char* column) const {
        // The column name is inserted into the SQL, and the key is bound as a parameter. The
        // result stays a QVariant so tests can tell NULL from an empty text.
        return library->Scalar(QStringLiteral("select %1 from Songs where ID = ?").arg(QLatin1String(column)),
                               {id});
    }
    int songCount() const { return library->Scalar(QStringLiteral("select count(*) from Songs")).toInt(); }
    // Runs the check inside the modal loop of the window the command opens, then closes that window.
    template <typename Check> void whileOpen(QAction* command, Check check) {
        bool ran = false;
        // A zero-delay timer fires only once the command's modal loop is running. If some other
        // window is modal, that window is closed, the check is skipped, and ran stays false.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != NewSongScreen) {
                if (modal)
                    modal->close();
                return;
            }
            check();
            ran = true;
            // Clicking Exit ends the modal loop, so the trigger on the next line returns.
            QTest::mouseClick(sideButton(NewSongScreen, NewSongScreen->actExit), Qt::LeftButton);
        });
        command->trigger();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(NewSongScreen->isVisible());
    }
};

// Six fields are compared; Background is left out.
void expectFields(const Song& got, const Song& expected) {
    EXPECT_EQ(got.Name, expected.Name);
    EXPECT_EQ(got.Label, expected.Label);
    EXPECT_EQ(got.Author, expected.Author);
    EXPECT_EQ(got.Licence, expected.Licence);
    EXPECT_EQ(got.Copyright, expected.Copyright);
    EXPECT_EQ(got.Verses, expected.Verses);
}

} // namespace

TEST_F(NewSongScreenTest, TheWindowListsItsFieldsAndCommands) {
    EXPECT_EQ(NewSongScreen->windowTitle(), QStringLiteral("New Song Screen"));
    QStringList labels;
    // The labels are compared in this order against the expected captions.
    for (QLabel* label : {NewSongScreen->Label1, NewSongScreen->Label2, NewSongScreen->Label3,
                          NewSongScreen->Label4, NewSongScreen->Label5})
        labels << label->text();
    EXPECT_EQ(labels, (QStringList{"Song Name", "Song Label", "Author", "Copyright", "Licence"}));
    QStringList buttons;
    // The side-menu buttons are listed in child order, which is the order the menu shows.
    for (QToolButton* button : NewSongScreen->Frame->CategoryButtons1->findChildren<QToolButton*>())
        buttons << button->defaultAction()->text();
    EXPECT_EQ(buttons, (QStringList{"&Exit", "CCLI", "Paste CCLI", "Clear", "Save"}));
    EXPECT_EQ(NewSongScreen->actSave->toolTip(), QStringLiteral("Save Song"));
    EXPECT_EQ(NewSongScreen->actExit->statusTip(), QStringLiteral("Exit Application"));
}

TEST_F(NewSongScreenTest, OpeningFocusesTheNameAndKeepsWhatTheFieldsHeld) {
    NewSongScreen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(NewSongScreen));
    EXPECT_EQ(NewSongScreen->focusWidget(), NewSongScreen->Edit1);
    QTest::keyClicks(NewSongScreen->Edit1, QStringLiteral("Typed by hand"));
    QTest::keyClicks(NewSongScreen->Memo1, QStringLiteral("Verse 1"));
    // Focus is moved away before closing, so finding it on Edit1 at the second opening shows that
    // opening sets it.
    NewSongScreen->Memo1->setFocus();
    QTest::mouseClick(sideButton(NewSongScreen, NewSongScreen->actExit), Qt::LeftButton);
    ASSERT_FALSE(NewSongScreen->isVisible());

    NewSongScreen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(NewSongScreen));
    EXPECT_EQ(NewSongScreen->focusWidget(), NewSongScreen->Edit1);
    // The fields keep what was typed across closing and reopening.
    EXPECT_EQ(NewSongScreen->Edit1->text(), QStringLiteral("Typed by hand"));
    EXPECT_EQ(NewSongScreen->Memo1->toPlainText(), QStringLiteral("Verse 1"));
    NewSongScreen->close();
}

TEST_F(NewSongScreenTest, PasteSplitsTheClipboardAndClearEmptiesEveryField) {
    services.Desktop.Clipboard = CopiedSong;
    NewSongScreen->actPaste->trigger();
    // The shown fields equal what SplitCCLIText makes of the same text.
    expectFields(shown(), SplitCCLIText(CopiedSong));
    EXPECT_EQ(NewSongScreen->Edit2->text(), QStringLiteral("CCLI Song # 30639"));
    EXPECT_EQ(NewSongScreen->Memo2->toPlainText(),
              QStringLiteral("Words: Public Domain\nFor use solely under the terms of use."));

    // A clipboard without text pastes the empty text: every earlier field is gone.
    services.Desktop.Clipboard = QString();
    NewSongScreen->actPaste->trigger();
    expectFields(shown(), Song{"", "", "", "", "", ""});

    // The fields are filled directly so that Clear has something to empty.
    NewSongScreen->SetFields(SplitCCLIText(CopiedSong));
    NewSongScreen->actClear->trigger();
    expectFields(shown(), Song{"", "", "", "", "", ""});
    EXPECT_TRUE(services.Messages.Errors.isEmpty());
}

TEST_F(NewSongScreenTest, SaveTwiceAddsTwoSongsWithConsecutiveKeysInTheirPlaceInTheList) {
    TQuery& songs = *DM1->SongQuery;
    services.Desktop.Clipboard = CopiedSong;
    NewSongScreen->actPaste->trigger();
    NewSongScreen->actSave->trigger();
    ASSERT_TRUE(services.Messages.Errors.isEmpty()) << services.Messages.Errors.join(u'\n').toStdString();
    EXPECT_EQ(songs.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    // The new row is the second record because the list is sorted by name, after "Amazing Grace".
    EXPECT_EQ(songs.RecNo(), 2); // after "Amazing Grace"
    EXPECT_EQ(NewSongScreen->StatusLine->text(), QStringLiteral("Added 'Be Thou My Vision'"));

    // Only the name changes, so the second song repeats the rest of the pasted fields.
    NewSongScreen->Edit1->setText(QStringLiteral("Abide With Me"));
    NewSongScreen->actSave->trigger();
    ASSERT_TRUE(services.Messages.Errors.isEmpty());
    EXPECT_EQ(songs.FieldByName(QStringLiteral("ID")).AsInteger(), 3);
    EXPECT_EQ(songs.RecNo(), 1); // sorted before "Amazing Grace"
    EXPECT_EQ(NewSongScreen->StatusLine->text(), QStringLiteral("Added 'Abide With Me'"));
    EXPECT_EQ(songs.State(), TDataSetState::dsBrowse);
    QStringList order;
    for (int row = 0; row < songs.RecordCount(); ++row)
        order << songs.ValueAt(row, songs.FieldIndex(QStringLiteral("Name"))).toString();
    EXPECT_EQ(order, (QStringList{"Abide With Me", "Amazing Grace", "Be Thou My Vision"}));

    // Stored as shown, the memos with their line breaks, and the window keeps its fields.
    EXPECT_EQ(library->Scalar(QStringLiteral("select NextKey from MainSys where Code = 'Song'")).toInt(), 3);
    const Song pasted = SplitCCLIText(CopiedSong);
    for (int id : {2, 3}) {
        EXPECT_EQ(stored(id, "Label").toString(), pasted.Label);
        EXPECT_EQ(stored(id, "Author").toString(), pasted.Author);
        EXPECT_EQ(stored(id, "Licence").toString(), pasted.Licence);
        EXPECT_EQ(stored(id, "Copyright").toString(), pasted.Copyright);
        EXPECT_EQ(stored(id, "Verses").toString(), pasted.Verses);
        // A new song is stored with a NULL background.
        EXPECT_TRUE(stored(id, "Background").isNull());
    }
    EXPECT_TRUE(pasted.Verses.contains(QChar(0xa0))) << "no-break spaces survive the memo";
    EXPECT_EQ(stored(2, "Name").toString(), QStringLiteral("Be Thou My Vision"));
    EXPECT_EQ(stored(3, "Name").toString(), QStringLiteral("Abide With Me"));
    EXPECT_EQ(NewSongScreen->Edit1->text(), QStringLiteral("Abide With Me"));

    // Both are found by the title finder.
    DM1->FindSongs(QStringLiteral("thou my"));
    EXPECT_EQ(songs.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    DM1->FindSongs(QStringLiteral("abide"));
    EXPECT_EQ(songs.FieldByName(QStringLiteral("ID")).AsInteger(), 3);
}

TEST_F(NewSongScreenTest, SavingEmptyFieldsStoresEmptyTexts) {
    // With every field empty, Save still stores a row.
    NewSongScreen->actClear->trigger();
    NewSongScreen->actSave->trigger();
    ASSERT_TRUE(services.Messages.Errors.isEmpty());
    EXPECT_EQ(songCount(), 2);
    for (const char* column : {"Name", "Label", "Author", "Licence", "Copyright", "Verses"}) {
        // Each column holds an empty text, not NULL.
        EXPECT_FALSE(stored(2, column).isNull()) << column;
        EXPECT_EQ(stored(2, column).toString(), QString()) << column;
    }
    // The empty name sorts before "Amazing Grace", so the empty-text search lands on key 2.
    DM1->FindSongs(QString());
    EXPECT_EQ(DM1->SongQuery->FieldByName(QStringLiteral("ID")).AsInteger(), 2) << "first by name";
}

TEST_F(NewSongScreenTest, SavePostsAPendingEditOfTheSongListFirst) {
    TQuery& songs = *DM1->SongQuery;
    // The seeded song is left in edit with a changed author that has not been posted.
    songs.Edit();
    songs.FieldByName(QStringLiteral("Author")).SetAsString(QStringLiteral("J. Newton"));
    NewSongScreen->Edit1->setText(QStringLiteral("Be Still"));
    NewSongScreen->actSave->trigger();
    ASSERT_TRUE(services.Messages.Errors.isEmpty());
    // Save posted the pending author change before adding the new song.
    EXPECT_EQ(stored(1, "Author").toString(), QStringLiteral("J. Newton"));
    EXPECT_EQ(stored(2, "Name").toString(), QStringLiteral("Be Still"));
}

TEST_F(NewSongScreenTest, WithoutAKeySaveStoresNothingAndReports) {
    // With no MainSys rows, no key can be handed out.
    library->Exec(QStringLiteral("delete from MainSys"));
    services.Desktop.Clipboard = CopiedSong;
    NewSongScreen->actPaste->trigger();
    NewSongScreen->actSave->trigger();
    // Nothing is added, the list returns to browse, and the pasted fields stay for another try.
    EXPECT_EQ(services.Messages.Errors, QStringList{"Unable to set New Record"});
    EXPECT_TRUE(NewSongScreen->StatusLine->text().isEmpty()) << "nothing was added";
    EXPECT_EQ(songCount(), 1);
    EXPECT_EQ(DM1->SongQuery->RecordCount(), 1);
    EXPECT_EQ(DM1->SongQuery->State(), TDataSetState::dsBrowse);
    expectFields(shown(), SplitCCLIText(CopiedSong));
}

TEST_F(NewSongScreenTest, ARefusedSaveIsReportedAndLeavesNoRowInTheList) {
    // The trigger aborts every insert into Songs with its own message.
    library->Exec(QStringLiteral("create trigger RefuseSongs before insert on Songs begin select "
                                 "raise(abort, 'songs are locked'); end"));
    NewSongScreen->Edit1->setText(QStringLiteral("Be Still"));
    NewSongScreen->actSave->trigger();
    ASSERT_EQ(services.Messages.Errors.size(), 1) << services.Messages.Errors.join(u'\n').toStdString();
    // The reported error carries the database's message.
    EXPECT_TRUE(services.Messages.Errors[0].contains(QStringLiteral("songs are locked")))
        << services.Messages.Errors[0].toStdString();
    EXPECT_EQ(songCount(), 1);
    EXPECT_EQ(DM1->SongQuery->RecordCount(), 1);
    EXPECT_EQ(DM1->SongQuery->State(), TDataSetState::dsBrowse);
    // The refused row is gone, and the current record is the seeded song again.
    EXPECT_EQ(DM1->SongQuery->FieldByName(QStringLiteral("Name")).AsString(),
              QStringLiteral("Amazing Grace"));
    EXPECT_EQ(NewSongScreen->Edit1->text(), QStringLiteral("Be Still"));

    // Once the database takes songs again, the same fields save.
    library->Exec(QStringLiteral("drop trigger RefuseSongs"));
    NewSongScreen->actSave->trigger();
    // The second Save succeeds and adds no new error.
    EXPECT_EQ(services.Messages.Errors.size(), 1);
    EXPECT_EQ(songCount(), 2);
}

TEST_F(NewSongScreenTest, CloneThenSaveAddsACopyAndLeavesTheOriginal) {
    const Song song = original();
    whileOpen(MainForm->actClone, [&] {
        // Clone copies every text field and appends " - Copy" to the name.
        expectFields(shown(), Song{song.Name + " - Copy", song.Label, song.Author, song.Licence,
                                   song.Copyright, song.Verses});
        QTest::mouseClick(sideButton(NewSongScreen, NewSongScreen->actSave), Qt::LeftButton);
    });
    ASSERT_TRUE(services.Messages.Errors.isEmpty());
    ASSERT_EQ(songCount(), 2);
    EXPECT_EQ(stored(1, "Name").toString(), song.Name);
    EXPECT_EQ(stored(1, "Verses").toString(), song.Verses);
    EXPECT_EQ(stored(1, "Background").toString(), song.Background);
    EXPECT_EQ(stored(2, "Name").toString(), QStringLiteral("Amazing Grace - Copy"));
    EXPECT_EQ(stored(2, "Copyright").toString(), song.Copyright);
    EXPECT_EQ(stored(2, "Verses").toString(), song.Verses);
    // The copy gets a NULL background while the original keeps its own.
    EXPECT_TRUE(stored(2, "Background").isNull()) << "the background is not carried over";

    // "New Song" right after shows the cloned fields.
    whileOpen(MainForm->actNew, [] { EXPECT_EQ(NewSongScreen->Edit1->text(), "Amazing Grace - Copy"); });
}

TEST_F(NewSongScreenTest, CCLIOpensTheAccessTargetThroughTheDesktop) {
    // The target is a text with quotes, a semicolon and shell words in it.
    DM1->SetCCLIforEdge(QStringLiteral("https://songs.example.org/search?q=grace&x=\"; rm -rf ~\""));
    NewSongScreen->actCCLI->trigger();
    // The target reaches the desktop service as exactly one string, unchanged.
    EXPECT_EQ(services.Desktop.Opened,
              QStringList{QStringLiteral("https://songs.example.org/search?q=grace&x=\"; rm -rf ~\"")});

    // An empty target opens nothing and reports no error.
    DM1->SetCCLIforEdge(QString());
    NewSongScreen->actCCLI->trigger();
    EXPECT_EQ(services.Desktop.Opened.size(), 1) << "an empty target opens nothing";
    EXPECT_TRUE(services.Messages.Errors.isEmpty());
}

// The operator's way: "New Song" from the main window's side menu, paste, save, close, and the song is the
// current row of the main window's song grid.
TEST_F(NewSongScreenTest, EndToEndNewSongPastedAndSavedShowsInTheSongGrid) {
    ShowMainWindow();
    services.Desktop.Clipboard = CopiedSong;
    QToolButton* newSong = sideButton(MainForm, MainForm->actNew);
    ASSERT_NE(newSong, nullptr);
    bool ran = false;
    // The timer runs inside the modal loop started by the click below. It clicks Paste, Save and
    // Exit through the real side-menu buttons, and closes any other modal window instead.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == NewSongScreen) {
            QTest::mouseClick(sideButton(NewSongScreen, NewSongScreen->actPaste), Qt::LeftButton);
            QTest::mouseClick(sideButton(NewSongScreen, NewSongScreen->actSave), Qt::LeftButton);
            ran = true;
            QTest::mouseClick(sideButton(NewSongScreen, NewSongScreen->actExit), Qt::LeftButton);
        } else if (modal) {
            modal->close();
        }
    });
    QTest::mouseClick(newSong, Qt::LeftButton);
    ASSERT_TRUE(ran);
    ASSERT_TRUE(services.Messages.Errors.isEmpty()) << services.Messages.Errors.join(u'\n').toStdString();

    // The grid is found by its object name.
    auto* grid = MainForm->findChild<QAbstractItemView*>(QStringLiteral("DBColGrid1"));
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->model(), nullptr);
    const QAbstractItemModel& model = *grid->model();
    // A row's cells are joined with "|", so the name can be found in whichever column shows it.
    const auto rowText = [&model](int row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.data(model.index(row, column)).toString();
        return cells.join(u'|');
    };
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_TRUE(rowText(0).contains(QStringLiteral("Amazing Grace"))) << rowText(0).toStdString();
    EXPECT_TRUE(rowText(1).contains(QStringLiteral("Be Thou My Vision"))) << rowText(1).toStdString();
    // The grid's current row may update only after further events, so the test waits for it.
    EXPECT_TRUE(WaitUntil([grid] { return grid->currentIndex().row() == 1; })) << "the new song is current";
}
