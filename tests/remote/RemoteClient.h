/*
 * Sends HTTP requests to a loopback port and gives each reply back as an Answer holding its
 * status, raw body, parsed JSON, Set-Cookie and Content-Type. Each call blocks in a local event
 * loop until the reply finishes or ten seconds pass. The one network manager's cookie jar carries
 * cookies from earlier replies into later requests and into CookieHeader.
 */
#pragma once

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

// A client of the remote's API over loopback, as a phone's page would be: it keeps the session cookie.
class RemoteClient {
public:
    struct Answer {
        int Status = 0;
        QJsonObject Json;
        QByteArray Body;
        QByteArray Cookie;
        QByteArray Type;
    };
    explicit RemoteClient(quint16 port) : FBase(QStringLiteral("http://127.0.0.1:%1").arg(port)) {}

    // The nested loop keeps the thread's events running, so a server in the same thread can
    // answer. If the ten seconds run out first, the reply is read as it stands, and with no
    // response Status is 0.
    Answer Send(const QByteArray& method, const QString& path, const QByteArray& body = {}) {
        QNetworkRequest request(QUrl(FBase + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply* reply = FNetwork.sendCustomRequest(request, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        Answer answer;
        answer.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.Body = reply->readAll();
        // A body that is not a JSON object leaves Json empty, while Body still holds it.
        answer.Json = QJsonDocument::fromJson(answer.Body).object();
        answer.Cookie = reply->rawHeader("Set-Cookie");
        answer.Type = reply->rawHeader("Content-Type");
        reply->deleteLater();
        return answer;
    }
    Answer Post(const QString& path, const QJsonObject& body = {}) {
        return Send("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact));
    }
    Answer Get(const QString& path) { return Send("GET", path); }
    Answer LogIn(const QString& pin) {
        return Post(QStringLiteral("/api/login"), {{QStringLiteral("pin"), pin}});
    }
    // The cookie header a page of this client sends.
    QByteArray CookieHeader() const {
        // Joins name=value pairs with "; ". For example, cookies a=1 and b=2 give "a=1; b=2". The
        // result is empty when the jar has nothing for the base URL.
        QByteArray header;
        for (const QNetworkCookie& cookie : FNetwork.cookieJar()->cookiesForUrl(QUrl(FBase)))
            header += (header.isEmpty() ? "" : "; ") + cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
        return header;
    }
    QString Base() const { return FBase; }

private:
    QString FBase;
    QNetworkAccessManager FNetwork;
};
