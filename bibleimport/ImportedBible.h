#pragma once

#include <QString>
#include <functional>
#include <vector>

// A whole Bible as read from a source, before it is written as a Bible database.
struct ImportedVerse {
    int Chapter = 0;
    int Verse = 0;
    QString Text;
};

struct ImportedBook {
    QString Name;   // as the Bible lists it
    QString OsisId; // "Gen", "1Cor"; empty when the source does not say which book it is
    std::vector<ImportedVerse> Verses;
};

struct ImportedBible {
    QString Name;                    // "King James Version"
    QString Abbreviation;            // "KJV"
    QString Language;                // "en"
    QString Licence;                 // the source's copyright or licence text
    QString Source;                  // the module name or the file it came from
    std::vector<ImportedBook> Books; // in canonical order
    qsizetype VerseCount() const;
};

// Reports how far a long read has come: done of total steps (books).
using ImportProgress = std::function<void(int done, int total)>;
