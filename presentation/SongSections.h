#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// A song's words cut into sections: each section is a marker line ("VERSE", "CHORUS", "BRIDGE", "ENDING")
// with the body lines under it.
namespace SongSections {

// The most body lines taken from one text, counted over all of its sections, empty lines included.
inline constexpr int MaxBodyLines = 101;

struct Section {
    QString Caption;   // the marker line exactly as written
    QStringList Lines; // the body lines, empty ones dropped
    QString Text() const { return Lines.join(QStringLiteral("\r\n")); }
    bool operator==(const Section&) const = default;
};

// A line whose first 9 characters are "STRINGEND" in any letter case.
bool IsEndLine(const QString& line);
// A line beginning with "VERSE", "CHORUS", "BRIDGE" or "ENDING" in any letter case, not trimmed.
bool IsMarkerLine(const QString& line);

// Cuts the words into sections. Text before the first marker line is dropped; the line right after a
// marker line always belongs to its section; an end line or the body-line cap ends the split.
QVector<Section> Split(const QString& verses);

} // namespace SongSections
