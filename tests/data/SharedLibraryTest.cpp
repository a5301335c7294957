/*
 * Tests two data modules, 'mine' and 'theirs', working on one library on a PostgreSQL server.
 * Changes posted by one module reach the other within a second while the other keeps its current
 * song. A change that arrives during an edit waits until the edit ends, and a later conflicting
 * post is refused with the fields named. Keys from the shared counter do not repeat. Further tests
 * stop and restart the shared server to check the one-time message, reconnecting and unsaved
 * edits, and cover start-up cases, song usage recording and a bulk insert. Most checks poll with
 * WaitUntil for up to SeenWithinMs.
 */
#include "data/DatabaseError.h"
#include "data/Song.h"
#include "data/SongUsage.h"
#include "data/TDM1.h"
#include "tests/support/BackendLibrary.h"
#include "tests/support/ScriptedServices.h"
#include "tests/support/WaitUntil.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <set>

// Several programs on one library on a PostgreSQL server.
namespace {

// Reads every row through SongAt in list order. The expectations below show that the order is by
// name.
QStringList names(TDM1& dm) {
    QStringList result;
    for (int row = 0; row < dm.SongQuery->RecordCount(); ++row)
        result << dm.SongAt(row).Name;
    return result;
}

// Returns an empty string when no song has that name.
QString versesOf(TDM1& dm, const QString& name) {
    for (int row = 0; row < dm.SongQuery->RecordCount(); ++row)
        if (dm.SongAt(row).Name == name)
            return dm.SongAt(row).Verses;
    return {};
}

// Sets a field on the current row. The callers first put the query into edit state with Edit.
void setField(TDM1& dm, const char* field, const QString& value) {
    dm.SongQuery->FieldByName(QLatin1String(field)).SetAsString(value);
}

// What another program seeing a change within a second means.
constexpr int SeenWithinMs = 1000;

// Members are set up in declaration order. The services exist first, then the library with three
// songs, then both modules opened on the same connection string.
class SharedLibrary : public ::testing::Test {
protected:
    ScriptedServices services;
    BackendLibrary library{Backend::PostgreSQL,
                           {TestLibrary::Song("Amazing Grace"), TestLibrary::Song("Be Thou My Vision"),
                            TestLibrary::Song("Holy, Holy, Holy")}};
    std::unique_ptr<TDM1> mine = OpenDataModule(library.ConnectionString());
    std::unique_ptr<TDM1> theirs = OpenDataModule(library.ConnectionString());
};

} // namespace

TEST_F(SharedLibrary, PostsInsertsAndDeletesShowInTheOtherProgramWhichKeepsItsRow) {
    // 'theirs' sits on the middle song. It must stay on that song through every change that
    // follows.
    ASSERT_TRUE(theirs->SongQuery->Locate(QStringLiteral("Name"), QStringLiteral("Be Thou My Vision")));

    ASSERT_TRUE(mine->SongQuery->Locate(QStringLiteral("Name"), QStringLiteral("Amazing Grace")));
    mine->SongQuery->Edit();
    setField(*mine, "Verses", QStringLiteral("VERSE 1\nNew words"));
    mine->SongQuery->Post();
    EXPECT_TRUE(
        WaitUntil([&] { return versesOf(*theirs, "Amazing Grace") == "VERSE 1\nNew words"; }, SeenWithinMs));

    const Song added =
        mine->AddSong({.Name = QStringLiteral("Abide With Me"), .Verses = QStringLiteral("Fast")});
    EXPECT_TRUE(WaitUntil([&] { return names(*theirs).contains("Abide With Me"); }, SeenWithinMs));
    // "Abide With Me" sorts first, so it takes row 0. Their current song moves down a row, yet
    // stays the same song.
    EXPECT_EQ(names(*theirs),
              (QStringList{"Abide With Me", "Amazing Grace", "Be Thou My Vision", "Holy, Holy, Holy"}));
    // The row seen by the other module equals the Song that AddSong returned, key included.
    EXPECT_EQ(theirs->SongAt(0), added);
    EXPECT_EQ(CurrentSongName(*theirs), QStringLiteral("Be Thou My Vision"))
        << "the other program stays on its song";

    // A rename moves the song to its place in the other list.
    mine->SongQuery->Edit();
    setField(*mine, "Name", QStringLiteral("Zion"));
    mine->SongQuery->Post();
    EXPECT_TRUE(WaitUntil([&] { return names(*theirs).last() == "Zion"; }, SeenWithinMs));
    EXPECT_EQ(CurrentSongName(*theirs), QStringLiteral("Be Thou My Vision"));

    ASSERT_TRUE(mine->LocateSong(added.Key.toLongLong()));
    mine->SongQuery->Delete();
    EXPECT_TRUE(WaitUntil([&] { return !names(*theirs).contains("Zion"); }, SeenWithinMs));
    EXPECT_EQ(names(*theirs), (QStringList{"Amazing Grace", "Be Thou My Vision", "Holy, Holy, Holy"}));
    EXPECT_EQ(CurrentSongName(*theirs), QStringLiteral("Be Thou My Vision"));
    EXPECT_TRUE(services.Messages.Errors.isEmpty()) << services.Messages.Errors.join(u'\n').toStdString();
}

