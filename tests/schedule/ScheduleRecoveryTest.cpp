// The schedule survives an abnormal end: the real program keeps it in a recovery file after every change
// and offers it back at the next start.
#include "schedule/ScheduleRecovery.h"

#include "app/TMainForm.h"
#include "platform/Exception.h"
#include "platform/FileSaving.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/ScheduleFile.h"
#include "schedule/TScheduleList.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MainControls.h"

#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <memory>
#include <sys/stat.h>

namespace {

class ScheduleRecoveryTest : public AppFixture {
protected:
    ScheduleRecoveryTest() { StateFolder = FState.path() + QStringLiteral("/state"); }

    QString RecoveryFile() const { return TScheduleRecovery::FileIn(StateFolder); }
    // The entries in the recovery file; an empty list while there is no file.
    QStringList Recovered() const {
        return QFile::exists(RecoveryFile()) ? ScheduleFile::Read(RecoveryFile()) : QStringList();
    }
    // Waits until the recovery file holds what the schedule list holds.
    bool RecoveryFollowsTheList() const {
        return WaitUntil([this] {
            const QStringList entries = MainForm->ScheduleList->Entries();
            return QFile::exists(RecoveryFile()) &&
                   Recovered() == ScheduleFile::Decode(ScheduleFile::Encode(entries), QString());
        });
    }
    // Ends the program without closing its window, as a crash or a power cut would.
    void EndAbnormally() {
        MainForm->ScheduleList->Recovery()->Flush();
        DestroyApplicationWindows();
    }
    QString Audio(const QString& name) const {
        return ScheduleEntry::MakeAudioEntry(name, ResourcesFolder());
    }

    QTemporaryDir FState;
};

} // namespace

TEST_F(ScheduleRecoveryTest, EveryChangeOfTheScheduleReachesTheRecoveryFile) {
    StartUp();
    ShowMainWindow();
    TScheduleList* schedule = MainForm->ScheduleList;
    EXPECT_FALSE(QFile::exists(RecoveryFile()));

    schedule->AppendAudio(QStringLiteral("Prelude.mp3"));
    ASSERT_TRUE(RecoveryFollowsTheList());
    EXPECT_EQ(Recovered(), QStringList{Audio(QStringLiteral("Prelude.mp3"))});

    // A burst of changes, then each kind of change on its own.
    schedule->AppendSong();
    schedule->LoadBibleToSchedule(QStringLiteral("Psalm 23:1"), QStringLiteral("1 The Lord is my shepherd"));
    schedule->AppendVideo(QStringLiteral("Welcome.mp4"));
    schedule->AppendPowerPoint(QStringLiteral("Notices.pptx"));
    ASSERT_TRUE(RecoveryFollowsTheList());
    EXPECT_EQ(Recovered().size(), 5);

    // Reordering takes a row out and puts it back elsewhere.
    QListWidgetItem* moved = MainControl<QListWidget>("ListBox1")->takeItem(0);
    MainControl<QListWidget>("ListBox1")->insertItem(3, moved);
    ASSERT_TRUE(RecoveryFollowsTheList());
    EXPECT_EQ(Recovered().at(3), Audio(QStringLiteral("Prelude.mp3")));

    MainControl<QListWidget>("ListBox1")->setFocus();
    MainControl<QListWidget>("ListBox1")->setCurrentRow(0);
    QTest::keyClick(MainControl<QListWidget>("ListBox1"), Qt::Key_Delete);
    ASSERT_EQ(schedule->Count(), 4);
    ASSERT_TRUE(RecoveryFollowsTheList());

    schedule->SetEntry(
        0, ScheduleEntry::MakeBibleEntry(QStringLiteral("John 3:16"), QStringLiteral("16 For God")));
    ASSERT_TRUE(RecoveryFollowsTheList());
    EXPECT_TRUE(Recovered().at(0).contains(QStringLiteral("John 3:16")));

    const QString saved = FState.path() + QStringLiteral("/sunday.sch");
    ScheduleFile::Write(saved, {Audio(QStringLiteral("Postlude.mp3"))});
    services.Dialogs.Answers = {saved};
    schedule->actLoadExecute();
    ASSERT_TRUE(RecoveryFollowsTheList());
    EXPECT_EQ(Recovered(), QStringList{Audio(QStringLiteral("Postlude.mp3"))});
    EXPECT_TRUE(services.Messages.Shown.isEmpty());
    // The changed schedule was offered for saving before the load replaced it (answered No).
    EXPECT_EQ(services.Messages.Questions, QStringList{QStringLiteral("Save the schedule before closing?")});
}

