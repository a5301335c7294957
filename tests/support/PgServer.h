#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

// A PostgreSQL server of the tests' own: initdb into a temporary folder, started on a free port of
// 127.0.0.1 with its socket in that folder, stopped and removed at the end. As root the server runs as the
// user postgres. No system service is touched.
class PgServer {
public:
    // The one server of the test program, started on first use; stopped when the program ends.
    // Throws std::runtime_error saying what is missing when it cannot start.
    static PgServer& Shared();

    PgServer();
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    int Port() const { return FPort; }
    // A new empty database; gives its name.
    QString CreateDatabase();
    // The program's connection string for a database of this server.
    QString ConnectionString(const QString& database) const;

    // Stops and starts the server, as when it goes away and comes back.
    void Stop();
    void Start();
    bool Running() const { return FRunning; }

    // Runs one statement on a database through a connection of its own; gives the first value.
    QVariant Scalar(const QString& database, const QString& sql, const QVariantList& values = {}) const;
    void Exec(const QString& database, const QString& sql, const QVariantList& values = {}) const {
        Scalar(database, sql, values);
    }

private:
    void RemoveAbandoned() const;
    void Run(const QString& program, const QStringList& arguments) const;

    QTemporaryDir FDir;
    QString FBin;
    int FPort = 0;
    bool FRunning = false;
    int FDatabases = 0;
};

// A database of the shared server, new for each test, holding a library made as TestLibrary makes one.
class PgLibrary {
public:
    explicit PgLibrary(const QString& fromFile);
    // An empty database, for making a library in.
    PgLibrary();
    const QString& Name() const { return FName; }
    QString ConnectionString() const { return PgServer::Shared().ConnectionString(FName); }
    void Exec(const QString& sql, const QVariantList& values = {}) const {
        PgServer::Shared().Exec(FName, sql, values);
    }
    QVariant Scalar(const QString& sql, const QVariantList& values = {}) const {
        return PgServer::Shared().Scalar(FName, sql, values);
    }

private:
    QString FName;
};
