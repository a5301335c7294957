/*
 * Tests of the data module's read-only Bible access and of the BibleText helpers, run against
 * small SQLite files that BibleFiles writes into a temporary folder for each test. Each test opens
 * a file with SetupBible, then reads books through BookQuery, chapter numbers through Chapters,
 * and one chapter's verses through FindVerses and VerseQuery. They check ordering, that the file's
 * bytes and the folder's contents do not change, and that files with or without an index or in
 * write-ahead mode read the same. They also check that files missing tables or columns are refused
 * with the data layer's error, and that the library tool writes usable sample and full Bibles.
 */
#include "bible/BibleText.h"
#include "bibleimport/SwordLibrary.h"
#include "data/DatabaseError.h"
#include "data/TDM1.h"
#include "platform/Exception.h"
#include "tests/bible/BibleFiles.h"
#include "tests/support/ScriptedServices.h"
#include "tools/LibraryCreator.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using BibleFiles::Book;
using BibleFiles::Verse;

namespace {

// The data module gets an empty connection-string source, so only its Bible connection is used.
// The services member is declared before it, so it is built first and destroyed last.
class BibleQueries : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return FDir.filePath(name); }
    QString Write(const QString& name, const std::vector<Book>& books, const std::vector<Verse>& verses,
                  const BibleFiles::Layout& layout = {}) {
        BibleFiles::Write(Path(name), books, verses, layout);
        return Path(name);
    }
    // Walks BookQuery from its first record to its end and collects the Description column, which
    // gives the order the query returns.
    QStringList BookNames() {
        QStringList names;
        TQuery& books = *dm.BookQuery;
        for (books.First(); !books.Eof(); books.Next())
            names << books.FieldByName(QStringLiteral("Description")).AsString();
        return names;
    }

    ScriptedServices services;
    TDM1 dm{[] { return QString(); }};

private:
    QTemporaryDir FDir;
};

// John is stored before Ruth but has the higher BookID, so a result of Ruth then John shows the
// books are ordered by BookID and not by storage order.
const std::vector<Book> RuthAndJohn = {{43, QStringLiteral("John")}, {8, QStringLiteral("Ruth")}};

} // namespace

TEST_F(BibleQueries, OpeningListsTheBooksInBookIdOrderWithTheQueriesSqlTexts) {
    EXPECT_FALSE(dm.BibleConnection->Connected());
    // Before any file is chosen, the Bible connection is closed and holds only the SQLite driver
    // setting.
    EXPECT_EQ(dm.BibleConnection->ConnectionString(), QStringLiteral("DriverID=SQLite"));
    const QString file = Write(QStringLiteral("one.db"), RuthAndJohn, {{8, 1, 1, QStringLiteral("a")}});
    dm.SetupBible(file);
    EXPECT_TRUE(dm.BibleConnection->Connected());
    EXPECT_EQ(dm.BibleConnection->DatabaseFile(), file);
    EXPECT_TRUE(dm.BibleQuery->Active());
    EXPECT_EQ(dm.BibleQuery->SQL(), QStringLiteral("SELECT * FROM Bible"));
    EXPECT_EQ(dm.BookQuery->SQL(), QStringLiteral("SELECT * FROM Book ORDER BY BookID"));
    // VerseQuery stays closed until a chapter is asked for.
    EXPECT_FALSE(dm.VerseQuery->Active());
    EXPECT_EQ(BookNames(), (QStringList{QStringLiteral("Ruth"), QStringLiteral("John")}));
    for (TQuery* query : {dm.BibleQuery, dm.BookQuery, dm.VerseQuery})
        EXPECT_FALSE(query->CanModify()) << query->objectName().toStdString();

    // The same file again, then another one: each replaces what was open.
    dm.SetupBible(file);
    EXPECT_EQ(BookNames(), (QStringList{QStringLiteral("Ruth"), QStringLiteral("John")}));
    const QString second = Write(QStringLiteral("two.db"),
                                 {{3, QStringLiteral("Leviticus")}, {1, QStringLiteral("Genesis")}}, {});
    dm.SetupBible(second);
    EXPECT_EQ(BookNames(), (QStringList{QStringLiteral("Genesis"), QStringLiteral("Leviticus")}));
    EXPECT_EQ(dm.BibleConnection->DatabaseFile(), second);
}

