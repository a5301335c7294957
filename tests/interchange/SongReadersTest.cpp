/*
 * Checks the format readers one table row at a time. Each ReadCase gives a file name and bytes,
 * the reader SongReaders::For must pick, and the song fields SongText::ToSong must produce. Each
 * FailCase gives bytes and the exact ImportError message. Separate tests cover chord stripping in
 * ChordPro lines and the mapping between verse names such as v1 or c2 and their captions.
 */
#include "interchange/ChordProReader.h"
#include "interchange/SongReader.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The fields after Bytes are expected results, and an empty string means the song field must be
// empty.
struct ReadCase {
    const char* Case;
    const char* FileName;
    QByteArray Bytes;
    const char* Format;
    const char* Name;
    const char* Author;
    const char* Copyright;
    const char* Label;
    const char* Verses;
};

// Prints only the description, so gtest output names a failing case instead of dumping its bytes.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.Case;
}

// Expects no failures and exactly one song. When no song came, it returns an empty Song so the
// field checks still run and report.
Song readOne(const QString& name, const QByteArray& bytes) {
    const ReadResult result = SongReaders::Read({name, bytes, {}});
    EXPECT_TRUE(result.Failures.isEmpty()) << result.Failures.join(u'\n').toStdString();
    EXPECT_EQ(result.Songs.size(), 1u);
    return result.Songs.empty() ? Song{} : SongText::ToSong(result.Songs.front());
}