// 'theirs' is in the middle of an edit when the rename by 'mine' is announced.
TEST_F(SharedLibrary, AChangeArrivingWhileTheOperatorTypesWaitsUntilTheEditEnds) {
    ASSERT_TRUE(theirs->SongQuery->Locate(QStringLiteral("Name"), QStringLiteral("Holy, Holy, Holy")));
    theirs->SongQuery->Edit();
    setField(*theirs, "Author", QStringLiteral("Being typed"));

    ASSERT_TRUE(mine->SongQuery->Locate(QStringLiteral("Name"), QStringLiteral("Amazing Grace")));
    mine->SongQuery->Edit();
    setField(*mine, "Name", QStringLiteral("Amazing Love"));
    mine->SongQuery->Post();
    // The predicate never holds, so this simply waits the full 300 ms.
    WaitUntil([] { return false; }, 300); // the notice arrives meanwhile
    // The arriving change must not disturb the open edit. The state, the typed Author and the
    // current song all stay.
    EXPECT_EQ(theirs->SongQuery->State(), TDataSetState::dsEdit);
    EXPECT_EQ(theirs->SongQuery->FieldByName(QStringLiteral("Author")).AsString(),
              QStringLiteral("Being typed"));
    EXPECT_EQ(CurrentSongName(*theirs), QStringLiteral("Holy, Holy, Holy"));

    // Once their edit is posted, the waiting rename shows in their list, and their Author is
    // stored on the server.
    theirs->SongQuery->Post();
    EXPECT_TRUE(WaitUntil([&] { return names(*theirs).contains("Amazing Love"); }, SeenWithinMs));
    EXPECT_EQ(CurrentSongName(*theirs), QStringLiteral("Holy, Holy, Holy"));
    EXPECT_EQ(
        library.Scalar(QStringLiteral("select Author from Songs where Name = 'Holy, Holy, Holy'")).toString(),
        QStringLiteral("Being typed"));
}

