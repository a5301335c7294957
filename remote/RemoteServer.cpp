/*
 * Serves the remote and stage pages and a JSON API over the live session through
 * QAbstractHttpServer. handleRequest sends each plain request to Route, which checks size, path,
 * method and the session cookie before Login, Command or the alert code runs, and every answer is
 * written with the same headers. A WebSocket upgrade to /api/events is accepted only with a known
 * session or a public stage; PageConnected then keeps the page in FPages. Session signals and
 * schedule model changes all go through SendSoon, which counts them in FVersion and starts a
 * zero-delay single-shot timer, so Send pushes one state to every page once the current burst of
 * changes is over.
 */
#include "remote/RemoteServer.h"

#include "platform/Exception.h"
#include "presentation/LiveSession.h"
#include "remote/RemoteState.h"
#include "schedule/ScheduleAccess.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QWebSocket>

namespace {

using Status = QHttpServerResponder::StatusCode;
using Method = QHttpServerRequest::Method;

const QByteArray Json = QByteArrayLiteral("application/json");
// The only cookie read back: sessionOf looks for this name, and Login sets it.
const QByteArray CookieName = QByteArrayLiteral("qm_session");

// Every error reply shares this compact body, e.g. {"error":"Not found."}.
QByteArray error(const QString& text) {
    return QJsonDocument(QJsonObject{{QStringLiteral("error"), text}}).toJson(QJsonDocument::Compact);
}

// Compares every byte whatever the first difference, so the time taken tells nothing about the PIN.
bool sameInConstantTime(const QByteArray& a, const QByteArray& b) {
    const qsizetype length = std::max(a.size(), b.size());
    // A length mismatch alone makes the result false: "12" against "123" gives 2 ^ 3 = 1 here
    // before any byte is compared.
    unsigned difference = unsigned(a.size() ^ b.size());
    for (qsizetype i = 0; i < length; ++i)
        difference |= unsigned(i < a.size() ? uchar(a[i]) : 0) ^ unsigned(i < b.size() ? uchar(b[i]) : 0);
    return difference == 0;
}

// Returns the value after "qm_session=", e.g. "ab12" from "x=1; qm_session=ab12", or an empty
// array when the cookie is absent; the '=' in the test keeps a cookie named "qm_session2" from
// matching.
QByteArray sessionOf(const QByteArray& cookieHeader) {
    for (const QByteArray& part : cookieHeader.split(';')) {
        const QByteArray pair = part.trimmed();
        if (pair.startsWith(CookieName + '='))
            return pair.mid(CookieName.size() + 1);
    }
    return {};
}

// The commands and the methods each path takes.
const QHash<QString, Method>& commands() {
    // Built once; the value is the one method a path takes. Route uses contains for the 404 and
    // value for the 405.
    static const QHash<QString, Method> known{
        {QStringLiteral("/api/live/section"), Method::Post},
        {QStringLiteral("/api/live/next"), Method::Post},
        {QStringLiteral("/api/live/previous"), Method::Post},
        {QStringLiteral("/api/display/black"), Method::Post},
        {QStringLiteral("/api/display/show"), Method::Post},
        {QStringLiteral("/api/preview/open"), Method::Post},
        {QStringLiteral("/api/preview/golive"), Method::Post},
    };
    return known;
}

} // namespace