// The expected verse text shows how reading works. Each verse or block becomes an upper-case
// caption line followed by its words, and blank lines separate verses. A verse order repeats
// verses, as v1 c v2 c c does in the first case. Chords, inline comments and formatting drop out,
// while runs of spaces inside lines stay. A second <lines> joins after a blank line, and an author
// named twice is listed once. In the split case, v1 brings in v1a and v1b, and v9, which the order
// never names, is still kept at the end.
const ReadCase ReadCases[] = {
    {"OpenLyrics 0.9: verse order with repeats, several <lines>, chords around syllables, entities, a mark",
     "amazing.xml", QByteArray("\xEF\xBB\xBF") + R"(<?xml version="1.0" encoding="UTF-8"?>
<song xmlns="http://openlyrics.info/namespace/2009/song" version="0.9" createdIn="Other 1.0">
  <properties>
    <titles><title>Se&#241;or &amp; King</title><title>Second title</title></titles>
    <authors>
      <author type="words">Anna Writer</author>
      <author type="music">Ben Maker</author>
      <author type="translation" lang="de">Anna Writer</author>
    </authors>
    <copyright>2001 Psalm &amp; Co</copyright>
    <ccliNo>1234567</ccliNo>
    <verseOrder>v1 c v2 c c</verseOrder>
    <songbooks><songbook name="Hymns" entry="48"/></songbooks>
    <themes><theme>Grace</theme></themes>
    <comments><comment>Sing slowly</comment></comments>
  </properties>
  <lyrics>
    <verse name="v1">
      <lines><chord root="D">A</chord>mazing grace, <tag name="red">how</tag> sweet<br/>
        That  saved   a wretch<comment>softly</comment> like me</lines>
      <lines break="optional">I once was lost</lines>
    </verse>
    <verse name="c"><lines>My chains are gone &lt;free&gt;</lines></verse>
    <verse name="v2"><lines>Se&#241;or, t&#250; eres</lines></verse>
  </lyrics>
</song>
)",
     "OpenLyrics", "Señor & King", "Anna Writer, Ben Maker", "2001 Psalm & Co", "CCLI Song # 1234567",
     "VERSE 1\nAmazing grace, how sweet\nThat  saved   a wretch like me\n\nI once was lost\n\n"
     "CHORUS\nMy chains are gone <free>\n\nVERSE 2\nSeñor, tú eres\n\nCHORUS\nMy chains are gone <free>\n\n"
     "CHORUS\nMy chains are gone <free>"},
    {"OpenLyrics 0.8 without namespace: empty chords, every kind of section, split verses, no order",
     "kinds.xml", R"(<?xml version='1.0' encoding='UTF-8'?>
<song version="0.8"><properties><titles><title>Kinds</title></titles></properties>
<lyrics>
<verse name="i"><lines><chord name="G"/>Intro</lines></verse>
<verse name="v1a"><lines>First <chord name="C"/>half</lines></verse>
<verse name="v1b"><lines>Second half</lines></verse>
<verse name="p1"><lines>Before</lines></verse>
<verse name="c2"><lines>Chorus two</lines></verse>
<verse name="b"><lines>Bridge</lines></verse>
<verse name="e"><lines>End</lines></verse>
<verse name="o"><lines>Other</lines></verse>
</lyrics></song>)",
     "OpenLyrics", "Kinds", "", "", "",
     "VERSE (Intro)\nIntro\n\nVERSE 1a\nFirst half\n\nVERSE 1b\nSecond half\n\nBRIDGE 1 "
     "(Pre-Chorus)\nBefore\n\n"
     "CHORUS 2\nChorus two\n\nBRIDGE\nBridge\n\nENDING\nEnd\n\nVERSE (Other)\nOther"},
    {"OpenLyrics: an order naming split verses by their number, and a verse it never names", "split.xml",
     R"(<song xmlns="http://openlyrics.info/namespace/2009/song" version="0.9"><properties>
<titles><title>Split</title></titles><verseOrder>v1 c</verseOrder></properties><lyrics>
<verse name="c"><lines>Chorus</lines></verse>
<verse name="v1a"><lines>A</lines></verse><verse name="v1b"><lines>B</lines></verse>
<verse name="v9"><lines>Never sung</lines></verse></lyrics></song>)",
     "OpenLyrics", "Split", "", "", "",
     "VERSE 1a\nA\n\nVERSE 1b\nB\n\nCHORUS\nChorus\n\nVERSE 9\nNever sung"},
    {"OpenLyrics 0.7: <line> elements and a second language left out", "old.xml",
     R"(<song xmlns="http://openlyrics.info/namespace/2009/song" version="0.7"><properties>
<titles><title>Old</title></titles></properties><lyrics>
<verse name="v1" lang="en"><lines><line>One</line><line>Two</line></lines></verse>
<verse name="v1" lang="de"><lines><line>Eins</line></lines></verse></lyrics></song>)",
     "OpenLyrics", "Old", "", "", "", "VERSE 1\nOne\nTwo"},
    {"OpenLyrics without <br/>: one line of the file per line of words", "hand.xml",
     "<song xmlns=\"http://openlyrics.info/namespace/2009/song\" "
     "version=\"0.8\"><properties><titles><title>Hand"
     "</title></titles></properties><lyrics><verse name=\"v1\"><lines>\n    First line\n    Second  line\n"
     "</lines></verse></lyrics></song>",
     "OpenLyrics", "Hand", "", "", "", "VERSE 1\nFirst line\nSecond  line"},
    {"OpenLyrics under a ChordPro extension is read as OpenLyrics", "misleading.cho",
     R"(<song xmlns="http://openlyrics.info/namespace/2009/song" version="0.9"><properties><titles>
<title>Misleading</title></titles></properties><lyrics><verse name="v1"><lines>Words</lines></verse></lyrics></song>)",
     "OpenLyrics", "Misleading", "", "", "", "VERSE 1\nWords"},
    {"ChordPro: labels, a repeated chorus, comments, tabs left out, chords without double spaces", "song.cho",
     R"({title: Amazing Grace}
{subtitle: Hymn}
{artist: John Newton}
{composer: Traditional}
{lyricist: John Newton}
{copyright: Public Domain}
{ccli: 22025}
# a remark of the typist
{c: Play softly}
{start_of_verse: Verse 1}
[G]Amazing [G7]grace, how [C] sweet the [G]sound
That saved a [D]wretch like me
{end_of_verse}
{soc}
[C] [G] [D]
My chains are [C]gone
{eoc}
{sov}
Through many dangers
{eov}
{chorus}
{start_of_tab}
e|---0---|
{end_of_tab}
{start_of_bridge label="Refrain"}
Bridge words
{end_of_bridge}
)",
     "ChordPro", "Amazing Grace", "John Newton, Traditional", "Public Domain", "CCLI Song # 22025",
     "VERSE 1\nAmazing grace, how sweet the sound\nThat saved a wretch like me\n\nCHORUS\nMy chains are "
     "gone\n\n"
     "VERSE 2\nThrough many dangers\n\nCHORUS\nMy chains are gone\n\nCHORUS\nBridge words"},
    {"ChordPro without sections: one verse per block", "plain.chopro",
     "{t:Blocks}\nFirst [A]block\nline two\n\nSecond block\n", "ChordPro", "Blocks", "", "", "",
     "VERSE 1\nFirst block\nline two\n\nVERSE 2\nSecond block"},
    {"SongSelect .usr", "song.usr",
     "[File]\r\nType=SongSelect Import File\r\nVersion=3.0\r\n\r\n[S A7654321]\r\nTitle=Great Song\r\n"
     "Author=Anna Writer | Ben Maker\r\nCopyright=2010 Big Music\r\nAdmin=Admin Co\r\nThemes=Joy/tPraise\r\n"
     "Keys=G\r\nFields=Verse 1/tChorus/tPre-Chorus\r\nWords=Line one/nLine two/t/nChorus line/n/tAlmost\r\n",
     "CCLI SongSelect", "Great Song", "Anna Writer, Ben Maker", "2010 Big Music", "CCLI Song # 7654321",
     "VERSE 1\nLine one\nLine two\n\nCHORUS\nChorus line\n\nBRIDGE (Pre-Chorus)\nAlmost"},
    {"SongSelect text", "song.txt",
     "Great Song\n\nVerse 1\nLine one\nLine two\n\nChorus\nChorus line\n\nInterlude\nHmm\n\nCCLI Song # "
     "7654321\n"
     "Anna Writer | Ben Maker\n\xC2\xA9 2010 Big Music\nFor use solely with the SongSelect\xC2\xAE Terms of "
     "Use. "
     "All rights reserved. www.ccli.com\nCCLI License # 1234\n",
     "CCLI SongSelect", "Great Song", "Anna Writer, Ben Maker", "© 2010 Big Music", "CCLI Song # 7654321",
     "VERSE 1\nLine one\nLine two\n\nCHORUS\nChorus line\n\nVERSE (Interlude)\nHmm"},
    {"OpenSong without extension: chords, comments, numbered verse lines, the presentation order", "Holy",
     R"(<?xml version="1.0" encoding="UTF-8"?>
<song>
  <title>Holy</title>
  <author>Newton, John</author>
  <copyright>1779</copyright>
  <ccli>9876</ccli>
  <presentation>V1 C V2 C</presentation>
  <lyrics>[V]
.G        C
1 Holy holy_ holy
2 Second verse  here
;a comment
[C]
 Chorus one|chorus two
||
 After the split
</lyrics>
</song>)",
     "OpenSong", "Holy", "Newton, John", "1779", "CCLI Song # 9876",
     "VERSE 1\nHoly holy holy\n\nCHORUS\nChorus one\nchorus two\n\nAfter the split\n\nVERSE 2\nSecond verse  "
     "here\n\n"
     "CHORUS\nChorus one\nchorus two\n\nAfter the split"},
    {"Plain text without labels: one verse per block; the old code page", "typed.txt",
     "Se\xF1or\r\n\r\nFirst block\r\nsecond line\r\n\r\n\r\nSecond block\r\n", "plain text", "Señor", "", "",
     "", "VERSE 1\nFirst block\nsecond line\n\nVERSE 2\nSecond block"},
    {"Plain text with labels", "labelled.txt", "Title\nVerse 1\nOne\n\nChorus:\nTwo\n\n[Bridge]\nThree\n",
     "plain text", "Title", "", "", "", "VERSE 1\nOne\n\nCHORUS\nTwo\n\nBRIDGE\nThree"},
};

