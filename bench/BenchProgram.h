#pragma once

#include "app/Startup.h"
#include "app/TMainForm.h"
#include "bench/BenchMain.h"
#include "data/ConnectionConfig.h"
#include "presentation/TDisplayScreen.h"
#include "tools/DemoSongs.h"
#include "tools/LibraryCreator.h"

#include <QApplication>
#include <QTemporaryDir>

// The program's windows, started by the real start-up on an empty song library in a folder of its own
// (which is also the resources folder), with the display window at 1920 × 1080. Ended with the benchmark,
// or, when it is kept for the whole run, when the benchmarks finish, before the application object goes.
class BenchProgram {
public:
    BenchProgram() {
        const QString database = Folder.filePath(QStringLiteral("songs.db"));
        LibraryCreator::WriteSongDatabase(database, {}, LibraryCreator::DefaultSettings(Folder.path()));
        const QString config = Folder.filePath(QStringLiteral("quiremark.conf"));
        ConnectionConfig::WriteDatabasePath(database, config);
        CreateApplicationWindows({config});
        MainForm->show();
        DisplayScreen->setGeometry(0, 0, 1920, 1080);
        QApplication::processEvents();
        FTeardown = BenchTeardown::AtEnd([this] { End(); });
    }
    ~BenchProgram() {
        BenchTeardown::Cancel(FTeardown);
        End();
    }
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;

    QTemporaryDir Folder;

private:
    void End() {
        if (FEnded)
            return;
        FEnded = true;
        DestroyApplicationWindows();
    }
    BenchTeardown::Id FTeardown = 0;
    bool FEnded = false;
};