TEST_F(ScheduleRecoveryTest, AfterAnAbnormalEndTheScheduleIsOfferedBackAndYesRestoresIt) {
    StartUp();
    ShowMainWindow();
    for (const char* name : {"Prelude.mp3", "Offertory.mp3", "Postlude.mp3"})
        MainForm->ScheduleList->AppendAudio(QLatin1String(name));
    const QStringList built = MainForm->ScheduleList->Entries();
    ASSERT_TRUE(RecoveryFollowsTheList());
    EndAbnormally();
    ASSERT_EQ(Recovered(), built);

    services.Messages.Answers = {true};
    StartUp();
    ShowMainWindow();
    ASSERT_TRUE(WaitUntil([this] { return !services.Messages.Questions.isEmpty(); }));
    EXPECT_EQ(
        services.Messages.Questions,
        QStringList{"The program ended before the schedule was saved. Restore the schedule of 3 entries?"});
    EXPECT_EQ(services.Messages.QuestionButtons, std::vector<ConfirmButtons>{ConfirmButtons::YesNo});
    EXPECT_EQ(MainForm->ScheduleList->Entries(), built);
    // A restored schedule has no file: "Save" asks for a name.
    EXPECT_TRUE(MainForm->ScheduleList->CurrentFile().isEmpty());
    services.Dialogs.Answers = {};
    MainForm->ScheduleList->actSaveExecute();
    EXPECT_EQ(services.Dialogs.Captions, QStringList{"Save As"});

    // The restored schedule is kept again, and goes on following the list.
    MainForm->ScheduleList->AppendVideo(QStringLiteral("Welcome.mp4"));
    ASSERT_TRUE(RecoveryFollowsTheList());
    EXPECT_EQ(Recovered().size(), 4);
}

TEST_F(ScheduleRecoveryTest, NoRemovesTheRecoveryFileAndAnEmptyOneAsksNothing) {
    StartUp();
    MainForm->ScheduleList->AppendAudio(QStringLiteral("Prelude.mp3"));
    ASSERT_TRUE(RecoveryFollowsTheList());
    EndAbnormally();

    services.Messages.Answers = {false};
    StartUp();
    ShowMainWindow();
    ASSERT_TRUE(WaitUntil([this] { return !services.Messages.Questions.isEmpty(); }));
    EXPECT_EQ(
        services.Messages.Questions,
        QStringList{"The program ended before the schedule was saved. Restore the schedule of 1 entry?"});
    EXPECT_EQ(MainForm->ScheduleList->Count(), 0);
    EXPECT_FALSE(QFile::exists(RecoveryFile()));

    // A schedule emptied before the end leaves nothing to restore.
    MainForm->ScheduleList->AppendAudio(QStringLiteral("Prelude.mp3"));
    MainForm->ScheduleList->SetEntries({});
    ASSERT_TRUE(RecoveryFollowsTheList());
    EndAbnormally();
    StartUp();
    ShowMainWindow();
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(services.Messages.Questions.size(), 1);
    EXPECT_EQ(MainForm->ScheduleList->Count(), 0);
}

TEST_F(ScheduleRecoveryTest, ANormalCloseLeavesNoRecoveryFile) {
    StartUp();
    ShowMainWindow();
    MainForm->ScheduleList->AppendAudio(QStringLiteral("Prelude.mp3"));
    ASSERT_TRUE(RecoveryFollowsTheList());
    MainForm->close();
    EXPECT_FALSE(QFile::exists(RecoveryFile()));
    // Nothing written after the close brings it back.
    MainForm->ScheduleList->AppendAudio(QStringLiteral("Offertory.mp3"));
    MainForm->ScheduleList->Recovery()->Flush();
    EXPECT_FALSE(QFile::exists(RecoveryFile()));
}

TEST_F(ScheduleRecoveryTest, AFailedWriteIsReportedOnceAndTheProgramGoesOn) {
    // A file where the state folder should be.
    QFile(StateFolder).open(QIODevice::WriteOnly);
    StartUp();
    ShowMainWindow();
    MainForm->ScheduleList->AppendAudio(QStringLiteral("Prelude.mp3"));
    ASSERT_TRUE(WaitUntil([this] { return !services.Messages.Shown.isEmpty(); }));
    MainForm->ScheduleList->AppendAudio(QStringLiteral("Offertory.mp3"));
    MainForm->ScheduleList->Recovery()->Flush();
    QCoreApplication::processEvents();
    EXPECT_EQ(
        services.Messages.Shown,
        QStringList{QStringLiteral("The schedule cannot be kept for recovery after a crash: Cannot create "
                                   "the folder %1.")
                        .arg(StateFolder)});
    EXPECT_EQ(MainForm->ScheduleList->Count(), 2);
}

