/*
 * Tests the words index kept beside the Songs table. Ensure builds the index on a library that
 * lacks it, Exists tells whether the index and its triggers are all there, and Search returns hits
 * that each carry a song Name and the Line that matched. The fixture drops the index tables and
 * triggers before opening its TConnection, so each fixture test starts from a library without the
 * index. TestLibrary writes to the same library over a connection of its own, which stands in for
 * another program. The last suite runs the data module's FindWords on SQLite and PostgreSQL and
 * expects the same songs, in the same order, from both.
 */
#include "data/SongWordsIndex.h"

#include "data/DatabaseError.h"
#include "data/TConnection.h"
#include "data/TDM1.h"
#include "tests/support/BackendLibrary.h"
#include "tests/support/ScriptedServices.h"
#include "tests/support/WaitUntil.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class SongWordsIndexTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the songs already exist when the index objects
    // are dropped. Opening the connection comes after the drops, so Exists sees a library without
    // the index until Ensure is called.
    SongWordsIndexTest() {
        // A library from before the index.
        for (const char* statement :
             {"DROP TABLE SongWords", "DROP TABLE SongTitles", "DROP TRIGGER SongWordsInsert",
              "DROP TRIGGER SongWordsDelete", "DROP TRIGGER SongWordsUpdate"})
            library.Exec(QString::fromLatin1(statement));
        connection.SetConnectionString(library.ConnectionString());
        connection.Open();
    }
    // Keeps the hits in the order Search returns them, so comparing against a QStringList checks
    // the ranking as well as which songs were found.
    QStringList names(const QString& text) const {
        QStringList found;
        for (const SongWordsIndex::Hit& hit : SongWordsIndex::Search(connection.Database(), text))
            found << hit.Name;
        return found;
    }

    // The songs are chosen for the search cases. "Señor" appears in a title and in lines with
    // other case and accents. "grace" is in two titles and in one line of Sweet Hour. "grace
    // sound" stands side by side only in Sweet Hour's last line, while Amazing Grace holds both
    // words apart.
    TestLibrary library{{TestLibrary::Song(QStringLiteral("Señor, te alabo"),
                                           QStringLiteral("VERSE 1\nTú eres mi Señor\nCanto al SEÑOR")),
                         TestLibrary::Song(QStringLiteral("Amazing Grace"),
                                           QStringLiteral("Verse 1\nAmazing grace how sweet the sound\n"
                                                          "That saved a wretch like me")),
                         TestLibrary::Song(QStringLiteral("Grace Alone"),
                                           QStringLiteral("CHORUS\nEvery promise we can make")),
                         TestLibrary::Song(QStringLiteral("Sweet Hour"),
                                           QStringLiteral("VERSE 1\nSweet hour of prayer\nThat calls me from "
                                                          "a world of care; grace sound"))}};
    TConnection connection{QStringLiteral("words-test")};
};

// A library made from scratch comes with the index, and no Ensure call is needed. "senor tu" finds
// the song through a title word and a verse word, so one song's title and lines are searched
// together.
TEST(SongWordsIndex, ComesWithANewLibrary) {
    const TestLibrary library({TestLibrary::Song(QStringLiteral("Señor"), QStringLiteral("VERSE 1\nTú"))});
    TConnection connection(QStringLiteral("words-new"));
    connection.SetConnectionString(library.ConnectionString());
    connection.Open();
    EXPECT_TRUE(SongWordsIndex::Exists(connection.Database()));
    EXPECT_EQ(SongWordsIndex::Search(connection.Database(), QStringLiteral("senor tu")).size(), 1u);
}

// The song rows and the Songs table's CREATE text are captured before Ensure and compared after
// it, so building the index may only add objects. The count of 4 expects one SongWords row per
// song.
TEST_F(SongWordsIndexTest, IsMadeWhenMissingWithoutTouchingTheSongTable) {
    const QString before =
        library.Scalar(QStringLiteral("SELECT group_concat(ID || Name || Verses, '|') FROM Songs"))
            .toString();
    const QString schema =
        library.Scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Songs'")).toString();
    EXPECT_FALSE(SongWordsIndex::Exists(connection.Database()));
    EXPECT_TRUE(SongWordsIndex::Ensure(connection.Database()));
    EXPECT_TRUE(SongWordsIndex::Exists(connection.Database()));
    EXPECT_EQ(library.Scalar(QStringLiteral("SELECT group_concat(ID || Name || Verses, '|') FROM Songs"))
                  .toString(),
              before);
    EXPECT_EQ(library.Scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Songs'")).toString(),
              schema);
    EXPECT_EQ(library.Scalar(QStringLiteral("SELECT count(*) FROM SongWords")).toInt(), 4);
}

