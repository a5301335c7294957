#pragma once

#include "bibleimport/ImportedBible.h"

#include <QString>

// Writes a Bible as the program's Bible database: tables Bible (the source's name, abbreviation, language
// and licence), Book (BookID 1..N in the Bible's order, Description, Osis) and Verse, with an index by
// book and chapter. The file is written under a hidden temporary name beside it and renamed into place
// only when complete; on failure nothing is left behind. Throws Exception.
namespace BibleDatabaseWriter {

void Write(const ImportedBible& bible, const QString& file);

} // namespace BibleDatabaseWriter
