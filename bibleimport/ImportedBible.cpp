/*
 * Counts the verses of every book of the Bible, summed over its books.
 */
#include "bibleimport/ImportedBible.h"

qsizetype ImportedBible::VerseCount() const {
    qsizetype count = 0;
    for (const ImportedBook& book : Books)
        count += qsizetype(book.Verses.size());
    return count;
}
