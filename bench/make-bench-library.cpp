// Writes a library of many songs for the start-up benchmark: make-bench-library FOLDER SONGS
#include "bench/BenchLibrary.h"
#include "platform/Exception.h"
#include "tools/LibraryCreator.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Exactly two arguments, the folder and the song count; a wrong count exits with 2 and a
    // failed write with 1.
    if (argc != 3) {
        QTextStream(stderr) << "usage: make-bench-library FOLDER SONGS\n";
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString resources = folder + QStringLiteral("/Resources");
    // The resource subfolders exist before the database is written with default settings for that
    // resources folder.
    for (const char* sub : {"Audio", "Video", "PowerPoint", "Bibles"})
        QDir().mkpath(resources + u'/' + QLatin1String(sub));
    try {
        LibraryCreator::WriteSongDatabase(folder + QStringLiteral("/songs.db"),
                                          MakeBenchSongs(QString::fromLocal8Bit(argv[2]).toInt()),
                                          LibraryCreator::DefaultSettings(resources));
    } catch (const Exception& error) {
        QTextStream(stderr) << error.Message() << '\n';
        return 1;
    }
    return 0;
}
