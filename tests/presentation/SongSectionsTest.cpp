/*
 * Checks how SongSections::Split cuts a song's verse text into titled sections. Lines break at
 * \r\n, \r or \n. A line that IsMarkerLine accepts opens a section titled by that line, and a line
 * that IsEndLine accepts stops the reading. Each parameterised case compares the whole vector of
 * sections Split returns, and the last test checks the two line predicates on their own.
 */
#include "presentation/SongSections.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using SongSections::Section;

// Builds count lines, prefix1 to prefixN, joined with \r\n as stored verse text holds them.
QString numbered(const QString& prefix, int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << prefix + QString::number(i);
    return lines.join(QStringLiteral("\r\n"));
}

// Gives the expected lines from..to as a list, to compare with a section's kept lines.
QStringList numberedLines(const QString& prefix, int from, int to) {
    QStringList lines;
    for (int i = from; i <= to; ++i)
        lines << prefix + QString::number(i);
    return lines;
}

struct SplitCase {
    const char* name;
    QString verses;
    QVector<Section> sections;
};

// Printing only the name keeps gtest's failure output readable instead of a dump of the case's
// bytes.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

// The cases show these rules: text lines after the markers, empty ones included, are cut off after
// the 101st (150 lines keep 101, 59 + 42 = 101, and 100 empty lines plus last make 101). Lines
// before the first marker are dropped, and a marker-like line straight after a marker becomes that
// section's first line.
TEST_P(SplitTest, CutsTheWordsIntoSections) {
    EXPECT_EQ(SongSections::Split(GetParam().verses), GetParam().sections);
}

// L is one \r\n break; repeated, it builds a run of empty lines.
const QString L = QStringLiteral("\r\n");

// The lambda turns each case's name into the test's suffix, so every name must be a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(
    Words, SplitTest,
    ::testing::Values(
        SplitCase{
            "TenLines",
            QStringLiteral(
                "Intro line\r\nverse 1\r\na\r\n\r\nb\nChorus\rCHORUS again\r\nx\r\n  Verse 2\r\nEnding"),
            {{QStringLiteral("verse 1"), {QStringLiteral("a"), QStringLiteral("b")}},
             {QStringLiteral("Chorus"),
              {QStringLiteral("CHORUS again"), QStringLiteral("x"), QStringLiteral("  Verse 2")}},
             {QStringLiteral("Ending"), {}}}},
        SplitCase{"OneSectionOf150Lines",
                  QStringLiteral("Verse 1\r\n") + numbered(QStringLiteral("line "), 150),
                  {{QStringLiteral("Verse 1"), numberedLines(QStringLiteral("line "), 1, 101)}}},
        SplitCase{"TwoSectionsOf59Lines",
                  QStringLiteral("Verse 1\r\n") + numbered(QStringLiteral("a"), 59) +
                      QStringLiteral("\r\nVerse 2\r\n") + numbered(QStringLiteral("b"), 59),
                  {{QStringLiteral("Verse 1"), numberedLines(QStringLiteral("a"), 1, 59)},
                   {QStringLiteral("Verse 2"), numberedLines(QStringLiteral("b"), 1, 42)}}},
        SplitCase{"EmptyLinesCountTowardsTheCap",
                  QStringLiteral("Verse\r\n") + QString(L).repeated(100) + QStringLiteral("last\r\nlost"),
                  {{QStringLiteral("Verse"), {QStringLiteral("last")}}}},
        SplitCase{"EndLineInTheMiddle",
                  QStringLiteral("Verse 1\r\na\r\nstringend later\r\nb\r\nChorus\r\nc"),
                  {{QStringLiteral("Verse 1"), {QStringLiteral("a")}}}},
        SplitCase{"EndLineRightAfterAMarker",
                  QStringLiteral("Bridge:\r\nSTRINGEND\r\nChorus\r\nc"),
                  {{QStringLiteral("Bridge:"), {}}}},
        SplitCase{"EndLineFirst", QStringLiteral("StringEnd\r\nVerse 1\r\na"), {}},
        // A passage pasted without marker lines shows as one section.
        SplitCase{
            "NoMarkers",
            QStringLiteral("Just words\r\n\r\nand more words"),
            {{QStringLiteral("VERSE"), {QStringLiteral("Just words"), QStringLiteral("and more words")}}}},
        SplitCase{"NoMarkersThenEndLine",
                  QStringLiteral("Only this\r\nSTRINGEND\r\nnot this"),
                  {{QStringLiteral("VERSE"), {QStringLiteral("Only this")}}}},
        SplitCase{"Empty", QString(), {}},
        SplitCase{"MarkerWordsAndBlanks",
                  QStringLiteral("VERSES\r\n   \r\nEnding our days\r\nEnd\r\nchorus 2\r\nChorus 3\r\nz"),
                  {{QStringLiteral("VERSES"), {QStringLiteral("   ")}},
                   {QStringLiteral("Ending our days"), {QStringLiteral("End")}},
                   {QStringLiteral("chorus 2"), {QStringLiteral("Chorus 3"), QStringLiteral("z")}}}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// A marker line begins, at its first character and in any case, with verse, chorus, bridge or
// ending. A leading space, a shorter stem such as Vers or Choru, or the bare word End fails.
TEST(SongSectionsTest, MarkerAndEndLinesAreRecognisedOnTheirPrefix) {
    for (const char* marker : {"Verse 1", "VERSES", "chorus 2", "Bridge:", "Ending", "ENDING our days"})
        EXPECT_TRUE(SongSections::IsMarkerLine(QString::fromLatin1(marker))) << marker;
    for (const char* other : {"  Verse 2", "End", "Vers", "", "Choru", "a verse"})
        EXPECT_FALSE(SongSections::IsMarkerLine(QString::fromLatin1(other))) << other;
    // End lines match the same way on stringend: a longer line passes, while a truncated or
    // indented one does not.
    EXPECT_TRUE(SongSections::IsEndLine(QStringLiteral("stringend later")));
    EXPECT_FALSE(SongSections::IsEndLine(QStringLiteral("STRINGEN")));
    EXPECT_FALSE(SongSections::IsEndLine(QStringLiteral(" STRINGEND")));
}

} // namespace
