// Writes every song of a library as an OpenLyrics file.
#include "data/ConnectionConfig.h"
#include "data/TConnection.h"
#include "interchange/SongExport.h"
#include "platform/Exception.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quiremark-export"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes every song of a Quiremark library into FOLDER as an OpenLyrics 0.9 file of its own, named "
        "after "
        "the song. Files already in FOLDER are never overwritten: a name in use gets \" (2)\", \" "
        "(3)\"...\n\n"
        "Prints one line per song that could not be written, then \"exported N, failed F\". "
        "Exit status: 0 when every song was written, 1 when some failed, 2 when the run could not start."));
    parser.addHelpOption();
    const QCommandLineOption library(
        QStringLiteral("library"),
        QStringLiteral("The song database to export (default: the one %1 names).")
            .arg(ConnectionConfig::DefaultPath()),
        QStringLiteral("FILE"));
    parser.addOption(library);
    parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("Where to write the files."));

    QTextStream out(stdout);
    QTextStream err(stderr);
    // parse() rather than process() lets a bad option end with exit code 2, the "could not start"
    // status the help text promises.
    if (!parser.parse(app.arguments())) {
        err << "quiremark-export: " << parser.errorText() << '\n';
        return 2;
    }
    // showHelp prints the help and ends the process with code 0, so nothing below runs.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    // Exactly one FOLDER is required; zero or several give exit code 2.
    if (parser.positionalArguments().size() != 1) {
        err << "quiremark-export: give one FOLDER (see --help).\n";
        return 2;
    }
    QString libraryFile = parser.value(library);
    if (libraryFile.isEmpty()) {
        // A library on a server is reached by its whole connection string.
        const QString configured = ConnectionConfig::ReadConnectionString();
        const ConnectionParams params = ConnectionParams::Parse(configured);
        // A PostgreSQL library that names a database is passed on as its whole connection string.
        // Otherwise only the Database value, the SQLite file path, is used. An empty result stops
        // the run with code 2.
        libraryFile = params.IsPostgres() && !params.Database.isEmpty() ? configured : params.Database;
        if (libraryFile.isEmpty()) {
            err << "quiremark-export: no library: " << ConnectionConfig::DefaultPath()
                << " names none; give --library FILE.\n";
            return 2;
        }
    }
    SongExport::Result result;
    try {
        // An Exception means the export could not run at all (code 2). Songs that fail one by one
        // come back in result.Failures instead.
        result = SongExport::Run(libraryFile, parser.positionalArguments().first());
    } catch (const Exception& error) {
        err << "quiremark-export: " << error.Message() << '\n';
        return 2;
    }
    // Failures are printed to stdout, one per line, before the summary line.
    for (const QString& failure : result.Failures)
        out << failure << '\n';
    out << QStringLiteral("exported %1, failed %2").arg(result.Exported).arg(result.Failures.size()) << '\n';
    // Any failed song makes the exit code 1, even if others were written.
    return result.Failures.isEmpty() ? 0 : 1;
}
