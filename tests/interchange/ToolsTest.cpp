/*
 * Runs the import and export command-line tools as separate processes against a test library and
 * checks their exit status, standard output and standard error. Every call goes through run, which
 * gives the child an empty temporary config folder so that only the arguments can name a library,
 * then waits up to thirty seconds. The import test takes one library through a dry run, a real
 * import, a repeat counted as a duplicate and a forced duplicate, counting rows in Songs between
 * steps. The other tests expect status 2 and a message prefixed with the tool's name when
 * arguments or the library are unusable.
 */
#include "tests/interchange/SongFiles.h"
#include "tests/support/TestLibrary.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Exit code and both output streams of one finished tool run, decoded as UTF-8.
struct Outcome {
    int Status;
    QString Out;
    QString Err;
};

Outcome run(const QString& tool, const QStringList& arguments) {
    QProcess process;
    // No installation configuration of the machine's user leaks in.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The folder is removed when run returns, which is only after the wait, so the child has an
    // empty config folder for as long as it runs.
    QTemporaryDir home;
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    process.setProcessEnvironment(environment);
    process.start(tool, arguments);
    // A tool still running after thirty seconds fails this expectation, but the test goes on with
    // whatever output was read.
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Paths of the built tools come from compile-time macros.
const QString ImportTool = QStringLiteral(QM_IMPORT_TOOL);
const QString ExportTool = QStringLiteral(QM_EXPORT_TOOL);

TEST(ImportTool, PrintsEachFailedFileThenTheCountsAndSaysSoInItsStatus) {
    const TestLibrary library;
    QTemporaryDir files;
    SongFiles::Write(
        files.path(), QStringLiteral("a.xml"),
        SongFiles::OpenLyrics(QStringLiteral("Alpha"), {{QStringLiteral("v1"), QStringLiteral("One")}}));
    // The unbalanced tags make this file fail to parse, so the folder holds one good song and one
    // bad one.
    const QString bad = SongFiles::Write(files.path(), QStringLiteral("b.xml"), "<song><oops></song>");

    Outcome outcome = run(ImportTool, {QStringLiteral("--library"), library.DatabaseFile(),
                                       QStringLiteral("--dry-run"), files.path()});
    // Status 1 is expected when the run finishes with at least one failed file; each failure is
    // printed as path, line and parser message before the summary.
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_EQ(outcome.Out, bad + QStringLiteral(": line 1: Opening and ending tag mismatch\n"
                                                "imported 1, duplicates 0, failed 1\n"));
    // With --dry-run the good song is counted as imported, yet no row is stored.
    EXPECT_EQ(library.Scalar(QStringLiteral("SELECT count(*) FROM Songs")).toInt(), 0);

    outcome = run(ImportTool, {QStringLiteral("--library"), library.DatabaseFile(),
                               files.path() + QStringLiteral("/a.xml")});
    EXPECT_EQ(outcome.Status, 0);
    EXPECT_EQ(outcome.Out, QStringLiteral("imported 1, duplicates 0, failed 0\n"));
    outcome = run(ImportTool, {QStringLiteral("--library"), library.DatabaseFile(),
                               files.path() + QStringLiteral("/a.xml")});
    // The same file imported again is counted as a duplicate and not stored.
    EXPECT_EQ(outcome.Out, QStringLiteral("imported 0, duplicates 1, failed 0\n"));
    // With --duplicates it is stored anyway, so the table ends with two rows: the first real
    // import and this one.
    outcome = run(ImportTool, {QStringLiteral("--duplicates"), QStringLiteral("--library"),
                               library.DatabaseFile(), files.path() + QStringLiteral("/a.xml")});
    EXPECT_EQ(outcome.Out, QStringLiteral("imported 1, duplicates 0, failed 0\n"));
    EXPECT_EQ(library.Scalar(QStringLiteral("SELECT count(*) FROM Songs")).toInt(), 2);
}

TEST(ImportTool, CannotStartWithoutALibraryOrWithBadArguments) {
    QTemporaryDir files;
    const QString notALibrary = SongFiles::Write(files.path(), QStringLiteral("x.db"), "not a database");
    // Each list must be refused before anything is imported: no library named, a missing database
    // file, a file that is not a database, an unknown option, and no folder to import.
    const QList<QStringList> cases{
        {files.path()}, // no configuration names one
        {QStringLiteral("--library"), files.path() + QStringLiteral("/none.db"), files.path()},
        {QStringLiteral("--library"), notALibrary, files.path()},
        {QStringLiteral("--bogus"), files.path()},
        {QStringLiteral("--library"), notALibrary}, // nothing to import
    };
    for (const QStringList& arguments : cases) {
        const Outcome outcome = run(ImportTool, arguments);
        // The arguments are printed with a failure to show which case broke.
        EXPECT_EQ(outcome.Status, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(outcome.Out.isEmpty());
        EXPECT_TRUE(outcome.Err.startsWith(QStringLiteral("quiremark-import: ")))
            << outcome.Err.toStdString();
    }
    // --help ends with status 0 without a library, and its text must mention --dry-run.
    const Outcome help = run(ImportTool, {QStringLiteral("--help")});
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.contains(QStringLiteral("--dry-run"))) << help.Out.toStdString();
}

TEST(ExportTool, WritesOneFilePerSongAndReportsTheCount) {
    const TestLibrary library(
        {TestLibrary::Song(QStringLiteral("One")), TestLibrary::Song(QStringLiteral("Two"))});
    QTemporaryDir folder;
    // Each song is expected as one file named by its title plus .xml, and the summary counts them.
    Outcome outcome = run(ExportTool, {QStringLiteral("--library"), library.DatabaseFile(), folder.path()});
    EXPECT_EQ(outcome.Status, 0);
    EXPECT_EQ(outcome.Out, QStringLiteral("exported 2, failed 0\n"));
    EXPECT_TRUE(QFile::exists(folder.path() + QStringLiteral("/One.xml")));
    // A missing database ends with status 2 and a prefixed message, as it does for the import
    // tool.
    outcome = run(ExportTool,
                  {QStringLiteral("--library"), folder.path() + QStringLiteral("/none.db"), folder.path()});
    EXPECT_EQ(outcome.Status, 2);
    EXPECT_TRUE(outcome.Err.startsWith(QStringLiteral("quiremark-export: "))) << outcome.Err.toStdString();
}

} // namespace
