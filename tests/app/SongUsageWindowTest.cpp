// The song usage log as the program keeps it during a service, and the report window.
#include "app/TMainForm.h"
#include "app/TSongUsageForm.h"
#include "data/Song.h"
#include "data/SongUsage.h"
#include "data/TDM1.h"
#include "presentation/LiveSession.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/TScheduleList.h"
#include "tests/support/AppFixture.h"

#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// The song's words, label and author are all built from its name, so usage records can be checked
// against it; "Amazing Grace" gets the author "Writer of Amazing Grace".
Song named(const QString& name, const QString& label) {
    Song song = TestLibrary::Song(name, QStringLiteral("VERSE 1\n") + name + QStringLiteral(" words"));
    song.Label = label;
    song.Author = QStringLiteral("Writer of ") + name;
    return song;
}

class SongUsageWindowTest : public AppFixture {
protected:
    // The labels carry CCLI numbers; the report window later shows only the number, for example
    // 7000001.
    SongUsageWindowTest()
        : AppFixture({named(QStringLiteral("Amazing Grace"), QStringLiteral("CCLI Song # 22025")),
                      named(QStringLiteral("Señor, ten piedad"), QStringLiteral("CCLI Song # 7000001"))}) {}
    void SetUp() override {
        StartUp();
        ShowMainWindow();
    }
    SongUsageRecorder& recorder() const {
        // Found by its object name among the main form's children.
        return *MainForm->findChild<SongUsageRecorder*>(QStringLiteral("SongUsageRecorder"));
    }
    // The key is the library row's ID, which ties the entry to that song. The words use CRLF
    // lines, and the entry carries no label or author.
    QString songEntry(const QString& name) const {
        Song song;
        song.Key = library->Scalar(QStringLiteral("SELECT ID FROM Songs WHERE Name = ?"), {name}).toString();
        song.Name = name;
        song.Verses = QStringLiteral("VERSE 1\r\n") + name + QStringLiteral(" words");
        song.Copyright = QStringLiteral("Public Domain");
        return ScheduleEntry::MakeSongEntry(song);
    }
    // Appends the entry, opens it in the preview and takes it live, as the operator does.
    void goLive(const QString& entry) {
        MainForm->ScheduleList->AppendEntry(entry);
        MainForm->ScheduleList->ListBox1->setCurrentRow(MainForm->ScheduleList->ListBox1->count() - 1);
        Session->OpenSelected(true);
        Session->GoLive();
    }
    // Waits for pending writes to finish before counting, because the count is read straight from
    // the library.
    int uses() {
        recorder().WaitUntilWritten();
        return library->Scalar(QStringLiteral("SELECT count(*) FROM SongUsage")).toInt();
    }
};

} // namespace

// Amazing Grace makes one use. The Bible passage and the video add none, and Amazing Grace again
// soon after stays at one. The second song makes two.
TEST_F(SongUsageWindowTest, EverySongThatGoesLiveIsOneUseButNotPassagesMediaOrTheSameSongAgainSoon) {
    goLive(songEntry(QStringLiteral("Amazing Grace")));
    EXPECT_EQ(uses(), 1);
    goLive(ScheduleEntry::MakeBibleEntry(QStringLiteral("John 3:16"), QStringLiteral("VERSE\n16 For God")));
    Session->GoLiveWithMedia(
        ScheduleEntry::Parse(ScheduleEntry::MakeVideoEntry(QStringLiteral("a.mp4"), QStringLiteral("/m"))));
    goLive(songEntry(QStringLiteral("Amazing Grace")));
    EXPECT_EQ(uses(), 1);
    goLive(songEntry(QStringLiteral("Señor, ten piedad")));
    EXPECT_EQ(uses(), 2);
    // The label and author come from the library's song, since the entry carries neither.
    EXPECT_EQ(library
                  ->Scalar(QStringLiteral("SELECT Label || '|' || Author FROM SongUsage WHERE Name = ?"),
                           {QStringLiteral("Amazing Grace")})
                  .toString(),
              QStringLiteral("CCLI Song # 22025|Writer of Amazing Grace"));
    EXPECT_TRUE(services.Messages.Shown.isEmpty());
}

