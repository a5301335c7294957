/*
 * Tests the song database backups. SongBackup::Run copies a library file into a backups folder
 * beside it, naming the copy from the time it is given, and makes a copy only when the database
 * differs from the newest copy. It keeps the ten copies written most recently and removes stale
 * part files. RunShared does the same for a server's library, writing into a shared folder. Other
 * tests drive TDM1: its StartBackup runs the copy off the user interface thread and reports
 * through TSongBackup::Finished. ScriptedServices records the messages the user would see.
 */
#include "data/SongBackup.h"

#include "data/ConnectionConfig.h"
#include "data/DatabaseError.h"
#include "data/TDM1.h"
#include "data/TQuery.h"
#include "tests/support/PgServer.h"
#include "tests/support/ScriptedServices.h"
#include "tests/support/TestLibrary.h"
#include "tests/support/WaitUntil.h"
#include "tools/LibraryCreator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Zero-padded names, such as "Song 0007", make name order match creation order, and the lyrics are
// repeated twenty times so each song takes real space in the file.
std::vector<Song> songs(int count) {
    std::vector<Song> list;
    for (int i = 0; i < count; ++i)
        list.push_back(TestLibrary::Song(QStringLiteral("Song %1").arg(i, 4, 10, QLatin1Char('0')),
                                         QStringLiteral("VERSE 1\nWords of song %1\n").arg(i).repeated(20)));
    return list;
}

// Every time is a fixed instant plus the given seconds, so copy names can be predicted: at(120) is
// two minutes later, which shows as 093200 in the copy's name.
QDateTime at(int second) {
    return QDateTime(QDate(2026, 12, 13), QTime(9, 30, 0)).addSecs(second);
}