TEST_F(SongWordsIndexTest, FindsSongsHoldingEveryWordWithoutCaseOrAccentsTitlesThenLinesFirst) {
    ASSERT_TRUE(SongWordsIndex::Ensure(connection.Database()));
    // Title matches rank first: for "grace" both titled songs come before Sweet Hour. "grace
    // sound" puts Sweet Hour first because there the words stand in that order; "sound grace"
    // matches in that order nowhere, so Amazing Grace leads again. The last word counts as a
    // prefix while typing ("swe"), but a trailing space makes it a whole word that matches
    // nothing. Quotes, parentheses and a lone "*" are stripped rather than passed on as query
    // syntax. Text made only of spaces and punctuation finds nothing rather than everything.
    const std::pair<const char*, QStringList> cases[] = {
        {"senor", {QStringLiteral("Señor, te alabo")}},
        {"SEÑOR tu", {QStringLiteral("Señor, te alabo")}},
        {"grace",
         {QStringLiteral("Amazing Grace"), QStringLiteral("Grace Alone"), QStringLiteral("Sweet Hour")}},
        {"grace sound", {QStringLiteral("Sweet Hour"), QStringLiteral("Amazing Grace")}}, // in a row first
        {"sound grace", {QStringLiteral("Amazing Grace"), QStringLiteral("Sweet Hour")}},
        {"the sound", {QStringLiteral("Amazing Grace")}},
        {"swe", {QStringLiteral("Sweet Hour"), QStringLiteral("Amazing Grace")}}, // still typing
        {"swe ", {}},                                                             // a finished word
        {"wretch zebra", {}},
        {"\"alone\" (*", {QStringLiteral("Grace Alone")}}, // no query syntax gets through
        {"  ,; ", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(names(QString::fromUtf8(text)), expected) << text;
}

TEST_F(SongWordsIndexTest, GivesTheLineThatMatches) {
    ASSERT_TRUE(SongWordsIndex::Ensure(connection.Database()));
    const auto lineOf = [this](const char* text) {
        const auto hits = SongWordsIndex::Search(connection.Database(), QString::fromUtf8(text));
        return hits.empty() ? QStringLiteral("<none>") : hits.front().Line;
    };
    // Both words are in different places in this song, but the line given is the one holding both
    // of them.
    EXPECT_EQ(lineOf("senor canto"), QStringLiteral("Canto al SEÑOR"));
    EXPECT_EQ(lineOf("wretch"), QStringLiteral("That saved a wretch like me"));
    // "Alone" is found only in the title, so the line shown is the first lyric line, with the
    // CHORUS heading line skipped.
    EXPECT_EQ(lineOf("alone"), QStringLiteral("Every promise we can make"))
        << "a title match shows the first line";
}

// Every change goes through library.Exec on a separate connection, so only the triggers can keep
// the index up to date. After an update of the verses the old word no longer matches. Once the
// song is deleted, the row count returns to the four fixture songs.
TEST_F(SongWordsIndexTest, FollowsEveryChangeOfTheSongTableWhoeverMakesIt) {
    ASSERT_TRUE(SongWordsIndex::Ensure(connection.Database()));
    // Another program writing the file: plain SQL on a connection of its own.
    library.Exec(
        QStringLiteral("INSERT INTO Songs (ID, Name, Verses) VALUES (50, 'Nueva', 'VERSE 1\nCorazón')"));
    EXPECT_EQ(names(QStringLiteral("corazon")), QStringList{QStringLiteral("Nueva")});
    library.Exec(QStringLiteral("UPDATE Songs SET Verses = 'VERSE 1\nAlma' WHERE ID = 50"));
    EXPECT_EQ(names(QStringLiteral("corazon")), QStringList{});
    EXPECT_EQ(names(QStringLiteral("alma")), QStringList{QStringLiteral("Nueva")});
    library.Exec(QStringLiteral("UPDATE Songs SET Name = 'Renamed' WHERE ID = 50"));
    EXPECT_EQ(names(QStringLiteral("renamed")), QStringList{QStringLiteral("Renamed")});
    library.Exec(QStringLiteral("DELETE FROM Songs WHERE ID = 50"));
    EXPECT_EQ(names(QStringLiteral("alma")), QStringList{});
    EXPECT_EQ(library.Scalar(QStringLiteral("SELECT count(*) FROM SongWords")).toInt(), 4);
}

// With one trigger gone, Exists reports false. The song inserted meanwhile is missing from the
// index until Ensure rebuilds the index from the Songs table, after which "unseen" is found.
TEST_F(SongWordsIndexTest, IsBuiltAgainWhenATriggerIsMissing) {
    ASSERT_TRUE(SongWordsIndex::Ensure(connection.Database()));
    library.Exec(QStringLiteral("DROP TRIGGER SongWordsInsert"));
    library.Exec(
        QStringLiteral("INSERT INTO Songs (ID, Name, Verses) VALUES (60, 'Missed', 'VERSE 1\nUnseen')"));
    EXPECT_FALSE(SongWordsIndex::Exists(connection.Database()));
    EXPECT_TRUE(SongWordsIndex::Ensure(connection.Database()));
    EXPECT_EQ(names(QStringLiteral("unseen")), QStringList{QStringLiteral("Missed")});
}

// A read-only opening cannot create the index, so Ensure returns false. Search then throws
// EDatabaseError, because the fixture removed the index. The data module opens the same library
// afterwards, can write, and both lists the songs and searches them.
TEST_F(SongWordsIndexTest, ALibraryThatCannotHaveTheIndexStillOpens) {
    TConnection readOnly(QStringLiteral("words-read-only"));
    readOnly.SetConnectionString(library.ConnectionString());
    readOnly.Open(true);
    EXPECT_FALSE(SongWordsIndex::Ensure(readOnly.Database()));
    EXPECT_THROW(SongWordsIndex::Search(readOnly.Database(), QStringLiteral("grace")), EDatabaseError);

    ScriptedServices services;
    // TDM1 takes a function that yields the connection string, rather than the string itself.
    TDM1 dm([this] { return library.ConnectionString(); });
    dm.DataModuleCreate(); // makes the index, the song table untouched
    EXPECT_EQ(dm.SongQuery->RecordCount(), 4);
    EXPECT_EQ(dm.FindWords(QStringLiteral("wretch")).size(), 1u);
}

} // namespace

namespace {

class WordsSearchOn : public ::testing::TestWithParam<Backend> {};

} // namespace

// Each TEST_P below runs once per back end, and BackendName names the instances.
INSTANTIATE_TEST_SUITE_P(Backends, WordsSearchOn, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         BackendName);

// The data module's words search gives the same songs in the same order whichever back end holds them.
TEST_P(WordsSearchOn, FindsTheSameSongsOnEitherBackEnd) {
    // The songs repeat the fixture songs above, so the expected order follows the same title-first
    // and words-in-a-row rules.
    ScriptedServices services;
    BackendLibrary library(
        GetParam(),
        {TestLibrary::Song(QStringLiteral("Señor, te alabo"),
                           QStringLiteral("VERSE 1\nTú eres mi Señor\nCanto al SEÑOR")),
         TestLibrary::Song(
             QStringLiteral("Amazing Grace"),
             QStringLiteral("Verse 1\nAmazing grace how sweet the sound\nThat saved a wretch like me")),
         TestLibrary::Song(QStringLiteral("Grace Alone"),
                           QStringLiteral("CHORUS\nEvery promise we can make")),
         TestLibrary::Song(
             QStringLiteral("Sweet Hour"),
             QStringLiteral(
                 "VERSE 1\nSweet hour of prayer\nThat calls me from a world of care; grace sound"))});
    TDM1 dm([&library] { return library.ConnectionString(); });
    dm.DataModuleCreate();
    // Joins each hit's name and line with "/", so one comparison checks the ranking and the line
    // chosen for every song.
    const auto found = [&dm](const char* text) {
        QStringList result;
        for (const SongWordsIndex::Hit& hit : dm.FindWords(QString::fromUtf8(text)))
            result << hit.Name + u'/' + hit.Line;
        return result;
    };
    const std::pair<const char*, QStringList> cases[] = {
        {"senor canto", {"Señor, te alabo/Canto al SEÑOR"}},
        {"grace",
         {"Amazing Grace/Amazing grace how sweet the sound", "Grace Alone/Every promise we can make",
          "Sweet Hour/That calls me from a world of care; grace sound"}},
        {"grace sound",
         {"Sweet Hour/That calls me from a world of care; grace sound",
          "Amazing Grace/Amazing grace how sweet the sound"}},
        {"swe", {"Sweet Hour/Sweet hour of prayer", "Amazing Grace/Amazing grace how sweet the sound"}},
        {"swe ", {}},
        {"wretch zebra", {}},
        {"  ,; ", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(found(text), expected) << text;

    // A song another program changes is found by its new words.
    library.Exec(QStringLiteral("UPDATE Songs SET Verses = 'VERSE 1\nCorazón' WHERE Name = 'Grace Alone'"));
    // Only the PostgreSQL run allows a wait, with WaitUntil and a limit of 1000, before its change
    // shows in the search. On SQLite the next line expects the new word at once.
    if (GetParam() == Backend::PostgreSQL) {
        EXPECT_TRUE(WaitUntil([&] { return !found("corazon").isEmpty(); }, 1000));
    }
    EXPECT_EQ(found("corazon"), QStringList{"Grace Alone/Corazón"});
}
