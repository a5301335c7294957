#pragma once

#include <QObject>
#include <QString>
#include <memory>

class LiveSession;
class RemoteServer;
class TScheduleList;

// Runs the remote control and stage server as the installation configuration's [Remote] group says: off
// by default, and nothing listens until it is enabled with a PIN. Applying the group again after the setup
// window changed it stops the server and starts it with the new settings.
class RemoteControl : public QObject {
    Q_OBJECT
public:
    RemoteControl(LiveSession& session, TScheduleList& schedule, QString configPath,
                  QObject* parent = nullptr);
    ~RemoteControl() override;

    // Reads the group and starts, restarts or stops the server; a failure is told in the status.
    void Apply();
    // What the operator is told: where a phone finds the remote, or why it does not run.
    const QString& Status() const { return FStatus; }
    RemoteServer* Server() const { return FServer.get(); }

signals:
    void StatusChanged(const QString& status);

private:
    void SetStatus(const QString& status);

    LiveSession& FSession;
    TScheduleList& FSchedule;
    QString FConfigPath;
    std::unique_ptr<RemoteServer> FServer;
    QString FStatus;
};
