/*
 * Copies a song library with the init tool from an SQLite file to a PostgreSQL server and back,
 * and compares every row of the three tables before and after. A helper runs the tool in a
 * temporary home. Another helper reads all rows of Songs, MainSys and QMRef as text into one list,
 * so two libraries compare with a single equality. The second test covers a server that already
 * has a library: refusal without --force, no change when a forced copy fails, --no-config, and
 * export to a file that already exists or from a server that is not there.
 */
#include "data/ConnectionConfig.h"
#include "data/TConnection.h"
#include "tests/support/PgServer.h"
#include "tests/support/TestLibrary.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// ExitCode stays -1, with empty outputs, when the tool did not finish in time. The exit code
// assertions then fail.
struct ToolRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// The init command, with its configuration in the folder.
ToolRun init(const QTemporaryDir& home, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QM_INIT_TOOL), arguments);
    // The wait is up to 60 seconds, since the tool may copy a whole library.
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Every row of the library's three tables, each value as text with missing values marked, in key order.
QStringList contents(const QString& connectionString) {
    TConnection connection(QStringLiteral("migration-contents"));
    connection.SetConnectionString(connectionString);
    connection.Open(true);
    QStringList rows;
    // The rows of the three tables are appended one after another. The list length is therefore
    // the song count plus the MainSys rows plus the QMRef rows.
    for (const char* sql :
         {"SELECT ID, Name, Label, Author, Licence, Copyright, Verses, Background FROM Songs "
          "ORDER BY ID",
          "SELECT Code, NextKey FROM MainSys ORDER BY Code",
          "SELECT RefCode, ReferenceValue FROM QMRef ORDER BY RefCode"}) {
        QSqlQuery query(connection.Database());
        EXPECT_TRUE(query.exec(QString::fromLatin1(sql))) << sql;
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << (query.isNull(i) ? QStringLiteral("<null>") : query.value(i).toString());
            // Values are joined with '|' into one string per row.
            rows << values.join(u'|');
        }
    }
    return rows;
}

// The songs carry double quotes, CRLF and blank lines, semicolons, an apostrophe, accented and
// non-Latin characters, and a song with only Name and Verses set. These are texts that quoting or
// encoding faults would change on the way.
std::vector<Song> awkwardSongs() {
    return {{.Name = QStringLiteral("Amazing Grace"),
             .Label = QStringLiteral("CCLI Song # 22025"),
             .Author = QStringLiteral("John Newton"),
             .Licence = QStringLiteral("CCLI Licence # 1234"),
             .Copyright = QStringLiteral("Public Domain"),
             .Verses =
                 QStringLiteral("VERSE 1\nAmazing grace, how \"sweet\" the sound\r\n\nCHORUS\nIt's ok; fine"),
             .Background = QStringLiteral("SYSIMAGEImage3")},
            {.Name = QStringLiteral("Seigneur, \u00e9coute \u2014 \u4e3b"),
             .Verses = QStringLiteral("\u00c9glise")},
            TestLibrary::Song(QStringLiteral("Be Thou My Vision"))};
}

} // namespace

TEST(Migration, ALibraryGoesToTheServerAndBackWithEveryValue) {
    QTemporaryDir home;
    TestLibrary file(awkwardSongs());
    // The third song's Author is set to NULL, so the copy must also carry missing values.
    file.Exec(QStringLiteral("update Songs set Author = NULL where ID = 3"));
    PgLibrary server;
    const QStringList original = contents(file.ConnectionString());
    // Three songs, one MainSys row and the standard settings rows.
    ASSERT_EQ(original.size(), 3 + 1 + TestLibrary::StandardSettings().size());

    // The tool is asked for --postgres with a target and --from with a source file.
    ToolRun run = init(home, {QStringLiteral("--postgres"), server.ConnectionString(),
                              QStringLiteral("--from"), file.DatabaseFile()});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(QStringLiteral("Copied 3 songs, %1 settings and 1 key counters")
                                     .arg(TestLibrary::StandardSettings().size())))
        << run.Out.toStdString();
    EXPECT_EQ(contents(server.ConnectionString()), original);
    const QString config = home.filePath(QStringLiteral("config/quiremark/quiremark.conf"));
    // After copying to the server, the configuration names the server library.
    EXPECT_EQ(ConnectionConfig::ReadConnectionString(config), server.ConnectionString());

    // Back into a file, from the configured library.
    const QString back = home.filePath(QStringLiteral("back.db"));
    run = init(home, {QStringLiteral("--to-sqlite"), back});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(QStringLiteral("Copied 3 songs"))) << run.Out.toStdString();
    // ConnectionStringFor builds the SQLite connection string for the new file, so the result can
    // be read with the same helper.
    EXPECT_EQ(contents(ConnectionConfig::ConnectionStringFor(back)), original);
}

