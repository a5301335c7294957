#include "data/TConnection.h"

#include "data/DatabaseError.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QUrl>

namespace {

QString uniqueQtName(const QString& name) {
    static QAtomicInt counter;
    return QStringLiteral("%1#%2").arg(name).arg(counter.fetchAndAddRelaxed(1));
}

// How long a statement waits for another program's lock before it gives up.
constexpr int BusyTimeoutMs = 1500;

// A journal beside the file: another program is writing it, or stopped half-way, and its changes are
// only read through the journal.
bool beingWritten(const QString& file) {
    return QFileInfo::exists(file + QStringLiteral("-wal")) ||
           QFileInfo::exists(file + QStringLiteral("-journal"));
}

} // namespace

ConnectionParams ConnectionParams::Parse(const QString& connectionString) {
    ConnectionParams params;
    const auto pairs = connectionString.split(u';', Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
        const auto equals = pair.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString name = pair.left(equals).trimmed();
        const QString value = pair.mid(equals + 1);
        if (name.compare(QLatin1String("DriverID"), Qt::CaseInsensitive) == 0)
            params.DriverID = value.trimmed();
        else if (name.compare(QLatin1String("Database"), Qt::CaseInsensitive) == 0)
            params.Database = value;
    }
    return params;
}

TConnection::TConnection(QString name) : FName(std::move(name)), FQtName(uniqueQtName(FName)) {}

TConnection::~TConnection() {
    Close();
    QSqlDatabase::removeDatabase(FQtName);
}

void TConnection::Open(bool readOnly) {
    Close();
    const ConnectionParams params = ConnectionParams::Parse(FConnectionString);
    if (params.DriverID.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) != 0) {
        throw EDatabaseError(
            params.DriverID.isEmpty()
                ? QStringLiteral("The connection string \"%1\" names no database driver (DriverID=SQLite).")
                      .arg(FConnectionString)
                : QStringLiteral(
                      "The connection string names the driver \"%1\"; only SQLite databases can be used.")
                      .arg(params.DriverID));
    }
    if (params.Database.isEmpty())
        throw EDatabaseError(
            QStringLiteral("The connection string \"%1\" names no database file (Database=...).")
                .arg(FConnectionString));
    FDatabaseFile = params.Database;
    const QFileInfo file(FDatabaseFile);
    if (!file.exists())
        throw EDatabaseError(QStringLiteral("The database file %1 does not exist.").arg(FDatabaseFile));
    if (!file.isFile())
        throw EDatabaseError(QStringLiteral("%1 is not a database file.").arg(FDatabaseFile));

    QSqlDatabase db = QSqlDatabase::contains(FQtName)
                          ? QSqlDatabase::database(FQtName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FQtName);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs);
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    if (readOnly && !beingWritten(FDatabaseFile)) {
        // Read as a file nobody changes: no lock, and no -wal or -shm file made beside it for a database
        // in write-ahead mode, which a plain read-only opening would leave behind.
        db.setDatabaseName(QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?immutable=1"));
        options += QStringLiteral(";QSQLITE_OPEN_URI");
    } else {
        db.setDatabaseName(FDatabaseFile);
    }
    db.setConnectOptions(options);
    if (!db.open())
        RaiseError(QStringLiteral("Cannot open"), PlainDatabaseReason(db.lastError()));
    FOpen = true;
    try {
        // SQLite opens lazily: read the schema now so a file that is not a database is refused here,
        // and take the write lock for a moment so a read-only or locked file is refused before any change.
        Execute(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (!readOnly)
            RequireWritable();
    } catch (...) {
        Close();
        throw;
    }
}

// Writes the file's header again with the value it holds, inside a transaction that is rolled back: a file
// that cannot be written, or that another program has locked, fails here and nothing changes.
void TConnection::RequireWritable() const {
    QSqlQuery version(Database());
    if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next())
        RaiseError(QStringLiteral("Cannot use"), PlainDatabaseReason(version.lastError()));
    const qint64 value = version.value(0).toLongLong();
    version.finish();
    TWriteTransaction probe(*this);
    Execute(QStringLiteral("PRAGMA user_version = %1").arg(value));
}

void TConnection::Close() {
    if (!FOpen)
        return;
    QSqlDatabase::database(FQtName, false).close();
    FOpen = false;
}

bool TConnection::Connected() const {
    return FOpen;
}

QSqlDatabase TConnection::Database() const {
    return QSqlDatabase::database(FQtName, false);
}

void TConnection::RaiseError(const QString& what, const QString& driverText) const {
    throw EDatabaseError(
        QStringLiteral("%1 the database %2: %3").arg(what, FDatabaseFile, driverText.trimmed()));
}

void TConnection::RequireColumns(const QString& table, const QStringList& columns) const {
    const QSqlRecord record = Database().record(table);
    if (record.isEmpty())
        throw EDatabaseError(QStringLiteral("The database %1 has no table %2.").arg(FDatabaseFile, table));
    QStringList missing;
    for (const QString& column : columns)
        if (record.indexOf(column) < 0)
            missing << column;
    if (!missing.isEmpty())
        throw EDatabaseError(QStringLiteral("The table %1 of the database %2 lacks the column(s) %3.")
                                 .arg(table, FDatabaseFile, missing.join(QStringLiteral(", "))));
}

void TConnection::Execute(const QString& sql) const {
    QSqlQuery query(Database());
    if (!query.exec(sql))
        RaiseError(QStringLiteral("Cannot use"), PlainDatabaseReason(query.lastError()));
}

TWriteTransaction::TWriteTransaction(const TConnection& connection) : FConnection(connection) {
    FConnection.Execute(QStringLiteral("BEGIN IMMEDIATE"));
}

TWriteTransaction::~TWriteTransaction() {
    if (FDone)
        return;
    QSqlQuery rollback(FConnection.Database());
    rollback.exec(QStringLiteral("ROLLBACK"));
}

void TWriteTransaction::Commit() {
    FConnection.Execute(QStringLiteral("COMMIT"));
    FDone = true;
}
