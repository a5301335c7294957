#pragma once

#include "interchange/SongText.h"
#include "platform/Exception.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

// A file to read: the name it is reported by and its bytes. DiskPath is the file itself when it is one on
// disk (an entry of an archive has none).
struct SongFile {
    QString Path;
    QByteArray Data;
    QString DiskPath;
};

// What a file gave: its songs, and why any song in it could not be read (a library file may hold one bad
// song among good ones).
struct ReadResult {
    std::vector<ImportedSong> Songs;
    QStringList Failures;
};

// A file that gives no song, with the reason in plain words.
class ImportError : public Exception {
public:
    using Exception::Exception;
};

// Reads one format of song files of other programs.
class SongReader {
public:
    virtual ~SongReader() = default;
    virtual QString FormatName() const = 0;
    // The file's contents are of this format. Decided from the bytes, never from the name alone.
    virtual bool Recognises(const SongFile& file) const = 0;
    // The songs of the file; throws ImportError when it gives none.
    virtual ReadResult Read(const SongFile& file) const = 0;
};

namespace SongReaders {

// The readers in the order they are asked: the strictest first, plain text last.
const std::vector<std::unique_ptr<SongReader>>& All();
// The reader of the file's format; nullptr when none knows it.
const SongReader* For(const SongFile& file);
// Reads a file of any known format; throws ImportError when no reader knows it or it gives no song.
ReadResult Read(const SongFile& file);

} // namespace SongReaders
