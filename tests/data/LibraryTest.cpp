/*
 * Tests the making of a new song library, both through LibraryCreator and through the init
 * command-line tool. The first test opens a fresh library in the data module and checks its sample
 * songs, settings, media folders and Bible database. The other tests cover replacing an existing
 * song database only when forced, reading the configuration file, and the tool's help and refusal
 * to overwrite. The tool is started as a separate process with its configuration folder redirected
 * into a temporary folder.
 */
#include "data/ConnectionConfig.h"
#include "data/TConnection.h"
#include "data/TDM1.h"
#include "data/TQuery.h"
#include "platform/Exception.h"
#include "tests/support/ScriptedServices.h"
#include "tools/LibraryCreator.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The path of the init tool, taken from the QM_INIT_TOOL macro.
QString initTool() {
    return QStringLiteral(QM_INIT_TOOL);
}

} // namespace

// The configuration path lies two folders deep under the temporary folder. Reading it back below
// shows that those folders are made with the file.
TEST(Library, ANewLibraryOpensWithItsSongsSettingsAndBible) {
    ScriptedServices services;
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config/quiremark/quiremark.conf"));
    const QString songFile =
        LibraryCreator::CreateLibrary(dir.filePath(QStringLiteral("lib")), {false, true, config});

    const QString connectionString = ConnectionConfig::ReadConnectionString(config);
    // The configuration holds the plain SQLite form built from the path that CreateLibrary
    // returns.
    EXPECT_EQ(connectionString, QStringLiteral("DriverID=SQLite;Database=") + songFile);
    // TDM1 takes a function that returns the connection string. DataModuleCreate then opens the
    // library and reads its settings.
    TDM1 dm([connectionString] { return connectionString; });
    dm.DataModuleCreate();
    EXPECT_GE(dm.SongQuery->RecordCount(), 8);
    EXPECT_EQ(dm.DefaultBackground(), QStringLiteral("SYSIMAGEImage4"));
    EXPECT_EQ(dm.DataLocation(), dir.filePath(QStringLiteral("lib/Resources")));
    EXPECT_TRUE(dm.ShowCopyright());
    // The default when no CRSIZE row exists is 12, so this 4 comes from a row the new library
    // stores.
    EXPECT_EQ(dm.CopyrightSize(), 4) << "a new library's copyright line leaves the words their room";
    // The active style is Windows, the same style that stays in place when a stored theme cannot
    // be found.
    EXPECT_EQ(services.Styles.ActiveStyle(), QStringLiteral("Windows"));
    EXPECT_TRUE(services.Messages.Errors.isEmpty());

    // Every song has marked sections, an author and a copyright notice; the next key follows the last song.
    for (dm.SongQuery->First(); !dm.SongQuery->Eof(); dm.SongQuery->Next()) {
        EXPECT_TRUE(dm.SongQuery->FieldByName(QStringLiteral("Verses"))
                        .AsString()
                        .startsWith(QStringLiteral("Verse 1\n")));
        EXPECT_FALSE(dm.SongQuery->FieldByName(QStringLiteral("Author")).AsString().isEmpty());
        EXPECT_EQ(dm.SongQuery->FieldByName(QStringLiteral("Copyright")).AsString(),
                  QStringLiteral("Public Domain"));
    }
    // Append gives the new row its key from the key counter. Cancel then drops the row, so the
    // song list stays as created.
    dm.SongQuery->Append();
    EXPECT_EQ(dm.SongQuery->FieldByName(QStringLiteral("ID")).AsInteger(), dm.SongQuery->RecordCount());
    dm.SongQuery->Cancel();

    // The creator makes these folders under the data location it stores.
    for (const char* sub : {"Audio", "Video", "PowerPoint", "Bibles"})
        EXPECT_TRUE(QDir(dm.DataLocation() + u'/' + QLatin1String(sub)).exists()) << sub;
    const QString bible =
        QStringLiteral("DriverID=SQLite;Database=") + dm.DataLocation() + QStringLiteral("/Bibles/KJV.db");
    // The Bible connection has to be given this file's string and opened before the three Bible
    // queries can open on it.
    dm.BibleConnection->SetConnectionString(bible);
    dm.BibleConnection->Open(true);
    for (TQuery* query : {dm.BibleQuery, dm.BookQuery, dm.VerseQuery})
        EXPECT_NO_THROW(query->Open()) << query->objectName().toStdString();
    EXPECT_EQ(dm.BookQuery->FieldByName(QStringLiteral("Description")).AsString(), QStringLiteral("Genesis"));
    EXPECT_TRUE(dm.VerseQuery->Locate(QStringLiteral("Content"),
                                      QStringLiteral("The LORD is my shepherd; I shall not want.")));
}

