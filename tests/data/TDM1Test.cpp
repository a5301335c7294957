/*
 * Tests the TDM1 data module on SQLite and PostgreSQL. A module is opened on a BackendLibrary,
 * either with OpenDataModule or with TDM1 plus DataModuleCreate. Its SongQuery is then checked for
 * SQL text, order, new-key rule, FindSongs and the AddSong/SongAt round trip. New songs take their
 * ID from the MainSys row whose Code is "Song": the key is used up on Append, whether or not the
 * row is ever posted, and stays unique across two modules drawing keys at once. ScriptedServices
 * collects error messages and style requests, so tests can also check that nothing was shown.
 */
#include "data/TDM1.h"

#include "data/DatabaseError.h"
#include "data/Song.h"
#include "tests/support/BackendLibrary.h"
#include "tests/support/ScriptedServices.h"

#include <QThread>
#include <gtest/gtest.h>
#include <set>

namespace {

int currentId(TDM1& dm) {
    // Reads the ID of SongQuery's current row.
    return dm.SongQuery->FieldByName(QStringLiteral("ID")).AsInteger();
}

class DataModuleOn : public ::testing::TestWithParam<Backend> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, DataModuleOn, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         BackendName);

TEST_P(DataModuleOn, OpensTheQueriesWithTheirSqlTexts) {
    ScriptedServices services;
    BackendLibrary library(GetParam(),
                           {TestLibrary::Song("Amazing Grace"), TestLibrary::Song("Be Thou My Vision")});
    auto dm = OpenDataModule(library.ConnectionString());
    EXPECT_TRUE(dm->QMConnection->Connected());
    // The SQL texts are compared exactly, trailing spaces and letter case included.
    EXPECT_EQ(dm->SongQuery->SQL(), QStringLiteral("select * from Songs order by Name "));
    EXPECT_EQ(dm->RefQuery->SQL(), QStringLiteral("select * from QMRef order by RefCode "));
    EXPECT_EQ(dm->ReferenceQuery->SQL(), QStringLiteral("Select * from QMRef order by RefCode"));
    // The "Name;ID" index makes songs that share a name come in key order; see
    // SongsWithTheSameNameAreListedByKey.
    EXPECT_EQ(dm->SongQuery->IndexFieldNames(), QStringLiteral("Name;ID"));
    EXPECT_EQ(dm->SongData->DataSet(), dm->SongQuery);
    EXPECT_TRUE(dm->RefQuery->Active());
    EXPECT_EQ(dm->SongQuery->RecordCount(), 2);
    EXPECT_EQ(dm->VerseQuery->SQL(),
              QStringLiteral("SELECT * FROM Verse ORDER BY Bible, Book, Chapter, Verse"));
    EXPECT_TRUE(services.Messages.Errors.isEmpty());
}

// An empty connection string opens nothing. Every getter gives an empty string, false or 0, and
// FindSongs and SetDefaultCR raise no error message and request no style.
TEST(DataModule, AnEmptyConnectionStringLeavesEverythingClosedAndSilent) {
    ScriptedServices services;
    auto dm = OpenDataModule(QString());
    EXPECT_FALSE(dm->QMConnection->Connected());
    EXPECT_FALSE(dm->SongQuery->Active());
    EXPECT_EQ(dm->DefaultBackground(), QString());
    EXPECT_EQ(dm->DataLocation(), QString());
    EXPECT_FALSE(dm->ShowCopyright());
    EXPECT_EQ(dm->CopyrightSize(), 0);
    dm->FindSongs(QStringLiteral("grace"));
    dm->SetDefaultCR(true, 20);
    EXPECT_TRUE(services.Messages.Errors.isEmpty());
    EXPECT_TRUE(services.Styles.Requested.isEmpty());
}

