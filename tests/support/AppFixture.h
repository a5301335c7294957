#pragma once

#include "app/Startup.h"
#include "tests/support/ScriptedServices.h"
#include "tests/support/TestLibrary.h"
#include "tests/support/WaitUntil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Creates every window through the real start-up against a library of its own, with scripted platform
// services, and frees them afterwards.
class AppFixture : public ::testing::Test {
protected:
    // The library's resources folder with its four subfolders, and a configuration pointing at the library.
    explicit AppFixture(const std::vector<Song>& songs = {TestLibrary::Song("Amazing Grace")});
    ~AppFixture() override;

    void StartUp();
    // Shows the main window as the message loop would, running its show handler.
    void ShowMainWindow();
    // Inside a folder of its own, as in a library: what goes beside it (a server library's backups) stays
    // there.
    QString ResourcesFolder() const { return FResources.filePath(QStringLiteral("Resources")); }
    QString ConfigPath() const { return FConfig.filePath(QStringLiteral("quiremark.conf")); }

    ScriptedServices services;
    std::unique_ptr<TestLibrary> library;
    // Where StartUp keeps the schedule for recovery; empty: it is not kept.
    QString StateFolder;

private:
    QTemporaryDir FResources;
    QTemporaryDir FConfig;
    bool FStarted = false;
};
