#pragma once

#include <QAbstractHttpServer>
#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QHttpServerResponder>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QTimer>
#include <memory>

class LiveSession;
class QAbstractItemModel;
class QWebSocket;
class ScheduleAccess;

// The remote control and the stage display, served over the local network: two pages and a small JSON API
// over the live session. Every command runs the session's own command on the user-interface thread, so the
// main window, the display and the pages never disagree; every change of the session is sent at once to the
// pages connected over a WebSocket. Nothing here reaches the song database or any file.
class RemoteServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    struct Options {
        QString Pin;              // 4 to 8 digits
        bool PublicStage = false; // the stage page and its state without logging in
    };
    static constexpr qsizetype MaxBody = 64 * 1024;
    static constexpr int MaxWrongPins = 5;
    static constexpr int LockedSeconds = 60;

    RemoteServer(LiveSession& session, ScheduleAccess& schedule, Options options, QObject* parent = nullptr);
    ~RemoteServer() override;

    // Listens on the address and port (0: any free one) and gives the port; throws Exception with a plain
    // reason when it cannot.
    quint16 Start(const QHostAddress& address, quint16 port);
    // Sends the state whenever the schedule's entries (rows of this model) change.
    void WatchSchedule(const QAbstractItemModel& entries);
    int PagesConnected() const { return int(FPages.size()); }

signals:
    // A state was sent to the connected pages.
    void StateSent();

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Reply {
        QHttpServerResponder::StatusCode Status = QHttpServerResponder::StatusCode::Ok;
        QByteArray Type;
        QByteArray Body;
        QByteArray Cookie;
    };
    static bool IsUpgrade(const QHttpServerRequest& request);
    Reply Route(const QHttpServerRequest& request);
    Reply Page(const QString& resource) const;
    Reply Login(const QHttpServerRequest& request);
    Reply Command(const QString& path, const QJsonObject& body);
    bool HasSession(const QByteArray& cookieHeader) const;
    bool StageIsPublic(const QString& path) const;
    QJsonObject State() const;
    void PageConnected();
    void SendSoon();
    void Send();

    LiveSession& FSession;
    ScheduleAccess& FSchedule;
    Options FOptions;
    QSet<QByteArray> FSessions;
    struct Attempts {
        int Wrong = 0;
        QDateTime LockedUntil;
    };
    QHash<QHostAddress, Attempts> FAttempts;
    QList<QWebSocket*> FPages;
    QTimer FSend;
    QDateTime FServiceStart;
    quint64 FVersion = 0; // changes of the session and the schedule so far
};
