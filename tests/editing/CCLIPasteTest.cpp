#include "editing/CCLIPaste.h"

#include "tests/support/QtPrinters.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Joins with CR LF by default, as the typical case uses; other cases pass LF or CR alone. No line
// end follows the last element, so a case that wants a trailing break gives an empty last element.
QString lines(const QStringList& list, const QString& lineEnd = QStringLiteral("\r\n")) {
    return list.join(lineEnd);
}

// The text padded with x to exactly n characters.
QString withLength(const QString& text, qsizetype n) {
    return text + QString(n - text.size(), u'x');
}

const QStringList TypicalText{
    "Amazing Grace",
    "Verse 1",
    "Amazing grace how sweet the sound",
    "That saved a wretch like me",
    "",
    "Chorus",
    "My chains are gone",
    "",
    "CCLI Song # 123",
    "A. Writer | B. Writer",
    "\u00a9 1779 Public Domain Press",
    "For use solely under the terms of use. All rights reserved.",
    "CCLI Licence # 456",
    "this line is never read",
};

// The verses are joined with LF whatever line end the input used, and keep the blank line that
// closes each section, so the text ends in LF.
const QString TypicalVerses = QStringList{"Verse 1",
                                          "Amazing grace how sweet the sound",
                                          "That saved a wretch like me",
                                          "",
                                          "Chorus",
                                          "My chains are gone",
                                          ""}
                                  .join(u'\n');
const QString TypicalCopyright =
    QStringLiteral("\u00a9 1779 Public Domain Press\n"
                   "For use solely under the terms of use. All rights reserved.");

struct PasteCase {
    const char* Title;
    QString Clipboard;
    Song Expected;
};

// GoogleTest finds this overload by argument lookup and prints the title instead of the raw bytes
// of the case.
void PrintTo(const PasteCase& c, std::ostream* os) {
    *os << c.Title;
}

class CCLIPaste : public ::testing::TestWithParam<PasteCase> {};

// Comparing field by field makes a failure name the one field that came out wrong.
TEST_P(CCLIPaste, SplitsTheTextIntoTheSixFields) {
    const PasteCase& c = GetParam();
    const Song got = SplitCCLIText(c.Clipboard);
    EXPECT_EQ(got.Name, c.Expected.Name);
    EXPECT_EQ(got.Label, c.Expected.Label);
    EXPECT_EQ(got.Author, c.Expected.Author);
    EXPECT_EQ(got.Licence, c.Expected.Licence);
    EXPECT_EQ(got.Copyright, c.Expected.Copyright);
    EXPECT_EQ(got.Verses, c.Expected.Verses);
}

const QString Abide = QStringLiteral("Abide with me fast falls the eventide");