TEST_F(BibleQueries, NothingCanBeWrittenToABibleDatabase) {
    const QString file = Write(QStringLiteral("kept.db"), RuthAndJohn, {{8, 1, 1, QStringLiteral("a")}});
    const QByteArray before = BibleFiles::Bytes(file);
    dm.SetupBible(file);
    // Chapters and FindVerses run first, so the write checks below happen after the connection has
    // really read the file.
    dm.Chapters(8);
    dm.FindVerses(8, 1);

    QSqlQuery write(dm.BibleConnection->Database());
    // The refusal may be spelled 'readonly' or 'read-only', so either spelling is accepted.
    EXPECT_FALSE(write.exec(QStringLiteral("UPDATE Book SET Description = 'Changed'")));
    EXPECT_TRUE(write.lastError().text().contains(QStringLiteral("readonly"), Qt::CaseInsensitive) ||
                write.lastError().text().contains(QStringLiteral("read-only"), Qt::CaseInsensitive))
        << write.lastError().text().toStdString();
    EXPECT_FALSE(write.exec(QStringLiteral("CREATE TABLE Extra (x)")));
    EXPECT_THROW(dm.BookQuery->Edit(), EDatabaseError);

    dm.BibleConnection->Close();
    EXPECT_EQ(BibleFiles::Bytes(file), before);
    // No rollback journal appears beside the file, which shows nothing was written even for a
    // moment.
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));
}

TEST_F(BibleQueries, TheChaptersAreThoseWithVersesEachOnceInOrder) {
    struct Case {
        const char* Name;
        std::vector<int> StoredChapters; // one verse per entry, stored in this order
        QVector<int> Expected;
    };
    // Each number adds one verse of book 8 in that chapter, numbered in storage order. For example
    // {1, 5, 5, 2} stores chapters 1, 5, 5 and 2, and the result must be sorted and free of
    // duplicates, {1, 2, 5}. The huge number checks that chapters near the int limit come back
    // whole.
    const Case cases[] = {
        {"three chapters", {1, 1, 2, 3, 3}, {1, 2, 3}},
        {"stored out of order", {2, 1, 3, 1}, {1, 2, 3}},
        {"chapter 4 missing", {1, 2, 3, 5, 6}, {1, 2, 3, 5, 6}},
        {"last row in chapter 2 after chapter 5", {1, 5, 5, 2}, {1, 2, 5}},
        {"a huge chapter number", {1, 2000000000, 2}, {1, 2, 2000000000}},
        {"no rows", {}, {}},
    };
    for (const bool indexed : {false, true}) {
        for (const Case& c : cases) {
            // Rows of book 99 come before book 8 and a row of book 1 comes after it, so a query
            // that took in neighbouring books would add chapter 7 or 9.
            std::vector<Verse> verses{{99, 7, 1, QStringLiteral("other book")}};
            int number = 0;
            for (int chapter : c.StoredChapters)
                verses.push_back({8, chapter, ++number, QStringLiteral("v")});
            verses.push_back({1, 9, 1, QStringLiteral("book stored after")});
            // The same file name is rewritten and reopened for each case, both without and with
            // the verse index.
            dm.SetupBible(Write(QStringLiteral("count.db"), RuthAndJohn, verses, {.VerseIndex = indexed}));
            EXPECT_EQ(dm.Chapters(8), c.Expected) << c.Name << (indexed ? ", indexed" : "");
        }
    }
}

// The query plan of the verse query as it stands: a chapter chosen must never read the whole table.
QString queryPlan(TDM1& dm) {
    QSqlQuery explain(dm.BibleConnection->Database());
    // Book 8 and chapter 1 are bound only when the current SQL text names those parameters.
    explain.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + dm.VerseQuery->SQL());
    if (dm.VerseQuery->SQL().contains(QStringLiteral(":AID")))
        explain.bindValue(QStringLiteral(":AID"), 8);
    if (dm.VerseQuery->SQL().contains(QStringLiteral(":CID")))
        explain.bindValue(QStringLiteral(":CID"), 1);
    if (!explain.exec())
        return explain.lastError().text();
    QStringList steps;
    while (explain.next())
        steps << explain.value(3).toString();
    return steps.join(QStringLiteral("; "));
}

