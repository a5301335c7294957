// The whole program on a library on a PostgreSQL server that goes away during the service.
#include "app/TMainForm.h"
#include "app/TSongListPanel.h"
#include "controls/TDBColGrid.h"
#include "controls/TDBMemoEdit.h"
#include "data/ConnectionConfig.h"
#include "data/TDM1.h"
#include "presentation/LiveSession.h"
#include "presentation/TDisplayScreen.h"
#include "presentation/TLiveColumn.h"
#include "presentation/TPreviewColumn.h"
#include "presentation/TSectionMemo.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/TScheduleList.h"
#include "setup/TQuickSetup.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MainControls.h"
#include "tests/support/PgServer.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Two songs, the first with a verse and a chorus in CRLF lines. The library's database is served
// through PgLibrary, and its connection string is written to the config before StartUp, so the
// program connects to PostgreSQL.
class SharedLibraryApp : public AppFixture {
protected:
    SharedLibraryApp()
        : AppFixture(
              {TestLibrary::Song("Amazing Grace", "Verse 1\r\nAmazing grace\r\nChorus\r\nMy chains are gone"),
               TestLibrary::Song("Be Thou My Vision")}),
          server(library->DatabaseFile()) {
        ConnectionConfig::WriteConnectionString(server.ConnectionString(), ConfigPath());
    }
    // A test that stops the shared server may end before it restarts it, so the server is started
    // again here for the tests that follow.
    ~SharedLibraryApp() override {
        if (!PgServer::Shared().Running())
            PgServer::Shared().Start(); // the next test's server
    }
    // Collects each memo's text in order, so the live column can be compared with the expected
    // lines.
    static QStringList texts(const QVector<TSectionMemo*>& memos) {
        QStringList result;
        for (const TSectionMemo* memo : memos)
            result << memo->Text();
        return result;
    }

    PgLibrary server;
};

} // namespace

TEST_F(SharedLibraryApp, TheServiceGoesOnWhileTheServerIsAwayWithOneMessage) {
    StartUp();
    ShowMainWindow();
    // Checks that the program really runs on PostgreSQL and sees both songs; otherwise the outage
    // below would test nothing.
    ASSERT_TRUE(DM1->QMConnection->IsPostgres());
    ASSERT_EQ(DM1->SongQuery->RecordCount(), 2);
    // The entry is added to the schedule while the server can still be reached.
    MainForm->ScheduleList->AppendEntry(ScheduleEntry::MakeSongEntry(DM1->SongAt(0)));

    PgServer::Shared().Stop();
    // The operator looks for a song while the server is away, twice.
    for (int i = 0; i < 2; ++i) {
        MainForm->SongList->DBSearch->setText(QStringLiteral("vision"));
        QTest::mouseClick(MainForm->SongList->SpeedButton1, Qt::LeftButton);
    }
    // The condition is never true, so this only processes events for 200 ms, letting late reports
    // arrive before they are counted.
    WaitUntil([] { return false; }, 200);
    EXPECT_TRUE(services.Messages.Errors.isEmpty()) << services.Messages.Errors.join(u'\n').toStdString();
    ASSERT_EQ(services.Messages.Shown.size(), 1) << services.Messages.Shown.join(u'\n').toStdString();
    EXPECT_TRUE(services.Messages.Shown.first().contains(QStringLiteral("cannot be reached")));

    // The schedule entry goes to the preview, live and onto the display.
    MainControl<QListWidget>("ListBox1")->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    // A double-click on the schedule row opens it in the preview, and a double-click on the first
    // preview section takes the song live. The live lines are expected without the "Verse 1" and
    // "Chorus" headings.
    MainForm->Preview->ListBox1DblClick(MainControl<QListWidget>("ListBox1"));
    ASSERT_FALSE(MainForm->Preview->PreviewMemos().isEmpty());
    MainForm->Preview->PreviewMemos().first()->OnDblClick(MainForm->Preview->PreviewMemos().first());
    EXPECT_EQ(texts(MainForm->Live->LiveMemos()), (QStringList{"Amazing grace", "My chains are gone"}));
    DisplayScreen->WaitForPrepared();
    EXPECT_TRUE(DisplayScreen->IsPrepared(QStringLiteral("My chains are gone"), Session->LiveCopyright(),
                                          QuickSetup->CurrentCopyrightSize()));
    // The song list still shows the library.
    EXPECT_EQ(DM1->SongAt(1).Name, QStringLiteral("Be Thou My Vision"));

    PgServer::Shared().Start();
    // Waits up to three reconnect intervals plus two seconds for the program to find the server
    // again without any action from the operator.
    ASSERT_TRUE(WaitUntil([] { return DM1->LibraryReachable(); }, 3 * TDM1::ReconnectIntervalMs + 2000));
    QTest::mouseClick(MainForm->SongList->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(DM1->SongQuery->FieldByName(QStringLiteral("Name")).AsString(),
              QStringLiteral("Be Thou My Vision"));
    // Reconnecting and searching again must not add a second message.
    EXPECT_EQ(services.Messages.Shown.size(), 1) << services.Messages.Shown.join(u'\n').toStdString();
    EXPECT_TRUE(services.Messages.Errors.isEmpty());
}

TEST_F(SharedLibraryApp, TheSongGridFollowsAnotherComputersChangesAndKeepsItsSong) {
    StartUp();
    ShowMainWindow();
    auto* grid = MainControl<TDBColGrid>("DBColGrid1");
    ASSERT_TRUE(DM1->SongQuery->Locate(QStringLiteral("Name"), QStringLiteral("Be Thou My Vision")));
    // Row 1, because the grid lists Amazing Grace first.
    ASSERT_EQ(grid->currentIndex().row(), 1);

    // Another computer adds a song that sorts first and changes the words of the song shown.
    server.Exec(
        QStringLiteral("INSERT INTO Songs (ID, Name, Verses) VALUES (9, 'Abide With Me', 'Verse 1\nFast')"));
    server.Exec(
        QStringLiteral("UPDATE Songs SET Verses = 'Verse 1\nNew words' WHERE Name = 'Be Thou My Vision'"));
    ASSERT_TRUE(WaitUntil([&] { return grid->model()->rowCount() == 3; }, 1000));
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("Abide With Me"));
    EXPECT_EQ(DM1->SongQuery->FieldByName(QStringLiteral("Name")).AsString(),
              QStringLiteral("Be Thou My Vision"));
    // The memo showing the current song's words must pick up the other computer's change within a
    // second.
    EXPECT_TRUE(WaitUntil(
        [] {
            return MainControl<TDBMemoEdit>("DBMemoEdit1")->toPlainText() ==
                   QStringLiteral("Verse 1\nNew words");
        },
        1000));
    EXPECT_TRUE(services.Messages.Errors.isEmpty()) << services.Messages.Errors.join(u'\n').toStdString();
}
