/*
 * Checks how connection strings are read into their parts, written back, described and kept in the
 * configuration file. A table of texts drives one parameterized test. Each text is parsed,
 * compared part by part with what the table expects, written out with ToString and parsed again.
 * Two further tests cover Describe, and a database path with semicolons written to and read back
 * from a configuration file.
 */
#include "data/ConnectionConfig.h"
#include "data/TConnection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One input text and the parts expected from it. Absent text parts are empty strings, and an
// absent Port is 0.
struct ParseCase {
    const char* Text;
    const char* DriverID;
    const char* Database;
    const char* Server;
    int Port;
    const char* UserName;
    const char* Password; // nullptr: no Password= pair
};

// The keys match in any letter case and any order, and spaces around a key or value are trimmed.
// For Database, a segment that is not a known key stays part of the path, so "/srv/a;b=c;;d.db;"
// gives "/srv/a;b=c;;d.db" without the trailing separator. A double-quoted value may hold ';', and
// a doubled quote inside it reads as one quote.
const ParseCase ParseCases[] = {
    {"DriverID=SQLite;Database=/srv/songs.db", "SQLite", "/srv/songs.db", "", 0, "", nullptr},
    {"database=/srv/songs.db;DRIVERID=SQLite", "SQLite", "/srv/songs.db", "", 0, "", nullptr},
    {"DriverID=SQLite;Database=/srv/a;b/songs.db", "SQLite", "/srv/a;b/songs.db", "", 0, "", nullptr},
    {"DriverID=SQLite;Database=/srv/a;b=c;;d.db;", "SQLite", "/srv/a;b=c;;d.db", "", 0, "", nullptr},
    {"Database=/srv/a;x/songs.db;DriverID=SQLite", "SQLite", "/srv/a;x/songs.db", "", 0, "", nullptr},
    {"DriverID=PG;Server=db.local;Port=5433;Database=songs;User_Name=ann;Password=s3cret", "PG", "songs",
     "db.local", 5433, "ann", "s3cret"},
    {"user_name=ann; server = db.local ;DriverID=PG;Database=songs", "PG", "songs", "db.local", 0, "ann",
     nullptr},
    {"DriverID=PG;Server=h;Database=songs;User_Name=ann;Password=\"a;b\"\"c\"", "PG", "songs", "h", 0, "ann",
     "a;b\"c"},
    {"DriverID=PG;Database=\"my;db\";Server=h", "PG", "my;db", "h", 0, "", nullptr},
    {"DriverID=PG;Server=h;Database=songs;Password=", "PG", "songs", "h", 0, "", ""},
    {"", "", "", "", 0, "", nullptr},
};

class ConnectionStringParse : public ::testing::TestWithParam<ParseCase> {};

} // namespace

// The round trip at the end compares whole ConnectionParams with ==. On failure it prints the
// written form.
TEST_P(ConnectionStringParse, ReadsEveryPart) {
    const ParseCase& c = GetParam();
    const ConnectionParams params = ConnectionParams::Parse(QString::fromUtf8(c.Text));
    EXPECT_EQ(params.DriverID, QString::fromUtf8(c.DriverID));
    EXPECT_EQ(params.Database, QString::fromUtf8(c.Database));
    EXPECT_EQ(params.Server, QString::fromUtf8(c.Server));
    EXPECT_EQ(params.Port, c.Port);
    EXPECT_EQ(params.UserName, QString::fromUtf8(c.UserName));
    // "Password=" with nothing after it counts as given with an empty value. That is why the table
    // marks an absent pair with nullptr instead of "".
    EXPECT_EQ(params.HasPassword, c.Password != nullptr);
    EXPECT_EQ(params.Password, QString::fromUtf8(c.Password ? c.Password : ""));
    // Written out again, the parts read back the same.
    EXPECT_TRUE(ConnectionParams::Parse(params.ToString()) == params) << params.ToString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectionStringParse, ::testing::ValuesIn(ParseCases));

// A PG library is described as its quoted database name on server:port. An SQLite library is
// described as the bare path. Because both results are compared exactly, the password pw1 cannot
// appear.
TEST(ConnectionString, DescriptionNamesTheLibraryButNeverThePassword) {
    const ConnectionParams pg = ConnectionParams::Parse(
        QStringLiteral("DriverID=PG;Server=db;Port=5433;Database=songs;Password=pw1"));
    EXPECT_EQ(pg.Describe(), QStringLiteral("\"songs\" on db:5433"));
    EXPECT_EQ(ConnectionParams::Parse(QStringLiteral("DriverID=SQLite;Database=/a;b.db")).Describe(),
              QStringLiteral("/a;b.db"));
}

// The folder name holds ';', '=' and a space. Writing the path into the configuration, reading the
// string back and parsing it must give the same path.
TEST(ConnectionString, APathWithASemicolonSurvivesTheConfigurationFile) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("quiremark.conf"));
    const QString file = dir.filePath(QStringLiteral("a;b=c; d/songs.db"));
    ConnectionConfig::WriteDatabasePath(file, config);
    EXPECT_EQ(ConnectionParams::Parse(ConnectionConfig::ReadConnectionString(config)).Database, file);
}
