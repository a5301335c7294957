// Creates a new library: a song database with demo songs, the resources folder and a Bible database,
// and points the installation configuration at it. Also moves a library's songs and settings to a
// PostgreSQL server, to be shared by several computers, and back into a file.
#include "data/ConnectionConfig.h"
#include "data/LibraryCopy.h"
#include "data/TConnection.h"
#include "platform/Exception.h"
#include "tools/LibraryCreator.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

namespace {

// A --from value: a connection string, or the path of a song database file.
QString connectionStringOf(const QString& value) {
    // A value containing "DriverID=" anywhere, in any case, is taken as a connection string.
    // Anything else is treated as a file path and turned into a connection string, e.g.
    // "/data/songs.db" goes through ConnectionStringFor.
    return value.contains(QLatin1String("DriverID="), Qt::CaseInsensitive)
               ? value
               : ConnectionConfig::ConnectionStringFor(value);
}

// The library to copy from: --from's, or the configured one.
QString sourceOf(const QString& from) {
    // An empty --from falls back to the configured library's connection string.
    return from.isEmpty() ? ConnectionConfig::ReadConnectionString() : connectionStringOf(from);
}

QString copiedText(const LibraryCopy::Counts& counts, const QString& from, const QString& to) {
    // Each chained arg() fills the lowest remaining marker, and arg(from, to) fills %4 and %5
    // together. For example, 120 songs, 40 settings and 3 key counters fill %1 to %3 in that
    // order.
    return QStringLiteral("Copied %1 songs, %2 settings and %3 key counters from %4 to %5.\n")
        .arg(counts.Songs)
        .arg(counts.Settings)
        .arg(counts.Keys)
        .arg(from, to);
}

// Copies a SQLite library into an empty PostgreSQL database; gives what was done.
QString toPostgres(const QString& target, const QString& from, bool force) {
    const QString source = sourceOf(from);
    // Both ends are checked for the right driver before either connection is opened, so a wrong
    // source or target fails without connecting to anything.
    if (!ConnectionParams::Parse(source).IsSQLite())
        throw Exception(
            QStringLiteral("Give the song database file to copy with --from (the configured library "
                           "is no SQLite file)."));
    if (!ConnectionParams::Parse(target).IsPostgres())
        throw Exception(QStringLiteral("--postgres needs a connection string with DriverID=PG."));
    TConnection in(QStringLiteral("init-source"));
    in.SetConnectionString(source);
    in.Open(true);
    TConnection out(QStringLiteral("init-target"));
    out.SetConnectionString(target);
    out.Open();
    // force is handed to LibraryCopy::Copy. The returned counts are reported under the
    // DatabaseFile names of both connections.
    const auto counts =
        LibraryCopy::Copy(in.Database(), in.DatabaseFile(), out.Database(), out.DatabaseFile(), force);
    return copiedText(counts, in.DatabaseFile(), out.DatabaseFile());
}

// Copies a PostgreSQL library into a new song database file; gives what was done.
QString toSQLite(const QString& file, const QString& from, bool force) {
    const QString source = sourceOf(from);
    if (!ConnectionParams::Parse(source).IsPostgres())
        throw Exception(
            QStringLiteral("Give the PostgreSQL library to copy with --from \"DriverID=PG;...\" (the "
                           "configured library is no PostgreSQL library)."));
    // The existing-file check runs before the PostgreSQL source is opened, so a refusal touches
    // nothing. force is not passed to CopyToFile.
    if (QFileInfo::exists(file) && !force)
        throw Exception(
            QStringLiteral("%1 already exists; nothing was changed (--force replaces it).").arg(file));
    TConnection in(QStringLiteral("init-source"));
    in.SetConnectionString(source);
    in.Open(true);
    // The path is made absolute, so the message names the file independently of the working
    // directory.
    const QString target = QFileInfo(file).absoluteFilePath();
    const auto counts = LibraryCopy::CopyToFile(in.Database(), in.DatabaseFile(), target);
    return copiedText(counts, in.DatabaseFile(), target);
}

} // namespace

