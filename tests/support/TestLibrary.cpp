/*
 * Builds a SQLite song library in a temporary folder with the library tool's writer and gives
 * tests direct SQL on it. Exec and Scalar both go through runSql, which opens a new connection for
 * each statement and removes it afterwards, so test SQL never shares a connection with the
 * program's data layer.
 */
#include "tests/support/TestLibrary.h"

#include "data/ConnectionConfig.h"
#include "tools/LibraryCreator.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

namespace {

// Runs one statement on its own short-lived connection.
QVariant runSql(const QString& file, const QString& sql, const QVariantList& values) {
    static int counter = 0;
    // Each call gets a new connection name, test-direct#1, test-direct#2 and so on, since Qt
    // registers connections by name.
    const QString name = QStringLiteral("test-direct#%1").arg(++counter);
    QVariant result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        QSqlQuery query(db);
        query.prepare(sql);
        for (const QVariant& value : values)
            query.addBindValue(value);
        if (!query.exec())
            throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
        // Only the first value of the first row is returned; statements without rows give an
        // invalid QVariant.
        if (query.next())
            result = query.value(0);
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace

TestLibrary::TestLibrary(const std::vector<::Song>& songs, const Settings& settings) {
    // The constructor writes the database at once, so DatabaseFile names an existing file from
    // then on.
    LibraryCreator::WriteSongDatabase(DatabaseFile(), songs, settings);
}

TestLibrary::Settings TestLibrary::StandardSettings() {
    return LibraryCreator::DefaultSettings(QStringLiteral("/srv/media"));
}

::Song TestLibrary::Song(const QString& name, const QString& verses) {
    return ::Song{name,   QString(), QStringLiteral("An Author"), QString(), QStringLiteral("Public Domain"),
                  verses, QString()};
}

QString TestLibrary::ConnectionString() const {
    return ConnectionConfig::ConnectionStringFor(DatabaseFile());
}

void TestLibrary::Exec(const QString& sql, const QVariantList& values) const {
    runSql(DatabaseFile(), sql, values);
}

QVariant TestLibrary::Scalar(const QString& sql, const QVariantList& values) const {
    return runSql(DatabaseFile(), sql, values);
}

QByteArray TestLibrary::FileBytes() const {
    QFile file(DatabaseFile());
    // A failed open leaves the file unread, and readAll then gives an empty array.
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}
