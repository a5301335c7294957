// Creates a new library: a song database with demo songs, the resources folder and a Bible database,
// and points the installation configuration at it.
#include "data/ConnectionConfig.h"
#include "platform/Exception.h"
#include "tools/LibraryCreator.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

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
    parser.addOption(force);
    parser.addOption(noConfig);
    parser.addPositionalArgument(
        QStringLiteral("FOLDER"),
        QStringLiteral("Where to create the library (default: %1).").arg(LibraryCreator::DefaultFolder()),
        QStringLiteral("[FOLDER]"));
    parser.process(app);

    QTextStream err(stderr);
    const QStringList folders = parser.positionalArguments();
    if (folders.size() > 1) {
        err << "quiremark-init: give at most one FOLDER.\n";
        return 2;
    }
    LibraryCreator::Options options;
    options.Force = parser.isSet(force);
    options.WriteConfig = !parser.isSet(noConfig);
    try {
        const QString songFile = LibraryCreator::CreateLibrary(
            folders.isEmpty() ? LibraryCreator::DefaultFolder() : folders.first(), options);
        QTextStream(stdout) << "Created the library " << songFile << '\n';
        if (options.WriteConfig)
            QTextStream(stdout) << "Pointed " << ConnectionConfig::DefaultPath() << " at it.\n";
    } catch (const Exception& error) {
        err << "quiremark-init: " << error.Message() << '\n';
        return 1;
    }
    return 0;
}
