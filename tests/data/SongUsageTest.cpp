// The song usage log on a real song database: writing uses, the report and its CSV file, old records.
#include "data/SongUsage.h"

#include "data/TConnection.h"
#include "tests/support/BackendLibrary.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A local time on the given day; the minute defaults to zero.
QDateTime at(QDate day, int hour, int minute = 0) {
    return QDateTime(day, QTime(hour, minute));
}

// Every test counts its days back from this one day.
const QDate Sunday(2026, 12, 13);

// Runs each test on every backend in the instantiation. The library holds two songs, one with a
// CCLI label and one without, and the connection is opened in the constructor.
class SongUsageTest : public ::testing::TestWithParam<Backend> {
protected:
    SongUsageTest()
        : library(GetParam(), {song(QStringLiteral("Amazing Grace"), QStringLiteral("CCLI Song # 22025"),
                                    QStringLiteral("John Newton")),
                               song(QStringLiteral("Be Thou My Vision"), QString(),
                                    QStringLiteral("Dallán Forgaill, Mary Byrne"))}),
          connection(QStringLiteral("usage-test")) {
        connection.SetConnectionString(library.ConnectionString());
        connection.Open();
    }
    static Song song(const QString& name, const QString& label, const QString& author) {
        Song value = TestLibrary::Song(name);
        value.Label = label;
        value.Author = author;
        value.Copyright = QStringLiteral("Public Domain");
        return value;
    }
    // Looks up the song's ID by its name through the library's own connection.
    QString key(const QString& name) const {
        return library.Scalar(QStringLiteral("SELECT ID FROM Songs WHERE Name = ?"), {name}).toString();
    }
    bool use(const QString& name, const QDateTime& when) {
        return SongUsage::Record(connection, {when, key(name), name, {}, {}, QStringLiteral("shown line")});
    }
    int rows() const { return library.Scalar(QStringLiteral("SELECT count(*) FROM SongUsage")).toInt(); }

    BackendLibrary library;
    TConnection connection;
};

// What only a library file has: a path for the report tool and a file that can be missing.
class SongUsageFileTest : public SongUsageTest {};

} // namespace

// SongUsageTest runs on both backends; SongUsageFileTest runs on SQLite only.
INSTANTIATE_TEST_SUITE_P(Backends, SongUsageTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         BackendName);
INSTANTIATE_TEST_SUITE_P(SQLite, SongUsageFileTest, ::testing::Values(Backend::SQLite), BackendName);

TEST_P(SongUsageTest, AUseIsWrittenWithTheSongAsItIsAndOnceWithinHalfAnHour) {
    EXPECT_TRUE(use(QStringLiteral("Amazing Grace"), at(Sunday, 10, 0)));
    // Twenty-nine minutes after the last use of the same song falls within half an hour, so no row
    // is written and false is returned.
    EXPECT_FALSE(use(QStringLiteral("Amazing Grace"), at(Sunday, 10, 29)));
    // The half-hour window applies per song: another song ten minutes later is written.
    EXPECT_TRUE(use(QStringLiteral("Be Thou My Vision"), at(Sunday, 10, 10)));
    // Thirty-one minutes after the first use is outside the window, so the use is written.
    EXPECT_TRUE(use(QStringLiteral("Amazing Grace"), at(Sunday, 10, 31)));
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(library
                  .Scalar(QStringLiteral("SELECT Label || '|' || Author || '|' || Copyright || '|' || UsedAt "
                                         "FROM SongUsage ORDER BY ID LIMIT 1"))
                  .toString(),
              QStringLiteral("CCLI Song # 22025|John Newton|shown line|2026-12-13T10:00:00"));
    // A song shown from a schedule whose song is no longer in the library is still counted, by its name.
    const SongUse pasted{at(Sunday, 11), {}, QStringLiteral("Old Song"), {}, {}, {}};
    EXPECT_TRUE(SongUsage::Record(connection, pasted));
    // With no song key, the window is applied by name, so five minutes later the same name is
    // refused.
    EXPECT_FALSE(
        SongUsage::Record(connection, {at(Sunday, 11, 5), {}, QStringLiteral("Old Song"), {}, {}, {}}));
}

