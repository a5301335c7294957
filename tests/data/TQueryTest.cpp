/*
 * Tests TQuery, a dataset over a TConnection that reads the rows of a select into a local list
 * sorted by IndexFieldNames. Navigation, Locate and LocatePrefix work on that list, while Edit,
 * Insert, Append and Delete go through state changes and write to the table as soon as a row is
 * posted. QueryTest runs every case on SQLite and PostgreSQL with four songs. PrefixTest checks
 * the prefix finder against a brute-force scan through a series of changes. QueryFileTest covers a
 * SQLite file locked by another connection. The tests also cover update options, bound parameters,
 * Refresh, lazy fields, row signals and the refusal to overwrite a change made elsewhere.
 */
#include "data/TQuery.h"

#include "data/DatabaseError.h"
#include "data/TConnection.h"
#include "data/TDataSource.h"
#include "tests/support/BackendLibrary.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace {

class QueryTest : public ::testing::TestWithParam<Backend> {
protected:
    // The songs get IDs 1 to 4 in the order listed: Charlie 1, alpha 2, Bravo 3 and Bravo 4. The
    // local "Name;ID" order is case-sensitive, so lowercase "alpha" sorts after the capitals, and
    // the two Bravos come by key.
    QueryTest()
        : library(GetParam(), {TestLibrary::Song("Charlie"), TestLibrary::Song("alpha"),
                               TestLibrary::Song("Bravo"), TestLibrary::Song("Bravo")}),
          connection(QStringLiteral("Test")), query(QStringLiteral("Q"), &connection) {
        connection.SetConnectionString(library.ConnectionString());
        connection.Open();
        query.SetSQL(QStringLiteral("select * from Songs order by Name "));
        query.SetIndexFieldNames(QStringLiteral("Name;ID"));
        query.Open();
    }

    // Reads every row with ValueAt, so the list of names is taken without moving the cursor.
    QStringList names() {
        QStringList result;
        for (int row = 0; row < query.RecordCount(); ++row)
            result << query.ValueAt(row, query.FieldIndex(QStringLiteral("Name"))).toString();
        return result;
    }
    int id() { return query.FieldByName(QStringLiteral("ID")).AsInteger(); }

    BackendLibrary library;
    TConnection connection;
    TQuery query;
};

// What only a database file can do: be locked by another program.
class QueryFileTest : public QueryTest {};

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, QueryTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         BackendName);
INSTANTIATE_TEST_SUITE_P(SQLite, QueryFileTest, ::testing::Values(Backend::SQLite), BackendName);

TEST_P(QueryTest, BrowsesInTheLocalIndexOrderWithBeginningAndEnd) {
    // Songs has 8 columns, and the opened query starts on its first row, the Bravo with ID 3.
    EXPECT_EQ(names(), (QStringList{"Bravo", "Bravo", "Charlie", "alpha"}));
    EXPECT_EQ(query.FieldNames().size(), 8);
    EXPECT_TRUE(query.Bof());
    EXPECT_FALSE(query.Eof());
    EXPECT_EQ(id(), 3);
    query.Next();
    EXPECT_EQ(id(), 4);
    query.Last();
    // Moving to the last row already sets Eof here, and a further Next neither moves nor clears
    // it.
    EXPECT_TRUE(query.Eof());
    query.Next();
    EXPECT_TRUE(query.Eof());
    // Field names are matched without regard to case.
    EXPECT_EQ(query.FieldByName(QStringLiteral("name")).AsString(), QStringLiteral("alpha"));
    query.First();
    query.Prior();
    EXPECT_TRUE(query.Bof());
    // Prior on the first row keeps RecNo at 1, which is also 1-based, and sets Bof.
    EXPECT_EQ(query.RecNo(), 1);
}