RemoteServer::RemoteServer(LiveSession& session, ScheduleAccess& schedule, Options options, QObject* parent)
    : QAbstractHttpServer(parent), FSession(session), FSchedule(schedule), FOptions(std::move(options)) {
    setObjectName(QStringLiteral("RemoteServer"));
    FSend.setSingleShot(true);
    FSend.setInterval(0); // every change of one click goes out as one state
    // The timer fires after control returns to the event loop, so every signal sent by one command
    // has already run SendSoon.
    connect(&FSend, &QTimer::timeout, this, [this] { Send(); });
    connect(&session, &LiveSession::PreviewChanged, this, &RemoteServer::SendSoon);
    connect(&session, &LiveSession::LiveChanged, this, &RemoteServer::SendSoon);
    connect(&session, &LiveSession::MediaWentLive, this, &RemoteServer::SendSoon);
    connect(&session, &LiveSession::SectionShown, this, &RemoteServer::SendSoon);
    connect(&session, &LiveSession::ScreenChanged, this, &RemoteServer::SendSoon);
    connect(&session, &LiveSession::AlertChanged, this, &RemoteServer::SendSoon);
    // Only the first entry to go live sets the service start; later entries keep the clock running
    // from it.
    connect(&session, &LiveSession::WentLive, this, [this] {
        if (!FServiceStart.isValid())
            FServiceStart = QDateTime::currentDateTime();
        SendSoon();
    });
    // The signal can bring several pages at once, which is why PageConnected drains the queue in a
    // loop.
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &RemoteServer::PageConnected);
}

RemoteServer::~RemoteServer() {
    // Cutting the page's connections first keeps its disconnected handler from changing FPages
    // while this loop walks it.
    for (QWebSocket* page : std::as_const(FPages)) {
        page->disconnect(this);
        page->abort();
        delete page;
    }
}

quint16 RemoteServer::Start(const QHostAddress& address, quint16 port) {
    auto* server = new QTcpServer(this);
    // The error text is read before the server is deleted, since it comes from that object.
    if (!server->listen(address, port)) {
        const QString reason = server->errorString();
        delete server;
        throw Exception(QStringLiteral("The remote cannot listen on port %1: %2").arg(port).arg(reason));
    }
    bind(server);
    // With port 0 this is the port the system chose, not the one asked for.
    return server->serverPort();
}

void RemoteServer::WatchSchedule(const QAbstractItemModel& entries) {
    // Any change to the rows, a reset or an edit counts as a change of state.
    connect(&entries, &QAbstractItemModel::rowsInserted, this, &RemoteServer::SendSoon);
    connect(&entries, &QAbstractItemModel::rowsRemoved, this, &RemoteServer::SendSoon);
    connect(&entries, &QAbstractItemModel::rowsMoved, this, &RemoteServer::SendSoon);
    connect(&entries, &QAbstractItemModel::modelReset, this, &RemoteServer::SendSoon);
    connect(&entries, &QAbstractItemModel::dataChanged, this, &RemoteServer::SendSoon);
}

// Returning false for an upgrade hands it to missingHandler; every other request is answered here
// and returns true.
bool RemoteServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // A page's WebSocket: the server goes on with the upgrade only when this accepts it without answering.
    if (IsUpgrade(request))
        return request.url().path() == QLatin1String("/api/events") &&
               (FOptions.PublicStage || HasSession(request.value(QByteArrayLiteral("Cookie"))));
    // Reply starts as 200 with empty fields, and each branch below replaces the whole of it.
    Reply reply;
    try {
        reply = Route(request);
    } catch (const Exception& failure) {
        // A command the program refused (a picture it cannot read, say): the operator's window has said so.
        reply = {Status::Conflict, Json, error(failure.Message()), {}};
    } catch (...) {
        // Any other failure gets a fixed message, so nothing of its own text reaches the page.
        reply = {Status::InternalServerError, Json, error(QStringLiteral("The command failed.")), {}};
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(reply.Status);
    responder.writeHeader(QByteArrayLiteral("Content-Type"), reply.Type);
    // The length is counted in bytes of the body as sent.
    responder.writeHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(reply.Body.size()));
    // no-store keeps a browser from showing an older state from its cache.
    responder.writeHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store"));
    responder.writeHeader(QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff"));
    // Only a successful login fills Cookie.
    if (!reply.Cookie.isEmpty())
        responder.writeHeader(QByteArrayLiteral("Set-Cookie"), reply.Cookie);
    responder.writeBody(reply.Body);
    return true;
}

void RemoteServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    // Reached for upgrades that handleRequest refused: /api/events without a session gets 401, any
    // other path 404, both as JSON bodies.
    if (IsUpgrade(request) && request.url().path() == QLatin1String("/api/events"))
        makeResponder(request, socket)
            .write(error(QStringLiteral("Log in with the PIN first.")), Json, Status::Unauthorized);
    else
        makeResponder(request, socket).write(error(QStringLiteral("Not found.")), Json, Status::NotFound);
}

bool RemoteServer::IsUpgrade(const QHttpServerRequest& request) {
    // Compared without case, so "WebSocket" is accepted as well as "websocket".
    return request.value(QByteArrayLiteral("Upgrade"))
               .compare(QByteArrayLiteral("websocket"), Qt::CaseInsensitive) == 0;
}

// The checks run in a fixed order: size, then the two pages, login, unknown path (404), wrong
// method (405), missing session (401) and finally body parsing. So GET /api/live/next gets 405
// even without a login, and an unknown path gets 404 before any session check.
RemoteServer::Reply RemoteServer::Route(const QHttpServerRequest& request) {
    const QString path = request.url().path();
    const Method method = request.method();
    const auto only = [&](Method allowed) { return method == allowed; };
    const Reply wrongMethod{Status::MethodNotAllowed, Json, error(QStringLiteral("Method not allowed.")), {}};
    // MaxBody is 64 KiB; a larger body is refused whatever its path.
    if (request.body().size() > MaxBody)
        return {Status::PayloadTooLarge, Json, error(QStringLiteral("The request is too large.")), {}};

    if (path == QLatin1String("/") || path == QLatin1String("/stage")) {
        if (!only(Method::Get))
            return wrongMethod;
        return Page(path == QLatin1String("/") ? QStringLiteral(":/remote/remote.html")
                                               : QStringLiteral(":/remote/stage.html"));
    }
    if (path == QLatin1String("/api/login"))
        return only(Method::Post) ? Login(request) : wrongMethod;
    const bool state = path == QLatin1String("/api/state");
    const bool alert = path == QLatin1String("/api/alert");
    if (!state && !alert && !commands().contains(path))
        return {Status::NotFound, Json, error(QStringLiteral("Not found.")), {}};
    if (state && !only(Method::Get))
        return wrongMethod;
    if (alert && !only(Method::Post) && !only(Method::Delete))
        return wrongMethod;
    if (!state && !alert && !only(commands().value(path)))
        return wrongMethod;
    // The state is the one API path that a public stage may read without a session; commands and
    // alerts always need one.
    if (!HasSession(request.value(QByteArrayLiteral("Cookie"))) && !(state && FOptions.PublicStage))
        return {Status::Unauthorized, Json, error(QStringLiteral("Log in with the PIN first.")), {}};
    if (state)
        return {Status::Ok, Json, QJsonDocument(State()).toJson(QJsonDocument::Compact), {}};

    QJsonObject body;
    // A missing or all-blank body counts as an empty object, so commands with no arguments such as
    // next need no body at all.
    if (!request.body().trimmed().isEmpty()) {
        QJsonParseError parse;
        const QJsonDocument document = QJsonDocument::fromJson(request.body(), &parse);
        if (parse.error != QJsonParseError::NoError || !document.isObject())
            return {Status::BadRequest, Json, error(QStringLiteral("The body is not a JSON object.")), {}};
        body = document.object();
    }
    if (alert) {
        // DELETE needs no body fields; POST is the only other method that gets here.
        if (only(Method::Delete)) {
            FSession.ClearAlert();
        } else {
            const QJsonValue text = body.value(QStringLiteral("text"));
            const QJsonValue seconds = body.value(QStringLiteral("seconds"));
            // Blank text such as "   " is refused, and seconds must be absent or a number from 0
            // to 86400 (one day).
            if (!text.isString() || text.toString().simplified().isEmpty() ||
                !(seconds.isUndefined() ||
                  (seconds.isDouble() && seconds.toDouble() >= 0 && seconds.toDouble() <= 24 * 3600)))
                return {Status::BadRequest,
                        Json,
                        error(QStringLiteral(
                            "An alert needs a text and a number of seconds (0: until cleared).")),
                        {}};
            // The text is cut to 500 characters; absent seconds give 20.
            FSession.ShowAlert(text.toString().left(500), seconds.isUndefined() ? 20 : seconds.toInt());
        }
        // Alerts answer with the new state, as commands do.
        return {Status::Ok, Json, QJsonDocument(State()).toJson(QJsonDocument::Compact), {}};
    }
    return Command(path, body);
}

