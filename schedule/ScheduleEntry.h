#pragma once

#include "data/Song.h"

#include <QString>
#include <QStringList>
#include <optional>

class TQuery;

// The schedule entry: one text per schedule item, its fields joined by "#D" and ended by a line break and
// "EOF". The first field is the type code. Entries are built and read here only, so every part of the
// program agrees on the format.
namespace ScheduleEntry {

enum Type { Song = 0, Bible = 1, Audio = 2, Video = 3, PowerPoint = 4 };

inline const QString Separator = QStringLiteral("#D");
inline const QString Ending = QStringLiteral("\r\nEOF");
inline const QString EndLine = QStringLiteral("EOF");

// Author, the first line of the copyright notice and the licence, joined by ", "; a single blank when
// that comes to fewer than 10 characters.
QString CopyrightLine(const QString& author, const QString& copyright, const QString& licence);

// An entry of the song as it is now: its key, background, title, words and copyright line.
QString MakeSongEntry(const ::Song& song);
// The song under the query's current row (ID, Background, Name, Verses, Author, Copyright, Licence).
QString MakeSongEntry(TQuery& songQuery);
QString MakeBibleEntry(const QString& heading, const QString& verses);
// Media entries address the file in the resources folder as it is named at the moment the entry is made;
// the folder and the name are joined as text, nothing added or removed.
QString MakeAudioEntry(const QString& fileName, const QString& dataLocation);
QString MakeVideoEntry(const QString& fileName, const QString& dataLocation);
QString MakePowerPointEntry(const QString& fileName, const QString& dataLocation);

// The seven fields of a song or Bible entry: type code, key or heading, background name or " ", title or
// heading, words, copyright line or heading, "EOF".
QStringList SplitSongEntry(const QString& entry);
// The five fields of a media entry: type code, file name, media address or path, "EOF", and an empty one.
QStringList SplitAudioEntry(const QString& entry);
QStringList SplitVideoEntry(const QString& entry);
QStringList SplitPPTEntry(const QString& entry);

// An entry read into its fields, whatever its type.
struct Entry {
    int Type = -1;      // the type code; -1 for no entry
    QString Key;        // a song's key, a passage's heading
    QString Background; // the background name of a song or passage (" " for a passage)
    QString Name;       // the title or heading of a song or passage, the file name of a media entry
    QString Words;      // the words of a song or passage
    QString Copyright;  // the copyright line of a song, the heading of a passage
    QString Address;    // the media address (audio, video) or path (presentation)
    bool IsText() const { return Type == Song || Type == Bible; }
    bool operator==(const Entry&) const = default;
};

// The entry's fields by its type code, as the split functions give them; an entry of another type code
// gives only its type. Throws EConvertError as GetEntryType does.
Entry Parse(const QString& entry);

// The type code; throws EConvertError ("'%s' is not a valid integer value") when the text before the
// first "#D" is no whole number.
int GetEntryType(const QString& entry);
// The same without the error: no value for an entry without a valid type code.
std::optional<int> TryEntryType(const QString& entry);
// What the schedule list shows for the entry: the title or heading of a song or Bible entry, the file
// name of a media entry, nothing for any other type.
QString Caption(const QString& entry);

} // namespace ScheduleEntry
