#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The books a Bible may hold, in canonical order, with their OSIS identifiers, English names and the
// abbreviations operators commonly type.
namespace CanonicalBooks {

struct Book {
    const char* OsisId;
    const char* Name;          // English name as the program shows it
    const char* Abbreviations; // other accepted spellings, separated by '|'
};

const std::vector<Book>& All();
// The position of the OSIS identifier in canonical order; -1 for a book the table does not know.
int IndexOfOsisId(const QString& osisId);
// The English name of the book of that OSIS identifier; empty when unknown.
QString EnglishName(const QString& osisId);
// The OSIS identifier of the Zefania book number (1 Genesis ... 66 Revelation); empty outside 1..66.
QString OsisIdOfZefaniaNumber(int number);
// The names a book is known by: its English name and its abbreviations.
QStringList NamesOf(const Book& book);

} // namespace CanonicalBooks
