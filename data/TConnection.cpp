/*
 * Turns connection strings into ConnectionParams and back, and opens either a SQLite file or a
 * PostgreSQL database through a Qt connection whose name is unique to each TConnection object.
 * Open parses FConnectionString, then goes to OpenPostgres or to the SQLite checks; both use
 * QtDatabase to get the Qt connection for their driver. Failed statements go through RaiseError.
 * On a PostgreSQL connection whose link is lost, RaiseError calls the connection-lost handler
 * before it throws. FOpen guards Close, and FDatabaseFile names the library in every message.
 * TWriteTransaction rolls back in its destructor unless Commit succeeded.
 */
#include "data/TConnection.h"

#include "data/DatabaseError.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QUrl>
#include <utility>
#include <vector>

namespace {

// Qt keeps connections in one process-wide list, so equal object names get a counter suffix: two
// "ReconnectProbe" objects become "ReconnectProbe#0" and "ReconnectProbe#1". The counter is atomic
// because connections are also made on worker threads.
QString uniqueQtName(const QString& name) {
    static QAtomicInt counter;
    return QStringLiteral("%1#%2").arg(name).arg(counter.fetchAndAddRelaxed(1));
}

// How long a statement waits for another program's lock before it gives up.
constexpr int BusyTimeoutMs = 1500;
// How long opening a PostgreSQL library waits for its server.
constexpr int ConnectTimeoutSeconds = 5;

// A journal beside the file: another program is writing it, or stopped half-way, and its changes are
// only read through the journal.
bool beingWritten(const QString& file) {
    // The answer decides whether a read-only opening may use SQLite's immutable mode in Open.
    return QFileInfo::exists(file + QStringLiteral("-wal")) ||
           QFileInfo::exists(file + QStringLiteral("-journal"));
}

} // namespace

