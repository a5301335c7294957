#include "schedule/ScheduleEntry.h"

#include "data/TDM1.h"
#include "platform/Exception.h"
#include "tests/support/ScriptedServices.h"
#include "tests/support/TestLibrary.h"

#include <gtest/gtest.h>
#include <memory>

using namespace ScheduleEntry;

namespace {

// The words use CR LF line breaks, so they pass through making and splitting unchanged.
const QString Words = QStringLiteral("VERSE 1\r\nAmazing grace\r\nCHORUS\r\nMy chains are gone");

::Song amazingGrace() {
    return {.Name = QStringLiteral("Amazing Grace"),
            .Author = QStringLiteral("J. Vodoze"),
            .Licence = QStringLiteral("Licence 77"),
            .Copyright = QStringLiteral("Public Domain\r\nArranged 1990"),
            .Verses = Words,
            .Background = QStringLiteral("SYSIMAGEImage3"),
            .Key = QStringLiteral("42")};
}

} // namespace

TEST(ScheduleEntry, ASongEntryCarriesTheSongAndItsCopyrightLineAndSplitsBack) {
    const QString entry = MakeSongEntry(amazingGrace());
    EXPECT_EQ(entry, QStringLiteral("0#D42#DSYSIMAGEImage3#DAmazing Grace#D") + Words +
                         QStringLiteral("#DJ. Vodoze, Public Domain, Licence 77\r\nEOF"));
    EXPECT_EQ(SplitSongEntry(entry),
              QStringList({QStringLiteral("0"), QStringLiteral("42"), QStringLiteral("SYSIMAGEImage3"),
                           QStringLiteral("Amazing Grace"), Words,
                           QStringLiteral("J. Vodoze, Public Domain, Licence 77"), QStringLiteral("EOF")}));
    EXPECT_EQ(GetEntryType(entry), 0);
    EXPECT_EQ(Caption(entry), QStringLiteral("Amazing Grace"));
}

TEST(ScheduleEntry, TheCopyrightLineTakesTheFirstLineOfTheNoticeAndIsABlankWhenShort) {
    struct Case {
        const char *author, *copyright, *licence, *line;
    } cases[] = {
        {"", "", "", " "},                // ", , " has 4 characters
        {"Anon", "", "X", " "},           // "Anon, , X" has 9
        {"Anon", "", "XY", "Anon, , XY"}, // 10 are enough
        {"A", "First\nSecond", "L", "A, First, L"},
        {"A", "First\rSecond", "L", "A, First, L"},
        {"A", "Only one line", "L", "A, Only one line, L"},
    };
    // A lone CR or a lone LF ends the first line of the notice.
    for (const Case& c : cases)
        EXPECT_EQ(CopyrightLine(QString::fromUtf8(c.author), QString::fromUtf8(c.copyright),
                                QString::fromUtf8(c.licence)),
                  QString::fromUtf8(c.line))
            << c.author << "/" << c.copyright << "/" << c.licence;

    ::Song song = amazingGrace();
    song.Author = song.Copyright = song.Licence = QString();
    // With all three parts empty, the line ", , " is too short, so the entry's last field is a
    // single space.
    EXPECT_TRUE(MakeSongEntry(song).endsWith(QStringLiteral("My chains are gone#D \r\nEOF")));
}

TEST(ScheduleEntry, ABibleEntryRepeatsItsHeadingInTheTitleAndCopyrightPlaces) {
    const QString verses = QStringLiteral("1 First verse text\r\n2 Second verse text");
    const QString entry = MakeBibleEntry(QStringLiteral("Psalm 23:1-2"), verses);
    // A Bible entry has type 1, the heading in the second, fourth and sixth fields, and a space as
    // the third.
    EXPECT_EQ(entry, QStringLiteral("1#DPsalm 23:1-2#D #DPsalm 23:1-2#D1 First verse text\r\n2 Second verse "
                                    "text#DPsalm 23:1-2\r\nEOF"));
    const QStringList fields = SplitSongEntry(entry);
    EXPECT_EQ(fields, QStringList({QStringLiteral("1"), QStringLiteral("Psalm 23:1-2"), QStringLiteral(" "),
                                   QStringLiteral("Psalm 23:1-2"), verses, QStringLiteral("Psalm 23:1-2"),
                                   QStringLiteral("EOF")}));
    EXPECT_EQ(Caption(entry), QStringLiteral("Psalm 23:1-2"));
}