TEST_F(BibleQueries, ABibleWithoutAnIndexIsReadThroughOneInMemoryAndStaysUntouched) {
    std::vector<Verse> verses;
    for (int chapter = 1; chapter <= 3; ++chapter)
        for (int number = 1; number <= 3; ++number)
            verses.push_back({8, chapter, number, QStringLiteral("Ruth %1:%2").arg(chapter).arg(number)});
    for (const bool indexed : {false, true}) {
        const QString file = Write(QStringLiteral("plain.db"), RuthAndJohn, verses, {.VerseIndex = indexed});
        const QByteArray before = BibleFiles::Bytes(file);
        dm.SetupBible(file);
        EXPECT_EQ(dm.Chapters(8), (QVector<int>{1, 2, 3}));
        // A SCAN step would mean reading the whole Verse table, and the plan must avoid it even
        // when the file has no index of its own.
        EXPECT_FALSE(queryPlan(dm).contains(QStringLiteral("SCAN"))) << queryPlan(dm).toStdString();
        dm.FindVerses(8, 2);
        EXPECT_FALSE(queryPlan(dm).contains(QStringLiteral("SCAN"))) << queryPlan(dm).toStdString();
        EXPECT_EQ(BibleText::ChapterText(*dm.VerseQuery),
                  QStringLiteral("1. Ruth 2:1\n2. Ruth 2:2\n3. Ruth 2:3"));
        dm.BibleConnection->Close();
        EXPECT_EQ(BibleFiles::Bytes(file), before);
        // Only plain.db remains in the folder, so no index or copy was written beside the file.
        EXPECT_EQ(QDir(Path(QString())).entryList(QDir::Files), QStringList{QStringLiteral("plain.db")});
    }
}

// Turns the file to write-ahead logging, which stays in its header once closed.
void writeAhead(const QString& file) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("wal-writer"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery mode(db);
        // Setting journal_mode returns the mode now in effect as one row, and reading 'wal'
        // confirms the switch.
        ASSERT_TRUE(mode.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
        ASSERT_TRUE(mode.next());
        ASSERT_EQ(mode.value(0).toString(), QStringLiteral("wal"));
        // The statement is finished before the close, so the connection holds no open statement
        // when it closes.
        mode.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("wal-writer"));
}

TEST_F(BibleQueries, ABibleInWriteAheadModeLeavesNoFilesBesideIt) {
    // Also names that mean something in an address.
    for (const QString& name : {QStringLiteral("wal.db"), QStringLiteral("my bible #1 ?%20.db")}) {
        SCOPED_TRACE(name.toStdString());
        // The folder is emptied and made again, so the file-list checks see only this case's
        // files.
        QDir(Path(QString())).removeRecursively();
        QDir().mkpath(Path(QString()));
        const QString file = Write(name, RuthAndJohn, {{8, 1, 1, QStringLiteral("a")}});
        writeAhead(file);
        // Once the writer has closed, only the database file is left: no log or shared-memory file
        // stands beside it before the Bible is opened.
        ASSERT_EQ(QDir(Path(QString())).entryList(QDir::Files), QStringList{name});
        const QByteArray before = BibleFiles::Bytes(file);
        dm.SetupBible(file);
        EXPECT_EQ(dm.BibleConnection->DatabaseFile(), file);
        EXPECT_EQ(dm.Chapters(8), QVector<int>{1});
        dm.FindVerses(8, 1);
        EXPECT_EQ(BibleText::ChapterText(*dm.VerseQuery), QStringLiteral("1. a"));
        // Reading must not leave log or shared-memory files beside the database, whether the
        // connection is open or closed.
        EXPECT_EQ(QDir(Path(QString())).entryList(QDir::Files), QStringList{name});
        dm.BibleConnection->Close();
        EXPECT_EQ(QDir(Path(QString())).entryList(QDir::Files), QStringList{name});
        EXPECT_EQ(BibleFiles::Bytes(file), before);
    }
}

