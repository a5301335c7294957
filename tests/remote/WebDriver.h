/*
 * Starts chromedriver as a child process on a loopback port, waits until its status reports ready,
 * then opens one headless browser session and keeps its id. Each public call becomes a JSON
 * request through Call, which waits in a nested event loop for up to sixty seconds and returns the
 * parsed answer object, or an empty one. Ready tells whether the session opened, and the
 * destructor deletes the session and kills the driver. Element lookups feed Click and Type, and
 * WaitFor polls Script.
 */
#pragma once

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTimer>

// Debian's Chromium, headless, driven through its WebDriver (chromedriver) over loopback. Every call lets
// the test's own event loop run while it waits, so a server in the same program answers the browser.
class WebDriver {
public:
    // A phone-sized window unless told otherwise.
    explicit WebDriver(QSize window = QSize(390, 844)) {
        // Listening on port 0 lets the system pick a free port, which is then released for
        // chromedriver to take.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        FPort = probe.serverPort();
        probe.close();
        FDriver.setProgram(QStringLiteral("chromedriver"));
        FDriver.setArguments({QStringLiteral("--port=%1").arg(FPort)});
        FDriver.start();
        // If the process fails to start, no session is made: Ready stays false and Failure gives
        // the process error.
        if (!FDriver.waitForStarted(10000))
            return;
        // Polls /status up to 100 times, 100 ms apart (about ten seconds), until value.ready is
        // true. The session is requested whether or not it became ready.
        for (int i = 0; i < 100 && !Call("GET", QStringLiteral("/status"))
                                        .value(QStringLiteral("value"))
                                        .toObject()
                                        .value(QStringLiteral("ready"))
                                        .toBool();
             ++i)
            Wait(100);
        const QJsonObject options{
            {QStringLiteral("binary"), QStringLiteral("/usr/bin/chromium")},
            {QStringLiteral("args"),
             QJsonArray{QStringLiteral("--headless=new"), QStringLiteral("--no-sandbox"),
                        QStringLiteral("--disable-gpu"), QStringLiteral("--disable-dev-shm-usage"),
                        QStringLiteral("--window-size=%1,%2").arg(window.width()).arg(window.height())}}};
        const QJsonObject session =
            Call("POST", QStringLiteral("/session"),
                 {{QStringLiteral("capabilities"),
                   QJsonObject{{QStringLiteral("alwaysMatch"),
                                QJsonObject{{QStringLiteral("browserName"), QStringLiteral("chrome")},
                                            {QStringLiteral("goog:chromeOptions"), options}}}}}});
        // When no session id comes back, the whole answer is kept as the failure text.
        FSession =
            session.value(QStringLiteral("value")).toObject().value(QStringLiteral("sessionId")).toString();
        if (FSession.isEmpty())
            FFailure = QString::fromUtf8(QJsonDocument(session).toJson());
    }
    ~WebDriver() {
        if (!FSession.isEmpty())
            Call("DELETE", QStringLiteral("/session/") + FSession);
        // The driver is killed rather than stopped cleanly, and the wait then reaps it for up to
        // five seconds.
        FDriver.kill();
        FDriver.waitForFinished(5000);
    }
    bool Ready() const { return !FSession.isEmpty(); }
    QString Failure() const { return FFailure.isEmpty() ? FDriver.errorString() : FFailure; }

    void Open(const QString& url) {
        SessionCall("POST", QStringLiteral("/url"), {{QStringLiteral("url"), url}});
    }
    // Runs a script in the page and gives what it returns.
    QJsonValue Script(const QString& script) {
        return SessionCall("POST", QStringLiteral("/execute/sync"),
                           {{QStringLiteral("script"), script}, {QStringLiteral("args"), QJsonArray{}}})
            .value(QStringLiteral("value"));
    }
    // Gives the element reference the driver returns under the protocol's fixed key, or an empty
    // string when the answer lacks it. In that case Click and Type send a path with an empty id.
    QString Element(const QString& css) {
        const QJsonObject found = SessionCall("POST", QStringLiteral("/element"),
                                              {{QStringLiteral("using"), QStringLiteral("css selector")},
                                               {QStringLiteral("value"), css}})
                                      .value(QStringLiteral("value"))
                                      .toObject();
        return found.value(QStringLiteral("element-6066-11e4-a52e-4f735466cecf")).toString();
    }
    void Click(const QString& css) {
        SessionCall("POST", QStringLiteral("/element/%1/click").arg(Element(css)));
    }
    void Type(const QString& css, const QString& text) {
        SessionCall("POST", QStringLiteral("/element/%1/value").arg(Element(css)),
                    {{QStringLiteral("text"), text}});
    }
    // Waits until the script returns true.
    bool WaitFor(const QString& script, int timeoutMs = 10000) {
        // Polls every 50 ms. The count adds only the sleeps, so time spent inside Script makes the
        // real wait longer than timeoutMs.
        for (int waited = 0; waited < timeoutMs; waited += 50) {
            if (Script(script).toBool())
                return true;
            Wait(50);
        }
        return false;
    }
    QByteArray Screenshot() {
        // The driver sends the image as base64 text, and decoding gives the raw bytes.
        return QByteArray::fromBase64(SessionCall("GET", QStringLiteral("/screenshot"))
                                          .value(QStringLiteral("value"))
                                          .toString()
                                          .toLatin1());
    }

private:
    // Uses a nested loop rather than a sleep, so queued events, and any server in this thread,
    // keep running during the pause.
    static void Wait(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QJsonObject SessionCall(const QByteArray& method, const QString& path, const QJsonObject& body = {}) {
        return Call(method, QStringLiteral("/session/") + FSession + path, body);
    }
    QJsonObject Call(const QByteArray& method, const QString& path, const QJsonObject& body = {}) {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(FPort).arg(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // GET and DELETE go out with an empty body. Other methods send the JSON object in toJson's
        // default indented form.
        QNetworkReply* reply = FNetwork.sendCustomRequest(
            request, method,
            method == "GET" || method == "DELETE" ? QByteArray() : QJsonDocument(body).toJson());
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The limit is a full minute because session creation starts the browser. On timeout, an
        // unfinished or empty reply parses to an empty object.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return answer;
    }

    quint16 FPort = 0;
    QProcess FDriver;
    QNetworkAccessManager FNetwork;
    QString FSession;
    QString FFailure;
};
