#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// Small Bible databases written straight with SQLite, in the layout the library tool uses.
namespace BibleFiles {

struct Book {
    int BookID;
    QString Description;
};

struct Verse {
    int Book;
    int Chapter;
    int Verse;
    QString Content;
};

struct Layout {
    bool BibleTable = true;
    bool BookTable = true;
    bool BookDescription = true;
    bool VerseTable = true;
    // Without an index the rows of a book come back in the order they were stored.
    bool VerseIndex = false;
};

// Writes the database; the verses are stored in the order given. Throws std::runtime_error.
void Write(const QString& file, const std::vector<Book>& books, const std::vector<Verse>& verses,
           const Layout& layout = {});
QByteArray Bytes(const QString& file);

} // namespace BibleFiles
