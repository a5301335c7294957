/*
 * Collects the verses that reference spans name, one chapter at a time through the reader
 * callback, and lays them out as display sections. Collect checks the end chapters and end verses
 * of each span and stops at the first missing one, returning an operator message and no verses.
 * Sections takes any verse list, typically the one Collect returned, and groups verses that follow
 * one another in one chapter under a "VERSE" marker line, within the verse and word limits.
 */
#include "bible/BiblePassage.h"

#include "bible/BibleText.h"

#include <QStringList>
#include <algorithm>

namespace BiblePassage {

namespace {

// Counts runs of non-space characters: "a  b " gives 2, and an empty text gives 0.
int wordCount(const QString& text) {
    int words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        if (c.isSpace())
            inWord = false;
        else if (!inWord) {
            inWord = true;
            ++words;
        }
    }
    return words;
}

} // namespace

Collected Collect(const QString& bookName, const QVector<int>& chapters,
                  const QVector<BibleReference::Span>& spans, const ChapterReader& readChapter,
                  const QString& bibleName) {
    Collected result;
    // Both error helpers clear the verses gathered so far, so a failed collection carries only its
    // message.
    auto noChapter = [&](int chapter) {
        result.Error = QStringLiteral("%1 has no chapter %2 in %3").arg(bookName).arg(chapter).arg(bibleName);
        result.Verses.clear();
        return result;
    };
    auto noVerse = [&](int chapter, int verse) {
        result.Error = QStringLiteral("%1 %2 has no verse %3 in %4")
                           .arg(bookName)
                           .arg(chapter)
                           .arg(verse)
                           .arg(bibleName);
        result.Verses.clear();
        return result;
    };
    for (const BibleReference::Span& span : spans) {
        for (int chapter = span.Chapter; chapter <= span.EndChapter; ++chapter) {
            if (!chapters.contains(chapter)) {
                // Chapters missing inside a range of chapters are passed over; its ends must exist.
                if (chapter == span.Chapter || chapter == span.EndChapter)
                    return noChapter(chapter);
                continue;
            }
            const QVector<Verse> verses = readChapter(chapter);
            // The bounds 0 and INT_MAX let inner chapters and whole-chapter spans take every
            // verse; for 3:16-4:2, chapter 3 gives verses from 16 on and chapter 4 gives verses up
            // to 2.
            const int first = chapter == span.Chapter && !span.WholeChapters() ? span.Verse : 0;
            const int last = chapter == span.EndChapter && !span.WholeChapters() ? span.EndVerse : INT_MAX;
            const auto has = [&](int number) {
                return std::any_of(verses.begin(), verses.end(),
                                   [&](const Verse& v) { return v.Verse == number; });
            };
            // Only the named end verses are checked; a verse missing between them is simply not in
            // the result.
            if (first > 0 && !has(first))
                return noVerse(chapter, first);
            if (last != INT_MAX && !has(last))
                return noVerse(chapter, last);
            // Verses are kept in the reader's order, and spans that overlap add the same verse
            // twice.
            for (const Verse& verse : verses)
                if (verse.Verse >= first && verse.Verse <= last)
                    result.Verses << verse;
        }
    }
    return result;
}

QString Sections(const QVector<Verse>& verses) {
    // Chapter numbers go into the markers only when the verses come from more than one chapter.
    const bool chapters = std::any_of(verses.begin(), verses.end(),
                                      [&](const Verse& v) { return v.Chapter != verses.front().Chapter; });
    QStringList lines;
    for (qsizetype i = 0; i < verses.size();) {
        // Verses that follow one another in one chapter share a section while it stays short.
        qsizetype end = i + 1;
        int words = wordCount(verses[i].Text);
        // For example, verse 16 with 25 words and verse 17 with 30 words join as "VERSE 16-17";
        // with 40 words each they become two sections, and a gap in the numbers also splits them.
        while (end < verses.size() && end - i < VersesPerSection &&
               verses[end].Chapter == verses[i].Chapter && verses[end].Verse == verses[end - 1].Verse + 1 &&
               words + wordCount(verses[end].Text) <= WordsPerSection) {
            words += wordCount(verses[end].Text);
            ++end;
        }
        QString marker = QStringLiteral("VERSE ");
        if (chapters)
            marker += QString::number(verses[i].Chapter) + u':';
        marker += QString::number(verses[i].Verse);
        // A section of one verse gets no range, as in "VERSE 16".
        if (end - i > 1)
            marker += u'-' + QString::number(verses[end - 1].Verse);
        lines << marker;
        for (qsizetype v = i; v < end; ++v)
            lines << BibleText::VerseLine(verses[v].Verse, verses[v].Text);
        i = end;
    }
    return lines.join(u'\n');
}

} // namespace BiblePassage