class ReadFormats : public ::testing::TestWithParam<ReadCase> {};

// The reader is chosen from the file itself: misleading.cho is expected to read as OpenLyrics, and
// Holy has no extension at all.
TEST_P(ReadFormats, GivesTheSongAsTheTableKeepsIt) {
    const ReadCase& c = GetParam();
    const SongFile file{QString::fromUtf8(c.FileName), c.Bytes, {}};
    // For returns null when no reader takes the file, so the ASSERT stops here before FormatName
    // is called.
    const SongReader* reader = SongReaders::For(file);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->FormatName(), QString::fromUtf8(c.Format));
    // readOne reads again through SongReaders::Read, so detection and the full read are checked
    // separately.
    const Song song = readOne(file.Path, file.Data);
    EXPECT_EQ(song.Name, QString::fromUtf8(c.Name));
    EXPECT_EQ(song.Author, QString::fromUtf8(c.Author));
    EXPECT_EQ(song.Copyright, QString::fromUtf8(c.Copyright));
    EXPECT_EQ(song.Label, QString::fromUtf8(c.Label));
    EXPECT_EQ(song.Verses, QString::fromUtf8(c.Verses));
    // No reader fills a licence or background for any of these inputs.
    EXPECT_TRUE(song.Licence.isEmpty());
    EXPECT_TRUE(song.Background.isEmpty());
}

