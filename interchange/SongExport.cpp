/*
 * Exports a library's songs one per file as OpenLyrics documents, naming each file after its song.
 * SafeFileName makes the name usable on common file systems. Run keeps the names apart without
 * regard to case, both from files already in the folder and from each other.
 */
#include "interchange/SongExport.h"

#include "interchange/LibraryFile.h"
#include "interchange/OpenLyricsWriter.h"
#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace SongExport {

QString SafeFileName(const QString& songName) {
    QString name;
    name.reserve(songName.size());
    for (QChar c : songName.trimmed())
        name += (c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c)) ? u'_' : c;
    // No hidden files, and no names that Windows ends with a dot or a blank.
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    // The cut comes after the leading dots are gone and before the trailing ones are trimmed, so
    // it cannot leave a dot or blank at the end: " ...My: Song. " becomes "My_ Song.xml".
    name.truncate(100);
    while (name.endsWith(u'.') || name.endsWith(u' '))
        name.chop(1);
    if (name.isEmpty())
        name = QStringLiteral("Song");
    return name + QStringLiteral(".xml");
}

Result Run(const QString& libraryFile, const QString& folder, const Progress& progress) {
    const LibraryFile library(libraryFile, true);
    const std::vector<Song> songs = library.Songs();
    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Cannot create the folder %1.").arg(folder));
    QSet<QString> used; // lower case: the files must also stay apart on file systems that ignore case
    for (const QString& existing : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        used.insert(existing.toLower());
    Result result;
    const int total = int(songs.size());
    for (int i = 0; i < total; ++i) {
        const Song& song = songs[size_t(i)];
        if (progress && !progress(i, total, song.Name)) {
            result.Cancelled = true;
            break;
        }
        QString name = SafeFileName(song.Name);
        // The stem drops ".xml". A second "Hymn.xml" becomes "Hymn (2).xml", then "Hymn (3).xml",
        // with n counting up until the lower-case name is free.
        const QString stem = name.chopped(4);
        for (int n = 2; used.contains(name.toLower()); ++n)
            name = QStringLiteral("%1 (%2).xml").arg(stem).arg(n);
        // The name is claimed before writing, so it stays taken even when the write below fails.
        used.insert(name.toLower());
        const QString path = folder + u'/' + name;
        QFile file(path);
        const QByteArray document = OpenLyricsWriter::Document(song);
        // NewOnly refuses a file that exists by now, so even a file created after the listing is
        // not overwritten. A short write or a failed flush also counts as a failure, and the run
        // goes on with the next song.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            file.write(document) != document.size() || !file.flush()) {
            result.Failures << QStringLiteral("%1: %2").arg(path, file.errorString());
            file.close();
            continue;
        }
        ++result.Exported;
    }
    return result;
}

} // namespace SongExport
