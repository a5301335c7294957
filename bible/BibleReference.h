#pragma once

#include <QHash>
#include <QString>
#include <QVector>
#include <optional>

// References as operators type them ("John 3:16-18", "1 Cor 13:4-7, 13", "Ps 23") read against the books
// of one Bible. Pure logic: the Bible's books are given, its verses are not needed.
namespace BibleReference {

struct Book {
    int BookID = 0;
    QString Name;   // as the Bible lists it
    QString OsisId; // "1Cor"; empty when the Bible does not say
};

// Verses Chapter:Verse to EndChapter:EndVerse; Verse 0 means whole chapters Chapter to EndChapter.
struct Span {
    int Chapter = 0;
    int Verse = 0;
    int EndChapter = 0;
    int EndVerse = 0;
    bool WholeChapters() const { return Verse == 0; }
    bool operator==(const Span&) const = default;
};

struct Reference {
    int Book = -1; // index into the books given
    QVector<Span> Spans;
    bool operator==(const Reference&) const = default;
};

struct Parsed {
    std::optional<Reference> Value;
    QString Error; // one line for the operator when there is no value
};

// Reads references against one Bible's books. Book names are matched without letter case, final dots or
// spacing: the Bible's own names, and for books the program knows (by OSIS identifier or English name)
// their common names and abbreviations. A book alone means its first chapter.
class Reader {
public:
    Reader() = default;
    Reader(QVector<Book> books, QString bibleName);
    Parsed Parse(const QString& text) const;
    const QVector<Book>& Books() const { return FBooks; }

private:
    QVector<Book> FBooks;
    QString FBibleName;
    QHash<QString, int> FKeys; // every name a book is known by, as compared, to the book's index
};

// "John 3:16-18", "1 Corinthians 13:4-7, 13", "Psalms 23", "John 3:16-4:2".
QString NormalForm(const QString& bookName, const QVector<Span>& spans);

} // namespace BibleReference