TEST_P(DataModuleOn, NewSongsTakeTheNextKeyAndUseItUp) {
    ScriptedServices services;
    BackendLibrary library(GetParam());
    // Setting NextKey to 41 makes the first Append take 42, so the keys are expected to be the
    // stored value plus one.
    library.Exec(QStringLiteral("update MainSys set NextKey = 41 where Code = 'Song'"));
    auto dm = OpenDataModule(library.ConnectionString());
    for (int expected : {42, 43}) {
        dm->SongQuery->Append();
        EXPECT_EQ(currentId(*dm), expected);
        dm->SongQuery->FieldByName(QStringLiteral("Name"))
            .SetAsString(QStringLiteral("Song %1").arg(expected));
        dm->SongQuery->Post();
        // NextKey already holds the key just given out, so every Append writes the counter back
        // and advances it by one.
        EXPECT_EQ(library.Scalar(QStringLiteral("select NextKey from MainSys where Code = 'Song'")).toInt(),
                  expected);
    }
    dm->SongQuery->Append();
    dm->SongQuery->Cancel();
    // Trace: 41, then 42 and 43 for the posted songs, then 44 for the cancelled Append, while the
    // table keeps only the two posted rows.
    EXPECT_EQ(library.Scalar(QStringLiteral("select NextKey from MainSys where Code = 'Song'")).toInt(), 44)
        << "a key is used up even when the song is never saved";
    EXPECT_EQ(library.Scalar(QStringLiteral("select count(*) from Songs")).toInt(), 2);
}

