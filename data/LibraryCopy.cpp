/*
 * Copies the song library's three tables from one open connection to another, or into a new SQLite
 * file. Copy checks the source has every table and refuses an existing target unless replace is
 * set. Inside one write transaction it drops and re-creates the tables, then copyTable streams
 * each table's rows as multi-row INSERTs run by Writer. CopyToFile runs Copy on a temporary SQLite
 * connection to a .part file and renames that into place only on success.
 */
#include "data/LibraryCopy.h"

#include "data/DatabaseError.h"
#include "data/Song.h"
#include "data/SqlDialect.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace LibraryCopy {

namespace {

struct Table {
    QString Name;
    QStringList Columns;
};

// The order is relied on: Copy reads the counts by index, 0 Songs, 1 MainSys, 2 QMRef.
std::vector<Table> libraryTables() {
    return {{SongTable::Name, SongTable::Columns()},
            {QStringLiteral("MainSys"), {QStringLiteral("Code"), QStringLiteral("NextKey")}},
            {QStringLiteral("QMRef"), {QStringLiteral("RefCode"), QStringLiteral("ReferenceValue")}}};
}

// Rows per INSERT: one statement per row costs a round trip to a server each.
constexpr int RowsPerInsert = 200;

class Writer {
public:
    Writer(const QSqlDatabase& db, const QString& name) : FDb(db), FName(name) {}

    // Without values the statement runs as it is; with values it is prepared and bound by
    // position, so the list must match the ? marks in order. Any failure throws, naming the
    // library being written.
    void Exec(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery query(FDb);
        bool done = false;
        if (values.isEmpty()) {
            done = query.exec(sql);
        } else {
            done = query.prepare(sql);
            for (const QVariant& value : values)
                query.addBindValue(value);
            done = done && query.exec();
        }
        if (!done)
            throw EDatabaseError(QStringLiteral("Cannot write the song library %1: %2")
                                     .arg(FName, PlainDatabaseReason(query.lastError())));
    }

private:
    QSqlDatabase FDb;
    QString FName;
};

int copyTable(const QSqlDatabase& from, const QString& fromName, Writer& to, const Table& table) {
    QSqlQuery read(from);
    // Rows are read once, in order, so the query need not keep the rows already passed.
    read.setForwardOnly(true);
    if (!read.exec(
            QStringLiteral("SELECT %1 FROM %2").arg(table.Columns.join(QStringLiteral(", ")), table.Name)))
        throw EDatabaseError(QStringLiteral("Cannot read the table %1 of the song library %2: %3")
                                 .arg(table.Name, fromName, PlainDatabaseReason(read.lastError())));
    // For three columns marks is "(?, ?, ?)"; a batch of two rows becomes "INSERT INTO T (a, b, c)
    // VALUES (?, ?, ?), (?, ?, ?)" with six bound values.
    const QString marks =
        u'(' + QStringList(table.Columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                               .arg(table.Name, table.Columns.join(QStringLiteral(", ")));
    int rows = 0;
    QVariantList values;
    QStringList groups;
    const auto flush = [&] {
        if (groups.isEmpty())
            return;
        to.Exec(insert + groups.join(QStringLiteral(", ")), values);
        values.clear();
        groups.clear();
    };
    while (read.next()) {
        for (int i = 0; i < table.Columns.size(); ++i)
            values << read.value(i);
        groups << marks;
        ++rows;
        // A full batch is written at once: 450 rows give two INSERTs of 200 here and one of 50 at
        // the last flush.
        if (groups.size() == RowsPerInsert)
            flush();
    }
    // next() also returns false when reading fails, so the error is checked before the last batch
    // is written; a table cut short is not committed as complete.
    if (read.lastError().isValid())
        throw EDatabaseError(QStringLiteral("Cannot read the table %1 of the song library %2: %3")
                                 .arg(table.Name, fromName, PlainDatabaseReason(read.lastError())));
    flush();
    return rows;
}

} // namespace

Counts Copy(const QSqlDatabase& from, const QString& fromName, const QSqlDatabase& to, const QString& toName,
            bool replace) {
    const SqlDialect source = SqlDialect::Of(from);
    const SqlDialect target = SqlDialect::Of(to);
    for (const Table& table : libraryTables())
        if (!source.HasTable(from, table.Name))
            throw EDatabaseError(
                QStringLiteral("The song library %1 has no table %2.").arg(fromName, table.Name));
    const bool hasSongs = target.HasTable(to, SongTable::Name);
    if (hasSongs && !replace)
        throw EDatabaseError(
            QStringLiteral("The song library %1 already has a Songs table; nothing was changed "
                           "(--force replaces it).")
                .arg(toName));
    Writer writer(to, toName);
    writer.Exec(target.BeginWrite());
    try {
        // The drops run after the transaction has begun, so a later failure undoes them along with
        // the rest.
        if (replace)
            for (const Table& table : libraryTables())
                writer.Exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table.Name));
        for (const QString& statement : target.CreateLibraryTables())
            writer.Exec(statement);
        Counts counts;
        const auto tables = libraryTables();
        counts.Songs = copyTable(from, fromName, writer, tables[0]);
        counts.Keys = copyTable(from, fromName, writer, tables[1]);
        counts.Settings = copyTable(from, fromName, writer, tables[2]);
        writer.Exec(QStringLiteral("COMMIT"));
        return counts;
    } catch (...) {
        // The result of the rollback is ignored, so the caller gets the original exception.
        QSqlQuery rollback(to);
        rollback.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

Counts CopyToFile(const QSqlDatabase& from, const QString& fromName, const QString& file) {
    static QAtomicInt counter;
    // Each call takes its own connection name from the counter, so copies made at the same time
    // never share a connection.
    const QString name = QStringLiteral("library-copy#%1").arg(counter.fetchAndAddRelaxed(1));
    const QString part = file + QStringLiteral(".part");
    // A .part left by an earlier run is removed so the copy starts from an empty file.
    QFile::remove(part);
    Counts counts;
    QString error;
    {
        // The scope ends db before removeDatabase, which needs no handle still referring to the
        // connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(part);
        try {
            if (!db.open())
                throw EDatabaseError(
                    QStringLiteral("Cannot create %1: %2").arg(part, PlainDatabaseReason(db.lastError())));
            counts = Copy(from, fromName, db, file);
        } catch (const EDatabaseError& failure) {
            error = failure.Message();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // An existing file is removed only after the copy succeeded; on any error the .part goes and
    // the old file stays.
    if (error.isEmpty() && QFile::exists(file) && !QFile::remove(file))
        error = QStringLiteral("Cannot replace %1.").arg(file);
    if (error.isEmpty() && !QFile::rename(part, file))
        error = QStringLiteral("Cannot rename %1 to %2.").arg(part, file);
    if (!error.isEmpty()) {
        QFile::remove(part);
        throw EDatabaseError(error);
    }
    return counts;
}

} // namespace LibraryCopy
