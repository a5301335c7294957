#pragma once

#include "data/TConnection.h"
#include "data/TDM1.h"
#include "data/TQuery.h"
#include "tests/support/PgServer.h"
#include "tests/support/TestLibrary.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Where a test's song library lives: a SQLite file, or a database of the test PostgreSQL server.
enum class Backend { SQLite, PostgreSQL };

inline std::ostream& operator<<(std::ostream& out, Backend backend) {
    return out << (backend == Backend::SQLite ? "SQLite" : "PostgreSQL");
}

// A library made as TestLibrary makes one, on either back end; direct SQL goes to where it lives.
class BackendLibrary {
public:
    explicit BackendLibrary(Backend backend, const std::vector<::Song>& songs = {},
                            const TestLibrary::Settings& settings = TestLibrary::StandardSettings())
        : FBackend(backend), FFile(songs, settings) {
        if (backend == Backend::PostgreSQL)
            FServer = std::make_unique<PgLibrary>(FFile.DatabaseFile());
    }

    Backend Kind() const { return FBackend; }
    // The file, or the database and server, as the program's messages name the library.
    QString Describe() const { return ConnectionParams::Parse(ConnectionString()).Describe(); }
    // The SQLite file the library was made in (the library itself on that back end).
    QString DatabaseFile() const { return FFile.DatabaseFile(); }
    QString Folder() const { return FFile.Folder(); }
    QString ConnectionString() const {
        return FServer ? FServer->ConnectionString() : FFile.ConnectionString();
    }
    void Exec(const QString& sql, const QVariantList& values = {}) const {
        FServer ? FServer->Exec(sql, values) : FFile.Exec(sql, values);
    }
    QVariant Scalar(const QString& sql, const QVariantList& values = {}) const {
        return FServer ? FServer->Scalar(sql, values) : FFile.Scalar(sql, values);
    }

private:
    Backend FBackend;
    TestLibrary FFile;
    std::unique_ptr<PgLibrary> FServer;
};

// The back ends every library test runs over, by name for the test list.
inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

// A data module on the library, opened as a program opens its own.
inline std::unique_ptr<TDM1> OpenDataModule(const QString& connectionString) {
    auto dm = std::make_unique<TDM1>([connectionString] { return connectionString; });
    dm->DataModuleCreate();
    return dm;
}

inline QString CurrentSongName(TDM1& dm) {
    return dm.SongQuery->FieldByName(QStringLiteral("Name")).AsString();
}
