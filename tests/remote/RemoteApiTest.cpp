// The remote's API against the real server on a loopback port, with the real program behind it.
#include "app/RemoteControl.h"
#include "app/TMainForm.h"
#include "data/ConnectionConfig.h"
#include "presentation/LiveSession.h"
#include "presentation/TAlertBand.h"
#include "presentation/TDisplayScreen.h"
#include "presentation/TLiveColumn.h"
#include "presentation/TSectionMemo.h"
#include "remote/RemoteServer.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/TScheduleList.h"
#include "setup/TRemoteSettingsBox.h"
#include "setup/TSetupForm.h"
#include "tests/remote/RemoteClient.h"
#include "tests/remote/ServedProgram.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTest>
#include <QWebSocket>

namespace {

// Builds a schedule entry for a song with the given number of sections, each a Verse marker
// followed by one line naming the song. First with 3 sections therefore gives the 3 live sections
// checked below.
QString song(const QString& name, int sections) {
    Song value;
    value.Key = QStringLiteral("1");
    value.Background = QStringLiteral("SYSIMAGEImage4");
    value.Name = name;
    QStringList lines;
    for (int s = 1; s <= sections; ++s)
        lines << QStringLiteral("Verse %1").arg(s) << QStringLiteral("%1 line of verse %2").arg(name).arg(s);
    value.Verses = lines.join(QStringLiteral("\r\n"));
    return ScheduleEntry::MakeSongEntry(value);
}

// Listening on port 0 lets the system pick a free port. The probe server is destroyed on return,
// so the port is released before the program is told to use it.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Each test starts with First and Second in the schedule and a client pointed at the served Port
// that has not yet logged in.
class RemoteApiTest : public ServedProgram {
protected:
    void SetUp() override {
        Serve({song(QStringLiteral("First"), 3), song(QStringLiteral("Second"), 2)});
        client = std::make_unique<RemoteClient>(Port);
    }
    // The client is released before the base tear-down runs, so it never outlives the program it
    // talks to.
    void TearDown() override {
        client.reset();
        ServedProgram::TearDown();
    }
    // What the main window shows of the live path.
    QString mainWindowState() const {
        // Joining the four values with | lets one string comparison catch a change to any of them.
        return QStringLiteral("%1|%2|%3|%4")
            .arg(Session->ShownSection())
            .arg(int(Session->ScreenMode()))
            .arg(Session->LiveEntry().Name)
            .arg(MainForm->ScheduleList->SelectedRow());
    }

    std::unique_ptr<RemoteClient> client;
};

} // namespace

