// Lists the installed SWORD Bible modules and imports a Bible (a SWORD module, an OSIS or a Zefania file)
// into a Bible database of the library.
#include "bibleimport/BibleImport.h"
#include "data/ConnectionConfig.h"
#include "platform/Exception.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>

namespace {

// Exit codes of main: 0 on success, 1 only when BibleImport::Import throws, and 2 for every
// argument, folder or target problem found before the import starts.
enum Status { Success = 0, BadSource = 1, BadArguments = 2 };

// The Bibles folder of the library the installation configuration points at; empty when there is none.
QString libraryBiblesFolder() {
    // The connection string is split on ';' and each trimmed part is checked case-insensitively
    // for "Database="; mid(9) drops those nine characters, and a later match overwrites an earlier
    // one. For example, " DriverID=SQLite; Database=/srv/songs.db" gives "/srv/songs.db".
    const QString connection = ConnectionConfig::ReadConnectionString();
    QString songFile;
    for (const QString& part : connection.split(u';'))
        if (part.trimmed().startsWith(QLatin1String("Database="), Qt::CaseInsensitive))
            songFile = part.trimmed().mid(9);
    // Only an existing local file is read. A server library, whose Database value is no file here,
    // gives an empty folder, so main then asks for --into.
    if (songFile.isEmpty() || !QFileInfo(songFile).isFile())
        return {};
    QString resources;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("settings"));
        db.setDatabaseName(songFile);
        // The song database is opened read-only, since only one setting is looked up.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            // RefCode is compared in upper case, so any spelling of PROGRAMDATA matches. Only the
            // first row found is used.
            if (query.exec(QStringLiteral(
                    "SELECT ReferenceValue FROM QMRef WHERE UPPER(RefCode) = 'PROGRAMDATA'")) &&
                query.next())
                resources = query.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("settings"));
    // Appends "/Bibles" to the resources folder, e.g. "/home/u/Resources" gives
    // "/home/u/Resources/Bibles". A missing row or an empty value gives an empty result.
    return resources.isEmpty() ? QString() : resources + QStringLiteral("/Bibles");
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quiremark-bible"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "quiremark-bible --list\n"
        "    lists the installed SWORD Bible modules (name, description, language).\n"
        "quiremark-bible import SOURCE [--into FOLDER] [--name FILE] [--force]\n"
        "    imports SOURCE, a SWORD module name or an OSIS or Zefania file, into a Bible database in "
        "FOLDER\n"
        "    (default: the Bibles folder of the library the installation configuration points at)."));
    parser.addHelpOption();
    const QCommandLineOption list(QStringLiteral("list"),
                                  QStringLiteral("List the installed SWORD Bible modules."));
    const QCommandLineOption into(QStringLiteral("into"), QStringLiteral("The folder of the Bible database."),
                                  QStringLiteral("FOLDER"));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("The Bible database's file name."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("Replace a Bible database of the same name."));
    parser.addOptions({list, into, name, force});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("import"),
                                 QStringLiteral("[import SOURCE]"));
    // parse() is used instead of process() so that a bad option gets this tool's own message and
    // exit code 2.
    if (!parser.parse(app.arguments())) {
        err << "quiremark-bible: " << parser.errorText() << '\n';
        return BadArguments;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << parser.helpText();
        return Success;
    }

    const QStringList arguments = parser.positionalArguments();
    // One SwordLibrary serves the listing, the default file name and the import, so all three see
    // the same installed modules.
    const SwordLibrary sword;
    if (parser.isSet(list)) {
        // --list refuses positional arguments, --into and --name. --force is not among the checked
        // options.
        if (!arguments.isEmpty() || parser.isSet(into) || parser.isSet(name)) {
            err << "quiremark-bible: --list takes no other arguments.\n";
            return BadArguments;
        }
        // Prints one tab-separated line per module: name, description, language.
        for (const SwordLibrary::Module& module : sword.BibleModules())
            out << module.Name << '\t' << module.Description << '\t' << module.Language << '\n';
        return Success;
    }
    // Exactly two positional arguments are accepted, the first being the word "import".
    if (arguments.size() != 2 || arguments.first() != QLatin1String("import")) {
        err << "quiremark-bible: give --list, or import SOURCE (see --help).\n";
        return BadArguments;
    }

    BibleImport::Request request;
    request.Source = arguments.at(1);
    request.FileName = parser.value(name);
    request.Replace = parser.isSet(force);
    // --into wins. The configured library is looked up only when --into is absent.
    request.Folder = parser.isSet(into) ? parser.value(into) : libraryBiblesFolder();
    if (request.Folder.isEmpty()) {
        err << "quiremark-bible: there is no library to import into; give --into FOLDER or run "
               "quiremark-init.\n";
        return BadArguments;
    }
    if (!QFileInfo(request.Folder).isDir()) {
        err << "quiremark-bible: there is no folder " << request.Folder << ".\n";
        return BadArguments;
    }
    // Names containing '/' or starting with '.', such as "../x.db" or ".hidden", are refused
    // before any path is built.
    if (!request.FileName.isEmpty() &&
        (request.FileName.contains(u'/') || request.FileName.startsWith(u'.'))) {
        err << "quiremark-bible: --name takes a plain file name, not '" << request.FileName << "'.\n";
        return BadArguments;
    }
    // Without --name, the file name comes from BibleImport::DefaultFileName for the source. For
    // example, folder "/lib/Bibles" and name "kjv.db" give "/lib/Bibles/kjv.db".
    const QString target =
        request.Folder + u'/' +
        (request.FileName.isEmpty() ? BibleImport::DefaultFileName(request.Source, sword) : request.FileName);
    // An existing target is refused before any import work unless --force is given; Replace also
    // travels to Import in the request.
    if (QFileInfo::exists(target) && !request.Replace) {
        err << "quiremark-bible: " << target << " already exists; give --force to replace it.\n";
        return BadArguments;
    }
    // Any Exception raised by the import becomes exit code 1 with its message. On success the book
    // and verse counts and the written file are printed.
    try {
        const BibleImport::Result result = BibleImport::Import(request, sword);
        out << "imported " << result.Books << " books, " << result.Verses << " verses into " << result.File
            << '\n';
    } catch (const Exception& error) {
        err << "quiremark-bible: " << error.Message() << '\n';
        return BadSource;
    }
    return Success;
}