RemoteServer::Reply RemoteServer::Page(const QString& resource) const {
    // The pages come from the program's Qt resources; a failed open gives 500.
    QFile page(resource);
    if (!page.open(QIODevice::ReadOnly))
        return {Status::InternalServerError, Json, error(QStringLiteral("The page is missing.")), {}};
    return {Status::Ok, QByteArrayLiteral("text/html; charset=utf-8"), page.readAll(), {}};
}

RemoteServer::Reply RemoteServer::Login(const QHttpServerRequest& request) {
    const QHostAddress from = request.remoteAddress();
    // Attempts are kept per client address; operator[] makes an empty record on a first try.
    Attempts& attempts = FAttempts[from];
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A locked address is turned away before its PIN is even read, so a right PIN does not help
    // until the minute is over.
    if (attempts.LockedUntil.isValid() && now < attempts.LockedUntil)
        return {Status::TooManyRequests,
                Json,
                error(QStringLiteral("Too many wrong PINs: wait a minute and try again.")),
                {}};
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(request.body(), &parse);
    // object() of a document that is not an object is empty, so pin is then undefined and the
    // check below gives 400.
    const QJsonValue pin = document.object().value(QStringLiteral("pin"));
    if (parse.error != QJsonParseError::NoError || !document.isObject() || !pin.isString())
        return {Status::BadRequest, Json, error(QStringLiteral("Send the PIN as {\"pin\": \"1234\"}.")), {}};
    // An empty configured PIN refuses every login.
    if (FOptions.Pin.isEmpty() || !sameInConstantTime(pin.toString().toUtf8(), FOptions.Pin.toUtf8())) {
        // The fifth wrong PIN in a row locks the address for LockedSeconds and starts the count
        // again from zero.
        if (++attempts.Wrong >= MaxWrongPins) {
            attempts.Wrong = 0;
            attempts.LockedUntil = now.addSecs(LockedSeconds);
        }
        return {Status::Unauthorized, Json, error(QStringLiteral("Wrong PIN.")), {}};
    }
    // A right PIN clears the address's count and lock.
    FAttempts.remove(from);
    QByteArray token(16, Qt::Uninitialized);
    // Four 32-bit random values fill the 16 bytes; as hex they make a 32-character token.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(token.data()), token.size() / 4);
    token = token.toHex();
    // Tokens are kept in memory only, so a restart logs every page out.
    FSessions.insert(token);
    return {Status::Ok, Json, QByteArrayLiteral("{\"ok\":true}"),
            CookieName + '=' + token + QByteArrayLiteral("; HttpOnly; SameSite=Strict; Path=/")};
}

