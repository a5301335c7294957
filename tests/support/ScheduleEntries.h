#pragma once

#include "schedule/ScheduleEntry.h"

#include <QString>

// A schedule entry of a song of one verse, "<name> words", over a built-in background.
inline QString OneVerseSongEntry(const QString& name) {
    Song fields;
    fields.Key = QStringLiteral("1");
    fields.Background = QStringLiteral("SYSIMAGEImage7");
    fields.Name = name;
    fields.Verses = QStringLiteral("Verse 1\r\n") + name + QStringLiteral(" words");
    fields.Copyright = QStringLiteral("Public Domain");
    return ScheduleEntry::MakeSongEntry(fields);
}