TEST_F(RemoteApiTest, TheRightPinGivesAStrictHttpOnlySessionAndTheStateWithIt) {
    // Without a session even the state is refused, and a wrong PIN is answered 401 as well.
    EXPECT_EQ(client->Get(QStringLiteral("/api/state")).Status, 401);
    EXPECT_EQ(client->LogIn(QStringLiteral("1357")).Status, 401);
    const RemoteClient::Answer login = client->LogIn(QStringLiteral("2468"));
    EXPECT_EQ(login.Status, 200);
    EXPECT_TRUE(login.Cookie.contains("HttpOnly"));
    EXPECT_TRUE(login.Cookie.contains("SameSite=Strict"));
    const RemoteClient::Answer state = client->Get(QStringLiteral("/api/state"));
    ASSERT_EQ(state.Status, 200);
    EXPECT_EQ(state.Type, QByteArray("application/json"));
    const QJsonArray schedule = state.Json.value(QStringLiteral("schedule")).toArray();
    ASSERT_EQ(schedule.size(), 2);
    EXPECT_EQ(schedule[1].toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Second"));
    EXPECT_EQ(schedule[1].toObject().value(QStringLiteral("type")).toString(), QStringLiteral("song"));
    const QJsonObject live = state.Json.value(QStringLiteral("live")).toObject();
    EXPECT_EQ(live.value(QStringLiteral("title")).toString(), QStringLiteral("First"));
    EXPECT_EQ(live.value(QStringLiteral("sections")).toArray().size(), 3);
    // current is -1 because no section of the live song has been shown yet, while preview index 1
    // points at the second schedule entry.
    EXPECT_EQ(live.value(QStringLiteral("current")).toInt(), -1);
    EXPECT_FALSE(live.value(QStringLiteral("black")).toBool());
    EXPECT_EQ(state.Json.value(QStringLiteral("preview")).toObject().value(QStringLiteral("index")).toInt(),
              1);
    // The pages themselves need no session: they ask for the PIN.
    const RemoteClient::Answer page = RemoteClient(Port).Get(QStringLiteral("/"));
    EXPECT_EQ(page.Status, 200);
    EXPECT_TRUE(page.Body.contains("<title>Quiremark remote</title>"));
}

TEST_F(RemoteApiTest, EachCommandDoesWhatTheSameClickInTheMainWindowDoes) {
    ASSERT_EQ(client->LogIn(QStringLiteral("2468")).Status, 200);
    // The cases run in order, and each builds on the state the one before left. Section 1 is
    // chosen, next moves to 2, and next again stays at 2 because First has only 3 sections.
    const struct Case {
        const char* Path;
        QJsonObject Body;
        std::function<bool()> Done;
    } cases[] = {
        {"/api/live/section", {{"index", 1}}, [] { return Session->ShownSection() == 1; }},
        {"/api/live/next", {}, [] { return Session->ShownSection() == 2; }},
        {"/api/live/next", {}, [] { return Session->ShownSection() == 2; }}, // the last stays
        {"/api/live/previous", {}, [] { return Session->ShownSection() == 1; }},
        {"/api/display/black", {}, [] { return Session->ScreenMode() == LiveSession::Screen::Black; }},
        {"/api/display/show", {}, [] { return Session->ScreenMode() == LiveSession::Screen::Shown; }},
        {"/api/preview/open", {{"index", 0}}, [] { return Session->PreviewEntry().Name == "First"; }},
        {"/api/preview/open", {{"index", 1}}, [] { return Session->PreviewEntry().Name == "Second"; }},
        {"/api/preview/golive", {}, [] { return Session->LiveEntry().Name == "Second"; }},
    };
    // Each answer carries the new state, so its live.current must equal the section the session
    // now shows. Only choosing a section is also checked against the display surface.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        const QImage before = DisplayScreen->Surface();
        const RemoteClient::Answer answer = client->Post(QLatin1String(c.Path), c.Body);
        EXPECT_EQ(answer.Status, 200) << answer.Body.constData();
        EXPECT_TRUE(c.Done());
        EXPECT_EQ(
            answer.Json.value(QStringLiteral("live")).toObject().value(QStringLiteral("current")).toInt(),
            Session->ShownSection());
        if (QLatin1String(c.Path) == QLatin1String("/api/live/section")) {
            EXPECT_NE(DisplayScreen->Surface(), before) << "the display shows the section";
        }
    }
    // The live column follows: the section shown from the phone is highlighted there too.
    Session->ShowSection(0);
    ASSERT_EQ(client->Post(QStringLiteral("/api/live/section"), {{"index", 1}}).Status, 200);
    EXPECT_EQ(MainForm->Live->LiveMemos().at(1)->Color(), QColor(166, 202, 240));
}

