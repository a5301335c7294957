/*
 * Turns the [Remote] settings into a running RemoteServer or an explanation for the operator.
 * Apply starts over on every call. It drops the old server and reads the options. It stops with a
 * status when the remote is off, when the options name a problem, or when Start throws. Only a
 * server that started is kept, after it is set to watch the schedule list's model. SetStatus
 * stores the text for Status() and emits StatusChanged, which a settings box can follow.
 */
#include "app/RemoteControl.h"

#include "data/ConnectionConfig.h"
#include "platform/Exception.h"
#include "remote/RemoteServer.h"
#include "schedule/TScheduleList.h"

#include <QAbstractItemModel>
#include <QListWidget>
#include <QNetworkInterface>

namespace {

// The addresses a phone on the same network can reach this computer at: IPv4 first, never loopback.
QStringList localAddresses() {
    QStringList v4, v6;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.isLoopback() || address.isLinkLocal())
            continue;
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            v4 << address.toString();
        else if (address.protocol() == QAbstractSocket::IPv6Protocol)
            v6 << QStringLiteral("[%1]").arg(address.toString());
    }
    return v4 + v6;
}

} // namespace

RemoteControl::RemoteControl(LiveSession& session, TScheduleList& schedule, QString configPath,
                             QObject* parent)
    : QObject(parent), FSession(session), FSchedule(schedule), FConfigPath(std::move(configPath)) {
    setObjectName(QStringLiteral("RemoteControl"));
    FStatus = QStringLiteral("The remote is off.");
}

RemoteControl::~RemoteControl() = default;

void RemoteControl::Apply() {
    // Destroying the previous server first means every early return below leaves Server() null.
    FServer.reset();
    const ConnectionConfig::RemoteOptions options = ConnectionConfig::ReadRemote(FConfigPath);
    if (!options.Enabled) {
        SetStatus(QStringLiteral("The remote is off."));
        return;
    }
    if (const QString problem = options.Problem(); !problem.isEmpty()) {
        SetStatus(QStringLiteral("The remote is not started: %1").arg(problem));
        return;
    }
    auto server = std::make_unique<RemoteServer>(FSession, FSchedule,
                                                 RemoteServer::Options{options.Pin, options.PublicStage});
    try {
        // A failed Start throws; the unstarted server is then freed with the local pointer when
        // Apply returns.
        server->Start(QHostAddress::Any, quint16(options.Port));
    } catch (const Exception& failure) {
        SetStatus(QStringLiteral("The remote is not started. %1").arg(failure.Message()));
        return;
    }
    server->WatchSchedule(*FSchedule.ListBox1->model());
    FServer = std::move(server);
    QStringList addresses;
    for (const QString& host : localAddresses())
        addresses << QStringLiteral("http://%1:%2/").arg(host).arg(options.Port);
    SetStatus(
        addresses.isEmpty()
            ? QStringLiteral("The remote runs on port %1, but this computer has no network address a phone "
                             "can reach.")
                  .arg(options.Port)
            : QStringLiteral("On a phone on the same network open %1 (the stage display: %2stage).")
                  .arg(addresses.join(QStringLiteral(" or ")), addresses.first()));
}

void RemoteControl::SetStatus(const QString& status) {
    FStatus = status;
    emit StatusChanged(status);
}
