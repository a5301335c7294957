/*
 * Checks reading and writing schedule files. Entries are written one after another, each followed
 * by CR LF. Reading splits lines at CR, LF or CR LF and ends an entry at each line that is exactly
 * EOF. Writing uses a single-byte code page when every character fits it and UTF-8 with a mark
 * otherwise, while on reading a byte order mark chooses. Files that cannot be opened or decoded,
 * or are no schedule, are refused with a reason, and a failed save leaves the old file and no
 * extra file.
 */
#include "schedule/ScheduleFile.h"

#include "platform/Exception.h"
#include "platform/FileSaving.h"
#include "platform/Windows1252.h"
#include "schedule/ScheduleEntry.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace ScheduleFile;

namespace {

// Entries kept as finished text, with inner CR LF and a final EOF, as Read returns them.
const QString Bible = QStringLiteral(
    "1#DPsalm 23:1-2#D #DPsalm 23:1-2#D1 First verse text\r\n2 Second verse text#DPsalm 23:1-2\r\nEOF");
const QString Audio = QStringLiteral("2#DPrelude.mp3#Dfile:///srv/Media/Audio/Prelude.mp3\r\nEOF");

// Every field but the words is fixed, so two such songs differ only in their words.
QString song(const QString& words) {
    return ScheduleEntry::MakeSongEntry({.Name = QStringLiteral("Title"),
                                         .Author = QStringLiteral("Author"),
                                         .Licence = QStringLiteral("Licence"),
                                         .Verses = words,
                                         .Key = QStringLiteral("7")});
}

// Uses EXPECT because ASSERT needs a void function. A failed open is reported and an empty array
// comes back.
QByteArray readBytes(const QString& fileName) {
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// ASSERT fits here because the function returns void, but on failure it ends only this helper, not
// the calling test.
void writeBytes(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives the message of the Exception that work throws, or "(no error)", so a missing throw shows
// up as a mismatch.
QString messageOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const Exception& error) {
        return error.Message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST(ScheduleFile, EntriesAreWrittenOneAfterAnotherEachEndingInAnEofLine) {
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("Sunday.sch"));
    // EOF and CR LF follow every entry, the last one included.
    Write(fileName, {Bible, Audio});
    EXPECT_EQ(readBytes(fileName), QByteArray("1#DPsalm 23:1-2#D #DPsalm 23:1-2#D1 First verse text\r\n"
                                              "2 Second verse text#DPsalm 23:1-2\r\n"
                                              "EOF\r\n"
                                              "2#DPrelude.mp3#Dfile:///srv/Media/Audio/Prelude.mp3\r\n"
                                              "EOF\r\n"));
    EXPECT_EQ(Read(fileName), QStringList({Bible, Audio}));

    // An empty list writes an empty file, which reads back as an empty list.
    Write(fileName, {});
    EXPECT_EQ(readBytes(fileName), QByteArray());
    EXPECT_EQ(Read(fileName), QStringList());
}

TEST(ScheduleFile, LinesEndAtACarriageReturnALineFeedOrThePair) {
    const char* files[] = {
        "0#Da#D#DT#Dline 1\rline 2#DC\rEOF\r2#Dx.mp3#Dfile:///x.mp3\rEOF\r",
        "0#Da#D#DT#Dline 1\nline 2#DC\nEOF\n2#Dx.mp3#Dfile:///x.mp3\nEOF",
        "0#Da#D#DT#Dline 1\r\nline 2#DC\nEOF\r2#Dx.mp3#Dfile:///x.mp3\r\nEOF\r\n",
    };
    // Whatever the line ends are, each line is rejoined with CR LF. The second file also shows
    // that the last line end may be missing.
    for (const char* bytes : files)
        EXPECT_EQ(Decode(QByteArray(bytes), QStringLiteral("s.sch")),
                  QStringList({QStringLiteral("0#Da#D#DT#Dline 1\r\nline 2#DC\r\nEOF"),
                               QStringLiteral("2#Dx.mp3#Dfile:///x.mp3\r\nEOF")}))
            << bytes;
    // An empty line inside an entry stays.
    EXPECT_EQ(Decode(QByteArray("a\n\nb\nEOF\n"), QString()),
              QStringList({QStringLiteral("a\r\n\r\nb\r\nEOF")}));
}

TEST(ScheduleFile, OnlyALineOfExactlyEofEndsAnEntryAndTextAfterTheLastOneIsDropped) {
    struct Case {
        const char* bytes;
        QStringList entries;
    } cases[] = {
        {"a\r\nEOF \r\nb\r\nEOF\r\n", {QStringLiteral("a\r\nEOF\r\nb\r\nEOF")}}, // not an end
        {"a\r\neof\r\nb\r\nEOF\r\n", {QStringLiteral("a\r\neof\r\nb\r\nEOF")}},
        {"a\r\n EOF\r\nEOF\r\n", {QStringLiteral("a\r\n EOF\r\nEOF")}},
        {"a\r\nEOF\r\nlost\r\n", {QStringLiteral("a\r\nEOF")}}, // the last entry has no end line
        {"no end line at all\r\n", {}},
        {"", {}},
    };
    // A trailing space, lower case or a leading space each keep a line from ending an entry. Text
    // after the last EOF line, and a file with no EOF line at all, give no entry.
    for (const Case& c : cases)
        EXPECT_EQ(Decode(QByteArray(c.bytes), QString()), c.entries) << c.bytes;
}

TEST(ScheduleFile, AnEofLineInTheWordsIsWrittenSoItComesBackAsWords) {
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("s.sch"));
    const QStringList entries = {song(QStringLiteral("VERSE\r\nEOF\r\nstill the same song")),
                                 song(QStringLiteral("EOF \r\nEOF  \r\nEOF")), Audio};
    Write(fileName, entries);
    // A line of exactly EOF in the words is written as "EOF ", so it does not end the entry. Read
    // still gives back every entry exactly, including those with EOF followed by spaces.
    EXPECT_TRUE(readBytes(fileName).contains("VERSE\r\nEOF \r\nstill"));
    EXPECT_EQ(Read(fileName), entries);
}

TEST(ScheduleFile, WesternTextIsWrittenInTheSingleByteCodePageAndOtherTextAsUtf8) {
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("s.sch"));
    const QString western =
        song(QStringLiteral("Caf\u00e9 \u20ac5 \u201cquoted\u201d \u2014 na\u00efve \u0178"));
    Write(fileName, {western});
    const QByteArray bytes = readBytes(fileName);
    // Each character of the western text is stored as a single code-page byte.
    EXPECT_TRUE(bytes.contains("Caf\xE9 \x80"
                               "5 \x93quoted\x94 \x97 na\xEFve \x9F"))
        << bytes.toStdString();
    EXPECT_EQ(Read(fileName), QStringList({western}));