int main(int argc, char* argv[]) {
    // The welcome slide show is drawn with fonts, which need a GUI application, but nothing is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("quiremark-init"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "Creates a Quiremark library in FOLDER: songs.db with demo songs and the settings, and "
            "Resources/ with the folders Audio, Video, PowerPoint and Bibles (holding the whole King James "
            "Version and World English Bible when their SWORD modules are installed, otherwise a few "
            "chapters of the King James Version), a welcome slide show and, when ffmpeg is installed, a "
            "short "
            "moving background video. Unless --no-config is given, the installation "
            "configuration (%1) is pointed at "
            "the new songs.db.")
            .arg(ConnectionConfig::DefaultPath()));
    parser.addHelpOption();
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("Replace an existing songs.db."));
    const QCommandLineOption noConfig(QStringLiteral("no-config"),
                                      QStringLiteral("Leave the installation configuration as it is."));
    const QCommandLineOption postgres(
        QStringLiteral("postgres"),
        QStringLiteral(
            "Copy the songs and settings of a song database file (--from, or the configured one) into "
            "the empty PostgreSQL database of CONNECTION, in one transaction, and point the "
            "configuration at it. CONNECTION: \"DriverID=PG;Server=HOST;Port=5432;Database=NAME;"
            "User_Name=USER;Password=PASS\" (without Password the server's password is read from "
            "~/.pgpass). A database that already has a Songs table is refused unless --force."),
        QStringLiteral("CONNECTION"));
    const QCommandLineOption toSqlite(
        QStringLiteral("to-sqlite"),
        QStringLiteral(
            "Copy the songs and settings of a PostgreSQL library (--from, or the configured one) into "
            "a new song database FILE."),
        QStringLiteral("FILE"));
    const QCommandLineOption from(
        QStringLiteral("from"),
        QStringLiteral("The library to copy: a song database file or a connection string."),
        QStringLiteral("LIBRARY"));
    parser.addOption(force);
    parser.addOption(noConfig);
    parser.addOption(postgres);
    parser.addOption(toSqlite);
    parser.addOption(from);
    parser.addPositionalArgument(
        QStringLiteral("FOLDER"),
        QStringLiteral("Where to create the library (default: %1).").arg(LibraryCreator::DefaultFolder()),
        QStringLiteral("[FOLDER]"));
    // process() handles --help and bad options itself and ends the program, so no error code is
    // chosen here for them.
    parser.process(app);

    QTextStream err(stderr);
    const QStringList folders = parser.positionalArguments();
    // More than one FOLDER is refused with code 2.
    if (folders.size() > 1) {
        err << "quiremark-init: give at most one FOLDER.\n";
        return 2;
    }
    if (parser.isSet(postgres) || parser.isSet(toSqlite)) {
        // At least one of the two options is set here, so equal isSet values mean both are given.
        // A FOLDER is not allowed with either copy mode.
        if (parser.isSet(postgres) == parser.isSet(toSqlite) || !folders.isEmpty()) {
            err << "quiremark-init: give either --postgres or --to-sqlite, and no FOLDER with them.\n";
            return 2;
        }
        try {
            QTextStream out(stdout);
            if (parser.isSet(postgres)) {
                // An exception in the copy skips the configuration write below, so the
                // configuration changes only after a successful copy. It is pointed at the
                // --postgres string itself.
                out << toPostgres(parser.value(postgres), parser.value(from), parser.isSet(force));
                if (!parser.isSet(noConfig)) {
                    ConnectionConfig::WriteConnectionString(parser.value(postgres));
                    out << "Pointed " << ConnectionConfig::DefaultPath() << " at it.\n";
                }
            } else {
                // The --to-sqlite path never rewrites the installation configuration, whatever
                // --no-config says.
                out << toSQLite(parser.value(toSqlite), parser.value(from), parser.isSet(force));
            }
        } catch (const Exception& error) {
            err << "quiremark-init: " << error.Message() << '\n';
            // Failures in a copy mode give code 1; argument mistakes give 2.
            return 1;
        }
        return 0;
    }
    // --from without a copy mode is refused rather than ignored.
    if (parser.isSet(from)) {
        err << "quiremark-init: --from goes with --postgres or --to-sqlite.\n";
        return 2;
    }
    LibraryCreator::Options options;
    options.Force = parser.isSet(force);
    options.WriteConfig = !parser.isSet(noConfig);
    try {
        // Without a FOLDER the library goes to LibraryCreator::DefaultFolder(). The song database
        // path returned is printed.
        const QString songFile = LibraryCreator::CreateLibrary(
            folders.isEmpty() ? LibraryCreator::DefaultFolder() : folders.first(), options);
        QTextStream(stdout) << "Created the library " << songFile << '\n';
        // The configuration line is printed only when WriteConfig was requested, i.e. --no-config
        // was not given.
        if (options.WriteConfig)
            QTextStream(stdout) << "Pointed " << ConnectionConfig::DefaultPath() << " at it.\n";
    } catch (const Exception& error) {
        err << "quiremark-init: " << error.Message() << '\n';
        return 1;
    }
    return 0;
}
