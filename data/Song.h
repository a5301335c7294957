#pragma once

#include <QString>
#include <QStringList>

// A song as the library keeps it: one row of the song table, as a value. New-song windows, pasted song texts,
// schedule entries, the library creator and importers all pass songs as this type.
struct Song {
    QString Name{};
    QString Label{}; // where the CCLI song number lives ("CCLI Song # N")
    QString Author{};
    QString Licence{};
    QString Copyright{};
    QString Verses{};     // the words, sections under their marker lines
    QString Background{}; // a background name
    QString Key{};        // the song's ID as text; empty for a song not stored yet
    bool operator==(const Song&) const = default;
};

// The song table: its name, its columns in order and how a new library makes it. The library creator and
// the column check at opening read them here, so the two never disagree.
namespace SongTable {

inline const QString Name = QStringLiteral("Songs");
const QStringList& Columns();
QString CreateStatement();

} // namespace SongTable
