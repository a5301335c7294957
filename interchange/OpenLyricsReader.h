#pragma once

#include "interchange/SongReader.h"

// OpenLyrics XML, versions 0.7 to 0.9, with or without the song namespace.
class OpenLyricsReader : public SongReader {
public:
    QString FormatName() const override { return QStringLiteral("OpenLyrics"); }
    bool Recognises(const SongFile& file) const override;
    ReadResult Read(const SongFile& file) const override;
};