TEST_P(SongUsageTest, TheReportCountsEachSongInTheRangeBothDaysIncludedMostUsedFirst) {
    // Weeks 0 to 5 all fall within a range that starts 35 days back, so the six uses all count.
    for (int week = 0; week < 6; ++week)
        use(QStringLiteral("Amazing Grace"), at(Sunday.addDays(-7 * week), 10));
    // A use one minute before midnight on the last day counts, because the end day is included.
    use(QStringLiteral("Be Thou My Vision"), at(Sunday, 23, 59));
    // A use at midnight on the first day counts, so Be Thou My Vision totals two.
    use(QStringLiteral("Be Thou My Vision"), at(Sunday.addDays(-35), 0, 0));
    use(QStringLiteral("Be Thou My Vision"), at(Sunday.addDays(-36), 23, 59)); // before the range

    // The CCLI number is taken from the label and is empty when there is none; the rows come most
    // used first.
    const QVector<UsageLine> report = SongUsage::Report(connection, Sunday.addDays(-35), Sunday);
    EXPECT_EQ(report, (QVector<UsageLine>{{QStringLiteral("Amazing Grace"), QStringLiteral("22025"),
                                           QStringLiteral("John Newton"), 6},
                                          {QStringLiteral("Be Thou My Vision"), QString(),
                                           QStringLiteral("Dallán Forgaill, Mary Byrne"), 2}}));
    // A range after every use gives an empty report.
    EXPECT_TRUE(SongUsage::Report(connection, Sunday.addDays(1), Sunday.addDays(30)).isEmpty());
}

TEST_P(SongUsageTest, ALibraryWithoutALogReportsNothingAndDeletingOldRecordsKeepsTheRest) {
    EXPECT_TRUE(SongUsage::Report(connection, Sunday.addYears(-1), Sunday).isEmpty());
    // DeleteBefore returns how many rows it deleted.
    EXPECT_EQ(SongUsage::DeleteBefore(connection, Sunday), 0);
    use(QStringLiteral("Amazing Grace"), at(Sunday.addDays(-14), 10));
    use(QStringLiteral("Amazing Grace"), at(Sunday.addDays(-7), 10));
    use(QStringLiteral("Amazing Grace"), at(Sunday, 10));
    // Only the use 14 days back is deleted: a use on the cutoff day itself is kept.
    EXPECT_EQ(SongUsage::DeleteBefore(connection, Sunday.addDays(-7)), 1);
    EXPECT_EQ(rows(), 2);
}

TEST(SongUsageCsvTest, TheCsvHasAHeaderAndQuotesOnlyWhatNeedsIt) {
    const QVector<UsageLine> lines{
        {QStringLiteral("Amazing Grace"), QStringLiteral("22025"), QStringLiteral("John Newton"), 6},
        {QStringLiteral("Lord, I Lift Your Name"), QStringLiteral("117947"), QStringLiteral("Rick Founds"),
         2},
        {QStringLiteral("The \"Servant\" King"), QString(), QStringLiteral("Graham Kendrick"), 1},
        {QStringLiteral("Señor, mi Dios"), QStringLiteral("1"), QStringLiteral("A, B\nC"), 3},
    };
    // The range is written as "from to to" at the start of every row.
    const QByteArray csv = SongUsage::Csv(lines, QDate(2026, 6, 13), QDate(2026, 12, 13));
    // Lines end in CRLF. Fields with a comma, a quote or a newline are quoted, and inner quotes
    // are doubled. An empty CCLI number gives an empty field, and the newline inside "A, B\nC"
    // stays a bare LF. The replace only quotes the one title that contains a comma.
    EXPECT_EQ(QString::fromUtf8(csv),
              QStringLiteral("Date Range,Title,CCLI Number,Authors,Times Used\r\n"
                             "2026-06-13 to 2026-12-13,Amazing Grace,22025,John Newton,6\r\n"
                             "2026-06-13 to 2026-12-13,\"Lord, I Lift Your Name\",117947,Rick Founds,2\r\n"
                             "2026-06-13 to 2026-12-13,\"The \"\"Servant\"\" King\",,Graham Kendrick,1\r\n"
                             "2026-06-13 to 2026-12-13,Señor, mi Dios,1,\"A, B\nC\",3\r\n")
                  .replace(QStringLiteral("Señor, mi Dios"), QStringLiteral("\"Señor, mi Dios\"")));
    // EF BB BF is the UTF-8 byte order mark; the file must not begin with it.
    EXPECT_FALSE(csv.startsWith("\xEF\xBB\xBF"));
}

TEST(SongUsageCsvTest, TheCcliNumberIsReadFromTheLabel) {
    // The prefix is matched without regard to case, and the space after "#" is optional. A label
    // without that prefix, or with no digits after it, gives an empty number.
    const std::pair<const char*, const char*> cases[] = {
        {"CCLI Song # 22025", "22025"}, {"CCLI Song #7012345", "7012345"},
        {"ccli song # 12", "12"},       {"", ""},
        {"Song book 12", ""},           {"CCLI Song #", ""},
    };
    for (const auto& [label, number] : cases)
        EXPECT_EQ(SongUsage::CcliNumber(QString::fromUtf8(label)), QString::fromUtf8(number)) << label;
}