// Two programs on one computer: each keeps its own schedule, and only an ended program's schedule is offered.
TEST(ScheduleRecoveryFiles, EachRunningProgramKeepsItsOwnFileAndOnlyAnEndedOnesIsOffered) {
    QTemporaryDir state;
    const QString folder = state.path();
    const QStringList first{
        ScheduleEntry::MakeBibleEntry(QStringLiteral("John 3:16"), QStringLiteral("16 For"))};
    const QStringList second{
        ScheduleEntry::MakeBibleEntry(QStringLiteral("Psalm 23:1"), QStringLiteral("1 The"))};

    auto running = std::make_unique<TScheduleRecovery>(folder, [&] { return first; });
    running->Release();
    running->Changed();
    running->Flush();
    ASSERT_EQ(ScheduleFile::Read(running->FileName()), first);

    {
        TScheduleRecovery other(folder, [&] { return second; });
        EXPECT_NE(other.FileName(), running->FileName());
        EXPECT_TRUE(other.Leftover().isEmpty()); // the running program's schedule is not offered
        other.Release();
        other.Changed();
        other.Flush();
        other.Discard(); // a normal close of the other program
    }
    EXPECT_EQ(ScheduleFile::Read(running->FileName()), first);

    // The first program ends abnormally: its file stays, and the next start offers it.
    const QString leftFile = running->FileName();
    running.reset();
    TScheduleRecovery next(folder, [] { return QStringList(); });
    EXPECT_EQ(next.FileName(), leftFile);
    EXPECT_EQ(next.Leftover(), first);
}

TEST(ScheduleRecoveryFiles, TheSingleFileOfEarlierVersionsIsOfferedOnce) {
    QTemporaryDir state;
    const QStringList entries{
        ScheduleEntry::MakeBibleEntry(QStringLiteral("John 1:1"), QStringLiteral("1 In"))};
    ScheduleFile::Write(state.filePath(QStringLiteral("recovery.sch")), entries);
    TScheduleRecovery recovery(state.path(), [] { return QStringList(); });
    EXPECT_EQ(recovery.Leftover(), entries);
    EXPECT_FALSE(QFile::exists(state.filePath(QStringLiteral("recovery.sch"))));
}

TEST(ScheduleRecoveryFiles, AFullDiskIsReportedAndTheLastGoodCopyStays) {
    QTemporaryDir state;
    QStringList entries{ScheduleEntry::MakeBibleEntry(QStringLiteral("John 1:1"), QStringLiteral("1 In"))};
    TScheduleRecovery recovery(state.path(), [&] { return entries; });
    QSignalSpy failed(&recovery, &TScheduleRecovery::WriteFailed);
    recovery.Release();
    recovery.Changed();
    recovery.Flush();
    const QStringList good = entries;
    {
        const FileSaving::ScopedRawWrite diskFull([](int, const void*, size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        });
        entries << ScheduleEntry::MakeBibleEntry(QStringLiteral("John 1:2"), QStringLiteral("2 The same"));
        recovery.Changed();
        recovery.Flush();
    }
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_EQ(failed.first().at(0).toString(),
              QStringLiteral("Cannot write file \"%1\". The disk is full.").arg(recovery.FileName()));
    EXPECT_EQ(ScheduleFile::Read(recovery.FileName()), good);
}

// A file picked by mistake is refused and the schedule, and its recovery copy, stay as they were.
TEST_F(ScheduleRecoveryTest, AFileThatIsNoScheduleLeavesTheScheduleAndAnEmptyOneSaysSo) {
    StartUp();
    ShowMainWindow();
    MainForm->ScheduleList->AppendAudio(QStringLiteral("Prelude.mp3"));
    const QStringList built = MainForm->ScheduleList->Entries();
    ASSERT_TRUE(RecoveryFollowsTheList());

    const QString picture = FState.filePath(QStringLiteral("photo.jpg"));
    {
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11));
    }
    services.Dialogs.Answers = {picture};
    MainForm->actLoad->trigger();
    ASSERT_EQ(services.Messages.Errors.size(), 1);
    EXPECT_EQ(services.Messages.Errors[0],
              QStringLiteral("The file \"%1\" is not a schedule file: it holds no entry (no line \"EOF\").")
                  .arg(picture));
    EXPECT_EQ(MainForm->ScheduleList->Entries(), built);
    MainForm->ScheduleList->Recovery()->Flush();
    EXPECT_EQ(Recovered(), built);

    const QString empty = FState.filePath(QStringLiteral("empty.sch"));
    QFile(empty).open(QIODevice::WriteOnly);
    services.Dialogs.Answers = {empty};
    MainForm->actLoad->trigger();
    EXPECT_EQ(MainForm->ScheduleList->Count(), 0);
    EXPECT_EQ(MainForm->statusBar()->currentMessage(),
              QStringLiteral("empty.sch is empty: the schedule now has no entries."));
    EXPECT_EQ(services.Messages.Errors.size(), 1);
}

// A pipe where the recovery file should be is refused at once instead of holding the start up for ever.
TEST(ScheduleRecoveryFiles, APipeInPlaceOfTheRecoveryFileIsRefusedWithoutWaiting) {
    for (const char* name : {"recovery.sch", "recovery-1.sch"}) {
        SCOPED_TRACE(name);
        QTemporaryDir state;
        ASSERT_EQ(::mkfifo(QFile::encodeName(state.filePath(QLatin1String(name))).constData(), 0600), 0);
        TScheduleRecovery recovery(state.path(), [] { return QStringList(); });
        try {
            recovery.Leftover();
            ADD_FAILURE() << "a pipe was read";
        } catch (const Exception& error) {
            EXPECT_TRUE(
                error.Message().endsWith(QStringLiteral("is not a schedule file: it is not a regular file.")))
                << error.what();
        }
    }
}
