#pragma once

#include "data/Song.h"
#include "data/TConnection.h"

#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// A song database opened on a connection of its own, for the import and export runs: they may run on a
// worker thread, away from the data module's connection.
class LibraryFile {
public:
    // file: a song database file, or the connection string of a library on a server. Throws EDatabaseError
    // when the file is missing, is no song database or (unless readOnly) cannot be written.
    LibraryFile(const QString& file, bool readOnly);
    ~LibraryFile();
    LibraryFile(const LibraryFile&) = delete;
    LibraryFile& operator=(const LibraryFile&) = delete;

    // Every song of the library, in order of name then ID.
    std::vector<Song> Songs() const;
    // Calls back with the name and words of every song.
    void ForEachNameAndWords(const std::function<void(const QString&, const QString&)>& visit) const;

    // Stores the songs in one transaction, with keys handed out by the key generator's rule (the "Song"
    // counter holds the last key handed out). Before each song, proceed is asked; false rolls everything
    // back and gives 0. Gives the first song's key. Throws EDatabaseError; nothing is stored then.
    qint64 Append(const std::vector<Song>& songs, const std::function<bool(int)>& proceed);

private:
    std::unique_ptr<TConnection> FConnection;
};