TEST_F(RemoteApiTest, WhatIsRefusedIsAnsweredPlainlyAndChangesNothing) {
    // stranger never logs in, so its requests carry no session.
    RemoteClient stranger(Port);
    ASSERT_EQ(client->LogIn(QStringLiteral("2468")).Status, 200);
    // A section is shown first so that a wrongly accepted next or previous would visibly change
    // mainWindowState.
    Session->ShowSection(0);
    // One byte over RemoteServer::MaxBody, so the size limit is hit exactly.
    const QByteArray big(RemoteServer::MaxBody + 1, 'x');
    // index 7 is past First's 3 sections. An index sent as a string or as 0.5 is refused, so it
    // must be a whole JSON number.
    const struct Case {
        const char* Name;
        RemoteClient* Who;
        QByteArray Method;
        const char* Path;
        QByteArray Body;
        int Status;
    } cases[] = {
        {"no session", &stranger, "POST", "/api/live/next", {}, 401},
        {"no session, state", &stranger, "GET", "/api/state", {}, 401},
        {"unknown route", client.get(), "GET", "/api/songs", {}, 404},
        {"a file path", client.get(), "GET", "/../../etc/passwd", {}, 404},
        {"wrong method", client.get(), "GET", "/api/live/next", {}, 405},
        {"wrong method, state", client.get(), "POST", "/api/state", {}, 405},
        {"bad JSON", client.get(), "POST", "/api/live/section", "{index: 1", 400},
        {"JSON not an object", client.get(), "POST", "/api/live/section", "[1]", 400},
        {"index out of range", client.get(), "POST", "/api/live/section", "{\"index\": 7}", 400},
        {"index not a number", client.get(), "POST", "/api/preview/open", "{\"index\": \"1\"}", 400},
        {"index a fraction", client.get(), "POST", "/api/preview/open", "{\"index\": 0.5}", 400},
        {"body too large", client.get(), "POST", "/api/live/next", big, 413},
        {"alert without text", client.get(), "POST", "/api/alert", "{\"seconds\": 5}", 400},
    };
    // Every refusal must carry a non-empty error in its JSON and leave the shown section, screen
    // mode, live entry and selected row as they were.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString before = mainWindowState();
        const RemoteClient::Answer answer = c.Who->Send(c.Method, QLatin1String(c.Path), c.Body);
        EXPECT_EQ(answer.Status, c.Status);
        EXPECT_FALSE(answer.Json.value(QStringLiteral("error")).toString().isEmpty())
            << answer.Body.constData();
        EXPECT_EQ(mainWindowState(), before);
    }
    // The refused alert without text left no alert behind.
    EXPECT_TRUE(Session->Alert().isEmpty());
}

TEST_F(RemoteApiTest, FiveWrongPinsFromOneAddressLockItOutForAMinute) {
    // RemoteServer::MaxWrongPins failed logins in a row lock this client's address. After that
    // even the right PIN is answered 429 and no session is given, so the state stays 401.
    for (int i = 0; i < RemoteServer::MaxWrongPins; ++i)
        EXPECT_EQ(client->LogIn(QStringLiteral("0000")).Status, 401);
    const RemoteClient::Answer locked = client->LogIn(QStringLiteral("2468"));
    EXPECT_EQ(locked.Status, 429);
    EXPECT_EQ(client->Get(QStringLiteral("/api/state")).Status, 401);
}

