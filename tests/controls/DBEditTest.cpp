/*
 * Binds a single-line edit to the song Name and a memo edit to Verses, and checks display, typing,
 * posting, cancelling, read-only behaviour and the delete and insert keys. The constructor fills
 * every song's Verses from its name so the memo has text, and stored reads one column of the row
 * with ID 1 straight from the file.
 */
#include "controls/TDBFieldEdit.h"
#include "controls/TDBMemoEdit.h"
#include "tests/controls/DBControlsFixture.h"

#include <QTest>

namespace {

class DBEditTest : public DBControlsFixture {
protected:
    DBEditTest() : edit(QStringLiteral("DBFieldEdit1")), memo(QStringLiteral("DBMemoEdit2")) {
        edit.SetDataSource(dm.SongData);
        edit.SetDataField(QStringLiteral("Name"));
        memo.SetDataSource(dm.SongData);
        memo.SetDataField(QStringLiteral("Verses"));
        library.Exec(QStringLiteral("update Songs set Verses = 'Words of ' || Name"));
        // Refresh makes the dataset pick up the values written to the file behind its back.
        dm.SongQuery->Refresh();
    }
    QString stored(const QString& column) {
        return library.Scalar(QStringLiteral("select %1 from Songs where ID = 1").arg(column)).toString();
    }

    TDBFieldEdit edit;
    TDBMemoEdit memo;
};

} // namespace

TEST_F(DBEditTest, ShowsTheCurrentRecordAndTypingEditsIt) {
    EXPECT_EQ(edit.text(), QStringLiteral("Amazing Grace"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Words of Amazing Grace"));
    dm.SongQuery->Next();
    EXPECT_EQ(edit.text(), QStringLiteral("Be Still"));
    dm.SongQuery->First();

    // Typing one character starts an edit; Escape cancels it and the stored name shows again.
    QTest::keyClicks(&edit, QStringLiteral("!"));
    EXPECT_EQ(dm.SongQuery->State(), TDataSetState::dsEdit);
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(dm.SongQuery->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(edit.text(), QStringLiteral("Amazing Grace"));

    edit.setCursorPosition(edit.text().size());
    QTest::keyClicks(&edit, QStringLiteral(" (2)"));
    // F2 posts, so the file now holds the appended text.
    QTest::keyClick(&edit, Qt::Key_F2);
    EXPECT_EQ(stored(QStringLiteral("Name")), QStringLiteral("Amazing Grace (2)"));

    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, QStringLiteral("!"));
    dm.SongQuery->Next(); // leaving the record posts the change, as any move does
    EXPECT_EQ(stored(QStringLiteral("Verses")), QStringLiteral("Words of Amazing Grace!"));
}

TEST_F(DBEditTest, ReadOnlyEditsChangeNothing) {
    edit.setReadOnly(true);
    // On the read-only field edit Shift+F2 asks nothing; on the read-only memo it asks with Yes
    // and Cancel, and a yes answer still deletes nothing.
    QTest::keyClick(&edit, Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_TRUE(services.Messages.Questions.isEmpty()) << "a read-only field edit does not even ask";
    memo.setReadOnly(true);
    services.Messages.Answers = {true};
    QTest::keyClick(&memo, Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(services.Messages.Questions, QStringList{QStringLiteral("Delete Record?")});
    EXPECT_EQ(services.Messages.QuestionButtons.back(), ConfirmButtons::YesCancel);
    EXPECT_EQ(songCount(), 3);
    QTest::keyClick(&memo, Qt::Key_F5);
    EXPECT_EQ(dm.SongQuery->State(), TDataSetState::dsBrowse);
}

TEST_F(DBEditTest, DeleteAndInsertCommands) {
    // Answers are used in order: the first Shift+F2 gets no, the second yes.
    services.Messages.Answers = {false, true};
    QTest::keyClick(&edit, Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(songCount(), 3) << "Cancel keeps the song";
    QTest::keyClick(&edit, Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(songCount(), 2);
    // With ConfirmDelete off on the edit's link no question is asked, so the total stays at the
    // two already asked.
    edit.Link().ConfirmDelete = false;
    QTest::keyClick(&edit, Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(songCount(), 1) << "without ConfirmDelete it deletes without asking";
    EXPECT_EQ(services.Messages.Questions.size(), 2);

    // F5 with unsaved changes: they are dropped, then a new record is appended.
    QTest::keyClicks(&edit, QStringLiteral("unsaved"));
    // The typed text is dropped rather than posted, the new record starts blank, and typing plus
    // F2 stores it exactly once.
    QTest::keyClick(&edit, Qt::Key_F5);
    EXPECT_EQ(dm.SongQuery->State(), TDataSetState::dsInsert);
    EXPECT_EQ(
        library.Scalar(QStringLiteral("select count(*) from Songs where Name like '%unsaved%'")).toInt(), 0);
    EXPECT_EQ(edit.text(), QString());
    QTest::keyClicks(&edit, QStringLiteral("Brand New"));
    QTest::keyClick(&edit, Qt::Key_F2);
    EXPECT_EQ(library.Scalar(QStringLiteral("select count(*) from Songs where Name = 'Brand New'")).toInt(),
              1);

    bool asked = false;
    // A refusing insert request leaves the dataset browsing.
    edit.Link().OnRequestInsert = [&asked](QObject*, bool& accept) {
        asked = true;
        accept = false;
    };
    QTest::keyClick(&edit, Qt::Key_F5);
    EXPECT_TRUE(asked);
    EXPECT_EQ(dm.SongQuery->State(), TDataSetState::dsBrowse);
}
