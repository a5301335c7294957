#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Schedule files (".sch"): the entries one after another, each followed by a line break, so every entry
// ends with a line that is exactly "EOF". Written in the Western European code page when every character
// fits it, otherwise as UTF-8 with a byte-order mark; read in UTF-8 or UTF-16 when a byte-order mark says
// so, otherwise in that code page. Lines end at a carriage return, a line feed or the pair.
//
// A line of an entry's words that would read as an end line ("EOF", or "EOF" and blanks) is written with
// one more blank, and a line of "EOF" and blanks in a file is read with one blank less, so such words come
// back unchanged and never cut their entry in two.
namespace ScheduleFile {

// The name a save uses: ".sch" appended when the chosen name has no extension at all.
QString WithDefaultExtension(const QString& chosenName);

QByteArray Encode(const QStringList& entries);
// Throws Exception, naming the file, when the bytes are not valid in the encoding their byte-order mark
// names. Text after the last "EOF" line is no entry and is dropped.
QStringList Decode(const QByteArray& bytes, const QString& fileName);

// A schedule is kilobytes; anything near this is some other file picked by mistake.
constexpr qint64 MaxBytes = 64 * 1024 * 1024;

// Reads and parses the whole file; throws Exception with the reason when that fails, and when the file is
// no schedule: not a regular file, larger than MaxBytes, not text, or bytes without a single entry. An
// empty file is an empty schedule.
QStringList Read(const QString& fileName);
// Writes through a temporary file beside the target that replaces it only once completely written, so a
// failed save leaves the old file as it was. Throws Exception with the reason when that fails.
void Write(const QString& fileName, const QStringList& entries);

} // namespace ScheduleFile
