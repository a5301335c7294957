/*
 * Opens the data module on broken or unsuitable SQLite files and connection strings and checks
 * that each is refused with a database error naming the problem and, where there is one, the file.
 * openingError expects creation to throw, then checks that the connection and both queries stayed
 * closed. Several cases also compare the file's bytes before and after, or the scripted style
 * requests, to show a refused file was neither changed nor read for settings.
 */
#include "data/DatabaseError.h"
#include "data/TDM1.h"
#include "tests/support/ScriptedServices.h"
#include "tests/support/TestLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Opens the data module and returns the data layer's message; fails the test when nothing was raised.
QString openingError(const QString& connectionString, TDM1** keep = nullptr) {
    // Created on the heap so that, when keep is given, the caller receives the module and must
    // delete it; otherwise it is deleted here.
    auto* dm = new TDM1([connectionString] { return connectionString; });
    QString message;
    try {
        dm->DataModuleCreate();
        // Reached only if creation did not throw.
        ADD_FAILURE() << "opened " << connectionString.toStdString();
    } catch (const EDatabaseError& error) {
        message = error.Message();
        EXPECT_FALSE(dm->QMConnection->Connected());
        EXPECT_FALSE(dm->SongQuery->Active());
        EXPECT_FALSE(dm->RefQuery->Active());
    }
    if (keep)
        *keep = dm;
    else
        delete dm;
    return message;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // ASSERT_TRUE may only appear in a function returning void; if the open fails, only this
    // helper returns and the test goes on without the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(BadDatabase, AMissingFileIsNamedAndNotCreated) {
    TestLibrary library;
    // The folder nowhere does not exist, so the file cannot be there, and the attempt must not
    // create it.
    const QString missing = library.Folder() + QStringLiteral("/nowhere/songs.db");
    const QString message = openingError(QStringLiteral("DriverID=SQLite;Database=") + missing);
    EXPECT_TRUE(message.contains(missing)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("does not exist"))) << message.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(BadDatabase, AFileThatIsNotADatabaseIsRefusedUnchanged) {
    TestLibrary library;
    const QString notDb = library.Folder() + QStringLiteral("/letter.db");
    // The 48-byte line repeated 50 times gives 2400 bytes, which must read back unchanged after
    // the refusal.
    const QByteArray text = QByteArray("Dear friends, this is a letter and no database.\n").repeated(50);
    writeFile(notDb, text);
    const QString message = openingError(QStringLiteral("DriverID=SQLite;Database=") + notDb);
    EXPECT_TRUE(message.contains(notDb)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("not a database"))) << message.toStdString();
    QFile file(notDb);
    file.open(QIODevice::ReadOnly);
    EXPECT_EQ(file.readAll(), text);
}

TEST(BadDatabase, MissingTablesAndColumnsAreNamed) {
    struct Case {
        const char* Change;
        const char* Expected;
    };
    const Case cases[] = {
        {"drop table QMRef", "has no table QMRef"},
        {"drop table MainSys", "has no table MainSys"},
        {"alter table Songs drop column Background", "lacks the column(s) Background"},
    };
    for (const Case& c : cases) {
        // Each case gets its own services and one-song library, so a dropped table or column
        // affects only that case.
        ScriptedServices services;
        TestLibrary library({TestLibrary::Song("One")});
        library.Exec(QString::fromLatin1(c.Change));
        // Taken after the change and before opening, so the comparison covers only what opening
        // did.
        const QByteArray before = library.FileBytes();
        const QString message = openingError(library.ConnectionString());
        EXPECT_TRUE(message.contains(QLatin1String(c.Expected))) << message.toStdString();
        EXPECT_TRUE(message.contains(library.DatabaseFile())) << message.toStdString();
        EXPECT_EQ(library.FileBytes(), before) << c.Change;
        EXPECT_TRUE(services.Styles.Requested.isEmpty()) << "no setting is read from a refused database";
    }
}

TEST(BadDatabase, ALockedDatabaseIsRefusedWithTheLockNamed) {
    ScriptedServices services;
    TestLibrary library({TestLibrary::Song("One")});
    {
        // A second named connection holds an exclusive lock on the same file, so the module finds
        // it busy.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
        other.setDatabaseName(library.DatabaseFile());
        ASSERT_TRUE(other.open());
        QSqlQuery lock(other);
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        const QString message = openingError(library.ConnectionString());
        EXPECT_TRUE(
            message.endsWith(QStringLiteral(": another program is writing to it. Try again in a moment.")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(library.DatabaseFile())) << message.toStdString();
        // The lock is released and the connection closed inside the block, so other and lock are
        // destroyed before removeDatabase drops the named connection, as Qt requires.
        lock.exec(QStringLiteral("ROLLBACK"));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
}

TEST(BadDatabase, AReadOnlyFileIsRefusedBeforeAnythingIsRead) {
    if (geteuid() == 0) {
        // File permissions do not bind the superuser: run this test again as an ordinary user.
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            GTEST_SKIP() << "no setpriv to drop the superuser's rights";
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Re-runs this test binary under setpriv as nobody with only this test selected; success
        // needs exit code 0 and gtest reporting one passed test.
        child.start(setpriv, {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                              QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                              QStringLiteral(
                                  "--gtest_filter=BadDatabase.AReadOnlyFileIsRefusedBeforeAnythingIsRead")});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }
    ScriptedServices services;
    TestLibrary library({TestLibrary::Song("One")});
    // Owner read only, so the file cannot be opened for writing; the write bit is given back
    // afterwards.
    QFile::setPermissions(library.DatabaseFile(), QFileDevice::ReadOwner);
    const QString message = openingError(library.ConnectionString());
    EXPECT_TRUE(message.endsWith(QStringLiteral(": the file is read-only."))) << message.toStdString();
    QFile::setPermissions(library.DatabaseFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(BadDatabase, ConnectionStringsWithoutAFileOrWithAnotherDriverAreRefused) {
    TestLibrary library;
    struct Case {
        QString ConnectionString;
        const char* Expected;
    };
    // Two strings name no file, one names another driver and one names no driver.
    const Case cases[] = {
        {QStringLiteral("DriverID=SQLite"), "names no database file"},
        {QStringLiteral("DriverID=SQLite;Database="), "names no database file"},
        {QStringLiteral("DriverID=MSSQL;Database=") + library.DatabaseFile(), "only SQLite"},
        {QStringLiteral("Database=") + library.DatabaseFile(), "names no database driver"},
    };
    for (const Case& c : cases) {
        const QString message = openingError(c.ConnectionString);
        EXPECT_TRUE(message.contains(QLatin1String(c.Expected))) << message.toStdString();
    }
    const QString lowerCase = QStringLiteral("driverid=sqlite;database=") + library.DatabaseFile();
    TDM1 dm([lowerCase] { return lowerCase; });
    // Keys and the driver name in lower case are still accepted.
    EXPECT_NO_THROW(dm.DataModuleCreate()) << "names of the pairs are matched without letter case";
}
