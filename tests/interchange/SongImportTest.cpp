/*
 * Runs SongImport::Run end to end against a TestLibrary that starts with one song, Already Here,
 * and writes its inputs into a temporary folder through SongFiles. The tests check the summary and
 * the failure list, the stored rows and verses, and how keys come from the MainSys counter. They
 * also check that dry, cancelled, killed and refused runs leave the library untouched. One test
 * reads an OpenLP library as input, and the last imports into a server library through PgLibrary.
 */
#include "interchange/SongImport.h"

#include "data/DatabaseError.h"
#include "tests/interchange/SongFiles.h"
#include "tests/support/PgServer.h"
#include "tests/support/TestLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using SongFiles::OpenLyrics;
using SongFiles::Write;

// Gives one verse named v1 and no verse order, which the importer stores as VERSE 1 followed by
// the words.
QByteArray simpleSong(const QString& title, const QString& words) {
    return OpenLyrics(title, {{QStringLiteral("v1"), words}});
}

// Each test gets a fresh library holding one song, so Count starts at 1, and a temporary folder
// that is deleted with the fixture.
class SongImportTest : public ::testing::Test {
protected:
    QString Verses(const QString& name) const {
        return Library.Scalar(QStringLiteral("SELECT Verses FROM Songs WHERE Name = ?"), {name}).toString();
    }
    int Count() const { return Library.Scalar(QStringLiteral("SELECT count(*) FROM Songs")).toInt(); }

    TestLibrary Library{
        {TestLibrary::Song(QStringLiteral("Already Here"), QStringLiteral("Verse 1\nWe are already here"))}};
    QTemporaryDir Files;
};

// The inputs mix a folder, a stored archive, a file without an extension and a missing path. The
// folder yields Alpha, Beta from a subfolder, and Gamma and Delta from z.zip, including its in/
// folder. stored.zip gives Epsilon and single gives Zeta, so six songs are imported. Only
// missing.xml and broken.xml fail, and cover.jpg is not counted at all.
TEST_F(SongImportTest, ReadsFoldersArchivesAndFilesTogetherAndReportsEachFailedFile) {
    const QString root = Files.path();
    Write(root, QStringLiteral("songs/a.xml"), simpleSong(QStringLiteral("Alpha"), QStringLiteral("One")));
    Write(root, QStringLiteral("songs/deeper/b.cho"), "{title: Beta}\n{sov}\nTwo\n{eov}\n");
    Write(
        root, QStringLiteral("songs/broken.xml"),
        "<song xmlns=\"http://openlyrics.info/namespace/2009/song\">\n<properties>\n<titles><title>X</title>"
        "\n</properties></song>");
    Write(root, QStringLiteral("songs/cover.jpg"), "\xFF\xD8\xFF\xE0 not a song");
    Write(root, QStringLiteral("songs/z.zip"),
          SongFiles::Zip(
              {{QStringLiteral("in/c.xml"), simpleSong(QStringLiteral("Gamma"), QStringLiteral("Three"))},
               {QStringLiteral("d.txt"), "Delta\n\nFour\n"}}));
    Write(root, QStringLiteral("stored.zip"),
          SongFiles::Zip(
              {{QStringLiteral("e.xml"), simpleSong(QStringLiteral("Epsilon"), QStringLiteral("Five"))}},
              false));
    const QString given = Write(root, QStringLiteral("single"), "Zeta\n\nSix\n");

    // For example, if the counter reads 5 before the run, the six songs take keys 6 to 11 and the
    // counter ends at 11.
    const qint64 nextKey =
        Library.Scalar(QStringLiteral("SELECT NextKey FROM MainSys WHERE Code = 'Song'")).toLongLong();
    const SongImport::Result result =
        SongImport::Run(Library.DatabaseFile(),
                        {root + QStringLiteral("/songs"), root + QStringLiteral("/stored.zip"), given,
                         root + QStringLiteral("/missing.xml")},
                        {});

    EXPECT_EQ(result.Summary(), QStringLiteral("imported 6, duplicates 0, failed 2"));
    ASSERT_EQ(result.Failures.size(), 2u);
    // The missing path was given last, yet it is expected to be reported before the broken file
    // from the folder.
    EXPECT_EQ(result.Failures[0].Path, root + QStringLiteral("/missing.xml"));
    EXPECT_EQ(result.Failures[0].Reason, QStringLiteral("no such file or folder"));
    EXPECT_EQ(result.Failures[1].Path, root + QStringLiteral("/songs/broken.xml"));
    // broken.xml leaves <titles> unclosed, and the mismatch shows on its fourth line, where
    // </properties> appears.
    EXPECT_TRUE(result.Failures[1].Reason.startsWith(QStringLiteral("line 4: ")))
        << result.Failures[1].Reason.toStdString();
    EXPECT_EQ(Count(), 7);
    EXPECT_EQ(Verses(QStringLiteral("Gamma")), QStringLiteral("VERSE 1\nThree"));
    EXPECT_EQ(Verses(QStringLiteral("Delta")), QStringLiteral("VERSE 1\nFour"));
    // Keys as the key generator hands them out: one after another from the counter, which ends at the last.
    EXPECT_EQ(result.FirstKey, nextKey + 1);
    EXPECT_EQ(Library.Scalar(QStringLiteral("SELECT NextKey FROM MainSys WHERE Code = 'Song'")).toLongLong(),
              nextKey + 6);
    // The first key belongs to a.xml, so the first given path is read and stored first.
    EXPECT_EQ(
        Library.Scalar(QStringLiteral("SELECT Name FROM Songs WHERE ID = ?"), {result.FirstKey}).toString(),
        QStringLiteral("Alpha"));
}

