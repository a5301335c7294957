/*
 * Imports song files into a library in one pass. Run collects the files with FilesOf and lets an
 * Importer learn the duplicate keys of the songs already stored. The Importer then reads every
 * file, opening zip archives by their content and handing other data to the song readers. Each
 * song read is checked against those keys and against the songs read before it. The songs kept are
 * appended to the library in one call at the end, and failures gather in the Result: missing paths
 * first, then files in reading order.
 */
#include "interchange/SongImport.h"

#include "interchange/LibraryFile.h"
#include "interchange/SongReader.h"
#include "interchange/ZipArchive.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace SongImport {

namespace {

// Song files and libraries are small; anything bigger is not read into memory.
constexpr qint64 MaxFileSize = 256 * 1024 * 1024;

// Files a folder may hold beside songs that are plainly something else: they are passed over, not
// reported. A file given by name is always read.
bool plainlyNoSong(const QFileInfo& file) {
    static const QSet<QString> others{QStringLiteral("jpg"),        QStringLiteral("jpeg"),
                                      QStringLiteral("png"),        QStringLiteral("gif"),
                                      QStringLiteral("bmp"),        QStringLiteral("webp"),
                                      QStringLiteral("tif"),        QStringLiteral("tiff"),
                                      QStringLiteral("svg"),        QStringLiteral("ico"),
                                      QStringLiteral("mp3"),        QStringLiteral("wav"),
                                      QStringLiteral("ogg"),        QStringLiteral("flac"),
                                      QStringLiteral("m4a"),        QStringLiteral("wma"),
                                      QStringLiteral("mp4"),        QStringLiteral("m4v"),
                                      QStringLiteral("mov"),        QStringLiteral("avi"),
                                      QStringLiteral("mkv"),        QStringLiteral("wmv"),
                                      QStringLiteral("webm"),       QStringLiteral("mpg"),
                                      QStringLiteral("pdf"),        QStringLiteral("doc"),
                                      QStringLiteral("docx"),       QStringLiteral("ppt"),
                                      QStringLiteral("pptx"),       QStringLiteral("odp"),
                                      QStringLiteral("odt"),        QStringLiteral("xls"),
                                      QStringLiteral("xlsx"),       QStringLiteral("exe"),
                                      QStringLiteral("dll"),        QStringLiteral("ini"),
                                      QStringLiteral("db-journal"), QStringLiteral("sqlite-journal"),
                                      QStringLiteral("db-wal"),     QStringLiteral("db-shm")};
    // Hidden files are passed over too. The suffix is the part after the last dot, compared
    // without case, so "Hymn.MP3" and "songs.db-journal" are both skipped.
    return file.isHidden() || others.contains(file.suffix().toLower());
}

class Importer {
public:
    Importer(const Options& options, const Progress& progress) : FOptions(options), FProgress(progress) {}

    // Must run before ReadAll so that files are checked against the stored songs; with Duplicates
    // allowed, no key is gathered at all.
    void KnowLibrary(const LibraryFile& library) {
        if (FOptions.Duplicates)
            return;
        library.ForEachNameAndWords(
            [this](const QString& name, const QString& words) { FKeys.insert(keyOf(name, words)); });
    }

    // Reads every file; false when cancelled.
    bool ReadAll(const QStringList& files) {
        for (qsizetype i = 0; i < files.size(); ++i) {
            // The progress is told the index of the file about to be read, so a list of 3 files
            // reports 0, 1 and 2.
            if (FProgress && !FProgress(Stage::Reading, int(i), int(files.size()), files[i]))
                return false;
            QFile file(files[i]);
            // The size is taken before opening, so an oversized file is never read into memory.
            if (file.size() > MaxFileSize) {
                fail(files[i], QStringLiteral("too large to be a song file"));
                continue;
            }
            if (!file.open(QIODevice::ReadOnly)) {
                fail(files[i], QStringLiteral("cannot be read: %1").arg(file.errorString()));
                continue;
            }
            readFile({files[i], file.readAll(), files[i]}, 0);
        }
        return true;
    }

    Result& Outcome() { return FResult; }
    const std::vector<Song>& Songs() const { return FSongs; }

private:
    void fail(const QString& path, const QString& reason) { FResult.Failures.push_back({path, reason}); }

    void readFile(const SongFile& file, int depth) {
        try {
            if (ZipArchive::IsZip(file.Data)) {
                // The top file has depth 0 and its entries depth 1, so a zip inside a zip is still
                // opened; only a zip found at the third level is refused.
                if (depth > 1)
                    throw ImportError(
                        QStringLiteral("an archive inside an archive inside an archive is not opened"));
                for (ZipArchive::Entry& entry : ZipArchive::Files(file.Data))
                    readFile({file.Path + u'/' + entry.Name, std::move(entry.Data), QString()}, depth + 1);
                return;
            }
            const ReadResult read = SongReaders::Read(file);
            // A reader may report failures and still return songs; both are kept.
            for (const QString& reason : read.Failures)
                fail(file.Path, reason);
            for (const ImportedSong& song : read.Songs)
                take(SongText::ToSong(song));
        } catch (const ImportError& error) {
            fail(file.Path, error.Message());
        }
    }

