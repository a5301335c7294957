#pragma once

#include "interchange/SongReader.h"

// ChordPro (.cho, .chopro, .chordpro, .pro, .crd): directives in braces, chords in brackets.
class ChordProReader : public SongReader {
public:
    QString FormatName() const override { return QStringLiteral("ChordPro"); }
    bool Recognises(const SongFile& file) const override;
    ReadResult Read(const SongFile& file) const override;

    // A line of words without its chords, and without the double spaces a chord between two words leaves.
    static QString WithoutChords(const QString& line);
};
