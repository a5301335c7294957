/*
 * Hides the differences between the two SQL back ends the song library runs on, chosen once from
 * the driver name. "QPSQL" means PostgreSQL, and any other driver is treated as SQLite. The class
 * gives the expression that names a row's key and the program's spelling of a column name. It also
 * offers a table lookup that throws rather than answering false on failure, and the statements
 * that create a new library; PostgreSQL's key trigger and change notices are added to these.
 */
#include "data/SqlDialect.h"

#include "data/DatabaseError.h"
#include "data/Song.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

SqlDialect SqlDialect::Of(const QSqlDatabase& db) {
    return SqlDialect(db.driverName() == QLatin1String("QPSQL"));
}

QString SqlDialect::RowKey(const QSqlDatabase& db, const QString& table) const {
    if (!FPostgres)
        return QStringLiteral("rowid");
    // A PostgreSQL table has a usable row key only when its primary key has exactly one column; no
    // primary key, or one of several columns, gives an empty string. The driver escapes the name
    // so it can go straight into SQL.
    const QSqlIndex primary = db.primaryIndex(CatalogName(table));
    if (primary.count() != 1)
        return {};
    return db.driver()->escapeIdentifier(primary.fieldName(0), QSqlDriver::FieldName);
}

QString SqlDialect::Spelled(const QString& column) {
    // The list is built once, on first use, from the song table's columns and the columns of the
    // MainSys and QMRef tables created below.
    static const QStringList known = [] {
        QStringList names = SongTable::Columns();
        names << QStringLiteral("Code") << QStringLiteral("NextKey") << QStringLiteral("RefCode")
              << QStringLiteral("ReferenceValue");
        return names;
    }();
    // The first name that matches while ignoring case wins: "nextkey" gives "NextKey". A name not
    // in the list comes back unchanged.
    for (const QString& name : known)
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return name;
    return column;
}

bool SqlDialect::HasTable(const QSqlDatabase& db, const QString& table) const {
    QSqlQuery query(db);
    // Both lookups compare names in lower case, so "songusage" finds SongUsage. On PostgreSQL only
    // the current schema is searched.
    query.prepare(FPostgres
                      ? QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE "
                                       "table_schema = current_schema() AND lower(table_name) = lower(?)")
                      : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                       "lower(name) = lower(?)"));
    query.addBindValue(table);
    // A failed lookup is no missing table: a server that went away must be said as such.
    if (!query.exec() || !query.next())
        throw EDatabaseError(QStringLiteral("The tables of the song library cannot be listed: %1")
                                 .arg(PlainDatabaseReason(query.lastError())));
    return query.value(0).toInt() > 0;
}

QStringList SqlDialect::CreateLibraryTables() const {
    QStringList statements{
        SongTable::CreateStatement(), QStringLiteral("CREATE INDEX SongsByName ON Songs (Name)"),
        QStringLiteral("CREATE TABLE MainSys (Code TEXT PRIMARY KEY, NextKey INTEGER NOT NULL "
                       "DEFAULT 0)"),
        QStringLiteral("CREATE TABLE QMRef (RefCode TEXT PRIMARY KEY, ReferenceValue TEXT)")};
    // The song table, its name index and the two system tables are shared by both back ends. Only
    // PostgreSQL gets the key trigger and the notice trigger.
    if (FPostgres) {
        // A song stored without a key gets the next one after the highest, as SQLite gives a rowid.
        statements << QStringLiteral(
                          "CREATE OR REPLACE FUNCTION quiremark_song_key() RETURNS trigger AS $$ BEGIN "
                          "IF NEW.ID IS NULL THEN SELECT coalesce(max(ID), 0) + 1 INTO NEW.ID FROM Songs; "
                          "END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                   << QStringLiteral("CREATE TRIGGER SongKey BEFORE INSERT ON Songs FOR EACH ROW "
                                     "EXECUTE FUNCTION quiremark_song_key()");
        statements += CreateSongNotices();
    }
    return statements;
}

QStringList SqlDialect::CreateSongNotices() const {
    // SQLite gets no notice statements.
    if (!FPostgres)
        return {};
    // Each inserted, updated or deleted song sends its ID as text on SongChannel(). An update that
    // changes the ID also sends the old one, so listeners hear about both keys. An AFTER row
    // trigger's return value is ignored, so it returns NULL.
    return {QStringLiteral(
                "CREATE OR REPLACE FUNCTION quiremark_song_notice() RETURNS trigger AS $$ BEGIN "
                "PERFORM pg_notify('%1', CASE WHEN TG_OP = 'DELETE' THEN OLD.ID ELSE NEW.ID END::text); "
                "IF TG_OP = 'UPDATE' AND OLD.ID <> NEW.ID THEN PERFORM pg_notify('%1', OLD.ID::text); "
                "END IF; RETURN NULL; END $$ LANGUAGE plpgsql")
                .arg(SongChannel()),
            QStringLiteral(
                "CREATE OR REPLACE TRIGGER SongNotice AFTER INSERT OR UPDATE OR DELETE ON Songs FOR EACH ROW "
                "EXECUTE FUNCTION quiremark_song_notice()")};
}
