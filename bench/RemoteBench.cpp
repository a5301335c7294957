// Speed of the remote control and stage display over loopback, against the real program: a command from a
// phone until the display window is painted, a click in the main window until a connected stage page is
// told, and the longest hold of the user-interface thread while fifty stage pages follow a service.
#include "app/TMainForm.h"
#include "bench/BenchMain.h"
#include "bench/BenchProgram.h"
#include "bench/StallWatch.h"
#include "presentation/LiveSession.h"
#include "presentation/TDisplayScreen.h"
#include "remote/RemoteServer.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/TScheduleList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <benchmark/benchmark.h>

namespace {

QString tenSections() {
    Song song;
    song.Key = QStringLiteral("1");
    song.Background = QStringLiteral("SYSIMAGEImage4");
    song.Name = QStringLiteral("Bench");
    QStringList lines;
    for (int s = 1; s <= 10; ++s)
        lines << QStringLiteral("Verse %1").arg(s) << QStringLiteral("The first line of verse %1 here").arg(s)
              << QStringLiteral("And the second line of it");
    song.Verses = lines.join(QStringLiteral("\r\n"));
    return ScheduleEntry::MakeSongEntry(song);
}

void waitFor(QNetworkReply* reply) {
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Served {
    Served() {
        MainForm->ScheduleList->SetEntries({tenSections()});
        MainForm->ScheduleList->Select(0);
        Session->OpenSelected(true);
        Session->GoLive();
        DisplayScreen->show();
        DisplayScreen->setGeometry(0, 0, 1920, 1080);
        QApplication::processEvents();
        DisplayScreen->WaitForPrepared();
        Server = std::make_unique<RemoteServer>(*Session, *MainForm->ScheduleList,
                                                RemoteServer::Options{QStringLiteral("2468"), false});
        Port = Server->Start(QHostAddress::LocalHost, 0);
        Base = QStringLiteral("http://127.0.0.1:%1").arg(Port);
        QNetworkRequest login(QUrl(Base + QStringLiteral("/api/login")));
        login.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply* reply = Network.post(login, QByteArrayLiteral("{\"pin\":\"2468\"}"));
        waitFor(reply);
        reply->deleteLater();
        for (const QNetworkCookie& cookie : Network.cookieJar()->cookiesForUrl(QUrl(Base)))
            Cookie = cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
    }
    QNetworkRequest Events() const {
        QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/events").arg(Port)));
        request.setRawHeader("Cookie", Cookie);
        return request;
    }
    BenchProgram Program;
    std::unique_ptr<RemoteServer> Server;
    quint16 Port = 0;
    QString Base;
    QByteArray Cookie;
    QNetworkAccessManager Network;
};

// A phone's "section N": the request over loopback, the session's command, the answer, and the display
// window painted.
void BM_CommandToDisplayPainted(benchmark::State& state) {
    Served& served = BenchFixture<Served>();
    QNetworkRequest request(QUrl(served.Base + QStringLiteral("/api/live/section")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    int i = 0;
    for (auto _ : state) {
        QNetworkReply* reply =
            served.Network.post(request, QStringLiteral("{\"index\":%1}").arg(i++ % 10).toUtf8());
        waitFor(reply);
        DisplayScreen->repaint();
        state.PauseTiming();
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            state.SkipWithError("the command was refused");
        reply->deleteLater();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CommandToDisplayPainted)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(100);

// A click in the main window until a stage page connected over loopback has the new state.
void BM_ClickToStagePageTold(benchmark::State& state) {
    Served& served = BenchFixture<Served>();
    QWebSocket page;
    int heard = 0;
    QObject::connect(&page, &QWebSocket::textMessageReceived, [&heard] { ++heard; });
    page.open(served.Events());
    QEventLoop loop;
    QObject::connect(&page, &QWebSocket::textMessageReceived, &loop, &QEventLoop::quit);
    loop.exec(); // the first state
    int i = 0;
    for (auto _ : state) {
        const int before = heard;
        Session->ShowSection(i++ % 10);
        while (heard == before)
            loop.exec();
    }
    page.close();
}
BENCHMARK(BM_ClickToStagePageTold)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(100);

// Fifty stage pages on a thread of their own (as fifty tablets would be elsewhere) follow a hundred clicks;
// reported: the longest hold of the user-interface thread meanwhile.
void BM_FiftyStagePagesFollowingClicks(benchmark::State& state) {
    Served& served = BenchFixture<Served>();
    QThread pages;
    pages.start();
    std::atomic<int> heard{0};
    std::vector<QWebSocket*> sockets;
    const QNetworkRequest events = served.Events();
    for (int p = 0; p < 50; ++p) {
        auto* socket = new QWebSocket;
        socket->moveToThread(&pages);
        QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [&heard] { ++heard; });
        QMetaObject::invokeMethod(socket, [socket, events] { socket->open(events); });
        sockets.push_back(socket);
    }
    while (served.Server->PagesConnected() < 50 || heard < 50)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    qint64 longest = 0;
    for (auto _ : state) {
        StallWatch watch;
        for (int click = 0; click < 100; ++click) {
            const int before = heard;
            Session->ShowSection(click % 10);
            while (heard < before + 50)
                QApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        longest = std::max(longest, watch.Longest());
    }
    state.counters["longest_hold_ms"] = double(longest);
    for (QWebSocket* socket : sockets)
        QMetaObject::invokeMethod(
            socket, [socket] { delete socket; }, Qt::BlockingQueuedConnection);
    pages.quit();
    pages.wait();
}
BENCHMARK(BM_FiftyStagePagesFollowingClicks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
