// The song usage report from the command line, for a church office computer: the songs used between two
// days, printed or saved as the CSV file a CCLI licence holder reports from.
#include "data/ConnectionConfig.h"
#include "data/SongUsage.h"
#include "data/TConnection.h"
#include "platform/Exception.h"
#include "platform/FileSaving.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

// Only year-month-day text with dashes (Qt::ISODate) parses. Anything else, including the empty
// value of a missing option, gives an invalid QDate, which main rejects.
QDate day(const QString& text) {
    return QDate::fromString(text, Qt::ISODate);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quiremark-usage"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reports the songs used between two days (both included) from the usage log of a song "
                       "library: title, CCLI number, authors and how many times. The library is the one the "
                       "installation configuration (%1) names, unless --library is given.")
            .arg(ConnectionConfig::DefaultPath()));
    parser.addHelpOption();
    const QCommandLineOption library(QStringLiteral("library"),
                                     QStringLiteral("The song database (songs.db)."), QStringLiteral("FILE"));
    const QCommandLineOption from(QStringLiteral("from"), QStringLiteral("The first day, as 2026-06-01."),
                                  QStringLiteral("DATE"));
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("The last day, as 2026-11-30."),
                                QStringLiteral("DATE"));
    const QCommandLineOption csv(
        QStringLiteral("csv"),
        QStringLiteral("Write the report to FILE as CSV (UTF-8, a header line) instead of "
                       "printing it."),
        QStringLiteral("FILE"));
    parser.addOptions({library, from, to, csv});
    // process() handles --help and unknown options itself and ends the program.
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QDate first = day(parser.value(from));
    const QDate last = day(parser.value(to));
    // Stray positional arguments, a missing or unparsable day, or a first day after the last give
    // code 2. Equal days are allowed and report a single day.
    if (!parser.positionalArguments().isEmpty() || !first.isValid() || !last.isValid() || first > last) {
        err << "quiremark-usage: give --from and --to as days such as 2026-06-01, the first not after the "
               "last.\n"
            << "Try quiremark-usage --help.\n";
        return 2;
    }
    // --library takes a file path and turns it into a connection string. Otherwise the configured
    // string is used, and an empty one gives code 2.
    const QString connectionString = parser.isSet(library)
                                         ? ConnectionConfig::ConnectionStringFor(parser.value(library))
                                         : ConnectionConfig::ReadConnectionString();
    if (connectionString.isEmpty()) {
        err << "quiremark-usage: no library is configured; give one with --library FILE.\n";
        return 2;
    }
    try {
        TConnection connection(QStringLiteral("Usage"));
        connection.SetConnectionString(connectionString);
        connection.Open(true);
        // The report is built from the open connection for the inclusive range first..last.
        const QVector<UsageLine> lines = SongUsage::Report(connection, first, last);
        if (parser.isSet(csv)) {
            // The range is passed to Csv as well as the lines, and FileSaving::WriteWhole writes
            // the text to the --csv path.
            FileSaving::WriteWhole(parser.value(csv), SongUsage::Csv(lines, first, last));
            // The count is of report lines, one per song, not of uses. Exactly one line prints
            // "song", any other count prints "songs".
            out << "Wrote " << lines.size() << (lines.size() == 1 ? " song" : " songs") << " used from "
                << first.toString(Qt::ISODate) << " to " << last.toString(Qt::ISODate) << " to "
                << parser.value(csv) << ".\n";
        } else {
            out << "Songs used from " << first.toString(Qt::ISODate) << " to " << last.toString(Qt::ISODate)
                << ":\n";
            // Each song is printed as times, title, CCLI number (or "-" when it has none) and
            // authors, tab-separated.
            for (const UsageLine& line : lines)
                out << line.Times << '\t' << line.Title << '\t'
                    << (line.CcliNumber.isEmpty() ? QStringLiteral("-") : line.CcliNumber) << '\t'
                    << line.Authors << '\n';
            // An empty range still prints the heading, followed by "(none)".
            if (lines.isEmpty())
                out << "(none)\n";
        }
    } catch (const Exception& error) {
        err << "quiremark-usage: " << error.Message() << '\n';
        // Exceptions from opening, reporting or writing the file give code 1, apart from the
        // argument errors' code 2.
        return 1;
    }
    return 0;
}