TEST_F(RemoteApiTest, PagesAreToldEveryChangeOverTheWebSocketAndOnlyWithASession) {
    ASSERT_EQ(client->LogIn(QStringLiteral("2468")).Status, 200);
    // Opens a WebSocket to /api/events on the same host and port by turning the http base into ws,
    // and sends the cookie only when one is given. heard is captured by reference, so it must
    // outlive the socket.
    const auto connectPage = [&](const QByteArray& cookie, QStringList& heard) {
        auto socket = std::make_unique<QWebSocket>();
        QObject::connect(socket.get(), &QWebSocket::textMessageReceived,
                         [&heard](const QString& message) { heard << message; });
        QNetworkRequest request(QUrl(client->Base().replace(QStringLiteral("http"), QStringLiteral("ws")) +
                                     QStringLiteral("/api/events")));
        if (!cookie.isEmpty())
            request.setRawHeader("Cookie", cookie);
        socket->open(request);
        return socket;
    };
    QStringList heard, strangerHeard;
    auto page = connectPage(client->CookieHeader(), heard);
    auto stranger = connectPage({}, strangerHeard);
    // The logged-in page gets one state message on connecting. The wait also lasts until the
    // stranger's socket has failed, so both outcomes are settled before the checks.
    ASSERT_TRUE(WaitUntil(
        [&] { return heard.size() == 1 && stranger->error() != QAbstractSocket::UnknownSocketError; }));
    EXPECT_NE(stranger->state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(strangerHeard.isEmpty());
    // Only the page with a session counts as connected.
    EXPECT_EQ(server->PagesConnected(), 1);

    // Each change in the program (a live click, an alert, a new schedule entry) sends one more
    // message, so the count steps to 2, 3 and 4.
    MainForm->Live->MemoClick(MainForm->Live->LiveMemos().at(2)); // a click in the main window
    ASSERT_TRUE(WaitUntil([&] { return heard.size() == 2; }));
    const QJsonObject state = QJsonDocument::fromJson(heard.last().toUtf8()).object();
    EXPECT_EQ(state.value(QStringLiteral("live")).toObject().value(QStringLiteral("current")).toInt(), 2);
    Session->ShowAlert(QStringLiteral("Welcome"), 0);
    ASSERT_TRUE(WaitUntil([&] { return heard.size() == 3; }));
    EXPECT_EQ(
        QJsonDocument::fromJson(heard.last().toUtf8()).object().value(QStringLiteral("alert")).toString(),
        QStringLiteral("Welcome"));
    MainForm->ScheduleList->AppendEntry(song(QStringLiteral("Third"), 1));
    ASSERT_TRUE(WaitUntil([&] { return heard.size() == 4; }));
    EXPECT_EQ(QJsonDocument::fromJson(heard.last().toUtf8())
                  .object()
                  .value(QStringLiteral("schedule"))
                  .toArray()
                  .size(),
              3);
    // Each state told is newer than the one before, so a page can drop a late answer.
    double version = -1;
    for (const QString& message : heard) {
        const double next =
            QJsonDocument::fromJson(message.toUtf8()).object().value(QStringLiteral("version")).toDouble();
        EXPECT_GT(next, version);
        version = next;
    }
}

TEST_F(RemoteApiTest, AlertsComeAndGoThroughTheApi) {
    ASSERT_EQ(client->LogIn(QStringLiteral("2468")).Status, 200);
    // The alert is stored exactly as sent, markup characters included, and the display's alert
    // band is shown.
    const RemoteClient::Answer shown = client->Post(
        QStringLiteral("/api/alert"), {{"text", "Parents of child 42 <b>now</b>"}, {"seconds", 0}});
    EXPECT_EQ(shown.Status, 200);
    EXPECT_EQ(Session->Alert(), QStringLiteral("Parents of child 42 <b>now</b>"));
    EXPECT_TRUE(DisplayScreen->AlertBand->isVisible());
    // DELETE on the same path takes the alert down.
    EXPECT_EQ(client->Send("DELETE", QStringLiteral("/api/alert")).Status, 200);
    EXPECT_TRUE(Session->Alert().isEmpty());
}

TEST_F(RemoteApiTest, TheProgramServesOnlyWhenTheConfigurationEnablesItWithAPin) {
    // The remote controller is found by its object name under the main form, and it has no server
    // until the settings turn one on.
    RemoteControl* remote = MainForm->findChild<RemoteControl*>(QStringLiteral("RemoteControl"));
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(remote->Server(), nullptr) << "off by default";
    TRemoteSettingsBox* box = SetupForm->RemoteBox;
    const quint16 port = freePort();
    box->RemoteEnabled->setChecked(true);
    box->RemotePort->setValue(port);
    // An empty PIN keeps the server off even with the remote enabled, and the status line gives
    // the reason.
    box->RemotePin->clear();
    QTest::mouseClick(box->RemoteApply, Qt::LeftButton);
    EXPECT_EQ(remote->Server(), nullptr);
    EXPECT_EQ(box->RemoteStatus->text(),
              QStringLiteral("The remote is not started: The remote needs a PIN of 4 to 8 digits."));

    // With a valid PIN, Apply starts a server on every address at the chosen port and writes the
    // PIN to the configuration file.
    box->RemotePin->setText(QStringLiteral("97531"));
    QTest::mouseClick(box->RemoteApply, Qt::LeftButton);
    ASSERT_NE(remote->Server(), nullptr);
    EXPECT_EQ(remote->Server()->servers().first()->serverAddress(), QHostAddress(QHostAddress::Any));
    EXPECT_EQ(remote->Server()->servers().first()->serverPort(), port);
    EXPECT_EQ(ConnectionConfig::ReadRemote(ConfigPath()).Pin, QStringLiteral("97531"));
    // The status must not name the loopback address, which a phone on the network cannot reach.
    EXPECT_FALSE(box->RemoteStatus->text().contains(QStringLiteral("127.0.0.1")));
    RemoteClient phone(port);
    EXPECT_EQ(phone.LogIn(QStringLiteral("97531")).Status, 200);

    // Turning the remote off removes the server and frees its port, which a new QTcpServer can
    // then bind.
    box->RemoteEnabled->setChecked(false);
    QTest::mouseClick(box->RemoteApply, Qt::LeftButton);
    EXPECT_EQ(remote->Server(), nullptr);
    QTcpServer again;
    EXPECT_TRUE(again.listen(QHostAddress::Any, port)) << "the port is free again";
}
