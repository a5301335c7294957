#pragma once

#include "interchange/SongReader.h"

// A song typed as plain text: the first line is the title, empty lines separate the sections.
class PlainTextReader : public SongReader {
public:
    QString FormatName() const override { return QStringLiteral("plain text"); }
    bool Recognises(const SongFile& file) const override;
    ReadResult Read(const SongFile& file) const override;
};
