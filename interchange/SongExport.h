#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Every song of a library as an OpenLyrics file of its own in a folder.
namespace SongExport {

struct Result {
    int Exported = 0;
    QStringList Failures; // "<file>: <reason>"
    bool Cancelled = false;
};

// Told before each song; false cancels (the files written so far stay).
using Progress = std::function<bool(int done, int total, const QString& current)>;

// The file name of a song: its name with what file systems refuse replaced, at most 100 characters,
// ".xml" added; "Song.xml" for a song without a name.
QString SafeFileName(const QString& songName);

// Writes the files; a name already in the folder, or given earlier in the run, gets " (2)", " (3)"...: no
// file is overwritten. Throws the data layer's error when the library cannot be read, and Exception when
// the folder cannot be made.
Result Run(const QString& libraryFile, const QString& folder, const Progress& progress = {});

} // namespace SongExport