TEST_F(BibleQueries, ABibleAnotherProgramIsWritingIsReadWithItsLatestVerses) {
    const QString file = Write(QStringLiteral("busy.db"), RuthAndJohn, {{8, 1, 1, QStringLiteral("a")}});
    writeAhead(file);
    {
        // The other program has added a verse that so far stands only in its log.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery write(db);
        // With automatic checkpoints off, the inserted verse stays in the -wal file and is not
        // moved into the database file.
        ASSERT_TRUE(write.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0")));
        ASSERT_TRUE(write.exec(QStringLiteral("INSERT INTO Verse VALUES (1, 8, 2, 1, 'added')")));
        ASSERT_TRUE(QFile::exists(file + QStringLiteral("-wal")));
        // The Bible is opened while the other connection is still open, so the verse held only in
        // its log must show in both the chapter list and the text.
        dm.SetupBible(file);
        EXPECT_EQ(dm.Chapters(8), (QVector<int>{1, 2}));
        dm.FindVerses(8, 2);
        EXPECT_EQ(BibleText::ChapterText(*dm.VerseQuery), QStringLiteral("1. added"));
        dm.BibleConnection->Close();
        write.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

TEST_F(BibleQueries, FindingVersesGivesTheChapterInVerseOrderOnItsFirstRow) {
    // The verses are stored 17, 16, then 18, with another chapter and another book in between, and
    // verse 18's content holds a CRLF line break.
    const std::vector<Verse> verses = {{8, 3, 17, QStringLiteral("seventeen")},
                                       {8, 3, 16, QStringLiteral("abc")},
                                       {8, 2, 1, QStringLiteral("other chapter")},
                                       {43, 3, 1, QStringLiteral("other book")},
                                       {8, 3, 18, QStringLiteral("first line\r\nsecond line")}};
    for (const bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "indexed" : "no index");
        dm.SetupBible(Write(QStringLiteral("find.db"), RuthAndJohn, verses, {.VerseIndex = indexed}));
        dm.FindVerses(8, 3);
        // A file with its own index is read with the query as it is.
        if (indexed) {
            EXPECT_EQ(dm.VerseQuery->SQL(),
                      QStringLiteral("SELECT Book, Chapter, Verse, Content FROM Verse WHERE Book = :AID AND "
                                     "Chapter = :CID ORDER BY Book, Chapter, Verse"));
        }
        // Chapter 3 of book 8 has three verses, and the cursor sits on the first row, verse 16,
        // which shows the rows come back in verse order.
        ASSERT_EQ(dm.VerseQuery->RecordCount(), 3);
        EXPECT_EQ(dm.VerseQuery->RecNo(), 1);
        EXPECT_EQ(dm.VerseQuery->FieldByName(QStringLiteral("Verse")).AsInteger(), 16);
        // ChapterText joins the verse lines with a line feed and turns the CRLF inside verse 18
        // into a single line feed.
        EXPECT_EQ(BibleText::ChapterText(*dm.VerseQuery),
                  QStringLiteral("16. abc\n17. seventeen\n18. first line\nsecond line"));

        // Chapter 4 has no verses, so the query is empty and the text is the empty string.
        dm.FindVerses(8, 4);
        EXPECT_TRUE(dm.VerseQuery->IsEmpty());
        EXPECT_EQ(BibleText::ChapterText(*dm.VerseQuery), QString());
    }
}

TEST_F(BibleQueries, AFileThatIsNoBibleDatabaseIsRefusedWithTheDataLayersMessage) {
    struct Case {
        const char* Name;
        BibleFiles::Layout Layout;
        const char* Expected;
    };
    const Case cases[] = {
        {"no Bible table", {.BibleTable = false}, "no such table: Bible"},
        {"no Book table", {.BookTable = false}, "has no table Book"},
        {"Book without Description", {.BookDescription = false}, "lacks the column(s) Description"},
    };
    // A good file is opened before each bad one, so the checks after the catch also show that a
    // failed open leaves no Bible connected.
    const QString good = Write(QStringLiteral("good.db"), RuthAndJohn, {});
    for (const Case& c : cases) {
        dm.SetupBible(good);
        const QString file = Write(QStringLiteral("bad.db"), RuthAndJohn, {}, c.Layout);
        const QByteArray before = BibleFiles::Bytes(file);
        // The message must name both the problem and the failing file. Any other exception type
        // escapes the catch and fails the test through gtest.
        try {
            dm.SetupBible(file);
            ADD_FAILURE() << c.Name << ": opened";
        } catch (const EDatabaseError& error) {
            EXPECT_TRUE(error.Message().contains(QLatin1String(c.Expected))) << error.Message().toStdString();
            EXPECT_TRUE(error.Message().contains(file)) << error.Message().toStdString();
        }
        EXPECT_FALSE(dm.BibleConnection->Connected()) << c.Name;
        EXPECT_FALSE(dm.BookQuery->Active()) << c.Name;
        EXPECT_EQ(BibleFiles::Bytes(file), before) << c.Name;
    }

    // Not a database at all, and no file at all.
    const QString letter = Path(QStringLiteral("letter.db"));
    // Forty copies of a 47-byte line make a 1,880-byte file that is not a SQLite database.
    const QByteArray text = QByteArray("In the beginning was a letter, not a database.\n").repeated(40);
    {
        QFile f(letter);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    for (const QString& file : {letter, Path(QStringLiteral("missing.db"))}) {
        try {
            dm.SetupBible(file);
            ADD_FAILURE() << "opened " << file.toStdString();
        } catch (const EDatabaseError& error) {
            EXPECT_TRUE(error.Message().contains(file)) << error.Message().toStdString();
        }
        EXPECT_FALSE(dm.BibleConnection->Connected());
    }
    EXPECT_EQ(BibleFiles::Bytes(letter), text);
    // Opening a missing file must not create it as a new, empty database.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("missing.db"))));
}

TEST_F(BibleQueries, AMissingVerseTableFailsOnlyWhenABookOrChapterIsChosen) {
    // The book list reads without the Verse table. The error comes only from Chapters and
    // FindVerses, and the connection stays open after it.
    dm.SetupBible(Write(QStringLiteral("noverses.db"), RuthAndJohn, {}, {.VerseTable = false}));
    EXPECT_EQ(BookNames().size(), 2);
    for (const auto& choose : {std::function<void()>([this] { dm.Chapters(8); }),
                               std::function<void()>([this] { dm.FindVerses(8, 1); })}) {
        try {
            choose();
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError& error) {
            EXPECT_TRUE(error.Message().contains(QStringLiteral("no such table: Verse")))
                << error.Message().toStdString();
        }
    }
    EXPECT_TRUE(dm.BibleConnection->Connected());
}

TEST_F(BibleQueries, BooksAreFoundByTheirWholeNameIgnoringCaseTheLowestBookIdFirst) {
    // Books 9 and 4 are both Ruth in different case, so the case-blind match must pick the lower
    // ID, 4. 'Ruth 2' matches only as a whole name, 'Rut' is not taken as a prefix, and the empty
    // name matches book 7, written from an empty string.
    dm.SetupBible(Write(QStringLiteral("case.db"),
                        {{9, QStringLiteral("RUTH")},
                         {4, QStringLiteral("Ruth")},
                         {2, QStringLiteral("Ruth 2")},
                         {7, QString()}},
                        {}));
    struct Case {
        const char* Name;
        std::optional<int> Expected;
    };
    const Case cases[] = {{"ruth", 4}, {"RUTH", 4}, {"Ruth 2", 2}, {"Rut", std::nullopt}, {"", 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(BibleText::LocateBook(*dm.BookQuery, QString::fromUtf8(c.Name)), c.Expected) << c.Name;
        // When a book is found, LocateBook also leaves BookQuery on that book's row.
        if (c.Expected) {
            EXPECT_EQ(dm.BookQuery->FieldByName(QStringLiteral("BookID")).AsInteger(), *c.Expected);
        }
    }
}

TEST(BibleText, VerseLinesHeadingsAndPassages) {
    // VerseLine writes the number, a dot and a space even when the text is empty, and PassageText
    // turns each line feed into CRLF.
    EXPECT_EQ(BibleText::VerseLine(16, QStringLiteral("abc")), QStringLiteral("16. abc"));
    EXPECT_EQ(BibleText::VerseLine(1, QString()), QStringLiteral("1. "));
    EXPECT_EQ(BibleText::PassageHeading(QStringLiteral("Ruth"), QStringLiteral("3")),
              QStringLiteral("Ruth Chapter 3"));
    EXPECT_EQ(BibleText::PassageText(QStringLiteral("1. one\n2. two")), QStringLiteral("1. one\r\n2. two"));
    EXPECT_EQ(BibleText::PassageText(QString()), QString());
}

TEST(DemoBible, WithoutSwordModulesTheSampleBibleOpensAndReadsAsItIs) {
    ScriptedServices services;
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("sword/mods.d")));
    const QString file = dir.filePath(QStringLiteral("KJV.db"));
    // With an empty modules folder only the sample KJV.db is written, and the call returns the
    // paths it wrote.
    EXPECT_EQ(LibraryCreator::WriteDemoBibles(dir.path(), false, dir.filePath(QStringLiteral("sword"))),
              QStringList{file});
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("WEB.db"))));
    const QByteArray before = BibleFiles::Bytes(file);

    TDM1 dm([] { return QString(); });
    dm.SetupBible(file);
    QStringList names;
    for (dm.BookQuery->First(); !dm.BookQuery->Eof(); dm.BookQuery->Next())
        names << dm.BookQuery->FieldByName(QStringLiteral("Description")).AsString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Genesis"), QStringLiteral("Psalms"), QStringLiteral("John"),
                                  QStringLiteral("1 Corinthians")}));
    // The sample holds two psalms only.
    EXPECT_EQ(dm.Chapters(*BibleText::LocateBook(*dm.BookQuery, QStringLiteral("Psalms"))),
              (QVector<int>{23, 100}));
    // Book 19 is passed directly; the Psalm 23 text checked next shows that it is the Psalms ID in
    // the sample.
    dm.FindVerses(19, 23);
    EXPECT_TRUE(
        BibleText::ChapterText(*dm.VerseQuery)
            .startsWith(QStringLiteral("1. The LORD is my shepherd; I shall not want.\n2. He maketh me")));
    // The sample's Psalm 23 has six verses.
    EXPECT_EQ(dm.VerseQuery->RecordCount(), 6);
    dm.BibleConnection->Close();
    EXPECT_EQ(BibleFiles::Bytes(file), before);
}

