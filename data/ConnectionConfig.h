#pragma once

#include <QString>

// The installation configuration: where the song database is. An INI file
// (<config folder>/quiremark/quiremark.conf) whose [General] key ConnectionString holds
// "DriverID=SQLite;Database=<full path>", or "DriverID=PG;Server=...;Database=..." for a library shared
// through a PostgreSQL server.
namespace ConnectionConfig {

QString DefaultPath();
// The stored connection string; empty when the file or the key is missing.
QString ReadConnectionString(const QString& configPath = DefaultPath());
// Writes the connection string for a song database file; throws Exception when it cannot be written.
void WriteDatabasePath(const QString& databaseFile, const QString& configPath = DefaultPath());
QString ConnectionStringFor(const QString& databaseFile);
// Writes any connection string (a PostgreSQL library's); throws Exception when it cannot be written.
void WriteConnectionString(const QString& connectionString, const QString& configPath = DefaultPath());

// The group [Remote]: the remote control and stage display served over the local network.
struct RemoteOptions {
    static constexpr int DefaultPort = 4316;
    bool Enabled = false;
    int Port = DefaultPort;
    QString Pin;
    bool PublicStage = false; // the stage page without the PIN
    bool operator==(const RemoteOptions&) const = default;

    // Why the server cannot start with these options; empty when it can.
    QString Problem() const;
};
RemoteOptions ReadRemote(const QString& configPath = DefaultPath());
// Writes the group, keeping the rest of the file; throws Exception when it cannot be written.
void WriteRemote(const RemoteOptions& options, const QString& configPath = DefaultPath());

} // namespace ConnectionConfig