TEST(Migration, ALibraryInTheWayIsRefusedUnlessForcedAndFailuresChangeNothing) {
    QTemporaryDir home;
    TestLibrary file(awkwardSongs());
    PgLibrary server(file.DatabaseFile()); // has its Songs table already
    // Renaming song 1 to Kept makes 'before' differ from any fresh copy, so an overwrite would
    // show.
    server.Exec(QStringLiteral("update Songs set Name = 'Kept' where ID = 1"));
    const QStringList before = contents(server.ConnectionString());

    TestLibrary other({TestLibrary::Song(QStringLiteral("Other"))});
    ToolRun run = init(home, {QStringLiteral("--postgres"), server.ConnectionString(),
                              QStringLiteral("--from"), other.DatabaseFile()});
    // Without --force, the tool exits 1 and the server is unchanged.
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("already has a Songs table"))) << run.Err.toStdString();
    EXPECT_EQ(contents(server.ConnectionString()), before);

    // A text the server cannot hold stops the copy half-way: the old tables stay as they were.
    other.Exec(QStringLiteral("update Songs set Verses = ? where ID = 1"), {QString(QChar(0)) + u'x'});
    // With --force the copy begins, meets the value the server refuses and fails. The server still
    // equals 'before', so the forced replacement left no partial change.
    run = init(home, {QStringLiteral("--postgres"), server.ConnectionString(), QStringLiteral("--from"),
                      other.DatabaseFile(), QStringLiteral("--force")});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_FALSE(run.Err.isEmpty());
    EXPECT_EQ(contents(server.ConnectionString()), before);

    other.Exec(QStringLiteral("update Songs set Verses = 'fine' where ID = 1"));
    // --no-config copies the library but writes no configuration. The earlier failed runs wrote
    // none either.
    run = init(home, {QStringLiteral("--postgres"), server.ConnectionString(), QStringLiteral("--from"),
                      other.DatabaseFile(), QStringLiteral("--force"), QStringLiteral("--no-config")});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(contents(server.ConnectionString()), contents(other.ConnectionString()));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("config/quiremark/quiremark.conf"))));

    // An existing file is not overwritten; a server that is not there leaves no file behind.
    const QString back = home.filePath(QStringLiteral("back.db"));
    QFile existing(back);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("mine");
    existing.close();
    // Exporting onto an existing file is refused with exit code 1.
    run = init(home,
               {QStringLiteral("--to-sqlite"), back, QStringLiteral("--from"), server.ConnectionString()});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("already exists"))) << run.Err.toStdString();
    const QString nowhere = home.filePath(QStringLiteral("nowhere.db"));
    // Nothing listens on port 1 of the local machine. The error uses the Describe form of the
    // source, the password does not appear, and no file is made.
    run = init(home, {QStringLiteral("--to-sqlite"), nowhere, QStringLiteral("--from"),
                      QStringLiteral("DriverID=PG;Server=127.0.0.1;Port=1;Database=none;Password=pw9")});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("\"none\" on 127.0.0.1:1"))) << run.Err.toStdString();
    EXPECT_FALSE(run.Err.contains(QStringLiteral("pw9"))) << "the password is never shown";
    EXPECT_FALSE(QFile::exists(nowhere));
}
