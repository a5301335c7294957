// The remote and the stage pages in a real browser (headless Chromium), against the running program.
#include "app/TMainForm.h"
#include "presentation/LiveSession.h"
#include "presentation/TDisplayScreen.h"
#include "presentation/TLiveColumn.h"
#include "remote/RemoteServer.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/TScheduleList.h"
#include "tests/remote/ServedProgram.h"
#include "tests/remote/WebDriver.h"

#include <QDir>
#include <QFile>
#include <QListWidget>

namespace {

QString song(const QString& name) {
    Song value;
    value.Key = QStringLiteral("1");
    value.Background = QStringLiteral("SYSIMAGEImage4");
    value.Name = name;
    value.Verses =
        QStringLiteral("Verse 1\r\nAmazing grace how sweet the sound\r\nVerse 2\r\n'Twas grace that taught "
                       "my heart to fear\r\nVerse 3\r\nThrough many dangers toils and snares");
    return ScheduleEntry::MakeSongEntry(value);
}

class RemoteBrowserTest : public ServedProgram {
protected:
    void SetUp() override {
        Serve({song(QStringLiteral("Amazing Grace")), song(QStringLiteral("Be Still"))});
        base = QStringLiteral("http://127.0.0.1:%1").arg(Port);
    }
    // Logs in with the PIN on the remote page, as a phone does; the session holds for the browser's other
    // pages.
    void logIn(WebDriver& browser) {
        browser.Open(base + QStringLiteral("/"));
        ASSERT_TRUE(browser.WaitFor(
            QStringLiteral("return !document.getElementById('login').classList.contains('hidden')")));
        browser.Type(QStringLiteral("#pin"), QStringLiteral("2468"));
        browser.Click(QStringLiteral("#loginbtn"));
        ASSERT_TRUE(browser.WaitFor(
            QStringLiteral("return document.querySelectorAll('#sections button').length === 3")));
    }
    // Keeps what the browser showed, for a person to look at, when QM_SCREENSHOTS names a folder.
    static void keep(WebDriver& browser, const QString& name) {
        const QString folder = qEnvironmentVariable("QM_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(browser.Screenshot());
    }

    QString base;
};

} // namespace

TEST_F(RemoteBrowserTest, APhoneLogsInAndItsNextPutsTheNextSectionOnTheDisplay) {
    WebDriver browser;
    ASSERT_TRUE(browser.Ready()) << browser.Failure().toStdString();
    ASSERT_NO_FATAL_FAILURE(logIn(browser));
    EXPECT_EQ(
        browser.Script(QStringLiteral("return document.getElementById('livetitle').textContent")).toString(),
        QStringLiteral("Live: Amazing Grace"));

    const QImage before = DisplayScreen->Surface();
    browser.Click(QStringLiteral("#nextbtn"));
    ASSERT_TRUE(WaitUntil([] { return Session->ShownSection() == 0; }));
    EXPECT_NE(DisplayScreen->Surface(), before) << "the display shows the first section";
    // The page follows over its WebSocket: the section on the display is highlighted.
    ASSERT_TRUE(browser.WaitFor(
        QStringLiteral("return document.querySelector('#sections button.on') !== null && "
                       "document.querySelector('#sections button.on').dataset.index === '0'")));
    browser.Click(QStringLiteral("#sections button[data-index='2']"));
    ASSERT_TRUE(WaitUntil([] { return Session->ShownSection() == 2; }));
    browser.Click(QStringLiteral("#black"));
    ASSERT_TRUE(WaitUntil([] { return Session->ScreenMode() == LiveSession::Screen::Black; }));
    keep(browser, QStringLiteral("remote-390x844.png"));
    // A click in the main window reaches the page without a reload, over its WebSocket.
    ASSERT_TRUE(WaitUntil([&] { return server->PagesConnected() == 1; }, 10000));
    MainForm->Live->MemoClick(MainForm->Live->LiveMemos().at(1));
    EXPECT_TRUE(browser.WaitFor(
        QStringLiteral("return document.getElementById('now').textContent.includes('taught')")));
}

TEST_F(RemoteBrowserTest, TheStagePageFollowsTheLiveColumnAtOnce) {
    WebDriver browser;
    ASSERT_TRUE(browser.Ready()) << browser.Failure().toStdString();
    // The stage needs the session the remote page's login gives on this browser.
    ASSERT_NO_FATAL_FAILURE(logIn(browser));

    browser.Open(base + QStringLiteral("/stage"));
    MainForm->Live->MemoClick(MainForm->Live->LiveMemos().at(0));
    ASSERT_TRUE(browser.WaitFor(
        QStringLiteral("return document.getElementById('current').textContent.includes('Amazing grace')")));
    EXPECT_TRUE(browser.Script(QStringLiteral("return document.getElementById('next').textContent"))
                    .toString()
                    .contains(QStringLiteral("taught my heart")));
    MainForm->Live->MemoClick(MainForm->Live->LiveMemos().at(2));
    EXPECT_TRUE(browser.WaitFor(
        QStringLiteral("return document.getElementById('current').textContent.includes('dangers') && "
                       "document.getElementById('next').textContent === ''")));
    EXPECT_TRUE(browser.WaitFor(
        QStringLiteral("return /^\\d\\d:\\d\\d$/.test(document.getElementById('clock').textContent)")));
    keep(browser, QStringLiteral("stage-390x844.png"));
}