    const QStringList others = {
        song(QStringLiteral("\u039a\u03cd\u03c1\u03b9\u03b5 \u03b5\u03bb\u03ad\u03b7\u03c3\u03bf\u03bd")),
        song(QStringLiteral("\uc8fc \ub2e4\uc2a4\ub9ac\uc2dc\ub124")), western};
    // The Greek and Korean text does not fit the code page, so the file is written as UTF-8 behind
    // the mark, and the western song round-trips within it.
    Write(fileName, others);
    EXPECT_TRUE(readBytes(fileName).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(Read(fileName), others);
}

TEST(ScheduleFile, AByteOrderMarkChoosesTheEncodingOnReading) {
    const QString text = QStringLiteral("0#Da#D#D\u03a8\u03b1\u03bb\u03bc\u03cc\u03c2#Dw#Dc\r\nEOF\r\n");
    // Built by hand from the text's UTF-16 units, low byte first or high byte first, each behind
    // its matching mark.
    QByteArray utf16le("\xFF\xFE", 2), utf16be("\xFE\xFF", 2);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        utf16le.append(char(u & 0xFF)).append(char(u >> 8));
        utf16be.append(char(u >> 8)).append(char(u & 0xFF));
    }
    // Reading drops the CR LF after EOF, so the one entry is the text without its last two
    // characters.
    const QStringList expected = {text.chopped(2)};
    EXPECT_EQ(Decode(QByteArray("\xEF\xBB\xBF") + text.toUtf8(), QString()), expected);
    EXPECT_EQ(Decode(utf16le, QString()), expected);
    EXPECT_EQ(Decode(utf16be, QString()), expected);
    // Without a mark, every byte is a character of the code page, the free places included.
    EXPECT_EQ(Windows1252::Decode("\x80\x81\x9F\xFF"), QStringLiteral("\u20ac\u0081\u0178\u00ff"));
    EXPECT_EQ(Windows1252::TryEncode(QStringLiteral("\u20ac\u0081\u0178\u00ff")),
              QByteArray("\x80\x81\x9F\xFF"));
    // A character outside the code page has no encoding.
    EXPECT_FALSE(Windows1252::TryEncode(QStringLiteral("\u0100")).has_value());
}

TEST(ScheduleFile, AFileThatCannotBeReadOrDecodedIsAnErrorWithItsReason) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.sch"));
    EXPECT_TRUE(messageOf([&] {
                    Read(missing);
                }).startsWith(QStringLiteral("Cannot open file \"%1\".").arg(missing)));

    const QString broken = dir.filePath(QStringLiteral("broken.sch"));
    // A mark followed by an invalid UTF-8 sequence.
    writeBytes(broken, QByteArray("\xEF\xBB\xBF"
                                  "a\r\n\xC3\x28\r\nEOF\r\n"));
    EXPECT_EQ(
        messageOf([&] { Read(broken); }),
        QStringLiteral("The file \"%1\" is not a schedule file: its text is not valid UTF-8.").arg(broken));
    // Three bytes follow the two-byte mark, an odd count for UTF-16.
    writeBytes(broken, QByteArray("\xFF\xFE"
                                  "a\0\r",
                                  5));
    EXPECT_EQ(
        messageOf([&] { Read(broken); }),
        QStringLiteral("The file \"%1\" is not a schedule file: its text is not valid UTF-16.").arg(broken));
}