TEST_F(SongImportTest, SkipsDuplicatesOfTheLibraryAndOfTheRunUnlessAsked) {
    const QString root = Files.path();
    // The same song as the library's, written differently: case, spacing, punctuation, its marker lines.
    Write(root, QStringLiteral("1.xml"),
          simpleSong(QStringLiteral("already  HERE!"), QStringLiteral("We are, already here.")));
    Write(root, QStringLiteral("2.xml"), simpleSong(QStringLiteral("New"), QStringLiteral("Words")));
    Write(root, QStringLiteral("3.txt"), "new\n\nwords\n");
    Write(root, QStringLiteral("4.xml"), simpleSong(QStringLiteral("New"), QStringLiteral("Other words")));

    SongImport::Result result = SongImport::Run(Library.DatabaseFile(), {root}, {});
    EXPECT_EQ(result.Summary(), QStringLiteral("imported 2, duplicates 2, failed 0"));
    EXPECT_EQ(Count(), 3);

    // With Duplicates set, all four files are stored even though the first run's songs are now in
    // the library, which brings the count to 7. The designated fields must appear in their
    // declared order, DryRun before Duplicates.
    result = SongImport::Run(Library.DatabaseFile(), {root}, {.DryRun = false, .Duplicates = true});
    EXPECT_EQ(result.Summary(), QStringLiteral("imported 4, duplicates 0, failed 0"));
    EXPECT_EQ(Count(), 7);
}

// b.xml fails while a.xml counts as imported, yet nothing is stored, so FirstKey stays 0.
// Comparing the raw file bytes as well as the snapshot catches writes that leave the rows equal.
TEST_F(SongImportTest, ADryRunReportsAndWritesNothing) {
    Write(Files.path(), QStringLiteral("a.xml"), simpleSong(QStringLiteral("Alpha"), QStringLiteral("One")));
    Write(Files.path(), QStringLiteral("b.xml"), "<song><nothing/></song>");
    const QString before = SongFiles::Snapshot(Library.DatabaseFile());
    const QByteArray bytes = Library.FileBytes();
    const SongImport::Result result =
        SongImport::Run(Library.DatabaseFile(), {Files.path()}, {.DryRun = true});
    EXPECT_EQ(result.Summary(), QStringLiteral("imported 1, duplicates 0, failed 1"));
    EXPECT_EQ(result.FirstKey, 0);
    EXPECT_EQ(SongFiles::Snapshot(Library.DatabaseFile()), before);
    EXPECT_EQ(Library.FileBytes(), bytes);
}

TEST_F(SongImportTest, ACancelledRunLeavesTheLibraryAsItWas) {
    for (int i = 0; i < 20; ++i)
        Write(Files.path(), QStringLiteral("%1.xml").arg(i),
              simpleSong(QStringLiteral("Song %1").arg(i), QStringLiteral("Words %1").arg(i)));
    const QString before = SongFiles::Snapshot(Library.DatabaseFile());
    // Cancels once while reading and once while writing, and both passes compare against one
    // snapshot taken before either pass ran.
    for (const SongImport::Stage stopAt : {SongImport::Stage::Reading, SongImport::Stage::Writing}) {
        QStringList told;
        const SongImport::Result result = SongImport::Run(
            Library.DatabaseFile(), {Files.path()}, {},
            [&](SongImport::Stage stage, int done, int total, const QString& current) {
                told << QStringLiteral("%1/%2 %3").arg(done).arg(total).arg(QFileInfo(current).fileName());
                // Returning false when the chosen stage reports ten done asks the run to stop
                // there.
                return !(stage == stopAt && done == 10);
            });
        EXPECT_TRUE(result.Cancelled);
        EXPECT_EQ(result.FirstKey, 0);
        EXPECT_EQ(SongFiles::Snapshot(Library.DatabaseFile()), before);
        // QStringList::value gives an empty string when fewer than two reports came, so a missing
        // report fails the check instead of reading out of range.
        EXPECT_EQ(told.value(1), QStringLiteral("1/20 1.xml"));
    }
}

