/*
 * Drives the main window's Import Songs and Export Songs commands against test services whose file
 * dialogs answer from a queue and whose messages are recorded. The fixture's constructor starts
 * the application and shows the main window. Song files are written into a temporary folder that
 * is removed with the fixture. The commands finish later than the trigger call, so each test waits
 * up to 20 seconds for the summary message before checking the library.
 */
#include "app/TMainForm.h"
#include "controls/TDBColGrid.h"
#include "controls/TDBMemoEdit.h"
#include "data/TDM1.h"
#include "tests/interchange/SongFiles.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MainControls.h"

#include <QAction>
#include <QDir>
#include <QProgressDialog>

namespace {

class InterchangeCommandsTest : public AppFixture {
protected:
    InterchangeCommandsTest() {
        StartUp();
        ShowMainWindow();
    }
    // The name of the song the song query is currently on.
    QString current() const { return DM1->SongQuery->FieldByName(QStringLiteral("Name")).AsString(); }
    // The summary is the first message shown, so any recorded message means the run has ended.
    bool summaryShown() const { return !services.Messages.Shown.isEmpty(); }

    QTemporaryDir files;
};

TEST_F(InterchangeCommandsTest, ImportSongsReadsTheChosenFilesOffTheWindowThreadAndMovesToTheFirstSong) {
    const QString zulu =
        SongFiles::Write(files.path(), QStringLiteral("z.xml"),
                         SongFiles::OpenLyrics(QStringLiteral("Zulu Song"),
                                               {{QStringLiteral("v1"), QStringLiteral("Zulu words")}}));
    const QString broken =
        SongFiles::Write(files.path(), QStringLiteral("broken.xml"), "<song><lyrics></song>");
    const QString beta = SongFiles::Write(files.path(), QStringLiteral("b.cho"),
                                          "{title: Beta}\n{soc}\nBeta [G]chorus\n{eoc}\n");
    // One queued answer holds all three paths, separated by newlines, as the reply to the single
    // open-files request.
    services.Dialogs.Answers.push_back(QStringList{zulu, broken, beta}.join(u'\n'));

    MainForm->actImport->trigger();

    ASSERT_EQ(services.Dialogs.Captions, QStringList{QStringLiteral("Import Songs")});
    const QStringList filters = services.Dialogs.Filters.value(0).split(QStringLiteral(";;"));
    EXPECT_TRUE(filters.value(0).startsWith(QStringLiteral("All song files (")))
        << filters.value(0).toStdString();
    EXPECT_GE(filters.size(), 7);
    // Checked straight after the trigger and before waiting, while the run is still going.
    EXPECT_FALSE(MainForm->actImport->isEnabled()) << "one run at a time";
    ASSERT_TRUE(WaitUntil([this] { return summaryShown(); }, 20000));
    // The two readable files count as imported; the malformed XML counts as failed, and its parse
    // error is listed with its path in the details.
    EXPECT_EQ(services.Messages.Shown, QStringList{QStringLiteral("imported 2, duplicates 0, failed 1")});
    EXPECT_EQ(services.Messages.Details,
              QStringList{broken + QStringLiteral(": line 1: Opening and ending tag mismatch")});
    EXPECT_TRUE(MainForm->actImport->isEnabled());
    EXPECT_TRUE(MainForm->findChildren<QProgressDialog*>().isEmpty() ||
                !MainForm->findChild<QProgressDialog*>()->isVisible());
    // The one song the library starts with plus the two imported ones gives 3 rows.
    EXPECT_EQ(MainControl<TDBColGrid>("DBColGrid1")->model()->rowCount(), 3);
    EXPECT_EQ(current(), QStringLiteral("Zulu Song"));
    // The editor shows the verse with its tag written as "VERSE 1".
    EXPECT_EQ(MainControl<TDBMemoEdit>("DBMemoEdit1")->toPlainText(), QStringLiteral("VERSE 1\nZulu words"));
    EXPECT_TRUE(services.Messages.Errors.isEmpty()) << services.Messages.Errors.join(u'\n').toStdString();
}

TEST_F(InterchangeCommandsTest, ImportSongsCancelledInTheDialogDoesNothing) {
    MainForm->actImport->trigger();
    EXPECT_TRUE(MainForm->actImport->isEnabled());
    EXPECT_TRUE(services.Messages.Shown.isEmpty());
    // No answer is queued, which the test services treat as a cancelled dialog; the library keeps
    // its single starting song.
    EXPECT_EQ(DM1->SongQuery->RecordCount(), 1);
}

TEST_F(InterchangeCommandsTest, ExportSongsWritesTheLibraryIntoTheChosenFolder) {
    services.Dialogs.Answers.push_back(files.path());
    MainForm->actExport->trigger();
    ASSERT_TRUE(WaitUntil([this] { return summaryShown(); }, 20000));
    // The summary line is followed by the chosen folder on a new line.
    EXPECT_EQ(services.Messages.Shown, QStringList{QStringLiteral("exported 1, failed 0\n") + files.path()});
    // The single song is exported as one file named after its title.
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files), QStringList{QStringLiteral("Amazing Grace.xml")});
    EXPECT_TRUE(services.Messages.Errors.isEmpty()) << services.Messages.Errors.join(u'\n').toStdString();
}

} // namespace