TEST(DemoBible, TheFirstStartGivesTheWholeKingJamesVersionAndWorldEnglishBible) {
    QStringList installed;
    for (const SwordLibrary::Module& module : SwordLibrary().BibleModules())
        installed << module.Name;
    // The test is skipped unless both modules are installed, because the tool builds these two
    // Bibles from them.
    if (!installed.contains(QStringLiteral("engKJV2006eb")) ||
        !installed.contains(QStringLiteral("engWEB2015eb")))
        GTEST_SKIP() << "sword-text-kjv and sword-text-web are not installed";
    ScriptedServices services;
    QTemporaryDir dir;
    QProcess tool;
    // The library tool runs as a separate process with a two-minute limit. QM_INIT_TOOL is a macro
    // holding the program's path.
    tool.start(QStringLiteral(QM_INIT_TOOL),
               {QStringLiteral("--no-config"), dir.filePath(QStringLiteral("lib"))});
    ASSERT_TRUE(tool.waitForFinished(120000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("lib/Resources/Bibles")))
                  .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("KJV.db"), QStringLiteral("WEB.db")}));

    TDM1 dm([] { return QString(); });
    const struct {
        const char* file;
        int books;
        const char* psalm23;
    } bibles[] = {{"KJV.db", 66, "1. The LORD is my shepherd; I shall not want.\n"},
                  {"WEB.db", 80, "1. Yahweh is my shepherd; I shall lack nothing.\n"}};
    for (const auto& bible : bibles) {
        SCOPED_TRACE(bible.file);
        dm.SetupBible(dir.filePath(QStringLiteral("lib/Resources/Bibles/")) + QLatin1String(bible.file));
        EXPECT_EQ(dm.BookQuery->RecordCount(), bible.books);
        const std::optional<int> psalms = BibleText::LocateBook(*dm.BookQuery, QStringLiteral("Psalms"));
        ASSERT_TRUE(psalms);
        EXPECT_EQ(dm.Chapters(*psalms).size(), 150);
        dm.FindVerses(*psalms, 23);
        EXPECT_TRUE(BibleText::ChapterText(*dm.VerseQuery).startsWith(QString::fromUtf8(bible.psalm23)))
            << BibleText::ChapterText(*dm.VerseQuery).left(80).toStdString();
    }
}