TEST_P(SongUsageTest, TheRecorderWritesOffTheCallersThread) {
    SongUsageRecorder recorder(library.ConnectionString());
    QSignalSpy written(&recorder, &SongUsageRecorder::Written);
    recorder.Record({QDateTime::currentDateTime(),
                     key(QStringLiteral("Amazing Grace")),
                     QStringLiteral("Amazing Grace"),
                     {},
                     {},
                     {}});
    // WaitUntilWritten blocks until the queued row is in the database, so the count can be checked
    // at once.
    recorder.WaitUntilWritten();
    EXPECT_EQ(rows(), 1);
    // Written is delivered through the event loop, so the spy still has to wait for it.
    ASSERT_TRUE(written.wait(2000));
    EXPECT_TRUE(written.first().first().toBool());
}

TEST_P(SongUsageFileTest, TheRecorderTellsAFailureOnce) {
    SongUsageRecorder broken(QStringLiteral("DriverID=SQLite;Database=") + library.Folder() +
                             QStringLiteral("/gone.db"));
    QSignalSpy failed(&broken, &SongUsageRecorder::Failed);
    // Both records fail against a missing file, yet only one Failed signal must come, and it names
    // the first song.
    broken.Record({QDateTime::currentDateTime(), {}, QStringLiteral("First"), {}, {}, {}});
    broken.Record({QDateTime::currentDateTime(), {}, QStringLiteral("Second"), {}, {}, {}});
    broken.WaitUntilWritten();
    ASSERT_TRUE(failed.wait(2000));
    // This short wait gives a second Failed signal time to arrive if one were sent.
    QTest::qWait(50);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed.first().first().toString().contains(QStringLiteral("\"First\"")));
    EXPECT_TRUE(failed.first().first().toString().contains(QStringLiteral("gone.db")));
}

TEST_P(SongUsageFileTest, TheCommandLineReportPrintsOrSavesTheCsvAndRefusesBadArguments) {
    use(QStringLiteral("Amazing Grace"), at(Sunday, 10));
    use(QStringLiteral("Be Thou My Vision"), at(Sunday.addDays(-7), 10));
    use(QStringLiteral("Be Thou My Vision"), at(Sunday, 10));
    // The run helper starts the report tool for this library, merges standard output and standard
    // error when output is wanted, and returns the exit code.
    const auto run = [&](const QStringList& arguments, QString* output = nullptr) {
        QProcess tool;
        tool.start(QStringLiteral(QM_USAGE_TOOL),
                   QStringList{QStringLiteral("--library"), library.DatabaseFile()} + arguments);
        EXPECT_TRUE(tool.waitForFinished(30000));
        if (output)
            *output = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
        return tool.exitCode();
    };
    QString printed;
    // Both uses of Be Thou My Vision fall within this range, so it comes first with a count of
    // two. A missing CCLI number prints as "-", and the columns are separated by tabs.
    EXPECT_EQ(run({"--from", "2026-12-01", "--to", "2026-12-13"}, &printed), 0);
    EXPECT_TRUE(printed.contains(QStringLiteral("2\tBe Thou My Vision\t-\tDallán Forgaill, Mary Byrne\n")))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("1\tAmazing Grace\t22025\tJohn Newton\n")))
        << printed.toStdString();

    const QString csv = library.Folder() + QStringLiteral("/report.csv");
    EXPECT_EQ(run({"--from", "2026-12-13", "--to", "2026-12-13", "--csv", csv}), 0);
    QFile saved(csv);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved file matches SongUsage::Csv for the same day.
    EXPECT_EQ(saved.readAll(), SongUsage::Csv(SongUsage::Report(connection, Sunday, Sunday), Sunday, Sunday));

    const struct {
        QStringList Arguments;
        int Status;
    } refused[] = {
        {{"--from", "2026-12-13"}, 2},
        {{"--from", "13/12/2026", "--to", "2026-12-13"}, 2},
        {{"--from", "2026-12-14", "--to", "2026-12-13"}, 2},
        {{"--from", "2026-12-01", "--to", "2026-12-13", "extra"}, 2},
    };
    for (const auto& c : refused)
        EXPECT_EQ(run(c.Arguments), c.Status) << c.Arguments.join(u' ').toStdString();
    QProcess missing;
    missing.start(QStringLiteral(QM_USAGE_TOOL),
                  {"--library", library.Folder() + "/none.db", "--from", "2026-01-01", "--to", "2026-12-31"});
    ASSERT_TRUE(missing.waitForFinished(30000));
    // A missing library exits with status 1 instead, and the error output names the file.
    EXPECT_EQ(missing.exitCode(), 1);
    EXPECT_TRUE(missing.readAllStandardError().contains("none.db"));
}
