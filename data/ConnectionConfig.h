#pragma once

#include <QString>

// The installation configuration: where the song database is. An INI file
// (<config folder>/quiremark/quiremark.conf) whose [General] key ConnectionString holds
// "DriverID=SQLite;Database=<full path>".
namespace ConnectionConfig {

QString DefaultPath();
// The stored connection string; empty when the file or the key is missing.
QString ReadConnectionString(const QString& configPath = DefaultPath());
// Writes the connection string for a song database file; throws Exception when it cannot be written.
void WriteDatabasePath(const QString& databaseFile, const QString& configPath = DefaultPath());
QString ConnectionStringFor(const QString& databaseFile);

} // namespace ConnectionConfig
