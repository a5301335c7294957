// Imports song files of other programs into a song library.
#include "data/ConnectionConfig.h"
#include "data/TConnection.h"
#include "interchange/SongImport.h"
#include "platform/Exception.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quiremark-import"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Imports songs into a Quiremark library from song files of other programs: OpenLyrics (.xml), OpenLP "
        "song libraries (songs.sqlite), ChordPro (.cho, .chopro, .chordpro, .pro, .crd), CCLI SongSelect "
        "(.usr, .txt), OpenSong files and plain text (first line the title, empty lines between sections). "
        "Files, folders (searched through) and .zip archives may be given together; the format is found from "
        "each file's contents. A song whose name and words the library already has is skipped as a "
        "duplicate. The songs are stored in one transaction at the end: a run that fails or is stopped "
        "leaves "
        "the library as it was.\n\n"
        "Prints one line per file that gave no song, then \"imported N, duplicates D, failed F\". "
        "Exit status: 0 when every file was read, 1 when some file failed, 2 when the run could not start."));
    parser.addHelpOption();
    const QCommandLineOption library(
        QStringLiteral("library"),
        QStringLiteral("The song database to import into (default: the one %1 names).")
            .arg(ConnectionConfig::DefaultPath()),
        QStringLiteral("FILE"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"),
                                    QStringLiteral("Read and report; store nothing."));
    const QCommandLineOption duplicates(QStringLiteral("duplicates"),
                                        QStringLiteral("Import songs the library already has, too."));
    parser.addOptions({library, dryRun, duplicates});
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 QStringLiteral("Song files, folders or .zip archives."),
                                 QStringLiteral("PATH..."));

    QTextStream out(stdout);
    QTextStream err(stderr);
    // parse() rather than process() lets a bad option exit with code 2, the documented "could not
    // start" status.
    if (!parser.parse(app.arguments())) {
        err << "quiremark-import: " << parser.errorText() << '\n';
        return 2;
    }
    // showHelp prints the help and exits the process with code 0.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    const QStringList paths = parser.positionalArguments();
    // At least one PATH is needed. Files, folders and archives may be mixed, and all of them go to
    // SongImport::Run as given.
    if (paths.isEmpty()) {
        err << "quiremark-import: give at least one PATH (see --help).\n";
        return 2;
    }
    QString libraryFile = parser.value(library);
    if (libraryFile.isEmpty()) {
        // A library on a server is reached by its whole connection string.
        const QString configured = ConnectionConfig::ReadConnectionString();
        const ConnectionParams params = ConnectionParams::Parse(configured);
        // A PostgreSQL library that names a database is reached by the whole configured string;
        // otherwise only the Database value, the file path, is used. An empty result ends the run
        // with code 2.
        libraryFile = params.IsPostgres() && !params.Database.isEmpty() ? configured : params.Database;
        if (libraryFile.isEmpty()) {
            err << "quiremark-import: no library: " << ConnectionConfig::DefaultPath()
                << " names none; give --library FILE.\n";
            return 2;
        }
    }
    SongImport::Options options;
    // The two flags map straight onto the import options: --dry-run sets DryRun and --duplicates
    // sets Duplicates.
    options.DryRun = parser.isSet(dryRun);
    options.Duplicates = parser.isSet(duplicates);
    SongImport::Result result;
    try {
        // An Exception from Run means the run could not start or finish as a whole and gives code
        // 2. Files that yield no song are reported in result.Failures instead.
        result = SongImport::Run(libraryFile, paths, options);
    } catch (const Exception& error) {
        err << "quiremark-import: " << error.Message() << '\n';
        return 2;
    }
    // Each failed file is printed to stdout as "path: reason", before the summary line from
    // result.Summary().
    for (const SongImport::Failure& failure : result.Failures)
        out << failure.Path << ": " << failure.Reason << '\n';
    out << result.Summary() << '\n';
    // Any failed file makes the exit code 1, even when other songs were imported.
    return result.Failures.empty() ? 0 : 1;
}