TEST_P(DataModuleOn, WithoutAKeyRowANewSongIsRefusedAndNothingIsWritten) {
    ScriptedServices services;
    BackendLibrary library(GetParam(), {TestLibrary::Song("Only")});
    auto dm = OpenDataModule(library.ConnectionString());
    // Stored with blanks or another case, the counter row does not serve "Song" either.
    for (const char* code : {"", "Song ", "song"}) {
        library.Exec(QStringLiteral("delete from MainSys"));
        if (*code)
            library.Exec(QStringLiteral("insert into MainSys (Code, NextKey) values (?, 5)"),
                         {QString(code)});
        try {
            dm->SongQuery->Append();
            ADD_FAILURE() << "a song row was started with the code '" << code << "'";
        } catch (const EBlankDataInvalid& error) {
            // The new-row rule fails with EBlankDataInvalid. The query stays in browse state on
            // the song it showed before, and NextKey stays at 5.
            EXPECT_EQ(error.Message(), QStringLiteral("Unable to set New Record"));
        }
        EXPECT_EQ(dm->SongQuery->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(CurrentSongName(*dm), QStringLiteral("Only"));
    }
    EXPECT_EQ(library.Scalar(QStringLiteral("select count(*) from Songs")).toInt(), 1);
    EXPECT_EQ(library.Scalar(QStringLiteral("select NextKey from MainSys")).toInt(), 5);
}

// Two modules, one on another thread, each draw 40 keys through Append and Cancel on the same
// library. All 80 keys must differ, and the counter ends at 2 * KeysEach, one step per draw.
TEST_P(DataModuleOn, KeysStayUniqueWhenTwoProgramsShareTheFile) {
    BackendLibrary library(GetParam());
    constexpr int KeysEach = 40;
    std::vector<int> keys[2];
    auto takeKeys = [&](std::vector<int>& into) {
        const QString connectionString = library.ConnectionString();
        TDM1 dm([connectionString] { return connectionString; });
        dm.DataModuleCreate();
        for (int i = 0; i < KeysEach; ++i) {
            dm.SongQuery->Append();
            into.push_back(dm.SongQuery->FieldByName(QStringLiteral("ID")).AsInteger());
            dm.SongQuery->Cancel();
        }
    };
    std::unique_ptr<QThread> other(QThread::create([&] { takeKeys(keys[1]); }));
    other->start();
    takeKeys(keys[0]);
    other->wait();
    std::set<int> all(keys[0].begin(), keys[0].end());
    all.insert(keys[1].begin(), keys[1].end());
    EXPECT_EQ(all.size(), 2u * KeysEach);
    EXPECT_EQ(library.Scalar(QStringLiteral("select NextKey from MainSys")).toInt(), 2 * KeysEach);
}

// FindSongs moves to the first song, in name order, whose name contains the text, ignoring case. A
// text with no match leaves the row where it is, and an empty text moves to the first song. The
// text is used as a LIKE pattern, so "_" stands for any one letter. SQLite uses like, and
// PostgreSQL uses ilike with the "C" collation.
TEST_P(DataModuleOn, FindSongsMovesToTheFirstNameContainingTheText) {
    ScriptedServices services;
    BackendLibrary library(GetParam(),
                           {TestLibrary::Song("Zion's Glory"), TestLibrary::Song("Amazing Grace"),
                            TestLibrary::Song("Grace Alone"), TestLibrary::Song("Holy, Holy, Holy")});
    auto dm = OpenDataModule(library.ConnectionString());
    dm->SongQuery->Last();
    dm->FindSongs(QStringLiteral("grace"));
    EXPECT_EQ(CurrentSongName(*dm), QStringLiteral("Amazing Grace"));
    dm->FindSongs(QStringLiteral("HOLY"));
    EXPECT_EQ(CurrentSongName(*dm), QStringLiteral("Holy, Holy, Holy"));
    dm->FindSongs(QStringLiteral("no such song"));
    EXPECT_EQ(CurrentSongName(*dm), QStringLiteral("Holy, Holy, Holy"));
    dm->FindSongs(QString());
    EXPECT_EQ(CurrentSongName(*dm), QStringLiteral("Amazing Grace"));
    dm->FindSongs(QStringLiteral("G_ace"));
    EXPECT_EQ(CurrentSongName(*dm), QStringLiteral("Amazing Grace"))
        << "'_' is the pattern's one-letter wildcard";
    EXPECT_EQ(dm->SongLocateQuery->SQL(),
              GetParam() == Backend::SQLite
                  ? QStringLiteral("select ID, Name from Songs where Name like :Anm order by Name ")
                  : QStringLiteral(
                        "select ID, Name from Songs where Name ilike :Anm order by Name COLLATE \"C\" "));
}

TEST_P(DataModuleOn, SongsWithTheSameNameAreListedByKey) {
    ScriptedServices services;
    BackendLibrary library(GetParam());
    // The rows go in out of key order, and the list must still give Earlier(5), then the two
    // "Same" rows by key: 3 before 7.
    library.Exec(
        QStringLiteral("insert into Songs (ID, Name) values (7, 'Same'), (3, 'Same'), (5, 'Earlier')"));
    auto dm = OpenDataModule(library.ConnectionString());
    QList<int> ids;
    for (dm->SongQuery->First(); !dm->SongQuery->Eof(); dm->SongQuery->Next())
        ids << currentId(*dm);
    EXPECT_EQ(ids, (QList<int>{5, 3, 7}));
}

TEST_P(DataModuleOn, ASongValueIsStoredWithANewKeyAndReadBackWhole) {
    ScriptedServices services;
    BackendLibrary library(GetParam(), {TestLibrary::Song("Be Thou My Vision")});
    auto dm = OpenDataModule(library.ConnectionString());
    // The library already holds one song with key 1, so AddSong's song gets key 2. The key comes
    // back as a string in Song::Key.
    const Song added = dm->AddSong({.Name = QStringLiteral("Amazing Grace"),
                                    .Label = QStringLiteral("CCLI Song # 22025"),
                                    .Author = QStringLiteral("John Newton"),
                                    .Licence = QStringLiteral("CCLI Licence # 1234"),
                                    .Copyright = QStringLiteral("Public Domain"),
                                    .Verses = QStringLiteral("VERSE 1\nAmazing grace"),
                                    .Background = QStringLiteral("SYSIMAGEImage3")});
    EXPECT_EQ(added.Key, QStringLiteral("2"));
    EXPECT_EQ(added.Name, QStringLiteral("Amazing Grace"));
    EXPECT_EQ(CurrentSongName(*dm), QStringLiteral("Amazing Grace"));
    EXPECT_EQ(
        library.Scalar(QStringLiteral("select Label || '/' || Verses from Songs where ID = 2")).toString(),
        QStringLiteral("CCLI Song # 22025/VERSE 1\nAmazing grace"));
    // Read back by another opening of the library, long texts included.
    auto again = OpenDataModule(library.ConnectionString());
    ASSERT_TRUE(again->SongQuery->Locate(QStringLiteral("ID"), 2));
    // RecNo is 1-based, so SongAt is passed RecNo() - 1.
    EXPECT_EQ(again->SongAt(again->SongQuery->RecNo() - 1), added);
}
