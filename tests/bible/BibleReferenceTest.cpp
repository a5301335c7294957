/*
 * Tests the two pieces that turn typed Bible references into passages. A Reader, built from a book
 * table and a Bible name, parses text into a Parsed that holds either a Value (the book's position
 * in the table plus its spans) or an Error line. NormalForm writes a book name and spans back in
 * one canonical spelling. Collect gathers the verses that spans name from a chapter-reading
 * callback, and Sections lays verses out under VERSE markers.
 */
#include "bible/BibleReference.h"

#include "bible/BiblePassage.h"

#include <gtest/gtest.h>

using BibleReference::Book;
using BibleReference::Span;

namespace {

// Each entry has a number, a name and an identifier. Number 80 has no identifier. "Psalm 151" is a
// name that ends in a number, so the cases can check when a typed number is part of a name and
// when it is a chapter.
const QVector<Book> KjvBooks = {{1, QStringLiteral("Genesis"), QStringLiteral("Gen")},
                                {19, QStringLiteral("Psalms"), QStringLiteral("Ps")},
                                {22, QStringLiteral("Song of Solomon"), QStringLiteral("Song")},
                                {23, QStringLiteral("Isaiah"), QStringLiteral("Isa")},
                                {43, QStringLiteral("John"), QStringLiteral("John")},
                                {46, QStringLiteral("1 Corinthians"), QStringLiteral("1Cor")},
                                {62, QStringLiteral("1 John"), QStringLiteral("1John")},
                                {80, QStringLiteral("Johannes-Apokalypse"), QString()},
                                {81, QStringLiteral("Psalm 151"), QStringLiteral("AddPs")}};

TEST(BibleReference, TypedReferencesAndTheirNormalForm) {
    const BibleReference::Reader reader(KjvBooks, QStringLiteral("King James Version"));
    // A case whose normal form is empty expects an error. "Psalm 151" resolves to that book's
    // chapter 1, while "Psalm 151:4" reads 151 as a chapter of Psalms because the colon follows
    // it. A bare book name defaults to chapter 1.
    const struct {
        const char* typed;
        const char* normal; // empty: an error
        const char* error;
    } cases[] = {
        {"John", "John 1", ""},
        {"John 3", "John 3", ""},
        {"Jn 3:16", "John 3:16", ""},
        {"jhn 3:16-18", "John 3:16-18", ""},
        {"JOHN 3:16\u201318", "John 3:16-18", ""},
        {"Jn. 3 : 16 - 18", "John 3:16-18", ""},
        {"John 3:16-4:2", "John 3:16-4:2", ""},
        {"John 3-4", "John 3-4", ""},
        {"John 3.16", "John 3:16", ""},
        {"Ps 23:1-3,5", "Psalms 23:1-3, 5", ""},
        {"Psalm 23", "Psalms 23", ""},
        {"psa. 23:1", "Psalms 23:1", ""},
        {"1 Cor 13:4-7, 13", "1 Corinthians 13:4-7, 13", ""},
        {"1Co 13:4-7,13", "1 Corinthians 13:4-7, 13", ""},
        {"1cor 13", "1 Corinthians 13", ""},
        {"I Corinthians 13:13", "1 Corinthians 13:13", ""},
        {"1 John 4:8", "1 John 4:8", ""},
        {"1 Jn 4:8", "1 John 4:8", ""},
        {"Song of Songs 2:1", "Song of Solomon 2:1", ""},
        {"song of solomon 2", "Song of Solomon 2", ""},
        {"Is 53:5", "Isaiah 53:5", ""},
        {"John 3:16, 4:2", "John 3:16, 4:2", ""},
        {"Johannes-Apokalypse 1:1", "Johannes-Apokalypse 1:1", ""},
        {"Psalm 151 1:4", "Psalm 151 1:4", ""},
        {"Psalm 151", "Psalm 151 1", ""},
        {"Psalm 15", "Psalms 15", ""},
        {"Psalm 151:4", "Psalms 151:4", ""},
        {"Jhon 3:16", "", "No book called 'Jhon' in King James Version"},
        {"Jhon. 3:16", "", "No book called 'Jhon' in King James Version"},
        {"hello world", "", "No book called 'hello world' in King James Version"},
        {"John 3:x", "", "'John 3:x' is not a reference such as John 3:16-18."},
        {"John 3:16-", "", "'John 3:16-' is not a reference such as John 3:16-18."},
        {"John 0", "", "'John 0' is not a reference such as John 3:16-18."},
        {"John 3:18-16", "", "John 3:18-16 runs backwards."},
        {"316", "", "'316' is not a reference: it names no book."},
        {"  ", "", "Type a reference such as John 3:16."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const BibleReference::Parsed parsed = reader.Parse(QString::fromUtf8(c.typed));
        // Tests the first character, so an empty normal string selects the error branch.
        if (*c.normal) {
            ASSERT_TRUE(parsed.Value) << parsed.Error.toStdString();
            // Value->Book is a position in KjvBooks, not the number in the entry's first field,
            // which is why it indexes the vector directly.
            EXPECT_EQ(BibleReference::NormalForm(KjvBooks[parsed.Value->Book].Name, parsed.Value->Spans),
                      QString::fromUtf8(c.normal));
        } else {
            EXPECT_FALSE(parsed.Value);
            EXPECT_EQ(parsed.Error, QString::fromUtf8(c.error));
        }
    }
}

TEST(BibleReference, BiblesWithoutBookIdentifiersAreMatchedByTheirEnglishNames) {
    // With no identifiers given, abbreviations and Roman numerals still find these English names.
    // "1 Cor" reaches "I Corinthians" and "Rev" reaches "Revelation of John".
    const BibleReference::Reader reader({{1, QStringLiteral("Genesis"), {}},
                                         {2, QStringLiteral("Psalms"), {}},
                                         {3, QStringLiteral("I Corinthians"), {}},
                                         {4, QStringLiteral("Revelation of John"), {}}},
                                        QStringLiteral("Sample"));
    // The expected book is a position (0 to 3), not the entry numbers 1 to 4.
    const struct {
        const char* typed;
        int book;
    } cases[] = {{"Gen 1:1", 0}, {"Ps 23", 1}, {"1 Cor 13", 2}, {"Rev 1", 3}, {"revelation of john 1", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const BibleReference::Parsed parsed = reader.Parse(QString::fromUtf8(c.typed));
        ASSERT_TRUE(parsed.Value) << parsed.Error.toStdString();
        EXPECT_EQ(parsed.Value->Book, c.book);
    }
    // "John" is only part of "Revelation of John" here, so it matches no book. The error names
    // this reader's Bible.
    EXPECT_EQ(reader.Parse(QStringLiteral("John 3")).Error,
              QStringLiteral("No book called 'John' in Sample"));
}

// A chapter of n verses whose verse v has the given number of words.
QVector<BiblePassage::Verse> chapter(int number, int verses, int words = 5) {
    // Each verse's text is "w" plus its verse number, repeated `words` times and joined by spaces.
    // For example, chapter(3, 2, 2) yields 3:1 "w1 w1" and 3:2 "w2 w2".
    QVector<BiblePassage::Verse> result;
    for (int v = 1; v <= verses; ++v)
        result << BiblePassage::Verse{number, v, QStringList(words, QStringLiteral("w%1").arg(v)).join(u' ')};
    return result;
}

TEST(BiblePassage, CollectsTheSpansVersesAndRefusesOnesOutsideTheBook) {
    // Chapter 4 is absent from this Bible, and 5 is the last chapter.
    const QVector<int> chapters{1, 2, 3, 5};
    // Every chapter number reads as ten verses, so only the chapter list decides which chapters
    // exist.
    const auto read = [](int number) { return chapter(number, 10); };
    auto collect = [&](const QVector<Span>& spans) {
        return BiblePassage::Collect(QStringLiteral("John"), chapters, spans, read, QStringLiteral("KJV"));
    };
    auto numbers = [](const BiblePassage::Collected& collected) {
        QStringList list;
        for (const BiblePassage::Verse& verse : collected.Verses)
            list << QStringLiteral("%1:%2").arg(verse.Chapter).arg(verse.Verse);
        return list.join(u' ');
    };
    // Spans are written as start chapter, start verse, end chapter, end verse. This one runs from
    // 2:9 across the chapter end to 3:2.
    EXPECT_EQ(numbers(collect({{2, 9, 3, 2}})), QStringLiteral("2:9 2:10 3:1 3:2"));
    EXPECT_EQ(numbers(collect({{1, 1, 1, 3}, {1, 5, 1, 5}})), QStringLiteral("1:1 1:2 1:3 1:5"));
    // A verse of 0 takes whole chapters. Chapters 3 and 5 give 10 + 10 verses, and the missing
    // chapter 4 is skipped rather than refused.
    EXPECT_EQ(collect({{3, 0, 5, 0}}).Verses.size(), 20); // chapter 4 has no verses in this Bible
    // A missing chapter is refused when a span names it as an endpoint, and so is a chapter past
    // the last.
    EXPECT_EQ(collect({{4, 1, 4, 1}}).Error, QStringLiteral("John has no chapter 4 in KJV"));
    EXPECT_EQ(collect({{6, 0, 6, 0}}).Error, QStringLiteral("John has no chapter 6 in KJV"));
    EXPECT_EQ(collect({{1, 9, 1, 11}}).Error, QStringLiteral("John 1 has no verse 11 in KJV"));
    // Even a span lying wholly past the chapter's ten verses is an error, and it yields no verses
    // at all.
    EXPECT_EQ(collect({{1, 11, 1, 11}}).Error, QStringLiteral("John 1 has no verse 11 in KJV"));
    EXPECT_TRUE(collect({{1, 11, 1, 11}}).Verses.isEmpty());
}

TEST(BiblePassage, SectionsHoldTwoVersesOrFewerWhenTheyAreLong) {
    // Short verses go in twos; a gap or a new chapter starts a new section.
    QVector<BiblePassage::Verse> verses = chapter(3, 5).mid(0, 3);
    // Verse 5 at position 4 follows 1 to 3, leaving a gap after verse 3.
    verses << chapter(3, 5).at(4);
    EXPECT_EQ(BiblePassage::Sections(verses),
              QStringLiteral("VERSE 1-2\n1. w1 w1 w1 w1 w1\n2. w2 w2 w2 w2 w2\n"
                             "VERSE 3\n3. w3 w3 w3 w3 w3\nVERSE 5\n5. w5 w5 w5 w5 w5"));
    // Two verses of 31 words make 62: too many for one section.
    const QString split = BiblePassage::Sections(chapter(1, 2, 31));
    EXPECT_TRUE(split.startsWith(QStringLiteral("VERSE 1\n1. w1"))) << split.toStdString();
    EXPECT_TRUE(split.contains(QStringLiteral("\nVERSE 2\n2. w2")));
    // Thirty words each makes 60, which still fits one section, so the limit lies between 60 and
    // 62 words.
    EXPECT_TRUE(BiblePassage::Sections(chapter(1, 2, 30)).startsWith(QStringLiteral("VERSE 1-2\n")));
    // A passage over two chapters names the chapter in its markers.
    QVector<BiblePassage::Verse> across = chapter(3, 2).mid(1);
    across << chapter(4, 1);
    EXPECT_EQ(BiblePassage::Sections(across),
              QStringLiteral("VERSE 3:2\n2. w2 w2 w2 w2 w2\nVERSE 4:1\n1. w1 w1 w1 w1 w1"));
    // No verses gives an empty string, not an empty marker.
    EXPECT_EQ(BiblePassage::Sections({}), QString());
}

} // namespace
