#pragma once

#include <QString>
#include <utility>
#include <vector>

struct Song;

// Creates the files the program works on: a song database with its three tables, key counter and
// settings rows, the resources folder with its subfolders, the demo Bibles, a demo video and a welcome
// slide show.
namespace LibraryCreator {

struct Options {
    bool Force = false;      // replace an existing song database
    bool WriteConfig = true; // point the installation configuration at the new database
    QString ConfigPath;      // empty: the default place
    bool DemoVideo = true;   // make the demo video when ffmpeg is installed (a few seconds)
};

// The demo media in the library's Resources folder: a moving background and a welcome slide show.
inline constexpr const char* DemoVideoName = "Moving Background.mp4";
inline constexpr const char* DemoShowName = "Welcome to Quiremark.pdf";

// The SWORD modules the demo library takes whole Bibles from, and their Bible databases.
struct DemoModule {
    const char* Module;
    const char* File;
};
const std::vector<DemoModule>& DemoModules();

// <data folder>/quiremark, the folder used when none is given.
QString DefaultFolder();

// Creates the library in the folder and returns the song database's path. swordFolder: where the demo
// Bibles' SWORD modules are looked for; empty: the machine's SWORD library. Throws Exception.
QString CreateLibrary(const QString& folder, const Options& options, const QString& swordFolder = {});

// The settings rows a new database gets, in storage order.
std::vector<std::pair<QString, QString>> DefaultSettings(const QString& resourcesFolder);

// Writes a new song database holding the songs (IDs from 1), the "Song" key counter at the highest ID and
// the settings rows. The file appears complete or not at all. Throws Exception.
void WriteSongDatabase(const QString& file, const std::vector<Song>& songs,
                       const std::vector<std::pair<QString, QString>>& settings);

// Writes the sample Bible database (a few chapters of the King James Version). Throws Exception.
void WriteBibleDatabase(const QString& file);

// Writes the demo Bibles into the Bibles folder: each installed demo module whole, or the sample when none
// is installed. An existing file is replaced only when forced. Gives the files written. Throws Exception.
QStringList WriteDemoBibles(const QString& biblesFolder, bool force, const QString& swordFolder = {});

} // namespace LibraryCreator