TEST(DemoBible, AFailedImportOfADemoModuleIsReportedAndLeavesNoFile) {
    QTemporaryDir dir;
    // A King James module that is locked: its import fails on the worker thread.
    QDir().mkpath(dir.filePath(QStringLiteral("sword/mods.d")));
    QFile conf(dir.filePath(QStringLiteral("sword/mods.d/kjv.conf")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    // The conf entry carries a CipherKey line, which marks the module as locked, so the import
    // must stop with the locked-module message.
    conf.write("[engKJV2006eb]\nDataPath=./modules/texts/rawtext/kjv/\nModDrv=RawText\nDescription=Locked\n"
               "CipherKey=\n");
    conf.close();
    QDir().mkpath(dir.filePath(QStringLiteral("sword/modules/texts/rawtext/kjv")));
    QDir().mkpath(dir.filePath(QStringLiteral("Bibles")));
    try {
        LibraryCreator::WriteDemoBibles(dir.filePath(QStringLiteral("Bibles")), false,
                                        dir.filePath(QStringLiteral("sword")));
        ADD_FAILURE() << "the import succeeded";
    } catch (const Exception& error) {
        EXPECT_EQ(
            error.Message(),
            QStringLiteral(
                "The SWORD module 'engKJV2006eb' is locked: it needs an unlock key from its publisher."));
    }
    // The failed import leaves no file in Bibles, hidden or not.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("Bibles"))).entryList(QDir::Files | QDir::Hidden),
              QStringList());
}
