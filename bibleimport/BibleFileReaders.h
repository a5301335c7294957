#pragma once

#include "bibleimport/ImportedBible.h"

#include <QString>

// Readers of Bible files. Each throws Exception with one plain sentence when the file cannot be read, is
// not XML, is broken or holds a book without verses.
namespace BibleFileReaders {

enum class Kind { Osis, Zefania };

// Which kind of Bible file this is, by its root element.
Kind DetectKind(const QString& file);

ImportedBible ReadOsis(const QString& file, const ImportProgress& progress = {});
ImportedBible ReadZefania(const QString& file, const ImportProgress& progress = {});

// Puts the books in canonical order (books the table does not know keep their place after the known ones),
// and checks that every book holds verses.
void OrderBooks(ImportedBible& bible, const QString& source);

} // namespace BibleFileReaders
