/*
 * Builds the requested number of made-up songs from a generator seeded with a fixed value, so
 * every run gets the same songs. Each song has a three-word title ending in its index, four
 * numbered sections of six eight-word lines, and fixed licence texts.
 */
#include "bench/BenchLibrary.h"

#include <random>

std::vector<Song> MakeBenchSongs(int count) {
    std::mt19937 random(7);
    const char* words[] = {"grace",    "glory",   "light",  "mercy",   "holy",     "river",
                           "shepherd", "morning", "praise", "kingdom", "faithful", "wonder",
                           "heaven",   "love",    "peace",  "stand"};
    auto phrase = [&](int n) {
        QString text;
        for (int i = 0; i < n; ++i)
            text += QLatin1String(words[random() % 16]) + u' ';
        return text.trimmed();
    };
    std::vector<Song> songs;
    songs.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString verses;
        for (int section = 1; section <= 4; ++section) {
            verses += QStringLiteral("Verse %1\n").arg(section);
            for (int line = 0; line < 6; ++line)
                verses += phrase(8) + u'\n';
        }
        songs.push_back({phrase(3) + QStringLiteral(" %1").arg(i), QStringLiteral("Song %1").arg(i),
                         phrase(2), QStringLiteral("Licence"), QStringLiteral("Public Domain"), verses,
                         QString()});
    }
    return songs;
}