TEST_F(SharedLibrary, TheLaterPostOfTheSameSongIsRefusedNamingWhatChanged) {
    // Both modules open the same song for editing before either one posts.
    for (TDM1* dm : {mine.get(), theirs.get()}) {
        ASSERT_TRUE(dm->SongQuery->Locate(QStringLiteral("Name"), QStringLiteral("Amazing Grace")));
        dm->SongQuery->Edit();
    }
    setField(*mine, "Verses", QStringLiteral("Mine"));
    setField(*mine, "Author", QStringLiteral("Me"));
    mine->SongQuery->Post();
    setField(*theirs, "Verses", QStringLiteral("Theirs"));
    try {
        // The later post must throw EChangedElsewhere naming the fields changed by the first post.
        // 'theirs' then stays in edit with its typed Verses, and the server keeps Mine.
        theirs->SongQuery->Post();
        FAIL() << "the later post overwrote the first";
    } catch (const EChangedElsewhere& error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("This song was changed by another program since you opened it. "
                                 "Changed there: Author, Verses."));
    }
    EXPECT_EQ(theirs->SongQuery->State(), TDataSetState::dsEdit);
    EXPECT_EQ(theirs->SongQuery->FieldByName(QStringLiteral("Verses")).AsString(), QStringLiteral("Theirs"));
    EXPECT_EQ(
        library.Scalar(QStringLiteral("select Verses from Songs where Name = 'Amazing Grace'")).toString(),
        QStringLiteral("Mine"));
}

TEST_F(SharedLibrary, KeysTakenAtTheSameMomentByTwoProgramsNeverRepeat) {
    // The counter starts at 100. Twenty-five rounds of two Appends take 50 keys, and each Cancel
    // still uses up its key. The keys must be 101 to 150, all different, and the counter ends at
    // 150.
    library.Exec(QStringLiteral("update MainSys set NextKey = 100"));
    std::set<int> keys;
    // Interleaved: each program takes a key while the other's counter row may be locked.
    for (int i = 0; i < 25; ++i)
        for (TDM1* dm : {mine.get(), theirs.get()}) {
            dm->SongQuery->Append();
            keys.insert(dm->SongQuery->FieldByName(QStringLiteral("ID")).AsInteger());
            dm->SongQuery->Cancel();
        }
    EXPECT_EQ(keys.size(), 50u);
    EXPECT_EQ(*keys.begin(), 101);
    EXPECT_EQ(library.Scalar(QStringLiteral("select NextKey from MainSys")).toInt(), 150);
}

TEST_F(SharedLibrary, AServerThatGoesAwayIsSaidOnceAndTheProgramReconnectsWithNothingLost) {
    // Only 'mine' remains, so any message shown comes from it alone.
    theirs.reset();
    ASSERT_TRUE(mine->SongQuery->Locate(QStringLiteral("Name"), QStringLiteral("Be Thou My Vision")));
    mine->SongQuery->Edit();
    setField(*mine, "Verses", QStringLiteral("Typed while the server was away"));

    // The server is shared by every library in the tests, so the test starts it again further
    // down.
    PgServer::Shared().Stop();
    // Each failed post throws, but together with the quiet search they must show the operator just
    // one message.
    EXPECT_THROW(mine->SongQuery->Post(), EDatabaseError);
    EXPECT_THROW(mine->SongQuery->Post(), EDatabaseError);
    mine->FindSongs(QStringLiteral("grace")); // quietly nothing
    WaitUntil([] { return false; }, 200);
    EXPECT_FALSE(mine->LibraryReachable());
    ASSERT_EQ(services.Messages.Shown.size(), 1) << services.Messages.Shown.join(u'\n').toStdString();
    EXPECT_TRUE(services.Messages.Shown.first().contains(QStringLiteral("cannot be reached")));
    // The list still gives whole songs to the schedule and the screens.
    EXPECT_EQ(versesOf(*mine, QStringLiteral("Amazing Grace")), QStringLiteral("Verse 1\nLine"));
    EXPECT_EQ(mine->SongQuery->State(), TDataSetState::dsEdit);
    EXPECT_EQ(mine->SongQuery->FieldByName(QStringLiteral("Verses")).AsString(),
              QStringLiteral("Typed while the server was away"));

    PgServer::Shared().Start();
    // Reconnecting must happen within three reconnect intervals plus two seconds. The edit made
    // during the outage can then be posted, with no second message shown.
    ASSERT_TRUE(WaitUntil([&] { return mine->LibraryReachable(); }, 3 * TDM1::ReconnectIntervalMs + 2000));
    mine->SongQuery->Post();
    EXPECT_EQ(library.Scalar(QStringLiteral("select Verses from Songs where Name = 'Be Thou My Vision'"))
                  .toString(),
              QStringLiteral("Typed while the server was away"));
    EXPECT_EQ(services.Messages.Shown.size(), 1);

    // Changes of other programs are heard again.
    library.Exec(QStringLiteral("update Songs set Name = 'Grace Again' where Name = 'Amazing Grace'"));
    EXPECT_TRUE(WaitUntil([&] { return names(*mine).contains("Grace Again"); }, SeenWithinMs));
}