// In the case without a song line, "STRINGEND" reaching the verses shows that an end word added
// after the text is read when no line stops the scan earlier.
INSTANTIATE_TEST_SUITE_P(
    Texts, CCLIPaste,
    ::testing::Values(
        PasteCase{"typical text, CR LF",
                  lines(TypicalText),
                  {"Amazing Grace", "CCLI Song # 123", "A. Writer | B. Writer", "CCLI Licence # 456",
                   TypicalCopyright, TypicalVerses}},
        PasteCase{"typical text, LF only",
                  lines(TypicalText, "\n"),
                  {"Amazing Grace", "CCLI Song # 123", "A. Writer | B. Writer", "CCLI Licence # 456",
                   TypicalCopyright, TypicalVerses}},
        PasteCase{"typical text, CR only",
                  lines(TypicalText, "\r"),
                  {"Amazing Grace", "CCLI Song # 123", "A. Writer | B. Writer", "CCLI Licence # 456",
                   TypicalCopyright, TypicalVerses}},
        PasteCase{"lower-case song and licence lines",
                  lines({"Title", "Line one of the first verse", "ccli song 99", "Writer",
                         "Copyright 2001 Press", "ccli licence 7"}),
                  {"Title", "ccli song 99", "Writer", "ccli licence 7", "Copyright 2001 Press",
                   "Line one of the first verse"}},
        PasteCase{"no CCLI song line: the end line joins the verses",
                  lines({Abide, "Verse 1", "The darkness deepens", "", "Chorus", "Lord with me abide"}),
                  {Abide, "", "", "", "",
                   "Verse 1\nThe darkness deepens\n\nChorus\nLord with me abide\n\nSTRINGEND"}},
        PasteCase{"a licence line before any song line ends the scan in the verses",
                  lines({Abide, "Verse 1", "CCLI Licence # 456", "CCLI Song # 123", "Writer", "Not read"}),
                  {Abide, "", "", "", "", "Verse 1\nCCLI Licence # 456"}},
        PasteCase{
            "licence spelt with an s goes to the copyright memo",
            lines({Abide, "Verse 1", "CCLI Song # 123", "Writer", "Copyright line", "CCLI License # 456"}),
            {Abide, "CCLI Song # 123", "Writer", "", "Copyright line\nCCLI License # 456\n", "Verse 1"}},
        PasteCase{
            "no licence line: the copyright memo ends with the empty line before the end word",
            lines({Abide, "Verse 1", "Line", "CCLI Song # 123", "Writer", "Copyright one", "Copyright two"}),
            {Abide, "CCLI Song # 123", "Writer", "", "Copyright one\nCopyright two\n", "Verse 1\nLine"}},
        PasteCase{"the line after the song line is the author, whatever it holds",
                  lines({Abide, "CCLI Song # 123", "CCLI Licence # 456", "Copyright", "CCLI Licence # 9"}),
                  {Abide, "CCLI Song # 123", "CCLI Licence # 456", "CCLI Licence # 9", "Copyright", ""}},
        PasteCase{"an end word inside the text ends the scan there",
                  lines({Abide, "Verse 1", "stringend of my own", "Not read"}),
                  {Abide, "", "", "", "", "Verse 1\nstringend of my own"}},
        PasteCase{"38 characters: only the first two lines are read",
                  withLength(lines({"Short title", "Verse line", "More words"}, "\n"), 38),
                  {"Short title", "", "", "", "", "Verse line"}},
        PasteCase{"38 characters with a song line: label, author, one line tested for the licence",
                  withLength(lines({"Title", "CCLI Song 1", "Writer", "Copyright"}, "\n"), 38),
                  {"Title", "CCLI Song 1", "Writer", "", "", ""}},
        PasteCase{"short text whose licence line follows the author",
                  lines({"T", "CCLI Song 1", "W", "CCLI Licence 2"}, "\n"),
                  {"T", "CCLI Song 1", "W", "CCLI Licence 2", "", ""}},
        PasteCase{"39 characters are read in full",
                  withLength(lines({"Title", "CCLI Song 1", "Writer", "Copyright"}, "\n"), 39),
                  {"Title", "CCLI Song 1", "Writer", "", "Copyrightxxxxx\n", ""}},
        PasteCase{"a text ending in a line break keeps the empty lines it makes",
                  lines({Abide, "Verse 1", "CCLI Song # 123", "Writer", "Copyright", ""}),
                  {Abide, "CCLI Song # 123", "Writer", "", "Copyright\n\n", "Verse 1"}},
        PasteCase{
            "no text at all: empty name and one empty line in the verses", "", {"", "", "", "", "", ""}},
        PasteCase{"lines are taken as they are, blanks and no-break spaces included",
                  lines({"  Title\u00a0 ", "\tIndented verse  ", "CCLI Song 5 ", " Writer", " (c) line ",
                         "CCLI Licence 6 "}),
                  {"  Title\u00a0 ", "CCLI Song 5 ", " Writer", "CCLI Licence 6 ", " (c) line ",
                   "\tIndented verse  "}}));

} // namespace