TEST(ScheduleEntry, MediaEntriesAddressTheFileInTheResourcesFolderJoinedAsText) {
    const QString location = QStringLiteral("/srv/Media");
    struct Case {
        QString entry, expected, address;
        QStringList (*split)(const QString&);
        int type;
    } cases[] = {
        {MakeAudioEntry(QStringLiteral("Prelude.mp3"), location),
         QStringLiteral("2#DPrelude.mp3#Dfile:///srv/Media/Audio/Prelude.mp3\r\nEOF"),
         QStringLiteral("file:///srv/Media/Audio/Prelude.mp3"), SplitAudioEntry, Audio},
        {MakeVideoEntry(QStringLiteral("Welcome.mp4"), location),
         QStringLiteral("3#DWelcome.mp4#Dfile:///srv/Media/Video/Welcome.mp4\r\nEOF"),
         QStringLiteral("file:///srv/Media/Video/Welcome.mp4"), SplitVideoEntry, Video},
        {MakePowerPointEntry(QStringLiteral("Notices.pptx"), location),
         QStringLiteral("4#DNotices.pptx#D/srv/Media/PowerPoint/Notices.pptx\r\nEOF"),
         QStringLiteral("/srv/Media/PowerPoint/Notices.pptx"), SplitPPTEntry, PowerPoint},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.entry, c.expected);
        const QString name = c.split(c.entry)[1];
        // Media splits end with an empty fifth field after EOF, while song splits end at EOF.
        EXPECT_EQ(c.split(c.entry),
                  QStringList({QString::number(c.type), name, c.address, QStringLiteral("EOF"), QString()}));
        EXPECT_EQ(GetEntryType(c.entry), c.type);
        EXPECT_EQ(Caption(c.entry), name);
    }
    // Nothing is added or removed where the folder and the name meet.
    EXPECT_EQ(SplitAudioEntry(MakeAudioEntry(QStringLiteral("a.mp3"), QStringLiteral("C:\\Media/")))[2],
              QStringLiteral("file://C:\\Media//Audio/a.mp3"));
}

TEST(ScheduleEntry, SeparatorsAreFoundFromTheLeftAndOnlyTheLastFieldMayHoldOne) {
    ::Song song = amazingGrace();
    song.Licence = QStringLiteral("#D7");
    // A separator in the last field stays inside it, because splitting stops once every field is
    // filled.
    EXPECT_EQ(SplitSongEntry(MakeSongEntry(song))[5], QStringLiteral("J. Vodoze, Public Domain, #D7"));
    song = amazingGrace();
    song.Verses = QStringLiteral("a#Db");
    const QStringList moved = SplitSongEntry(MakeSongEntry(song));
    EXPECT_EQ(moved[4], QStringLiteral("a"));
    EXPECT_EQ(moved[5], QStringLiteral("b#DJ. Vodoze, Public Domain, Licence 77"));
    // The address is the last audio field, so the #D inside it stays.
    EXPECT_EQ(SplitAudioEntry(QStringLiteral("2#Da.mp3#Dfile:///x/a#D.mp3\r\nEOF"))[2],
              QStringLiteral("file:///x/a#D.mp3"));
    // A damaged entry leaves the fields it lacks empty.
    EXPECT_EQ(SplitSongEntry(QStringLiteral("0#D42\r\nEOF")),
              QStringList({QStringLiteral("0"), QStringLiteral("42"), QString(), QString(), QString(),
                           QString(), QStringLiteral("EOF")}));
}

TEST(ScheduleEntry, AnEntryWithoutAWholeNumberBeforeTheFirstSeparatorHasNoType) {
    // Each text fails for its own reason: a letter, an empty type, or a leading space before the
    // digit.
    for (const char* text : {"x#Da#Db\r\nEOF", "#Da\r\nEOF", " 2#Da#Db\r\nEOF"}) {
        const QString entry = QString::fromUtf8(text);
        const QString typeText = entry.left(entry.indexOf(QStringLiteral("#D")));
        try {
            GetEntryType(entry);
            ADD_FAILURE() << text;
        } catch (const EConvertError& error) {
            // The message quotes exactly the text before the first separator.
            EXPECT_EQ(error.Message(), QStringLiteral("'%1' is not a valid integer value").arg(typeText));
        }
        // TryEntryType reports the same failure as an empty optional instead of throwing, and
        // Caption gives an empty string.
        EXPECT_FALSE(TryEntryType(entry).has_value());
        EXPECT_EQ(Caption(entry), QString());
    }
    // A whole number outside the five types is a type without a caption.
    EXPECT_EQ(GetEntryType(QStringLiteral("7#Da#Db\r\nEOF")), 7);
    EXPECT_EQ(Caption(QStringLiteral("7#Da#Db\r\nEOF")), QString());
}

TEST(ScheduleEntry, ASongEntryIsMadeFromTheCurrentRowOfTheSongList) {
    ScriptedServices services;
    ::Song song{QStringLiteral("Amazing Grace"),
                QString(),
                QStringLiteral("J. Vodoze"),
                QStringLiteral("Licence 77"),
                QStringLiteral("Public Domain\nArranged 1990"),
                Words,
                QStringLiteral("SYSIMAGEImage3")};
    // The row gets ID 42 to match amazingGrace's Key. Its notice breaks with LF where amazingGrace
    // uses CR LF, yet both give the same entry, since only the first line is used.
    TestLibrary library({song, TestLibrary::Song(QStringLiteral("Be Still"))});
    library.Exec(QStringLiteral("update Songs set ID = 42 where Name = 'Amazing Grace'"));
    const QString connection = library.ConnectionString();
    auto dm = std::make_unique<TDM1>([connection] { return connection; });
    dm->DataModuleCreate();
    // First and Next move the query, and each entry is made from its current row.
    dm->SongQuery->First();
    EXPECT_EQ(MakeSongEntry(*dm->SongQuery), MakeSongEntry(amazingGrace()));
    dm->SongQuery->Next();
    EXPECT_EQ(SplitSongEntry(MakeSongEntry(*dm->SongQuery))[3], QStringLiteral("Be Still"));
}