// With the server down, DataModuleCreate throws a message that names the library and says it keeps
// trying. The song list then opens on its own once the server answers, with no error reported.
TEST(SharedLibraryAtStart, AServerAwayAtStartUpIsSaidAndTheSongsOpenOnceItAnswers) {
    ScriptedServices services;
    BackendLibrary library(Backend::PostgreSQL, {TestLibrary::Song("Amazing Grace")});
    PgServer::Shared().Stop();
    TDM1 dm([&library] { return library.ConnectionString(); });
    try {
        dm.DataModuleCreate();
        ADD_FAILURE() << "a library on a server that is away opened";
    } catch (const EDatabaseError& error) {
        EXPECT_TRUE(error.Message().contains(library.Describe())) << error.what();
        EXPECT_TRUE(error.Message().contains(QStringLiteral("keeps trying"))) << error.what();
    }
    EXPECT_FALSE(dm.SongQuery->Active());
    PgServer::Shared().Start();
    ASSERT_TRUE(WaitUntil([&] { return dm.SongQuery->Active(); }, 3 * TDM1::ReconnectIntervalMs + 2000));
    EXPECT_EQ(dm.SongAt(0).Name, QStringLiteral("Amazing Grace"));
    EXPECT_TRUE(services.Messages.Errors.isEmpty()) << services.Messages.Errors.join(u'\n').toStdString();
}

// At start-up the window comes first: the list opens with names only and the words follow a moment later, all
// in one statement, so that they are held when the server goes away.
TEST(SharedLibraryAtStart, TheWordsFollowTheListAndStayWhenTheServerGoesAway) {
    ScriptedServices services;
    BackendLibrary library(Backend::PostgreSQL,
                           {TestLibrary::Song("Amazing Grace", "Verse 1\nHow sweet the sound"),
                            TestLibrary::Song("Be Thou My Vision", "Verse 1\nO Lord of my heart")});
    TDM1 dm([&library] { return library.ConnectionString(); });
    // This must be called before DataModuleCreate so the list first opens with names only. The spy
    // is set up before opening, so the WholeSongsRead signal cannot be missed.
    dm.ReadWholeSongsLater();
    QSignalSpy read(&dm, &TDM1::WholeSongsRead);
    dm.DataModuleCreate();
    ASSERT_TRUE(read.wait(10000));
    // The server stops only after the words have been read. Both songs must still give their
    // verses from memory.
    PgServer::Shared().Stop();
    EXPECT_EQ(versesOf(dm, QStringLiteral("Amazing Grace")), QStringLiteral("Verse 1\nHow sweet the sound"));
    EXPECT_EQ(versesOf(dm, QStringLiteral("Be Thou My Vision")),
              QStringLiteral("Verse 1\nO Lord of my heart"));
    PgServer::Shared().Start();

    // A words search before the words came reads them first, in one go.
    TDM1 early([&library] { return library.ConnectionString(); });
    early.ReadWholeSongsLater();
    early.DataModuleCreate();
    // Only "Be Thou My Vision" has "heart" in its words, so exactly one hit is expected.
    const auto hits = early.FindWords(QStringLiteral("heart"), 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits.front().Name, QStringLiteral("Be Thou My Vision"));
}