// Creates one test instance per row of ReadCases.
INSTANTIATE_TEST_SUITE_P(Formats, ReadFormats, ::testing::ValuesIn(ReadCases));

struct FailCase {
    const char* Case;
    QByteArray Bytes;
    const char* Reason;
};

void PrintTo(const FailCase& c, std::ostream* out) {
    *out << c.Case;
}

// Each message must match exactly. In the broken XML case, the stray </verse> sits on the fourth
// line of the string, which is the line the message names. The bytes-of-no-text case builds its
// QByteArray with an explicit length of 16, so the embedded zero bytes are kept.
const FailCase FailCases[] = {
    {"OpenLyrics without words",
     R"(<song xmlns="http://openlyrics.info/namespace/2009/song"><properties><titles><title>X</title></titles></properties></song>)",
     "not an OpenLyrics file: no <lyrics> element"},
    {"broken XML",
     "<?xml version=\"1.0\"?>\n<song xmlns=\"http://openlyrics.info/namespace/2009/song\">\n"
     "<properties><titles><title>X</title></titles></properties>\n<lyrics><verse name=\"v1\">"
     "<lines>Words</verse></lyrics></song>\n",
     "line 4: Opening and ending tag mismatch"},
    {"an XML document of another kind", "<html><body>Hello</body></html>",
     "not a song file: an XML document <html> of no known format"},
    {"bytes of no text", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
     "not a song file of a known format"},
    {"an empty file", "", "the file is empty"},
    {"ChordPro without a title", "{sov}\nWords\n{eov}\n", "not a ChordPro song: no {title}"},
    {"SongSelect without words", "[File]\nType=SongSelect Import File\n[S A1]\nTitle=X\n",
     "not a SongSelect file: no Words= line"},
    {"OpenSong without lyrics", "<song><title>X</title></song>", "not an OpenSong file: no <lyrics> element"},
};

class ReadFailures : public ::testing::TestWithParam<FailCase> {};

TEST_P(ReadFailures, SayWhyInPlainWords) {
    const FailCase& c = GetParam();
    try {
        // Every case is read under the same extensionless name, so only the bytes differ between
        // cases.
        SongReaders::Read({QStringLiteral("file"), c.Bytes, {}});
        FAIL() << "read without error";
    } catch (const ImportError& error) {
        EXPECT_EQ(error.Message(), QString::fromUtf8(c.Reason));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ReadFailures, ::testing::ValuesIn(FailCases));

// A chord with spaces on both sides leaves one space, and a chord inside a word joins its halves.
// Leading chords and their spaces vanish, and a trailing chord leaves the space before it. An
// unclosed bracket, or double spaces with no chord, stay as they are.
TEST(ChordProChords, LeaveOneSpaceBetweenWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"[G]Amazing grace", "Amazing grace"},
        {"how [C] sweet", "how sweet"},
        {"how[C] sweet", "how sweet"},
        {"sw[C]eet", "sweet"},
        {"[G] [C] words", "words"},
        {"end [D]", "end "},
        {"no chords  here", "no chords  here"},
        {"open [bracket", "open [bracket"},
    };
    for (const auto& [line, words] : cases)
        EXPECT_EQ(ChordProReader::WithoutChords(QString::fromUtf8(line)), QString::fromUtf8(words)) << line;
}

// Every name in the list must survive the trip to a caption and back. A caption with a trailing
// colon still maps to its name, and a caption word followed by other words maps to an empty name.
TEST(Captions, NameAndCaptionGoBothWays) {
    for (const char* name : {"v1", "v2a", "c", "c2", "b", "p", "p1", "i", "e", "o", "t"})
        EXPECT_EQ(SongText::NameOfCaption(SongText::CaptionOfName(QString::fromLatin1(name))),
                  QLatin1String(name))
            << name;
    EXPECT_EQ(SongText::NameOfCaption(QStringLiteral("Verse 1:")), QStringLiteral("v1"));
    EXPECT_EQ(SongText::NameOfCaption(QStringLiteral("Chorus")), QStringLiteral("c"));
    EXPECT_EQ(SongText::NameOfCaption(QStringLiteral("Ending our days")), QString());
}

} // namespace
