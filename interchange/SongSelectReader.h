#pragma once

#include "interchange/SongReader.h"

// CCLI SongSelect files: the .usr form ([File] and [S A…] sections, Fields= and Words= with /t and /n) and
// the plain-text form that ends with the "CCLI Song # N" block.
class SongSelectReader : public SongReader {
public:
    QString FormatName() const override { return QStringLiteral("CCLI SongSelect"); }
    bool Recognises(const SongFile& file) const override;
    ReadResult Read(const SongFile& file) const override;
};