RemoteServer::Reply RemoteServer::Command(const QString& path, const QJsonObject& body) {
    // Accepts only a whole number from 0 to count - 1: with count 3, 2 gives 2, while 3, -1, 1.5
    // and "1" all give no value.
    const auto index = [&body](int count) -> std::optional<int> {
        const QJsonValue value = body.value(QStringLiteral("index"));
        if (!value.isDouble() || value.toDouble() != double(value.toInt()) || value.toInt() < 0 ||
            value.toInt() >= count)
            return std::nullopt;
        return value.toInt();
    };
    const Reply badIndex{Status::BadRequest, Json, error(QStringLiteral("No such index.")), {}};
    if (path == QLatin1String("/api/live/section")) {
        // The index counts the live entry's sections.
        const std::optional<int> section = index(int(FSession.LiveSections().size()));
        if (!section)
            return badIndex;
        FSession.ShowSection(*section);
    } else if (path == QLatin1String("/api/live/next")) {
        FSession.NextSection();
    } else if (path == QLatin1String("/api/live/previous")) {
        FSession.PreviousSection();
    } else if (path == QLatin1String("/api/display/black")) {
        FSession.Black();
    } else if (path == QLatin1String("/api/display/show")) {
        FSession.Show();
    } else if (path == QLatin1String("/api/preview/open")) {
        const std::optional<int> row = index(FSchedule.Count());
        if (!row)
            return badIndex;
        // The row reaches the session only through the schedule's selection, so Select has to come
        // first.
        FSchedule.Select(*row);
        FSession.OpenSelected(true);
    } else if (path == QLatin1String("/api/preview/golive")) {
        FSession.GoLiveFromPreview();
    }
    // Every command answers with the state after it ran, version included, which the page can
    // compare with what came over its WebSocket.
    return {Status::Ok, Json, QJsonDocument(State()).toJson(QJsonDocument::Compact), {}};
}

bool RemoteServer::HasSession(const QByteArray& cookieHeader) const {
    const QByteArray token = sessionOf(cookieHeader);
    // An empty token is refused before the set is searched.
    return !token.isEmpty() && FSessions.contains(token);
}

QJsonObject RemoteServer::State() const {
    QJsonObject state = RemoteState::Of(FSession, FSchedule, FServiceStart);
    // The version goes out as a JSON number, which a page reads as a double.
    state.insert(QStringLiteral("version"), double(FVersion));
    return state;
}

void RemoteServer::PageConnected() {
    while (hasPendingWebSocketConnections()) {
        // release() hands the socket over from the unique pointer; setting this as parent ties it
        // to the server's lifetime.
        QWebSocket* page = nextPendingWebSocketConnection().release();
        page->setParent(this);
        const bool events = page->requestUrl().path() == QLatin1String("/api/events");
        // Checked again here on the socket's own request: a refused page is closed with a
        // policy-violation code and its reason, then deleted later.
        if (!events || !(HasSession(page->request().rawHeader("Cookie")) || FOptions.PublicStage)) {
            page->close(QWebSocketProtocol::CloseCodePolicyViolated,
                        events ? QStringLiteral("Log in with the PIN first.") : QStringLiteral("Not found."));
            page->deleteLater();
            continue;
        }
        FPages.append(page);
        // A page that goes away leaves the list at once, so Send never writes to it.
        connect(page, &QWebSocket::disconnected, this, [this, page] {
            FPages.removeAll(page);
            page->deleteLater();
        });
        // Pages only listen; whatever they send is ignored.
        page->sendTextMessage(QString::fromUtf8(QJsonDocument(State()).toJson(QJsonDocument::Compact)));
    }
}

void RemoteServer::SendSoon() {
    // Every change counts, so that a page can tell a late answer from the newer state it already has.
    ++FVersion;
    // Starting only when idle folds many changes into one send: a click that fires LiveChanged and
    // SectionShown adds 2 to FVersion but sends once.
    if (!FPages.isEmpty() && !FSend.isActive())
        FSend.start();
}

void RemoteServer::Send() {
    // Every page may have gone between the timer's start and its timeout.
    if (FPages.isEmpty())
        return;
    // The state is built once and the same text goes to every page.
    const QString state = QString::fromUtf8(QJsonDocument(State()).toJson(QJsonDocument::Compact));
    for (QWebSocket* page : std::as_const(FPages))
        page->sendTextMessage(state);
    emit StateSent();
}
