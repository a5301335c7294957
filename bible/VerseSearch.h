#pragma once

#include <QString>
#include <QVector>

// Finds the verses of a whole Bible that contain all the words typed, best first. Pure logic over the
// verses held in memory; loading them from a Bible database is one read.
class VerseSearch {
public:
    struct Entry {
        int Book = 0; // BookID
        int Chapter = 0;
        int Verse = 0;
        QString Text;
    };
    struct Hit {
        int Entry = 0; // index into Entries()
        int Score = 0;
    };

    VerseSearch() = default;
    explicit VerseSearch(QVector<Entry> entries);
    // All verses of the Bible database, in book, chapter and verse order. Throws Exception.
    static VerseSearch Load(const QString& databaseFile);

    // The verses holding every word (a word matches the start of a word of the verse, regardless of letter
    // case), best first: whole words before beginnings of words, the words in the order typed before
    // others, then in the Bible's order. At most limit hits; total gets the number of all matches.
    QVector<Hit> Find(const QString& words, int limit, int* total = nullptr) const;
    const QVector<Entry>& Entries() const { return FEntries; }
    bool IsEmpty() const { return FEntries.isEmpty(); }

private:
    QVector<Entry> FEntries;
    QVector<QString> FFolded; // the texts in lower case, for matching
};
