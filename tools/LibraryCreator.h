#pragma once

#include <QString>
#include <utility>
#include <vector>

struct Song;

// Creates the files the program works on: a song database with its three tables, key counter and
// settings rows, the resources folder with its subfolders and a small Bible database.
namespace LibraryCreator {

struct Options {
    bool Force = false;      // replace an existing song database
    bool WriteConfig = true; // point the installation configuration at the new database
    QString ConfigPath;      // empty: the default place
};

// <data folder>/quiremark, the folder used when none is given.
QString DefaultFolder();

// Creates the library in the folder and returns the song database's path. Throws Exception.
QString CreateLibrary(const QString& folder, const Options& options);

// The settings rows a new database gets, in storage order.
std::vector<std::pair<QString, QString>> DefaultSettings(const QString& resourcesFolder);

// Writes a new song database holding the songs (IDs from 1), the "Song" key counter at the highest ID and
// the settings rows. The file appears complete or not at all. Throws Exception.
void WriteSongDatabase(const QString& file, const std::vector<Song>& songs,
                       const std::vector<std::pair<QString, QString>>& settings);

// Writes the demo Bible database. Throws Exception.
void WriteBibleDatabase(const QString& file);

} // namespace LibraryCreator