TEST_F(SongImportTest, AKilledRunLeavesTheLibraryAsItWas) {
    for (int i = 0; i < 50; ++i)
        Write(Files.path(), QStringLiteral("%1.xml").arg(i),
              simpleSong(QStringLiteral("Song %1").arg(i), QStringLiteral("Words %1").arg(i)));
    const QString before = SongFiles::Snapshot(Library.DatabaseFile());
    // The import runs in a forked child, so SIGKILL ends it with no cleanup while the parent goes
    // on to inspect the file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed outright half-way through storing: no handler, no rollback of its own.
        SongImport::Run(Library.DatabaseFile(), {Files.path()}, {},
                        [](SongImport::Stage stage, int done, int, const QString&) {
                            if (stage == SongImport::Stage::Writing && done == 25)
                                raise(SIGKILL);
                            return true;
                        });
        // This line is reached only if the kill never came, which then fails the WIFSIGNALED
        // check. _exit skips the child's atexit handlers and static destructors.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(SongFiles::Snapshot(Library.DatabaseFile()), before);
    // The file must pass SQLite's integrity check, and a full rerun must import all 50, so none of
    // the files left a row behind that would count as a duplicate.
    EXPECT_EQ(Library.Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // And the library takes the same run afterwards.
    EXPECT_EQ(SongImport::Run(Library.DatabaseFile(), {Files.path()}, {}).Imported, 50);
}

TEST_F(SongImportTest, ReportsArchivesThatCannotBeReadAndOpensArchivesInArchives) {
    const QByteArray inner = SongFiles::Zip(
        {{QStringLiteral("deep.xml"), simpleSong(QStringLiteral("Deep"), QStringLiteral("Down"))}});
    QByteArray damaged =
        SongFiles::Zip({{QStringLiteral("a.xml"), simpleSong(QStringLiteral("A"), QStringLiteral("B"))}});
    // The local header is 30 bytes and the name a.xml is 5, so the data starts at byte 35 and byte
    // 40 is its sixth byte.
    damaged[40] = char(~damaged[40]); // inside the compressed data
    const std::pair<QByteArray, const char*> cases[] = {
        {QByteArray("PK\x03\x04 cut short"), "the zip archive cannot be read: no directory at its end"},
        {damaged, "the zip archive cannot be read: a compressed file is damaged"},
        {SongFiles::Zip({{QStringLiteral("inner.zip"), inner}}), nullptr},
    };
    for (const auto& [bytes, reason] : cases) {
        // Each case overwrites the same case.zip, and the dry runs keep the library unchanged
        // between cases. The nested case expects the song inside inner.zip to be found.
        const QString file = Write(Files.path(), QStringLiteral("case.zip"), bytes);
        const SongImport::Result result = SongImport::Run(Library.DatabaseFile(), {file}, {.DryRun = true});
        if (!reason) {
            EXPECT_EQ(result.Summary(), QStringLiteral("imported 1, duplicates 0, failed 0"));
            continue;
        }
        ASSERT_EQ(result.Failures.size(), 1u) << reason;
        EXPECT_EQ(result.Failures[0].Path, file);
        EXPECT_EQ(result.Failures[0].Reason, QString::fromUtf8(reason));
    }
}

// Run must not create a library at a path with no file. It throws EDatabaseError there, as it does
// for a file of plain text.
TEST_F(SongImportTest, ALibraryThatCannotBeOpenedStopsTheRunBeforeAnything) {
    EXPECT_THROW(SongImport::Run(Files.path() + QStringLiteral("/none.db"), {Files.path()}, {}),
                 EDatabaseError);
    const QString notDatabase = Write(Files.path(), QStringLiteral("text.db"), "hello");
    EXPECT_THROW(SongImport::Run(notDatabase, {Files.path()}, {}), EDatabaseError);
}

// Writes three OpenLP rows with ids 1 to 3: a full song with order, authors, book and topic, one
// whose lyrics XML is cut off, and one with no verse order.
TEST_F(SongImportTest, ReadsAnOpenLPLibraryWithoutChangingIt) {
    const QString file = Files.path() + QStringLiteral("/songs.sqlite");
    SongFiles::WriteOpenLPLibrary(
        file, {{QStringLiteral("Great Is Thy Faithfulness"),
                QStringLiteral(
                    "<?xml version='1.0' encoding='UTF-8'?>\n<song version=\"1.0\"><lyrics>"
                    "<verse type=\"v\" label=\"1\"><![CDATA[Great is Thy {b}faithfulness{/b}\nO God my "
                    "[G]Father\n[---]\nThere is no shadow]]></verse>"
                    "<verse type=\"c\" label=\"1\"><![CDATA[Great is Thy faithfulness & more]]></verse>"
                    "<verse type=\"v\" label=\"2\"><![CDATA[Summer and winter]]></verse></lyrics></song>"),
                QStringLiteral("v1 c1 v2 c1"),
                QStringLiteral("1923 Hope"),
                QStringLiteral("18723"),
                {QStringLiteral("Thomas Chisholm"), QStringLiteral("William Runyan")},
                QStringLiteral("Hymnal"),
                QStringLiteral("12"),
                QStringLiteral("Faith")},
               {QStringLiteral("Broken Row"),
                QStringLiteral("<song><lyrics><verse type=\"v\""),
                QString(),
                QString(),
                QString(),
                {},
                {},
                {},
                {}},
               {QStringLiteral("No Order"),
                QStringLiteral("<song version=\"1.0\"><lyrics><verse type=\"v\" label=\"1\"><![CDATA[Just "
                               "words]]></verse></lyrics></song>"),
                QString(),
                QString(),
                QString(),
                {},
                {},
                {},
                {}}});
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();

    const SongImport::Result result = SongImport::Run(Library.DatabaseFile(), {file}, {});

    EXPECT_EQ(result.Summary(), QStringLiteral("imported 2, duplicates 0, failed 1"));
    ASSERT_EQ(result.Failures.size(), 1u);
    // The failure names the row by its OpenLP id and title, then gives the parser's line.
    EXPECT_TRUE(result.Failures[0].Reason.startsWith(QStringLiteral("song 2 \"Broken Row\": line 1: ")))
        << result.Failures[0].Reason.toStdString();
    // Formatting tags and bracketed chords are dropped and [---] becomes an empty line. The order
    // repeats the chorus, and & inside CDATA stays as written.
    EXPECT_EQ(Verses(QStringLiteral("Great Is Thy Faithfulness")),
              QStringLiteral("VERSE 1\nGreat is Thy faithfulness\nO God my Father\n\nThere is no shadow\n\n"
                             "CHORUS 1\nGreat is Thy faithfulness & more\n\nVERSE 2\nSummer and winter\n\n"
                             "CHORUS 1\nGreat is Thy faithfulness & more"));
    // Authors are joined with a comma, and the CCLI number becomes the label.
    EXPECT_EQ(Library
                  .Scalar(QStringLiteral("SELECT Author || '|' || Copyright || '|' || Label FROM Songs "
                                         "WHERE Name = 'Great Is Thy Faithfulness'"))
                  .toString(),
              QStringLiteral("Thomas Chisholm, William Runyan|1923 Hope|CCLI Song # 18723"));
    EXPECT_EQ(Verses(QStringLiteral("No Order")), QStringLiteral("VERSE 1\nJust words"));
    // The OpenLP file must be unchanged byte for byte, and the folder must hold no other file
    // beside it afterwards.
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), bytes);
    EXPECT_EQ(QDir(Files.path()).entryList(QDir::Files), QStringList{QStringLiteral("songs.sqlite")});
}

} // namespace

