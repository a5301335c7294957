#pragma once

#include "interchange/SongReader.h"

// OpenSong song files (XML, usually without an extension): [V1]-style sections in <lyrics>, where the first
// column of each line says what the line is, and the sung order in <presentation>.
class OpenSongReader : public SongReader {
public:
    QString FormatName() const override { return QStringLiteral("OpenSong"); }
    bool Recognises(const SongFile& file) const override;
    ReadResult Read(const SongFile& file) const override;
};