TEST_P(QueryTest, LocateFindsExactOrIgnoringCaseAndStaysWhenNothingMatches) {
    // By default Locate compares exactly, so "ALPHA" misses and the cursor stays on row 1. Passing
    // true ignores case and lands on row 4. An unknown field name throws rather than returning
    // false.
    EXPECT_FALSE(query.Locate(QStringLiteral("Name"), QStringLiteral("ALPHA")));
    EXPECT_EQ(query.RecNo(), 1);
    EXPECT_TRUE(query.Locate(QStringLiteral("Name"), QStringLiteral("ALPHA"), true));
    EXPECT_EQ(query.RecNo(), 4);
    EXPECT_TRUE(query.Locate(QStringLiteral("ID"), 1));
    EXPECT_EQ(query.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Charlie"));
    EXPECT_THROW(query.Locate(QStringLiteral("Nope"), 1), EDatabaseError);
}

TEST_P(QueryTest, PostedEditIsWrittenAtOnceAndResorted) {
    query.Locate(QStringLiteral("ID"), 1);
    query.Edit();
    EXPECT_EQ(query.State(), TDataSetState::dsEdit);
    query.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Able"));
    // Post writes the row to the table at once and re-sorts the local list. "Able" moves from
    // third place to the front, and the cursor goes with it.
    query.Post();
    EXPECT_EQ(query.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(library.Scalar(QStringLiteral("select Name from Songs where ID = 1")).toString(),
              QStringLiteral("Able"));
    EXPECT_EQ(names().first(), QStringLiteral("Able"));
    EXPECT_EQ(id(), 1) << "the cursor follows the posted row";
}

TEST_P(QueryTest, CancelRestoresTheRowAndWritesNothing) {
    query.Edit();
    query.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Changed"));
    // Cancel puts back the value the row had before Edit, and nothing reaches the table.
    query.Cancel();
    EXPECT_EQ(query.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Bravo"));
    EXPECT_EQ(library.Scalar(QStringLiteral("select count(*) from Songs where Name = 'Changed'")).toInt(), 0);
}

TEST_P(QueryTest, AMoveOrLocatePostsAChangedRow) {
    query.Edit();
    query.FieldByName(QStringLiteral("Author")).SetAsString(QStringLiteral("Moved"));
    // Moving off a row being edited posts it, so the Author change for ID 3 reaches the table
    // without a Post call.
    query.Next();
    EXPECT_EQ(library.Scalar(QStringLiteral("select Author from Songs where ID = 3")).toString(),
              QStringLiteral("Moved"));
}

TEST_P(QueryTest, AppendRunsTheNewRowRuleAndInsertsOnPost) {
    // The OnNewRecord rule runs on Append, before the caller sets any field. Here it gives the key
    // 40, and the row enters insert state with that ID.
    query.SetOnNewRecord([](TQuery& q) { q.FieldByName(QStringLiteral("ID")).SetAsInteger(40); });
    query.Append();
    EXPECT_EQ(query.State(), TDataSetState::dsInsert);
    EXPECT_EQ(id(), 40);
    query.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Delta"));
    query.Post();
    EXPECT_EQ(library.Scalar(QStringLiteral("select Name from Songs where ID = 40")).toString(),
              QStringLiteral("Delta"));
    // The posted row is inserted into the table and sorted into the list. "Delta" lands between
    // "Charlie" and "alpha" because capitals sort first.
    EXPECT_EQ(names(), (QStringList{"Bravo", "Bravo", "Charlie", "Delta", "alpha"}));
    EXPECT_EQ(id(), 40);
}

// The cursor starts on row 2 (ID 4). The rule's exception passes out of Insert, no row is added,
// the query returns to browse state, and the cursor is back on ID 4.
TEST_P(QueryTest, AFailingNewRowRuleAbandonsTheInsertAtThePreviousRow) {
    query.Next();
    query.SetOnNewRecord([](TQuery&) { throw EBlankDataInvalid(QStringLiteral("no key")); });
    EXPECT_THROW(query.Insert(), EBlankDataInvalid);
    EXPECT_EQ(query.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(query.RecordCount(), 4);
    EXPECT_EQ(id(), 4);
}

TEST_P(QueryTest, DeleteRemovesTheRowFromTheFile) {
    query.Locate(QStringLiteral("ID"), 3);
    // Deleting ID 3, the first row, removes it from both the table and the list. The following
    // row, ID 4, becomes current.
    query.Delete();
    EXPECT_EQ(query.RecordCount(), 3);
    EXPECT_EQ(library.Scalar(QStringLiteral("select count(*) from Songs")).toInt(), 3);
    EXPECT_EQ(id(), 4) << "the cursor moves to the row after the deleted one";
}

// UpdateOnly allows Edit but refuses Append and Delete, and ReadOnly refuses even Edit. A query
// whose select lists columns cannot be edited. Setting a field while in browse state also throws
// EDatabaseError.
TEST_P(QueryTest, ChangeFlagsRefuseWhatTheQueryMayNotDo) {
    TQuery updateOnly(QStringLiteral("U"), &connection);
    updateOnly.SetUpdateOptions(TUpdateOptions::UpdateOnly());
    updateOnly.SetSQL(QStringLiteral("select * from QMRef order by RefCode "));
    updateOnly.Open();
    EXPECT_THROW(updateOnly.Append(), EDatabaseError);
    EXPECT_THROW(updateOnly.Delete(), EDatabaseError);
    EXPECT_NO_THROW(updateOnly.Edit());

    TQuery readOnly(QStringLiteral("R"), &connection);
    readOnly.SetUpdateOptions(TUpdateOptions::ReadOnly());
    readOnly.SetSQL(QStringLiteral("Select * from QMRef order by RefCode"));
    readOnly.Open();
    EXPECT_FALSE(readOnly.CanModify());
    EXPECT_THROW(readOnly.Edit(), EDatabaseError);

    TQuery projection(QStringLiteral("P"), &connection);
    projection.SetSQL(QStringLiteral("select ID, Name from Songs"));
    projection.Open();
    EXPECT_THROW(projection.Edit(), EDatabaseError) << "only select * queries know their table";
    EXPECT_THROW(query.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("x")), EDatabaseError)
        << "a field is changed only in edit or insert state";
}

TEST_P(QueryTest, NamedParametersAreBoundNeverJoinedIntoTheText) {
    TQuery find(QStringLiteral("F"), &connection);
    // Dialect().Like() supplies the back end's match operator, and :Anm is bound as a parameter.
    find.SetSQL(QStringLiteral("select ID, Name from Songs where Name %1 :Anm order by Name ")
                    .arg(connection.Dialect().Like()));
    // The quotes and semicolons arrive as pattern text, so no name matches, and the Songs table
    // still has its 4 rows afterwards.
    find.SetParam(QStringLiteral("Anm"), QStringLiteral("%'; drop table Songs; --%"));
    find.Open();
    EXPECT_TRUE(find.IsEmpty());
    find.Close();
    // "%RAV%" finds both Bravos on both back ends, so the match ignores case there.
    find.SetParam(QStringLiteral("Anm"), QStringLiteral("%RAV%"));
    find.Open();
    EXPECT_EQ(find.RecordCount(), 2);
    EXPECT_EQ(library.Scalar(QStringLiteral("select count(*) from Songs")).toInt(), 4);
}

TEST_P(QueryTest, RefreshReadsOtherProgramsChangesAndKeepsTheRow) {
    query.Locate(QStringLiteral("ID"), 1);
    // The new row "Aaa" sorts ahead of Charlie, yet after Refresh the cursor is still on ID 1, so
    // Refresh keeps the current row by key rather than by position.
    library.Exec(QStringLiteral("insert into Songs (ID, Name) values (9, 'Aaa')"));
    query.Refresh();
    EXPECT_EQ(query.RecordCount(), 5);
    EXPECT_EQ(id(), 1);
}

TEST_P(QueryTest, DataSourceTellsLinkedControlsWhatHappened) {
    // Each signal is counted separately. Next gives one recordMoved. Edit and then Post give two
    // stateChanged, for browse to edit and back. Setting the field gives at least one dataChanged,
    // and Close gives one activeChanged, leaving the source inactive.
    TDataSource source(QStringLiteral("S"), &query);
    QSignalSpy moved(&source, &TDataSource::recordMoved);
    QSignalSpy state(&source, &TDataSource::stateChanged);
    QSignalSpy data(&source, &TDataSource::dataChanged);
    QSignalSpy active(&source, &TDataSource::activeChanged);
    query.Next();
    EXPECT_EQ(moved.count(), 1);
    query.Edit();
    query.FieldByName(QStringLiteral("Label")).SetAsString(QStringLiteral("L"));
    query.Post();
    EXPECT_EQ(state.count(), 2);
    EXPECT_GE(data.count(), 1);
    query.Close();
    EXPECT_EQ(active.count(), 1);
    EXPECT_EQ(source.State(), TDataSetState::dsInactive);
}

namespace {

// A song list of the finder's examples, in the query's own order (case-sensitive: capitals first).
class PrefixTest : public ::testing::TestWithParam<Backend> {
protected:
    PrefixTest()
        : library(GetParam(), {TestLibrary::Song("be thou my vision"), TestLibrary::Song("Amazing Grace"),
                               TestLibrary::Song("Be Still"), TestLibrary::Song("\u00c9glise"),
                               TestLibrary::Song("Be Still")}),
          connection(QStringLiteral("Prefix")), query(QStringLiteral("Q"), &connection) {
        connection.SetConnectionString(library.ConnectionString());
        connection.Open();
        query.SetSQL(QStringLiteral("select * from Songs order by Name "));
        query.SetIndexFieldNames(QStringLiteral("Name;ID"));
        query.Open();
    }
    QString name() { return query.FieldByName(QStringLiteral("Name")).AsString(); }
    int id() { return query.FieldByName(QStringLiteral("ID")).AsInteger(); }

    BackendLibrary library;
    TConnection connection;
    TQuery query;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, PrefixTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         BackendName);

TEST_P(PrefixTest, FindsTheFirstRowInTheQueryOrderWhoseNameBeginsWithTheTextIgnoringCase) {
    // The search starts from the last row, so a match must move the cursor and a miss must leave
    // it.
    query.Last();
    struct Case {
        const char* typed;
        bool found;
        const char* expected;
    };
    // Typed letter by letter: a text without a match never moves the row.
    const Case cases[] = {{"b", true, "Be Still"},
                          {"be t", true, "be thou my vision"},
                          {"be tx", false, "be thou my vision"},
                          {"AMAZ", true, "Amazing Grace"},
                          {"\u00e9g", true, "\u00c9glise"},
                          {"", true, "Amazing Grace"},
                          {"z", false, "Amazing Grace"}};
    for (const Case& c : cases) {
        EXPECT_EQ(query.LocatePrefix(QStringLiteral("Name"), QString::fromUtf8(c.typed)), c.found) << c.typed;
        EXPECT_EQ(name(), QString::fromUtf8(c.expected)) << c.typed;
    }
    query.LocatePrefix(QStringLiteral("Name"), QStringLiteral("be s"));
    // Both "Be Still" rows match "be s", and the one with key 3 comes first because the index
    // order is Name, then ID.
    EXPECT_EQ(id(), 3) << "of two songs with one name the lower key comes first";
}

TEST_P(PrefixTest, TheIndexFollowsPostsInsertsAndDeletes) {
    // The finder must see the rename and the delete at once: after them neither "amazing" nor "zi"
    // is found. An unknown field throws.
    ASSERT_TRUE(query.LocatePrefix(QStringLiteral("Name"), QStringLiteral("amazing")));
    query.Edit();
    query.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Zion"));
    query.Post();
    EXPECT_FALSE(query.LocatePrefix(QStringLiteral("Name"), QStringLiteral("amazing")));
    EXPECT_TRUE(query.LocatePrefix(QStringLiteral("Name"), QStringLiteral("zi")));
    query.Delete();
    EXPECT_FALSE(query.LocatePrefix(QStringLiteral("Name"), QStringLiteral("zi")));
    EXPECT_THROW(query.LocatePrefix(QStringLiteral("Nope"), QStringLiteral("a")), EDatabaseError);
}

// The finder's index is built once and then follows every change of the rows; what it finds is always what
// a look at every row in the query's order would find.
TEST_P(PrefixTest, TheIndexKeepsUpWithInsertsRenamesAndDeletesWithoutBeingBuiltAgain) {
    const int nameField = query.FieldIndex(QStringLiteral("Name"));
    // The row a finder must land on, or -1 when no name begins with the text.
    const auto firstMatch = [&](const QString& typed) {
        for (int row = 0; row < query.RecordCount(); ++row)
            if (query.ValueAt(row, nameField).toString().toCaseFolded().startsWith(typed.toCaseFolded()))
                return row;
        return -1;
    };
    const QStringList typed = {QStringLiteral("a"),    QStringLiteral("ab"),   QStringLiteral("b"),
                               QStringLiteral("be s"), QStringLiteral("be t"), QStringLiteral("n"),
                               QStringLiteral("new"),  QStringLiteral("zi"),   QStringLiteral("\u00e9"),
                               QStringLiteral("y"),    QStringLiteral("x")};
    // Leaves the query in edit state, so each step decides whether to Post or to Cancel. The
    // ASSERT returns only from this lambda, and the step then goes on.
    const auto rename = [&](const QString& from, const QString& to) {
        ASSERT_TRUE(query.LocatePrefix(QStringLiteral("Name"), from)) << from.toStdString();
        query.Edit();
        query.FieldByName(QStringLiteral("Name")).SetAsString(to);
    };
    struct Step {
        const char* Name;
        std::function<void()> Change;
    };
    const Step steps[] = {
        {"opened", [] {}},
        {"appended",
         [&] {
             query.Append();
             query.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("New Song"));
             query.Post();
         }},
        {"inserted at the top, sorted into place",
         [&] {
             query.First();
             query.Insert();
             query.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Newer Song"));
             query.Post();
         }},
        {"renamed to the end",
         [&] {
             rename(QStringLiteral("amazing"), QStringLiteral("Zion"));
             query.Post();
         }},
        {"renamed to the front",
         [&] {
             rename(QStringLiteral("zi"), QStringLiteral("Abide"));
             query.Post();
         }},
        {"one of two equal names renamed",
         [&] {
             rename(QStringLiteral("be s"), QStringLiteral("Yonder"));
             query.Post();
         }},
        {"rename cancelled",
         [&] {
             // After Cancel the list must be as before the rename, with no "Xylophone".
             rename(QStringLiteral("be t"), QStringLiteral("Xylophone"));
             query.Cancel();
         }},
        {"insert cancelled",
         [&] {
             // A cancelled Append must leave no "Xerxes" entry.
             query.Append();
             query.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Xerxes"));
             query.Cancel();
         }},
        {"deleted in the middle",
         [&] {
             ASSERT_TRUE(query.LocatePrefix(QStringLiteral("Name"), QStringLiteral("new")));
             query.Delete();
         }},
        {"deleted the first",
         [&] {
             query.First();
             query.Delete();
         }},
        {"deleted the last",
         [&] {
             query.Last();
             query.Delete();
         }},
    };
    for (const Step& step : steps) {
        step.Change();
        for (const QString& text : typed) {
            const int expected = firstMatch(text);
            const int stayed = query.RecNo();
            EXPECT_EQ(query.LocatePrefix(QStringLiteral("Name"), text), expected >= 0)
                << step.Name << ", typed " << text.toStdString();
            // The expected row index is 0-based and RecNo is 1-based, hence the + 1. With no
            // match, RecNo must be what it was before the call.
            EXPECT_EQ(query.RecNo(), expected >= 0 ? expected + 1 : stayed)
                << step.Name << ", typed " << text.toStdString();
        }
    }
    // After the steps the index was built exactly once, so every change updated it in place.
    EXPECT_EQ(query.PrefixIndexBuilds(), 1);
    // Reading the rows anew builds it again.
    query.Refresh();
    // A lookup after Refresh is needed before the count is checked, so the rebuild is expected
    // when the index is next used.
    query.LocatePrefix(QStringLiteral("Name"), QStringLiteral("b"));
    EXPECT_EQ(query.PrefixIndexBuilds(), 2);
}

// Lazy fields: the list holds names and keys; the words come from the table when a row is looked at, and
// editing and posting work as with any field.
TEST_P(QueryTest, LazyFieldsAreReadWhenAskedForAndEditAsUsual) {
    // Each song's verses become "Words of " plus its name, so the value read shows which row it
    // came from.
    library.Exec(QStringLiteral("update Songs set Verses = 'Words of ' || Name"));
    query.Close();
    query.SetLazyFieldNames(QStringLiteral("Verses;Copyright"));
    query.Open();
    // The lazy fields still count among the 8 fields, in their own places.
    EXPECT_EQ(query.FieldNames().size(), 8) << "lazy fields keep their place among the fields";
    // The first row is the Bravo with ID 3, and its verses are fetched when it is looked at.
    EXPECT_EQ(query.FieldByName(QStringLiteral("Verses")).AsString(), QStringLiteral("Words of Bravo"));
    query.Last();
    EXPECT_EQ(query.FieldByName(QStringLiteral("Verses")).AsString(), QStringLiteral("Words of alpha"));

    query.First();
    query.Edit();
    query.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Zulu"));
    query.Post();
    // The Name edit is posted while Verses was never changed, and the stored words must stay as
    // they were.
    EXPECT_EQ(library.Scalar(QStringLiteral("select Verses from Songs where Name = 'Zulu'")).toString(),
              QStringLiteral("Words of Bravo"))
        << "an edit of another field leaves the unread words as they were";
    query.Edit();
    query.FieldByName(QStringLiteral("Verses")).SetAsString(QStringLiteral("New words"));
    query.Post();
    EXPECT_EQ(library.Scalar(QStringLiteral("select Verses from Songs where Name = 'Zulu'")).toString(),
              QStringLiteral("New words"));

    // Words changed by another program since the list was read show when the row is first looked at.
    library.Exec(QStringLiteral("update Songs set Verses = 'Changed' where Name = 'Charlie'"));
    EXPECT_TRUE(query.Locate(QStringLiteral("Name"), QStringLiteral("Charlie")));
    // Charlie is first looked at after the outside update, so its verses come from the table at
    // that moment rather than from the time the list was opened.
    EXPECT_EQ(query.FieldByName(QStringLiteral("Verses")).AsString(), QStringLiteral("Changed"));
}

TEST_P(QueryTest, RowSignalsBracketEveryChangeOfTheRows) {
    QStringList log;
    // Returns a slot that logs the signal's label followed by any row numbers it carries. The
    // reset signals carry none.
    const auto record = [&log](const char* what) {
        return [&log, what](auto... rows) {
            QStringList parts{QString::fromLatin1(what)};
            for (int row : std::initializer_list<int>{rows...})
                parts << QString::number(row);
            log << parts.join(u' ');
        };
    };
    QObject::connect(&query, &TQuery::rowAboutToBeInserted, record("about-insert"));
    QObject::connect(&query, &TQuery::rowInserted, record("inserted"));
    QObject::connect(&query, &TQuery::rowAboutToBeRemoved, record("about-remove"));
    QObject::connect(&query, &TQuery::rowRemoved, record("removed"));
    QObject::connect(&query, &TQuery::rowAboutToBeMoved, record("about-move"));
    QObject::connect(&query, &TQuery::rowMoved, record("moved"));
    QObject::connect(&query, &TQuery::rowsAboutToBeReset, record("about-reset"));
    QObject::connect(&query, &TQuery::rowsReset, record("reset"));

    // Bravo(3) Bravo(4) Charlie alpha: renaming the first Bravo to "Delta" moves it from 0 to 2.
    query.Edit();
    query.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Delta"));
    // Trace: the first Bravo, at row 0, renamed to "Delta", sorts after "Charlie", which gives the
    // move 0 to 2.
    query.Post();
    query.Append();
    // The appended row is added at the end, row 4 of five, and Cancel removes it again.
    query.Cancel();
    // The cursor followed "Delta" to row 2, so Delete removes row 2. Refresh then resets the whole
    // list.
    query.Delete();
    query.Refresh();
    EXPECT_EQ(log,
              (QStringList{"about-move 0 2", "moved 0 2", "about-insert 4", "inserted 4", "about-remove 4",
                           "removed 4", "about-remove 2", "removed 2", "about-reset", "reset"}));
    EXPECT_EQ(names(), (QStringList{"Bravo", "Charlie", "alpha"}));
}

// Two programs edit the same song: the second post would overwrite the first one's words without a word.
TEST_P(QueryTest, AnEditOfARowAnotherProgramChangedIsRefusedAndKeptUntilCancelled) {
    // All four update flags are switched on for this query.
    query.SetUpdateOptions({true, true, true, true});
    ASSERT_TRUE(query.Locate(QStringLiteral("ID"), 1));
    query.Edit();
    query.FieldByName(QStringLiteral("Verses")).SetAsString(QStringLiteral("Verse 1\nMy words"));
    // Meanwhile the other program posts its change of the same song.
    library.Exec(QStringLiteral("update Songs set Verses = 'Verse 1\nTheir words' where ID = 1"));

    try {
        // Post is refused with EChangedElsewhere, and its message names each field changed
        // elsewhere, here Verses.
        query.Post();
        FAIL() << "the post went through";
    } catch (const EChangedElsewhere& error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("This song was changed by another program since you opened it. "
                                 "Changed there: Verses."));
    }
    // The refused edit stays in edit state with our words, and the table keeps the other program's
    // words. Posting again is refused the same way.
    EXPECT_EQ(query.State(), TDataSetState::dsEdit);
    EXPECT_EQ(query.FieldByName(QStringLiteral("Verses")).AsString(), QStringLiteral("Verse 1\nMy words"));
    EXPECT_EQ(library.Scalar(QStringLiteral("select Verses from Songs where ID = 1")).toString(),
              QStringLiteral("Verse 1\nTheir words"));
    EXPECT_THROW(query.Post(), EChangedElsewhere); // a second try is refused the same way

    // Cancelling shows the song as the other program left it; a fresh edit then goes through.
    query.Cancel();
    // Cancel rereads the row, so it now shows the other program's words, and a fresh Edit of them
    // posts.
    EXPECT_EQ(query.FieldByName(QStringLiteral("Verses")).AsString(), QStringLiteral("Verse 1\nTheir words"));
    query.Edit();
    query.FieldByName(QStringLiteral("Verses")).SetAsString(QStringLiteral("Verse 1\nBoth"));
    query.Post();
    EXPECT_EQ(library.Scalar(QStringLiteral("select Verses from Songs where ID = 1")).toString(),
              QStringLiteral("Verse 1\nBoth"));

    // A change of another field of the row, or of the same field to the same value, is no conflict.
    query.Edit();
    query.FieldByName(QStringLiteral("Author")).SetAsString(QStringLiteral("Ours"));
    // The other program changes only Label while Author is being edited. Both changes survive, so
    // a conflict is raised only for a field both sides changed.
    library.Exec(QStringLiteral("update Songs set Label = 'Theirs' where ID = 1"));
    EXPECT_NO_THROW(query.Post());
    EXPECT_EQ(
        library.Scalar(QStringLiteral("select Author || '/' || Label from Songs where ID = 1")).toString(),
        QStringLiteral("Ours/Theirs"));
}

TEST_P(QueryFileTest, ADatabaseLockedByAnotherProgramIsSaidInPlainWords) {
    const QString name = QStringLiteral("other-program");
    {
        // A second SQLite connection to the same file, opened directly through QSqlDatabase under
        // its own name, plays the other program.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(library.DatabaseFile());
        ASSERT_TRUE(other.open());
        QSqlQuery lock(other);
        // BEGIN EXCLUSIVE keeps the lock while this query posts, so the Post below cannot write.
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        query.Edit();
        query.FieldByName(QStringLiteral("Author")).SetAsString(QStringLiteral("Someone"));
        QString message;
        try {
            query.Post();
        } catch (const EDatabaseError& error) {
            message = error.Message();
        }
        // The error message names the database file and asks the user to try again.
        EXPECT_EQ(message,
                  QStringLiteral("Cannot save a change to the database %1: another program is writing to "
                                 "it. Try again in a moment.")
                      .arg(library.DatabaseFile()));
        // The rollback and close come inside the block, so the lock is released and the
        // QSqlDatabase handle is gone before removeDatabase runs.
        lock.exec(QStringLiteral("ROLLBACK"));
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
}
