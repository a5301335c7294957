#pragma once

#include "app/TMainForm.h"
#include "presentation/LiveSession.h"
#include "presentation/TDisplayScreen.h"
#include "remote/RemoteServer.h"
#include "schedule/TScheduleList.h"
#include "tests/support/AppFixture.h"

#include <QListWidget>
#include <memory>

// The real program with these entries in its schedule, the first one live and the display shown, and a remote
// server over it on a free loopback port with the PIN 2468.
class ServedProgram : public AppFixture {
protected:
    void Serve(const QStringList& entries) {
        StartUp();
        ShowMainWindow();
        for (const QString& entry : entries)
            MainForm->ScheduleList->AppendEntry(entry);
        MainForm->ScheduleList->Select(0);
        Session->OpenSelected(true);
        Session->GoLive();
        DisplayScreen->show();
        server = std::make_unique<RemoteServer>(*Session, *MainForm->ScheduleList,
                                                RemoteServer::Options{QStringLiteral("2468"), false});
        server->WatchSchedule(*MainForm->ScheduleList->ListBox1->model());
        Port = server->Start(QHostAddress::LocalHost, 0);
    }
    void TearDown() override { server.reset(); }

    std::unique_ptr<RemoteServer> server;
    quint16 Port = 0;
};