// The names of a song database's songs, read on a connection of the test's own.
QStringList songNames(const QString& file) {
    // QSqlDatabase needs a distinct connection name for each live connection, so each call takes
    // the next number, giving backup-test#1, backup-test#2 and so on.
    static int counter = 0;
    const QString name = QStringLiteral("backup-test#%1").arg(++counter);
    QStringList names;
    {
        // The inner scope destroys the query and the database handle before removeDatabase runs;
        // otherwise Qt would report that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        // The file is opened read-only so that checking a copy or the live file cannot write to
        // it, since other tests compare those files byte for byte.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // A file that cannot be opened yields an empty list, so a missing copy compares as a
        // database with no songs.
        if (db.open()) {
            QSqlQuery query(QStringLiteral("select Name from Songs order by Name"), db);
            while (query.next())
                names << query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return names;
}

// Folders are dropped so lists of copies can be compared by file name alone.
QStringList fileNames(const QStringList& paths) {
    QStringList names;
    for (const QString& path : paths)
        names << QFileInfo(path).fileName();
    return names;
}

QByteArray bytesOf(const QString& file) {
    QFile f(file);
    // A file that cannot be read gives an empty array rather than an error.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(SongBackup, ACopyIsTakenOnlyWhenTheDatabaseChanged) {
    TestLibrary library(songs(3));
    // No copy exists yet, so the first run always copies and names the file from the given time.
    const SongBackup::Result first = SongBackup::Run(library.DatabaseFile(), at(0));
    EXPECT_TRUE(first.Error.isEmpty()) << first.Error.toStdString();
    EXPECT_EQ(first.Copy, library.Folder() + QStringLiteral("/backups/songs-20261213-093000.db"));
    EXPECT_EQ(songNames(first.Copy), songNames(library.DatabaseFile()));

    // An unchanged database gives neither a copy nor an error, which means there was nothing to do
    // rather than a failure.
    const SongBackup::Result unchanged = SongBackup::Run(library.DatabaseFile(), at(60));
    EXPECT_TRUE(unchanged.Copy.isEmpty());
    EXPECT_TRUE(unchanged.Error.isEmpty());

    library.Exec(QStringLiteral("insert into Songs (ID, Name) values (100, 'Zion')"));
    const SongBackup::Result changed = SongBackup::Run(library.DatabaseFile(), at(120));
    EXPECT_EQ(QFileInfo(changed.Copy).fileName(), QStringLiteral("songs-20261213-093200.db"));
    EXPECT_TRUE(songNames(changed.Copy).contains(QStringLiteral("Zion")));
    // The earlier copy is left as it was: a new copy never overwrites an older one.
    EXPECT_FALSE(songNames(first.Copy).contains(QStringLiteral("Zion")));

    // A deleted newest copy is taken again, whatever the note says.
    QFile::remove(changed.Copy);
    // Run compares against the newest copy actually on disk, so once that copy is deleted, an
    // unchanged database is copied again.
    EXPECT_FALSE(SongBackup::Run(library.DatabaseFile(), at(180)).Copy.isEmpty());
}

TEST(SongBackup, TheTenNewestCopiesAreKeptAndNothingElseIsRemoved) {
    TestLibrary library(songs(2));
    QDir().mkpath(SongBackup::Folder(library.DatabaseFile()));
    const QString own = SongBackup::Folder(library.DatabaseFile()) + QStringLiteral("/before-easter.db");
    // This empty file does not follow the songs- naming, so the pruning must leave it alone.
    QFile(own).open(QIODevice::WriteOnly);
    for (int i = 0; i < 12; ++i) {
        // A different NextKey on each pass makes every run see a changed database, so all twelve
        // runs make copies.
        library.Exec(QStringLiteral("update MainSys set NextKey = ?"), {i + 10});
        // Two copies in one second get a second name instead of overwriting each other.
        ASSERT_FALSE(SongBackup::Run(library.DatabaseFile(), at(i / 2 * 2)).Copy.isEmpty());
    }
    // Twelve copies were made and ten are kept, so the pair from second 0 is gone; Copies lists
    // what remains oldest first.
    const QStringList kept = fileNames(SongBackup::Copies(library.DatabaseFile()));
    EXPECT_EQ(kept, (QStringList{"songs-20261213-093002.db", "songs-20261213-093002-2.db",
                                 "songs-20261213-093004.db", "songs-20261213-093004-2.db",
                                 "songs-20261213-093006.db", "songs-20261213-093006-2.db",
                                 "songs-20261213-093008.db", "songs-20261213-093008-2.db",
                                 "songs-20261213-093010.db", "songs-20261213-093010-2.db"}));
    // The suffixed copy counts as newer than its plain twin from the same second.
    EXPECT_EQ(QFileInfo(SongBackup::Newest(library.DatabaseFile())).fileName(),
              QStringLiteral("songs-20261213-093010-2.db"));
    EXPECT_TRUE(QFile::exists(own));
    // No part files remain after the runs.
    EXPECT_TRUE(QDir(SongBackup::Folder(library.DatabaseFile()))
                    .entryList({QStringLiteral("*.part")}, QDir::Files)
                    .isEmpty());
}

// A clock that was once set ahead left copies whose names read as newest: they are still the oldest copies.
TEST(SongBackup, CopiesAreAgedByWhenTheyWereWrittenAndLeftoverPartsGo) {
    TestLibrary library(songs(2));
    const QString folder = SongBackup::Folder(library.DatabaseFile());
    QDir().mkpath(folder);
    // Three days back makes these files old enough to count as leftovers, unlike the part file
    // touched with the current time.
    const QDateTime longAgo = QDateTime::currentDateTime().addDays(-3);
    const auto touch = [&](const QString& name, const QDateTime& when) {
        QFile file(folder + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.flush(); // a write at the close would make the file new again
        // setFileTime works on the open file and may be unsupported on some file systems, so its
        // result is checked.
        EXPECT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    };
    for (int i = 0; i < 10; ++i)
        touch(QStringLiteral("songs-20300101-0000%1.db").arg(i, 2, 10, QLatin1Char('0')), longAgo.addSecs(i));
    // A stale part of our naming and its journal: both should be removed.
    touch(QStringLiteral("songs-20261212-080000.db.part"), longAgo);
    touch(QStringLiteral("songs-20261212-080000.db.part-journal"), longAgo);
    touch(QStringLiteral("songs-20261213-093000-2.db.part"), QDateTime::currentDateTime());
    // A stale part not of our naming: it should stay.
    touch(QStringLiteral("sermon.db.part"), longAgo);

    // The run's own copy makes eleven, so the one written earliest must go.
    const SongBackup::Result made = SongBackup::Run(library.DatabaseFile(), at(0));
    ASSERT_FALSE(made.Copy.isEmpty()) << made.Error.toStdString();
    EXPECT_TRUE(QFile::exists(made.Copy));
    // The new copy's name sorts before the ten planted names, so Newest must be choosing by write
    // time, not by name.
    EXPECT_EQ(SongBackup::Newest(library.DatabaseFile()), made.Copy);
    const QStringList kept = fileNames(SongBackup::Copies(library.DatabaseFile()));
    EXPECT_EQ(kept.size(), SongBackup::KeptCopies);
    EXPECT_FALSE(kept.contains(QStringLiteral("songs-20300101-000000.db"))); // the oldest written went
    EXPECT_TRUE(kept.contains(QStringLiteral("songs-20300101-000009.db")));

    // The next start sees an unchanged database and takes no copy: the new copy is recognised as the newest.
    EXPECT_TRUE(SongBackup::Run(library.DatabaseFile(), at(60)).Copy.isEmpty());

    // The pattern "*.part*" also matches the -journal file, so the check proves that the journal
    // went as well.
    const QStringList parts = QDir(folder).entryList({QStringLiteral("*.part*")}, QDir::Files, QDir::Name);
    // Only a part still being written (by another program on the library) and files not of our naming stay.
    EXPECT_EQ(parts, (QStringList{"sermon.db.part", "songs-20261213-093000-2.db.part"}));
}

// Changes the program posted sit in the write-ahead log until SQLite moves them into the file: they count.
TEST(SongBackup, ChangesStillInTheLogAreBackedUpOffTheUserInterfaceThread) {
    ScriptedServices services;
    TestLibrary library(songs(5));
    const QString connection = library.ConnectionString();
    // TDM1 takes a function that returns the connection string, not the string itself.
    TDM1 dm([connection] { return connection; });
    dm.DataModuleCreate();
    // The spy is attached before StartBackup so a quick Finished signal cannot be missed.
    QSignalSpy finished(dm.Backup, &TSongBackup::Finished);
    dm.StartBackup();
    ASSERT_TRUE(finished.wait(10000));
    // Finished carries a SongBackup::Result inside a QVariant.
    const QString first = finished.takeFirst().at(0).value<SongBackup::Result>().Copy;
    ASSERT_FALSE(first.isEmpty());

    dm.SongQuery->Append();
    dm.SongQuery->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Written at the service"));
    // The row is posted through the data module's own connection, so until a checkpoint it lives
    // only in the -wal file.
    dm.SongQuery->Post();
    // If the log were already empty here, the test could not show that changes still in the log
    // are copied.
    ASSERT_GT(QFileInfo(library.DatabaseFile() + QStringLiteral("-wal")).size(), 0);
    const SongBackup::Result second =
        SongBackup::Run(library.DatabaseFile(), QDateTime::currentDateTime().addSecs(5));
    ASSERT_FALSE(second.Copy.isEmpty()) << second.Error.toStdString();
    // The new row is in the copy, so the backup includes what was only in the log and not yet in
    // the main file.
    EXPECT_TRUE(songNames(second.Copy).contains(QStringLiteral("Written at the service")));
    EXPECT_TRUE(services.Messages.Shown.isEmpty());
    EXPECT_TRUE(services.Messages.Errors.isEmpty());
}

TEST(SongBackup, AFailedBackupIsReportedOnceAndLeavesTheDatabaseAlone) {
    ScriptedServices services;
    TestLibrary library(songs(4));
    // A file where the folder should be: the folder cannot be made.
    QFile blocker(SongBackup::Folder(library.DatabaseFile()));
    // Creating a plain file at the folder's path makes creating the folder fail.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The database bytes are kept to prove that the failed backup did not touch the database.
    const QByteArray before = library.FileBytes();
    const QString connection = library.ConnectionString();
    TDM1 dm([connection] { return connection; });
    dm.DataModuleCreate();
    QSignalSpy finished(dm.Backup, &TSongBackup::Finished);
    dm.StartBackup();
    ASSERT_TRUE(finished.wait(10000));
    // Exactly one message appears, through Shown and not Errors, even though the backup ran on
    // another thread.
    ASSERT_EQ(services.Messages.Shown.size(), 1);
    EXPECT_EQ(
        services.Messages.Shown.first(),
        QStringLiteral("The songs could not be backed up to %1: the folder cannot be created. The songs "
                       "themselves are unchanged.")
            .arg(SongBackup::Folder(library.DatabaseFile())));
    EXPECT_TRUE(services.Messages.Errors.isEmpty());
    // The module stays open with all four songs: a failed backup does not close the library.
    EXPECT_TRUE(dm.SongQuery->Active());
    EXPECT_EQ(dm.SongQuery->RecordCount(), 4);
    // The connection is closed before comparing bytes, so the file is compared with no connection
    // of the module still open on it.
    dm.QMConnection->Close();
    EXPECT_EQ(library.FileBytes(), before);
}

TEST(SongBackup, ADamagedDatabaseNamesTheNewestCopy) {
    struct Case {
        const char* Damage;
        const char* DriverText;
    };
    // Each case pairs a kind of damage with the SQLite error text it should produce.
    const Case cases[] = {{"header", "file is not a database"},
                          {"pages", "database disk image is malformed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Damage);
        ScriptedServices services;
        // Three hundred songs make the file run well past its fourth page, so there are pages left
        // to overwrite.
        TestLibrary library(songs(300));
        // The copy is taken before the damage, so the error message can point to an intact copy.
        const QString copy = SongBackup::Run(library.DatabaseFile(), at(0)).Copy;
        ASSERT_FALSE(copy.isEmpty());
        QFile file(library.DatabaseFile());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        if (QByteArray(c.Damage) == "header") {
            // SQLite's file header is the first 100 bytes, so this corrupts the header.
            file.write(QByteArray(100, 'x'));
        } else {
            // Every page after the first few is overwritten: the song table can no longer be read.
            file.seek(4 * 4096);
            // This assumes 4096-byte pages and fills everything from the fifth page to the end
            // with the same byte.
            file.write(QByteArray(file.size() - 4 * 4096, '\x5a'));
        }
        file.close();
        const QByteArray damaged = library.FileBytes();

        const QString connection = library.ConnectionString();
        TDM1 dm([connection] { return connection; });
        QString message;
        try {
            // DataModuleCreate reports the failure to open by throwing EDatabaseError.
            dm.DataModuleCreate();
        } catch (const EDatabaseError& error) {
            message = error.Message();
        }
        // The driver's own text is kept, and the restore advice is added after it.
        EXPECT_TRUE(message.contains(QLatin1String(c.DriverText))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(
            QStringLiteral("\n\nThe newest backup of the songs is %1. To use it, close the program, move the "
                           "damaged file aside and copy the backup over %2.")
                .arg(copy, library.DatabaseFile())))
            << message.toStdString();
        // Nothing was restored: the damaged file and the copy are as they were.
        dm.QMConnection->Close();
        EXPECT_EQ(library.FileBytes(), damaged);
        // Exactly one copy remains, so the failed open took no new backup.
        EXPECT_EQ(SongBackup::Copies(library.DatabaseFile()), QStringList{copy});
    }
}

TEST(SongBackup, AnotherErrorGetsNoRestoreAdvice) {
    TestLibrary library(songs(1));
    // A copy exists, so restore advice could be given; the test checks that it is not.
    SongBackup::Run(library.DatabaseFile(), at(0));
    // Dropping a table leaves the file readable but the schema wrong, which is not damage.
    library.Exec(QStringLiteral("drop table QMRef"));
    const QString connection = library.ConnectionString();
    TDM1 dm([connection] { return connection; });
    try {
        dm.DataModuleCreate();
        // Reaching this line means the library opened despite the missing table.
        ADD_FAILURE() << "opened";
    } catch (const EDatabaseError& error) {
        EXPECT_FALSE(error.Message().contains(QLatin1String("newest backup")))
            << error.Message().toStdString();
    }
}

// Replacing a library removes the old database's log and index too: SQLite would apply them to the new file.
TEST(SongBackup, ReplacingALibraryLeavesNoLogOfTheOldDatabase) {
    ScriptedServices services;
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("quiremark.conf"));
    const QString songFile =
        LibraryCreator::CreateLibrary(dir.filePath(QStringLiteral("lib")), {false, true, config, false});
    const QString log = songFile + QStringLiteral("-wal");
    {
        // A log holding changes, left behind as by a program that ended without closing the database.
        const QString connection = ConnectionConfig::ConnectionStringFor(songFile);
        TDM1 dm([connection] { return connection; });
        dm.DataModuleCreate();
        dm.SongQuery->Append();
        dm.SongQuery->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Only in the old log"));
        dm.SongQuery->Post();
        // The log and the shared-memory index are copied while the connection is still open,
        // because closing it at the end of the scope can fold the log into the file and delete it.
        ASSERT_TRUE(QFile::copy(log, log + QStringLiteral(".kept")));
        ASSERT_TRUE(QFile::copy(songFile + QStringLiteral("-shm"), songFile + QStringLiteral("-shm.kept")));
    }
    QFile::remove(log);
    QFile::remove(songFile + QStringLiteral("-shm"));
    // Putting the kept files back leaves the state of a program that ended without closing the
    // database.
    ASSERT_TRUE(QFile::rename(log + QStringLiteral(".kept"), log));
    ASSERT_TRUE(QFile::rename(songFile + QStringLiteral("-shm.kept"), songFile + QStringLiteral("-shm")));

    LibraryCreator::CreateLibrary(dir.filePath(QStringLiteral("lib")), {true, true, config, false});
    EXPECT_FALSE(QFile::exists(log));
    EXPECT_FALSE(QFile::exists(songFile + QStringLiteral("-shm")));
    const QStringList names = songNames(songFile);
    // The new library comes with its own songs, and none come from the old log.
    EXPECT_GE(names.size(), 8);
    EXPECT_FALSE(names.contains(QStringLiteral("Only in the old log")));
}

TEST(SongBackup, RewritingTheConfigurationKeepsOtherSections) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("quiremark.conf"));
    {
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Other keys in General and the other sections, including a value that contains ";" and a
        // space, must come back unchanged.
        file.write("[General]\nConnectionString=DriverID=SQLite;Database=/old/songs.db\nOperator=Sam\n\n"
                   "[Projector]\nModel=BX-200; lamp 2\nHours=1200\n\n[Zeta]\nKey=value\n");
    }
    // Only the Database part of the connection string changes.
    ConnectionConfig::WriteDatabasePath(QStringLiteral("/new/songs.db"), config);
    EXPECT_EQ(ConnectionConfig::ReadConnectionString(config),
              QStringLiteral("DriverID=SQLite;Database=/new/songs.db"));
    // The Projector keys come back in alphabetical order, so this check covers contents, not the
    // original key order.
    EXPECT_EQ(
        QString::fromUtf8(bytesOf(config)),
        QStringLiteral("[General]\nConnectionString=DriverID=SQLite;Database=/new/songs.db\nOperator=Sam\n\n"
                       "[Projector]\nHours=1200\nModel=BX-200; lamp 2\n\n[Zeta]\nKey=value\n"));
}

TEST(SongBackup, AServersLibraryIsCopiedIntoAPlainFileBesideTheDataFolder) {
    QTemporaryDir home;
    TestLibrary file(songs(3));
    PgLibrary server(file.DatabaseFile());
    // The shared folder is a sibling of the data folder: lib/Resources gives lib/backups.
    const QString folder = SongBackup::SharedFolder(home.filePath(QStringLiteral("lib/Resources")));
    EXPECT_EQ(folder, home.filePath(QStringLiteral("lib/backups")));

    // The server's library is written as a plain SQLite file, so songNames can read it like any
    // other copy.
    const SongBackup::Result first = SongBackup::RunShared(server.ConnectionString(), folder, at(0));
    ASSERT_TRUE(first.Error.isEmpty()) << first.Error.toStdString();
    EXPECT_EQ(first.Copy, folder + QStringLiteral("/songs-20261213-093000.db"));
    EXPECT_EQ(songNames(first.Copy), songNames(file.DatabaseFile()));
    EXPECT_FALSE(QFile::exists(first.Copy + QStringLiteral(".part")));

    EXPECT_TRUE(SongBackup::RunShared(server.ConnectionString(), folder, at(60)).Copy.isEmpty())
        << "nothing changed since the newest copy";
    // A change outside Songs also counts as a change.
    server.Exec(QStringLiteral("update QMRef set ReferenceValue = 'changed' where RefCode = 'CCLIACCESS'"));
    EXPECT_FALSE(SongBackup::RunShared(server.ConnectionString(), folder, at(120)).Copy.isEmpty());
    // Copies finds the copies through a database path in lib, even though no file lies at that
    // path.
    EXPECT_EQ(fileNames(SongBackup::Copies(home.filePath(QStringLiteral("lib/songs.db")))),
              (QStringList{"songs-20261213-093000.db", "songs-20261213-093200.db"}));

    // The program's start-up backup of a server's library goes there as well.
    ScriptedServices services;
    // PROGRAMDATA points the module at lib/Resources, so its start-up copy lands in lib/backups.
    server.Exec(QStringLiteral("update QMRef set ReferenceValue = ? where RefCode = 'PROGRAMDATA'"),
                {home.filePath(QStringLiteral("lib/Resources"))});
    server.Exec(QStringLiteral("update Songs set Name = 'Changed' where ID = 1"));
    TDM1 dm([&server] { return server.ConnectionString(); });
    dm.DataModuleCreate();
    QSignalSpy finished(dm.Backup, &TSongBackup::Finished);
    dm.StartBackup();
    ASSERT_TRUE(finished.wait(10000));
    const auto result = finished.first().first().value<SongBackup::Result>();
    EXPECT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
    EXPECT_TRUE(songNames(result.Copy).contains(QStringLiteral("Changed")));
    EXPECT_EQ(QFileInfo(result.Copy).absolutePath(), folder);

    // Port 1 on the local host cannot be reached; the error names the database and the host:port.
    const SongBackup::Result away = SongBackup::RunShared(
        QStringLiteral("DriverID=PG;Server=127.0.0.1;Port=1;Database=none"), folder, at(180));
    EXPECT_TRUE(away.Copy.isEmpty());
    EXPECT_TRUE(away.Error.contains(QStringLiteral("\"none\" on 127.0.0.1:1"))) << away.Error.toStdString();
}

// The server goes away just as the start-up copy is taken: one message, the library's loss, and the copy is
// taken once the program has reconnected.
TEST(SongBackup, AServersLibraryAwayAtTheStartUpCopyIsSaidOnceAndCopiedWhenBack) {
    QTemporaryDir home;
    TestLibrary file(songs(2));
    PgLibrary server(file.DatabaseFile());
    server.Exec(QStringLiteral("update QMRef set ReferenceValue = ? where RefCode = 'PROGRAMDATA'"),
                {home.filePath(QStringLiteral("lib/Resources"))});
    ScriptedServices services;
    TDM1 dm([&server] { return server.ConnectionString(); });
    dm.DataModuleCreate();
    QSignalSpy finished(dm.Backup, &TSongBackup::Finished);

    // The server stops after the module has opened but before the start-up copy.
    PgServer::Shared().Stop();
    dm.StartBackup();
    ASSERT_TRUE(finished.wait(10000));
    // The failure reaches Finished as a Result with an error.
    EXPECT_FALSE(finished.first().first().value<SongBackup::Result>().Error.isEmpty());
    // The condition never becomes true, so this only waits 100 ms, giving any second message time
    // to arrive.
    WaitUntil([] { return false; }, 100);
    ASSERT_EQ(services.Messages.Shown.size(), 1) << services.Messages.Shown.join(u'\n').toStdString();
    EXPECT_TRUE(services.Messages.Shown.first().contains(QStringLiteral("cannot be reached")));
    // The module now reports the library as out of reach.
    EXPECT_FALSE(dm.LibraryReachable());

    PgServer::Shared().Start();
    // Up to three reconnect intervals plus a margin are allowed for the module to reconnect and
    // then copy.
    ASSERT_TRUE(finished.wait(3 * TDM1::ReconnectIntervalMs + 10000));
    // The last Finished signal holds the copy taken after reconnecting.
    const auto copied = finished.last().first().value<SongBackup::Result>();
    EXPECT_TRUE(copied.Error.isEmpty()) << copied.Error.toStdString();
    EXPECT_EQ(songNames(copied.Copy), songNames(file.DatabaseFile()));
    // Reconnecting and copying add no further messages.
    EXPECT_EQ(services.Messages.Shown.size(), 1);
    EXPECT_TRUE(services.Messages.Errors.isEmpty());
}