// Run takes the server's connection string where the other tests pass a file path.
TEST(SongImportShared, SongsAreImportedIntoAServersLibraryWithKeysFromItsCounter) {
    QTemporaryDir files;
    TestLibrary file{
        {TestLibrary::Song(QStringLiteral("Already Here"), QStringLiteral("Verse 1\nWe are here"))}};
    PgLibrary server(file.DatabaseFile());
    // With the counter at 40, the one new song takes key 41 and the counter ends at 41. b.xml
    // differs from the existing song only in case, so it is a duplicate.
    server.Exec(QStringLiteral("UPDATE MainSys SET NextKey = 40"));
    Write(files.path(), QStringLiteral("a.xml"), simpleSong(QStringLiteral("Alpha"), QStringLiteral("One")));
    Write(files.path(), QStringLiteral("b.xml"),
          simpleSong(QStringLiteral("already here"), QStringLiteral("We are here")));
    const SongImport::Result result = SongImport::Run(server.ConnectionString(), {files.path()}, {});
    EXPECT_EQ(result.Summary(), QStringLiteral("imported 1, duplicates 1, failed 0"));
    EXPECT_EQ(result.FirstKey, 41);
    EXPECT_TRUE(
        server.Scalar(QStringLiteral("SELECT Verses FROM Songs WHERE ID = 41")).toString().contains("One"));
    EXPECT_EQ(server.Scalar(QStringLiteral("SELECT NextKey FROM MainSys")).toInt(), 41);
}
