#pragma once

#include <QSqlDatabase>
#include <QString>

// The parts of a connection string ("DriverID=SQLite;Database=/path/songs.db") that the program uses.
struct ConnectionParams {
    QString DriverID;
    QString Database;

    // Names are matched without regard to letter case; values keep their text.
    static ConnectionParams Parse(const QString& connectionString);
};

// One named connection to a SQLite database file. Opening never creates a file: a missing file,
// a file that is not a database, one that cannot be written or is locked are refused with a message
// that names the file.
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
    QString DatabaseFile() const { return FDatabaseFile; }

    // The Qt connection, valid while connected.
    QSqlDatabase Database() const;

    // Throws EDatabaseError with the database's text and the file name, for a failed statement.
    [[noreturn]] void RaiseError(const QString& what, const QString& reason) const;

    // The table lacks any of the columns, or does not exist: throws EDatabaseError naming them.
    void RequireColumns(const QString& table, const QStringList& columns) const;

    // Runs a statement that returns no rows (transactions); throws EDatabaseError on failure.
    void Execute(const QString& sql) const;

private:
    void RequireWritable() const;

    QString FName;
    QString FQtName;
    QString FConnectionString;
    QString FDatabaseFile;
    bool FOpen = false;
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