namespace {

// Unknown covers names outside the table as well as pieces that have no "=".
enum class ParamName { Unknown, DriverID, Database, Server, Port, UserName, Password };

ParamName paramName(QStringView name) {
    static const std::pair<QLatin1StringView, ParamName> names[] = {
        {QLatin1StringView("DriverID"), ParamName::DriverID},
        {QLatin1StringView("Database"), ParamName::Database},
        {QLatin1StringView("Server"), ParamName::Server},
        {QLatin1StringView("Port"), ParamName::Port},
        {QLatin1StringView("User_Name"), ParamName::UserName},
        {QLatin1StringView("Password"), ParamName::Password},
    };
    // The name is trimmed and compared without regard to case, so " user_name " matches UserName,
    // while "UserName" without the underscore stays Unknown.
    for (const auto& [text, param] : names)
        if (name.trimmed().compare(text, Qt::CaseInsensitive) == 0)
            return param;
    return ParamName::Unknown;
}

// One "name=value" piece of a connection string, as written.
struct Piece {
    QString Text;  // the whole piece, for a database value that goes on past a ";"
    QString Name;  // empty when the piece has no "="
    QString Value; // unquoted
    // Set when the value, after leading spaces, begins with a double quote; Parse then stops later
    // pieces from joining a Database value.
    bool Quoted = false;
};

// Splits at ";" outside values in double quotes.
std::vector<Piece> splitPieces(const QString& text) {
    std::vector<Piece> pieces;
    qsizetype at = 0;
    while (at < text.size()) {
        Piece piece;
        const qsizetype start = at;
        // The name runs up to the first "=" or ";". A piece with neither keeps an empty Name and
        // Value, and Text holds all of it.
        while (at < text.size() && text[at] != u';' && text[at] != u'=')
            ++at;
        if (at < text.size() && text[at] == u'=') {
            piece.Name = text.mid(start, at - start).trimmed();
            ++at;
            qsizetype valueStart = at;
            // Only spaces are skipped here, not tabs, before looking for an opening quote.
            while (valueStart < text.size() && text[valueStart] == u' ')
                ++valueStart;
            if (valueStart < text.size() && text[valueStart] == u'"') {
                piece.Quoted = true;
                at = valueStart + 1;
                while (at < text.size()) {
                    if (text[at] == u'"') {
                        // A doubled quote stands for one quote: Database="a;""b" gives the Value
                        // a;"b with Quoted set.
                        if (at + 1 < text.size() && text[at + 1] == u'"') {
                            piece.Value += u'"';
                            at += 2;
                            continue;
                        }
                        ++at;
                        break;
                    }
                    piece.Value += text[at++];
                }
                while (at < text.size() && text[at] != u';') // anything after the closing quote is ignored
                    ++at;
            } else {
                while (at < text.size() && text[at] != u';')
                    ++at;
                // An unquoted value keeps its trailing spaces. Parse trims every field except
                // Database and Password.
                piece.Value = text.mid(valueStart, at - valueStart);
            }
        }
        piece.Text = text.mid(start, at - start);
        pieces.push_back(std::move(piece));
        // Skips the ";". A trailing ";" adds no piece, but ";;" adds one with empty Text.
        ++at; // past the ";"
    }
    return pieces;
}

QString quotedValue(const QString& value) {
    // A value is quoted only when it holds ";" or begins with a quote or a space; otherwise it is
    // written exactly as it is.
    if (!value.contains(u';') && !value.startsWith(u'"') && !value.startsWith(u' '))
        return value;
    QString escaped = value;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

} // namespace

bool ConnectionParams::IsPostgres() const {
    // "PG", "pg" and "Pg" all select PostgreSQL.
    return DriverID.compare(QLatin1String("PG"), Qt::CaseInsensitive) == 0;
}

bool ConnectionParams::IsSQLite() const {
    return DriverID.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0;
}

ConnectionParams ConnectionParams::Parse(const QString& connectionString) {
    ConnectionParams params;
    // Example: "DriverID=SQLite;Database=/x;;y.db" parses to the pieces "/x", "" and "y.db". The
    // two unknown pieces are joined back with ";", which rebuilds "/x;;y.db".
    bool inDatabase = false; // the last pair was an unquoted Database=
    for (const Piece& piece : splitPieces(connectionString)) {
        const ParamName name = piece.Name.isEmpty() ? ParamName::Unknown : paramName(piece.Name);
        if (name == ParamName::Unknown) {
            if (inDatabase)
                params.Database += u';' + piece.Text;
            continue;
        }
        // Any known name ends a Database value that was being continued.
        inDatabase = false;
        switch (name) {
        case ParamName::DriverID:
            params.DriverID = piece.Value.trimmed();
            break;
        case ParamName::Database:
            params.Database = piece.Value;
            inDatabase = !piece.Quoted;
            break;
        case ParamName::Server:
            params.Server = piece.Value.trimmed();
            break;
        case ParamName::Port:
            // A port that is not a number becomes 0, which means the driver's default.
            params.Port = piece.Value.trimmed().toInt();
            break;
        case ParamName::UserName:
            params.UserName = piece.Value.trimmed();
            break;
        case ParamName::Password:
            params.Password = piece.Value;
            // Even "Password=" with nothing after it sets HasPassword, so an empty password stays
            // distinct from no password.
            params.HasPassword = true;
            break;
        case ParamName::Unknown:
            break;
        }
    }
    return params;
}

QString ConnectionParams::ToString() const {
    // DriverID always comes first and Database always comes last, even when empty; Port is written
    // only when it is above 0.
    QStringList pairs{QStringLiteral("DriverID=") + quotedValue(DriverID)};
    if (!Server.isEmpty())
        pairs << QStringLiteral("Server=") + quotedValue(Server);
    if (Port > 0)
        pairs << QStringLiteral("Port=%1").arg(Port);
    if (!UserName.isEmpty())
        pairs << QStringLiteral("User_Name=") + quotedValue(UserName);
    if (HasPassword)
        pairs << QStringLiteral("Password=") + quotedValue(Password);
    pairs << QStringLiteral("Database=") + quotedValue(Database);
    return pairs.join(u';');
}

QString ConnectionParams::Describe() const {
    if (!IsPostgres())
        return Database;
    // Example: Database=songs, no Server and Port 5432 give "songs" on localhost:5432.
    QString server = Server.isEmpty() ? QStringLiteral("localhost") : Server;
    if (Port > 0)
        server += QStringLiteral(":%1").arg(Port);
    return QStringLiteral("\"%1\" on %2").arg(Database, server);
}

TConnection::TConnection(QString name) : FName(std::move(name)), FQtName(uniqueQtName(FName)) {}

TConnection::~TConnection() {
    // Closes before removing the name, so that no open connection is left under FQtName when it
    // leaves Qt's list.
    Close();
    QSqlDatabase::removeDatabase(FQtName);
}

void TConnection::Open(bool readOnly) {
    // Reopening first drops any earlier connection. readOnly has no effect on the PostgreSQL path.
    Close();
    const ConnectionParams params = ConnectionParams::Parse(FConnectionString);
    if (params.IsPostgres()) {
        OpenPostgres(params);
        return;
    }
    if (!params.IsSQLite()) {
        throw EDatabaseError(
            params.DriverID.isEmpty()
                ? QStringLiteral(
                      "The connection string names no database driver (DriverID=SQLite or DriverID=PG).")
                : QStringLiteral("The connection string names the driver \"%1\"; only SQLite databases and "
                                 "PostgreSQL servers (PG) can be used.")
                      .arg(params.DriverID));
    }
    if (params.Database.isEmpty())
        throw EDatabaseError(
            QStringLiteral("The connection string \"%1\" names no database file (Database=...).")
                .arg(FConnectionString));
    // Set before the checks, so each error below names the path it was given.
    FDatabaseFile = params.Database;
    const QFileInfo file(FDatabaseFile);
    if (!file.exists())
        throw EDatabaseError(QStringLiteral("The database file %1 does not exist.").arg(FDatabaseFile));
    if (!file.isFile())
        throw EDatabaseError(QStringLiteral("%1 is not a database file.").arg(FDatabaseFile));

    QSqlDatabase db = QtDatabase(QStringLiteral("QSQLITE"));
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
    // FOpen is still false here, so RaiseError gives the plain message, for example "Cannot open
    // the database /a.db: …".
    if (!db.open())
        RaiseError(QStringLiteral("Cannot open"), PlainDatabaseReason(db.lastError()));
    // This must come before the probes: Close returns at once while FOpen is false, so the catch
    // below could not close the file otherwise.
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

QSqlDatabase TConnection::QtDatabase(const QString& driver) {
    if (QSqlDatabase::contains(FQtName)) {
        QSqlDatabase db = QSqlDatabase::database(FQtName, false);
        if (db.driverName() == driver)
            return db;
        // The handle is released before removeDatabase, so Qt does not find this connection still
        // in use. This happens when a string that named SQLite is replaced by one naming PG.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(FQtName);
    }
    return QSqlDatabase::addDatabase(driver, FQtName);
}

void TConnection::OpenPostgres(const ConnectionParams& params) {
    // Set before the checks, so failures name the database and server without the password.
    FDatabaseFile = params.Describe();
    if (params.Database.isEmpty())
        throw EDatabaseError(QStringLiteral("The connection string names no database (Database=...)."));
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw EDatabaseError(QStringLiteral("The song library %1 cannot be opened: Qt's PostgreSQL driver is "
                                            "not installed (libqt6sql6-psql).")
                                 .arg(FDatabaseFile));
    QSqlDatabase db = QtDatabase(QStringLiteral("QPSQL"));
    db.setDatabaseName(params.Database);
    db.setHostName(params.Server);
    // -1 lets Qt use the driver's default port.
    db.setPort(params.Port > 0 ? params.Port : -1);
    db.setUserName(params.UserName);
    // Without a password in the string libpq reads ~/.pgpass; an empty one would stop it from looking.
    db.setPassword(params.HasPassword ? params.Password : QString());
    db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(ConnectTimeoutSeconds));
    if (!db.open())
        throw EDatabaseError(QStringLiteral("Cannot open the song library %1: %2")
                                 .arg(FDatabaseFile, PlainDatabaseReason(db.lastError())));
    FOpen = true;
}

void TConnection::Reconnect() {
    // The connection stays configured while the server is away: statements fail as lost until it is back.
    QSqlDatabase db = Database();
    // The connection string is not parsed again: the Qt connection keeps its earlier settings and
    // only opens a new session. On failure FOpen is left as it was.
    db.close();
    if (!db.open())
        throw EDatabaseError(QStringLiteral("Cannot open the song library %1: %2")
                                 .arg(FDatabaseFile, PlainDatabaseReason(db.lastError())));
    FOpen = true;
}

bool TConnection::IsPostgres() const {
    // The name is checked before Database() so that an unregistered name is never looked up.
    return FOpen && QSqlDatabase::contains(FQtName) && Database().driverName() == QLatin1String("QPSQL");
}

SqlDialect TConnection::Dialect() const {
    return SqlDialect::Of(Database());
}

// Writes the file's header again with the value it holds, inside a transaction that is rolled back: a file
// that cannot be written, or that another program has locked, fails here and nothing changes.
void TConnection::RequireWritable() const {
    QSqlQuery version(Database());
    if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next())
        RaiseError(QStringLiteral("Cannot use"), PlainDatabaseReason(version.lastError()));
    const qint64 value = version.value(0).toLongLong();
    // Ends the reading statement so that it is no longer active when the write transaction begins.
    version.finish();
    // Commit is never called, so the destructor rolls back when the function returns. For SQLite,
    // BEGIN IMMEDIATE takes the write lock here, and a locked file fails at this point.
    TWriteTransaction probe(*this);
    Execute(QStringLiteral("PRAGMA user_version = %1").arg(value));
}

