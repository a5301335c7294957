#pragma once

#include "data/SqlDialect.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

// The parts of a connection string that the program uses: "DriverID=SQLite;Database=/path/songs.db" for a
// song database file, "DriverID=PG;Server=host;Port=5432;Database=songs;User_Name=me;Password=secret" for a
// PostgreSQL server.
struct ConnectionParams {
    QString DriverID;
    QString Database;
    QString Server;
    int Port = 0; // 0: the driver's default
    QString UserName;
    QString Password;
    bool HasPassword = false; // without one, libpq looks in ~/.pgpass

    bool IsPostgres() const;
    bool IsSQLite() const;
    bool operator==(const ConnectionParams&) const = default;

    // Pairs in any order, names without regard to letter case; a value in double quotes may hold ";" (a
    // doubled quote stands for one). A piece after Database= that is no pair of a known name belongs to the
    // database's value, so a file path with ";" in it stays whole.
    static ConnectionParams Parse(const QString& connectionString);
    // The connection string of these parts, values quoted where they need it.
    QString ToString() const;
    // Where the library is, for messages: the file, or the database and server; never the password.
    QString Describe() const;
};

// One named connection to a SQLite database file or a PostgreSQL database. Opening never creates a file:
// a missing file, a file that is not a database, one that cannot be written or is locked are refused with a
// message that names the file; a server that cannot be reached, with one naming the server and database.
class TConnection {
public:
    explicit TConnection(QString name);
    ~TConnection();
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    const QString& Name() const { return FName; }
    void SetConnectionString(const QString& connectionString) { FConnectionString = connectionString; }
    const QString& ConnectionString() const { return FConnectionString; }

    // Opens the database of the connection string; throws EDatabaseError. With readOnly the file is
    // opened for reading only (the Bible databases).
    void Open(bool readOnly = false);
    void Close();
    bool Connected() const;
    // The database file; for a PostgreSQL library, its database and server.
    QString DatabaseFile() const { return FDatabaseFile; }
    bool IsPostgres() const;
    SqlDialect Dialect() const;

    // The Qt connection, valid while connected.
    QSqlDatabase Database() const;

    // Called when a statement fails because the server cannot be reached (PostgreSQL only).
    void SetOnConnectionLost(std::function<void()> handler) { FOnConnectionLost = std::move(handler); }
    // Opens the same database again after its server went away; throws EDatabaseError while it cannot.
    void Reconnect();

    // Throws EDatabaseError with the database's text and the file name, for a failed statement.
    [[noreturn]] void RaiseError(const QString& what, const QString& reason) const;

    // The table lacks any of the columns, or does not exist: throws EDatabaseError naming them.
    void RequireColumns(const QString& table, const QStringList& columns) const;

    // Runs a statement that returns no rows (transactions); throws EDatabaseError on failure.
    void Execute(const QString& sql) const;

private:
    void RequireWritable() const;
    void OpenPostgres(const ConnectionParams& params);
    // The Qt connection of this name for the driver, made anew when it was made for another one.
    QSqlDatabase QtDatabase(const QString& driver);

    QString FName;
    QString FQtName;
    QString FConnectionString;
    QString FDatabaseFile;
    bool FOpen = false;
    std::function<void()> FOnConnectionLost;
};

// Runs BEGIN IMMEDIATE now and ROLLBACK at the end of the scope unless Commit() was called.
class TWriteTransaction {
public:
    explicit TWriteTransaction(const TConnection& connection);
    ~TWriteTransaction();
    TWriteTransaction(const TWriteTransaction&) = delete;
    TWriteTransaction& operator=(const TWriteTransaction&) = delete;
    void Commit();

private:
    const TConnection& FConnection;
    bool FDone = false;
};