// Whatever is picked in the open dialog by mistake is refused at once with its reason, and nothing waits.
TEST(ScheduleFile, AFileThatIsNoScheduleIsRefusedWithoutWaiting) {
    QTemporaryDir dir;
    const QString noEnd = dir.filePath(QStringLiteral("notes.txt"));
    writeBytes(noEnd, "VERSE 1\r\nA song without an end line\r\n");
    const QString random = dir.filePath(QStringLiteral("random.bin"));
    // A fixed byte pattern, the same on every run, with no EOF line.
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    writeBytes(random, noise);
    const QString binaryWithEnds = dir.filePath(QStringLiteral("clip.mp4"));
    // This file has EOF lines but starts with zero bytes, so it is refused as not text rather than
    // for lacking an entry.
    writeBytes(binaryWithEnds, QByteArray("\x00\x00\x00\x18", 4) + "ftypmp42\r\nEOF\r\n");
    // One byte over MaxBytes, a size the message reports as 64 MB.
    const QString huge = dir.filePath(QStringLiteral("service.mp4"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(MaxBytes + 1)); // sparse: costs no disk
    }
    const QString fifo = dir.filePath(QStringLiteral("pipe.sch"));
    // A named pipe, where an ordinary read-open would block until a writer came. Read is expected
    // to refuse it without that wait.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    const std::pair<QString, QString> cases[] = {
        {noEnd, QStringLiteral("it holds no entry (no line \"EOF\").")},
        {random, QStringLiteral("it holds no entry (no line \"EOF\").")},
        {binaryWithEnds, QStringLiteral("it is not text.")},
        {huge, QStringLiteral("at 64 MB it is far larger than any schedule.")},
        {fifo, QStringLiteral("it is not a regular file.")},
        {QStringLiteral("/dev/zero"), QStringLiteral("it is not a regular file.")},
        {dir.path(), QStringLiteral("it is not a regular file.")},
    };
    // Every reason follows the same prefix naming the file.
    for (const auto& [file, why] : cases)
        EXPECT_EQ(messageOf([&] { Read(file); }),
                  QStringLiteral("The file \"%1\" is not a schedule file: %2").arg(file, why));

    // An empty file is an empty schedule.
    const QString empty = dir.filePath(QStringLiteral("empty.sch"));
    writeBytes(empty, QByteArray());
    // Unlike a non-empty file without an EOF line, zero bytes are accepted.
    EXPECT_EQ(Read(empty), QStringList());
}

// A full disk: the write is refused by the system, and the old schedule stays whole.
TEST(ScheduleFile, ASaveOnAFullDiskSaysSoAndKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("s.sch"));
    Write(fileName, {Audio, Bible});
    const QByteArray before = readBytes(fileName);
    QString message;
    {
        // While this object lives, every raw write fails with ENOSPC, which gives the disk-full
        // message.
        const FileSaving::ScopedRawWrite diskFull([](int, const void*, size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        });
        message = messageOf([&] { Write(fileName, {Audio}); });
    }
    EXPECT_EQ(message, QStringLiteral("Cannot write file \"%1\". The disk is full.").arg(fileName));
    // The old bytes stay and the folder holds only s.sch, so no partly written file remains.
    EXPECT_EQ(readBytes(fileName), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("s.sch")}));
}

TEST(ScheduleFile, ASaveThatFailsMidwayLeavesTheOldFileAsItWas) {
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("s.sch"));
    Write(fileName, {Audio});
    const QByteArray before = readBytes(fileName);

    // The system stops the write once the file reaches 4 KB, in the middle of the schedule.
    const QStringList large(20, song(QString(1000, u'x')));
    // The 20 songs of 1000 characters each come to well over the 4 KB limit.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ would end the process once the limit is passed. With the signal ignored, the write
    // fails with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString message = messageOf([&] { Write(fileName, large); });
    // Limit and handler are restored right after the write, before the checks that follow.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot write file \"%1\".").arg(fileName)))
        << message.toStdString();
    EXPECT_EQ(readBytes(fileName), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("s.sch")}))
        << "no temporary file is left behind";
}

TEST(ScheduleFile, ASaveNameWithoutExtensionGetsSch) {
    const std::pair<const char*, const char*> names[] = {
        {"/tmp/Sunday", "/tmp/Sunday.sch"},
        {"/tmp/Sunday.txt", "/tmp/Sunday.txt"},
        {"/tmp/Sunday.sch", "/tmp/Sunday.sch"},
        {"/tmp/v1.0/Sunday", "/tmp/v1.0/Sunday.sch"},
    };
    for (const auto& [chosen, used] : names)
        EXPECT_EQ(WithDefaultExtension(QString::fromUtf8(chosen)), QString::fromUtf8(used));
}