void TConnection::Close() {
    // Closing twice does nothing.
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
    // A loss counts when the driver's text says so or when the Qt connection is no longer open.
    // The handler runs before the throw, so the caller sees the exception only after the program
    // has learnt of the loss.
    if (IsPostgres() && (IsConnectionLoss(driverText) || !Database().isOpen())) {
        if (FOnConnectionLost)
            FOnConnectionLost();
        throw EDatabaseError(
            QStringLiteral("The song library %1 cannot be reached. Nothing was lost: try again "
                           "once the program has reconnected.")
                .arg(FDatabaseFile));
    }
    throw EDatabaseError(
        QStringLiteral("%1 the database %2: %3").arg(what, FDatabaseFile, driverText.trimmed()));
}

void TConnection::RequireColumns(const QString& table, const QStringList& columns) const {
    // CatalogName lowers unquoted names for PostgreSQL. A missing table gives an empty record.
    const QSqlRecord record = Database().record(Dialect().CatalogName(table));
    if (record.isEmpty())
        throw EDatabaseError(QStringLiteral("The database %1 has no table %2.").arg(FDatabaseFile, table));
    QStringList missing;
    for (const QString& column : columns)
        if (record.indexOf(column) < 0)
            missing << column;
    // Every missing column is named in a single message rather than one at a time.
    if (!missing.isEmpty())
        throw EDatabaseError(QStringLiteral("The table %1 of the database %2 lacks the column(s) %3.")
                                 .arg(table, FDatabaseFile, missing.join(QStringLiteral(", "))));
}

void TConnection::Execute(const QString& sql) const {
    QSqlQuery query(Database());
    // Failures go through RaiseError, so a lost server also reaches the connection-lost handler
    // from here.
    if (!query.exec(sql))
        RaiseError(QStringLiteral("Cannot use"), PlainDatabaseReason(query.lastError()));
}

TWriteTransaction::TWriteTransaction(const TConnection& connection) : FConnection(connection) {
    // If BEGIN fails, the constructor throws and the destructor never runs, so no ROLLBACK is
    // sent.
    FConnection.Execute(FConnection.Dialect().BeginWrite());
}

TWriteTransaction::~TWriteTransaction() {
    if (FDone)
        return;
    QSqlQuery rollback(FConnection.Database());
    // The result is not checked, so the destructor never throws.
    rollback.exec(QStringLiteral("ROLLBACK"));
}

void TWriteTransaction::Commit() {
    FConnection.Execute(QStringLiteral("COMMIT"));
    // This is reached only when COMMIT succeeded, because Execute throws otherwise; a failed
    // commit is still rolled back by the destructor.
    FDone = true;
}