TEST_F(SongUsageWindowTest, AWriteThatFailsIsOneMessageAndTheSongsStillGoLive) {
    // The table is created in advance with a trigger that aborts every insert, so each write
    // fails.
    library->Exec(
        QStringLiteral("CREATE TABLE SongUsage (ID INTEGER PRIMARY KEY, UsedAt TEXT NOT NULL, SongKey TEXT, "
                       "Name TEXT, Label TEXT, Author TEXT, Copyright TEXT)"));
    library->Exec(
        QStringLiteral("CREATE TRIGGER Refused BEFORE INSERT ON SongUsage BEGIN SELECT RAISE(ABORT, "
                       "'disk I/O error'); END"));
    // Both writes fail, yet only one message is expected, naming the first song.
    goLive(songEntry(QStringLiteral("Amazing Grace")));
    goLive(songEntry(QStringLiteral("Señor, ten piedad")));
    // The second song still went live despite the failure.
    EXPECT_EQ(Session->LiveSections().first().Text, QStringLiteral("Señor, ten piedad words"));
    ASSERT_TRUE(WaitUntil([&] { return !services.Messages.Shown.isEmpty(); }));
    // A further 100 ms so that a late second message would be caught by the count below.
    QTest::qWait(100);
    ASSERT_EQ(services.Messages.Shown.size(), 1);
    EXPECT_TRUE(services.Messages.Shown.first().startsWith(
        QStringLiteral("The use of \"Amazing Grace\" could not be recorded for the song usage report.")));
    EXPECT_EQ(uses(), 0);
}

TEST_F(SongUsageWindowTest, TheWindowListsTheSongsSortsThemSavesTheReportAndDeletesOldRecords) {
    const QDate today = QDate::currentDate();
    const auto record = [&](const QString& name, QDate day) {
        SongUsage::Record(
            *DM1->QMConnection,
            {QDateTime(day, QTime(10, 0)),
             library->Scalar(QStringLiteral("SELECT ID FROM Songs WHERE Name = ?"), {name}).toString(),
             name,
             {},
             {},
             QStringLiteral("Public Domain")});
    };
    // Three uses of Señor, one week apart (today, 7 and 14 days ago), plus Amazing Grace 14 days
    // and seven months ago: five records in all.
    for (int week = 0; week < 3; ++week)
        record(QStringLiteral("Señor, ten piedad"), today.addDays(-7 * week));
    record(QStringLiteral("Amazing Grace"), today.addDays(-14));
    record(QStringLiteral("Amazing Grace"), today.addMonths(-7)); // outside the six months shown at first

    // The menu command opens the window over the last six months.
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(SongUsageForm->isVisible());
        SongUsageForm->reject();
    });
    MainForm->actUsage->trigger();
    TSongUsageForm& form = *SongUsageForm;
    EXPECT_EQ(form.UsageFrom->date(), today.addMonths(-6));
    EXPECT_EQ(form.UsageTo->date(), today);
    ASSERT_EQ(form.UsageList->rowCount(), 2);
    EXPECT_EQ(form.UsageList->item(0, 0)->text(), QStringLiteral("Señor, ten piedad"));
    EXPECT_EQ(form.UsageList->item(0, 1)->text(), QStringLiteral("7000001"));
    EXPECT_EQ(form.UsageList->item(0, 2)->text(), QStringLiteral("Writer of Señor, ten piedad"));
    // Three uses; the total of four leaves out the seven-month-old record.
    EXPECT_EQ(form.UsageList->item(0, 3)->text(), QStringLiteral("3"));
    EXPECT_EQ(form.UsageTotal->text(), QStringLiteral("2 songs, 4 uses"));
    form.UsageList->sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(form.UsageList->item(0, 0)->text(), QStringLiteral("Amazing Grace"));

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("report"));
    // The name is given without an extension, and the file is expected with ".csv" added. Its
    // content must match the CSV built from the window's lines and date range.
    services.Dialogs.Answers.push_back(file);
    QTest::mouseClick(form.UsageSaveBtn, Qt::LeftButton);
    QFile saved(file + QStringLiteral(".csv"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), SongUsage::Csv(form.Lines(), today.addMonths(-6), today));

    // Widening the range to a year takes in the seven-month record, giving 5 uses.
    form.UsageFrom->setDate(today.addYears(-1));
    EXPECT_EQ(form.UsageTotal->text(), QStringLiteral("2 songs, 5 uses"));
    form.UsageFrom->setDate(today.addDays(-10));
    // The delete removes records older than the From date, 10 days ago. Answering No keeps all
    // five.
    services.Messages.Answers = {false};
    QTest::mouseClick(form.UsageDeleteBtn, Qt::LeftButton);
    EXPECT_EQ(library->Scalar(QStringLiteral("SELECT count(*) FROM SongUsage")).toInt(), 5)
        << "No keeps them";
    services.Messages.Answers = {true};
    QTest::mouseClick(form.UsageDeleteBtn, Qt::LeftButton);
    // Yes removes Amazing Grace at 14 days and seven months and Señor at 14 days, leaving Señor
    // today and 7 days ago.
    EXPECT_EQ(library->Scalar(QStringLiteral("SELECT count(*) FROM SongUsage")).toInt(), 2);
    EXPECT_EQ(services.Messages.Shown.last(), QStringLiteral("3 records were deleted."));
    EXPECT_EQ(form.UsageTotal->text(), QStringLiteral("1 song, 2 uses"));
}
