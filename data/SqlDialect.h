#pragma once

#include <QSqlDatabase>
#include <QString>

// Where the SQL of a PostgreSQL library differs from that of a SQLite file. Every statement the data layer
// builds takes its back-end words from here, so the differences stay in one place.
class SqlDialect {
public:
    static SqlDialect Of(const QSqlDatabase& db);
    static SqlDialect Postgres() { return SqlDialect(true); }
    static SqlDialect SQLite() { return SqlDialect(false); }

    bool IsPostgres() const { return FPostgres; }

    // What names a row of the table for good: SQLite's rowid, or PostgreSQL's single-column primary key
    // (quoted); empty when the table has neither, and its rows cannot be changed.
    QString RowKey(const QSqlDatabase& db, const QString& table) const;
    // The column name as the program spells it: PostgreSQL gives unquoted names in lower case.
    static QString Spelled(const QString& column);

    // A table or column name for a statement. The library's tables are made with unquoted names, which
    // PostgreSQL keeps in lower case.
    QString Quoted(const QString& identifier) const {
        QString escaped = FPostgres ? identifier.toLower() : identifier;
        escaped.replace(u'"', QStringLiteral("\"\""));
        return u'"' + escaped + u'"';
    }

    // A table name as the driver's catalogue lookups (record, primaryIndex) want it.
    QString CatalogName(const QString& table) const {
        return FPostgres && !table.startsWith(u'"') ? table.toLower() : table;
    }

    // Pattern matching that ignores letter case.
    QString Like() const { return FPostgres ? QStringLiteral("ilike") : QStringLiteral("like"); }
    // Text order by character codes, as the lists of the program sort.
    QString ByCodes() const { return FPostgres ? QStringLiteral(" COLLATE \"C\"") : QString(); }
    // Starts a transaction that writes; SQLite takes its write lock at once.
    QString BeginWrite() const {
        return FPostgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
    }
    // Locks the rows read until the transaction ends (SQLite's write lock already covers the file).
    QString ForUpdate() const { return FPostgres ? QStringLiteral(" FOR UPDATE") : QString(); }
    // "column equals the bound value", true for two missing values too.
    QString SameAs(const QString& column) const {
        return column + (FPostgres ? QStringLiteral(" IS NOT DISTINCT FROM ?") : QStringLiteral(" IS ?"));
    }
    bool HasTable(const QSqlDatabase& db, const QString& table) const;

    // The three tables of a song library, created empty.
    QStringList CreateLibraryTables() const;
    // The channel a PostgreSQL library announces changed songs on (the song key as the payload).
    static QString SongChannel() { return QStringLiteral("quiremark_songs"); }
    // The trigger that announces every change of the song table on that channel.
    QStringList CreateSongNotices() const;

private:
    explicit SqlDialect(bool postgres) : FPostgres(postgres) {}
    bool FPostgres;
};
