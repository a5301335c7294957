/*
 * Makes the fixture's library and a configuration naming it; StartUp then creates the windows
 * through the real start-up, and the destructor frees them only when StartUp ran.
 */
#include "tests/support/AppFixture.h"

#include "app/TMainForm.h"
#include "data/ConnectionConfig.h"
#include "tools/LibraryCreator.h"

#include <QDir>
#include <QTest>

AppFixture::AppFixture(const std::vector<Song>& songs) {
    for (const char* sub : {"Audio", "Video", "PowerPoint", "Bibles"})
        QDir(ResourcesFolder()).mkpath(QLatin1String(sub));
    library = std::make_unique<TestLibrary>(songs, LibraryCreator::DefaultSettings(ResourcesFolder()));
    ConnectionConfig::WriteDatabasePath(library->DatabaseFile(), ConfigPath());
}

AppFixture::~AppFixture() {
    // FStarted keeps a fixture whose test never called StartUp from destroying windows it never
    // made.
    if (FStarted)
        DestroyApplicationWindows();
}

void AppFixture::StartUp() {
    CreateApplicationWindows({ConfigPath(), StateFolder});
    FStarted = true;
}

void AppFixture::ShowMainWindow() {
    MainForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm));
}