    void take(Song song) {
        // The key set holds the library's songs and every song taken so far, so a song found twice
        // in the files is imported once and counted once as a duplicate.
        if (!FOptions.Duplicates) {
            const QByteArray key = keyOf(song.Name, song.Verses);
            if (FKeys.contains(key)) {
                ++FResult.Duplicates;
                return;
            }
            FKeys.insert(key);
        }
        FSongs.push_back(std::move(song));
    }

    Options FOptions;
    // Held by reference, so the Progress passed in must outlive the Importer, as it does inside
    // Run.
    const Progress& FProgress;
    // A digest of each song's duplicate key: a library of songs fits in little memory.
    static QByteArray keyOf(const QString& name, const QString& verses) {
        // The SHA-1 of the key's UTF-16 code units keeps 20 bytes per song instead of the whole
        // text. Library songs and file songs go through this same function, so their digests
        // compare.
        const QString key = SongText::DuplicateKey(name, verses);
        return QCryptographicHash::hash(
            QByteArrayView(reinterpret_cast<const char*>(key.utf16()), key.size() * 2),
            QCryptographicHash::Sha1);
    }

    QSet<QByteArray> FKeys;
    std::vector<Song> FSongs;
    Result FResult;
};

} // namespace

// The failed count includes missing paths and every reason a reader reports, so one file can count
// more than once.
QString Result::Summary() const {
    return QStringLiteral("imported %1, duplicates %2, failed %3")
        .arg(Imported)
        .arg(Duplicates)
        .arg(Failures.size());
}

QStringList FilesOf(const QStringList& paths, std::vector<Failure>& failures) {
    QStringList files;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isDir()) {
            QStringList found;
            // Folders are searched through their subfolders, filtered by plainlyNoSong and sorted
            // by path. A path given directly is kept even if the filter would skip it, and a path
            // listed twice is read twice.
            QDirIterator it(path, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                if (!plainlyNoSong(it.fileInfo()))
                    found << file;
            }
            found.sort();
            files << found;
        } else if (info.exists()) {
            files << path;
        } else {
            failures.push_back({path, QStringLiteral("no such file or folder")});
        }
    }
    return files;
}

Result Run(const QString& libraryFile, const QStringList& paths, const Options& options,
           const Progress& progress) {
    // With DryRun set, the library file is opened with that flag and nothing is appended below;
    // the songs are still read and counted.
    LibraryFile library(libraryFile, options.DryRun);
    Importer run(options, progress);
    std::vector<Failure> missing;
    const QStringList files = FilesOf(paths, missing);
    // Missing paths are stored before reading, so the file failures appended later follow them.
    run.Outcome().Failures = std::move(missing);
    run.KnowLibrary(library);
    Result& result = run.Outcome();
    // A cancel while reading returns before anything is written, with Imported still 0.
    if (!run.ReadAll(files)) {
        result.Cancelled = true;
        return result;
    }
    const std::vector<Song>& songs = run.Songs();
    if (!options.DryRun && !songs.empty()) {
        const int total = int(songs.size());
        // All songs go in one Append call. A first key of 0 is taken as a cancel during writing,
        // and Imported then stays 0.
        result.FirstKey = library.Append(songs, [&](int done) {
            // Without a progress callback, the writing is never cancelled.
            return !progress || progress(Stage::Writing, done, total, songs[size_t(done)].Name);
        });
        if (result.FirstKey == 0) {
            result.Cancelled = true;
            return result;
        }
    }
    // In a dry run this counts the songs that would have been imported.
    result.Imported = int(songs.size());
    return result;
}

QStringList FileFilters() {
    // The first filter ends with "*", so files without an extension, as OpenSong files usually
    // are, can still be picked.
    return {QStringLiteral(
                "All song files (*.xml *.sqlite *.cho *.chopro *.chordpro *.pro *.crd *.usr *.txt *.zip *)"),
            QStringLiteral("OpenLyrics (*.xml)"),
            QStringLiteral("OpenLP song library (*.sqlite)"),
            QStringLiteral("ChordPro (*.cho *.chopro *.chordpro *.pro *.crd)"),
            QStringLiteral("CCLI SongSelect (*.usr *.txt)"),
            QStringLiteral("OpenSong (*)"),
            QStringLiteral("Plain text (*.txt)"),
            QStringLiteral("Zip archives (*.zip)")};
}

} // namespace SongImport
