#pragma once

#include "bible/BibleReference.h"

#include <QString>
#include <QVector>
#include <functional>

// The verses a reference names, and the passage text made of them in sections that read well on the
// display. Pure logic: the Bible's chapters come through a callback.
namespace BiblePassage {

// At most this many verses, and about this many words, make one section; a longer verse stands alone.
inline constexpr int VersesPerSection = 2;
inline constexpr int WordsPerSection = 60;

struct Verse {
    int Chapter = 0;
    int Verse = 0;
    QString Text;
    bool operator==(const BiblePassage::Verse&) const = default;
};

// The verses of one chapter of the book, in verse order.
using ChapterReader = std::function<QVector<Verse>(int chapter)>;

struct Collected {
    QVector<Verse> Verses;
    QString Error; // one line for the operator when a chapter or verse is outside the book
};

// The verses of the spans in the order typed. chapters: the book's chapters that have verses.
Collected Collect(const QString& bookName, const QVector<int>& chapters,
                  const QVector<BibleReference::Span>& spans, const ChapterReader& readChapter,
                  const QString& bibleName);

// The passage in sections: each is a marker line "VERSE 16-17" ("VERSE 3:36-4:1" never happens: a section
// stays in one chapter, named "VERSE 4:1-2" when the passage has more than one) followed by its verses,
// one line each, as the verse list shows them ("16. For God so loved ...").
QString Sections(const QVector<Verse>& verses);

} // namespace BiblePassage
