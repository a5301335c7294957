// Nothing lost on exit or load: a changed schedule is offered for saving first.
#include "app/TMainForm.h"
#include "data/TDM1.h"
#include "schedule/ScheduleFile.h"
#include "schedule/TScheduleList.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ScheduleEntries.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The exact question the close and load paths must ask; every test compares the recorded questions
// against it word for word, so any change to the form's wording must be matched here.
const QString Question = QStringLiteral("Save the schedule before closing?");

// Each test starts from a started program with its main window shown, and the temporary folder
// gives each test its own place for schedule files.
class ScheduleQuestionsTest : public AppFixture {
protected:
    void SetUp() override {
        StartUp();
        ShowMainWindow();
    }
    TScheduleList& schedule() const { return *MainForm->ScheduleList; }
    QTemporaryDir files;
};

} // namespace

TEST_F(ScheduleQuestionsTest, ClosingWithAChangedScheduleAsksAndEachAnswerDoesWhatItSays) {
    // Each row gives the reply to the question, whether the save dialog gets a file name, and the
    // expected outcome. For example, Yes with "sunday" closes the window and writes round1.sch,
    // while Yes with no name keeps the window open and writes nothing.
    const struct Case {
        const char* Name;
        Answer Reply;
        QString SaveAs; // empty: the save dialog is cancelled
        bool Closes;
        bool Saved;
    } cases[] = {
        {"Yes, saved", Answer::Yes, QStringLiteral("sunday"), true, true},
        {"Yes, but the save dialog cancelled", Answer::Yes, QString(), false, false},
        {"No", Answer::No, QString(), true, false},
        {"Cancel", Answer::Cancel, QString(), false, false},
    };
    // The round number goes into the file name, so a file saved in one row cannot satisfy a later
    // row's check that a file exists.
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ++round;
        // A row that closed the window left it hidden, so it is shown again before the next change
        // is made.
        MainForm->show();
        // Fresh entries mark the schedule as changed again, so the close in every row has
        // something to ask about.
        schedule().SetEntries({OneVerseSongEntry(QLatin1String(c.Name))});
        services.Messages.Questions.clear();
        // One scripted reply, because exactly one question is expected for each close.
        services.Messages.Replies = {c.Reply};
        const QString file = files.filePath(QStringLiteral("round%1.sch").arg(round));
        // With no queued answer, the save dialog acts as if the user cancelled it.
        if (!c.SaveAs.isEmpty())
            services.Dialogs.Answers = {file};
        EXPECT_EQ(MainForm->close(), c.Closes);
        EXPECT_EQ(services.Messages.Questions, QStringList{Question});
        EXPECT_EQ(QFileInfo::exists(file), c.Saved);
        if (c.Saved) {
            EXPECT_EQ(ScheduleFile::Read(file), schedule().Entries());
        }
        // Clears any answer left unused, so it cannot carry over into the next row's save dialog.
        services.Dialogs.Answers.clear();
    }
}

TEST_F(ScheduleQuestionsTest, AnEmptyOrUnchangedScheduleClosesWithoutAQuestion) {
    // With no entries there is nothing to lose, so the close is expected to succeed without a
    // question.
    EXPECT_TRUE(MainForm->close()) << "empty";
    MainForm->show();
    schedule().SetEntries({OneVerseSongEntry(QStringLiteral("Be Still"))});
    services.Dialogs.Answers = {files.filePath(QStringLiteral("saved.sch"))};
    // Saving through the action, with the dialog answered with saved.sch, marks the schedule as
    // unchanged. That is why the close that follows must not ask.
    ASSERT_TRUE(schedule().actSaveExecute());
    EXPECT_TRUE(MainForm->close()) << "saved and unchanged since";
    EXPECT_TRUE(services.Messages.Questions.isEmpty());
    MainForm->show();
    // Adding an entry after the save must mark the schedule as changed again, not leave the flag
    // cleared.
    schedule().AppendEntry(OneVerseSongEntry(QStringLiteral("Another")));
    EXPECT_TRUE(schedule().HasUnsavedChanges());
}

TEST_F(ScheduleQuestionsTest, LoadingOverAChangedScheduleAsksFirstAndCancelKeepsIt) {
    const QString other = files.filePath(QStringLiteral("other.sch"));
    ScheduleFile::Write(other, {OneVerseSongEntry(QStringLiteral("From the file"))});
    schedule().SetEntries({OneVerseSongEntry(QStringLiteral("Typed this morning"))});
    const QStringList typed = schedule().Entries();

    // Cancel must stop before the open dialog, so the queued file answer stays unused and no
    // dialog caption is recorded.
    services.Messages.Replies = {Answer::Cancel};
    services.Dialogs.Answers = {other};
    schedule().actLoadExecute();
    EXPECT_EQ(schedule().Entries(), typed);
    EXPECT_TRUE(services.Dialogs.Captions.isEmpty()) << "no open dialog after Cancel";

    // The answer queued earlier is still waiting, so with No the file is loaded and the typed
    // entries are dropped without being saved.
    services.Messages.Replies = {Answer::No};
    schedule().actLoadExecute();
    EXPECT_EQ(schedule().Entries(), ScheduleFile::Read(other));
    EXPECT_EQ(services.Messages.Questions, (QStringList{Question, Question}));
    EXPECT_FALSE(schedule().HasUnsavedChanges()) << "just loaded";
}

TEST_F(ScheduleQuestionsTest, TheDialogsOpenInTheLibrarysSchedulesFolderThenWhereTheLastFileWas) {
    // The Schedules folder must not exist yet, which shows that the save creates it.
    const QString schedules = QDir(DM1->DataLocation()).filePath(QStringLiteral("Schedules"));
    ASSERT_FALSE(QFileInfo::exists(schedules));
    schedule().SetEntries({OneVerseSongEntry(QStringLiteral("Be Still"))});
    services.Dialogs.Answers = {files.filePath(QStringLiteral("elsewhere.sch"))};
    ASSERT_TRUE(schedule().actSaveExecute());
    EXPECT_TRUE(QFileInfo(schedules).isDir()) << "made when missing";
    // The load dialog gets no answer, as if cancelled; only the folder it opens in matters here.
    services.Dialogs.Answers = {};
    schedule().actLoadExecute();
    // The save opened in the library's Schedules folder, and the load opened where the saved file
    // went.
    EXPECT_EQ(services.Dialogs.Folders, (QStringList{schedules, files.path()}));
}