// A database that does not exist is reported in the server's own words. The message does not say
// it keeps trying, so it is not retried.
TEST(SharedLibraryAtStart, AWrongDatabaseIsSaidAsTheServerSaysItAndNotTriedAgain) {
    ScriptedServices services;
    const QString connectionString = PgServer::Shared().ConnectionString(QStringLiteral("no_such_library"));
    TDM1 dm([&connectionString] { return connectionString; });
    try {
        dm.DataModuleCreate();
        ADD_FAILURE() << "a missing database opened";
    } catch (const EDatabaseError& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("no_such_library\" does not exist")))
            << error.what();
        EXPECT_FALSE(error.Message().contains(QStringLiteral("keeps trying"))) << error.what();
    }
}

TEST(SharedLibraryMadeByHand, GetsTheTriggerThatAnnouncesChanges) {
    ScriptedServices services;
    BackendLibrary library(Backend::PostgreSQL, {TestLibrary::Song("Amazing Grace")});
    // The notice trigger is dropped before either module opens. The rename must still reach the
    // other module within a second.
    library.Exec(QStringLiteral("DROP TRIGGER SongNotice ON Songs"));
    auto mine = OpenDataModule(library.ConnectionString());
    auto theirs = OpenDataModule(library.ConnectionString());
    mine->SongQuery->Edit();
    setField(*mine, "Name", QStringLiteral("Renamed"));
    mine->SongQuery->Post();
    EXPECT_TRUE(WaitUntil([&] { return names(*theirs) == QStringList{"Renamed"}; }, SeenWithinMs));
}

// Uses are recorded in the background. One made while the server is down must be kept without a
// Failed signal and written once the server is back.
TEST(SharedLibraryUsage, UsesWhileTheServerIsAwayAreKeptQuietlyAndWrittenWhenItIsBack) {
    BackendLibrary library(Backend::PostgreSQL, {TestLibrary::Song("Amazing Grace")});
    SongUsageRecorder recorder(library.ConnectionString());
    QSignalSpy failed(&recorder, &SongUsageRecorder::Failed);
    // A fixed time is used. The second use comes an hour later, so ordering by UsedAt gives a
    // known order.
    const QDateTime sunday(QDate(2026, 12, 13), QTime(10, 0));
    PgServer::Shared().Stop();
    recorder.Record({sunday, QStringLiteral("1"), QStringLiteral("Amazing Grace"), {}, {}, {}});
    recorder.WaitUntilWritten();
    PgServer::Shared().Start();
    // The second song name is not in the library, and the use is still stored under that name.
    recorder.Record({sunday.addSecs(3600), {}, QStringLiteral("Not in the library"), {}, {}, {}});
    recorder.WaitUntilWritten();
    // The short wait gives a late Failed signal time to arrive before the count is checked.
    WaitUntil([] { return false; }, 100);
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(library.Scalar(QStringLiteral("SELECT string_agg(Name, '|' ORDER BY UsedAt) FROM SongUsage"))
                  .toString(),
              QStringLiteral("Amazing Grace|Not in the library"));
}

TEST_F(SharedLibrary, ManySongsAddedAtOnceAreReadWithTheWholeList) {
    ASSERT_TRUE(theirs->SongQuery->Locate(QStringLiteral("Name"), QStringLiteral("Holy, Holy, Holy")));
    // One statement inserts 500 rows straight on the server. 'theirs' must show all 503 songs
    // within a second and stay on its song.
    library.Exec(QStringLiteral("INSERT INTO Songs (ID, Name) SELECT 100 + n, 'Imported ' || n FROM "
                                "generate_series(1, 500) AS n"));
    EXPECT_TRUE(WaitUntil([&] { return theirs->SongQuery->RecordCount() == 503; }, SeenWithinMs));
    EXPECT_EQ(CurrentSongName(*theirs), QStringLiteral("Holy, Holy, Holy"));
}
