#pragma once

#include "interchange/SongReader.h"

// The song library of OpenLP 2.x and 3.x (songs.sqlite), opened for reading only.
class OpenLPReader : public SongReader {
public:
    QString FormatName() const override { return QStringLiteral("OpenLP song library"); }
    bool Recognises(const SongFile& file) const override;
    ReadResult Read(const SongFile& file) const override;
};