// The first option forces replacement. With it false, a second CreateLibrary on the same folder
// must throw.
TEST(Library, AnExistingSongDatabaseIsReplacedOnlyWhenForced) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("q.conf"));
    const QString songFile = LibraryCreator::CreateLibrary(dir.path(), {false, false, config, false});
    EXPECT_FALSE(QFile::exists(config)) << "no configuration was asked for";
    QFile(songFile).open(QIODevice::Append);
    // The size taken here is compared after the refused call, to show that the file was left as it
    // was.
    const auto size = QFileInfo(songFile).size();
    EXPECT_THROW(LibraryCreator::CreateLibrary(dir.path(), {false, false, config, false}), Exception);
    EXPECT_EQ(QFileInfo(songFile).size(), size);
    // Forcing replaces the database without an error. The check that follows shows that no file
    // with the .new suffix is left beside it.
    EXPECT_NO_THROW(LibraryCreator::CreateLibrary(dir.path(), {true, false, config, false}));
    EXPECT_FALSE(QFile::exists(songFile + QStringLiteral(".new")));
}

// A missing configuration file reads as an empty string, not as an error.
TEST(Library, TheConfigurationReadsHandWrittenValuesAndMissingFilesAsEmpty) {
    QTemporaryDir dir;
    EXPECT_EQ(ConnectionConfig::ReadConnectionString(dir.filePath(QStringLiteral("none.conf"))), QString());
    const QString path = dir.filePath(QStringLiteral("hand.conf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // A value written by hand in the [General] group, unquoted and holding a comma, must be read
    // back as one whole string.
    file.write("[General]\nConnectionString=DriverID=SQLite;Database=/home/op/songs, old.db\n");
    file.close();
    EXPECT_EQ(ConnectionConfig::ReadConnectionString(path),
              QStringLiteral("DriverID=SQLite;Database=/home/op/songs, old.db"));
    // Overwriting the hand-written file with a path holding ';' and ',' must read back unchanged.
    ConnectionConfig::WriteDatabasePath(QStringLiteral("/a;b, c/songs.db"), path);
    EXPECT_EQ(ConnectionConfig::ReadConnectionString(path),
              QStringLiteral("DriverID=SQLite;Database=/a;b, c/songs.db"));
}

// All three runs share one environment. The first run must create the configuration, and the
// second run on the same folder must then fail.
TEST(Library, TheInitCommandExplainsItselfAndRefusesToOverwrite) {
    QTemporaryDir dir;
    QProcess init;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With XDG_CONFIG_HOME pointed into the temporary folder, the tool writes its configuration
    // there, away from the user's own.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    init.setProcessEnvironment(env);

    init.start(initTool(), {QStringLiteral("--help")});
    ASSERT_TRUE(init.waitForFinished(30000));
    EXPECT_EQ(init.exitCode(), 0);
    EXPECT_TRUE(init.readAllStandardOutput().contains("--force"));

    // This first real run makes the library in lib and writes config/quiremark/quiremark.conf.
    init.start(initTool(), {dir.filePath(QStringLiteral("lib"))});
    ASSERT_TRUE(init.waitForFinished(30000));
    EXPECT_EQ(init.exitCode(), 0) << init.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("config/quiremark/quiremark.conf"))));

    // The same folder again: the tool exits non-zero and says the library already exists.
    init.start(initTool(), {dir.filePath(QStringLiteral("lib"))});
    ASSERT_TRUE(init.waitForFinished(30000));
    EXPECT_NE(init.exitCode(), 0);
    EXPECT_TRUE(init.readAllStandardError().contains("already exists"));
}
