/*
 * Writes small SQLite Bible files for tests, table by table as a Layout directs, so tests can make
 * correct files as well as ones missing a table or a column. Each call opens its own named Qt SQL
 * connection, writes everything in one transaction, and removes the connection once the database
 * handle has gone out of scope.
 */
#include "tests/bible/BibleFiles.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <stdexcept>

namespace BibleFiles {

void Write(const QString& file, const std::vector<Book>& books, const std::vector<Verse>& verses,
           const Layout& layout) {
    // A process-wide atomic counter gives each call a distinct connection name, so no call reuses
    // a name that is still registered.
    static QAtomicInt counter;
    const QString name = QStringLiteral("test-bible#%1").arg(counter.fetchAndAddRelaxed(1));
    // Any old file is removed first, so the tables are created in a fresh file and not added to an
    // existing one.
    QFile::remove(file);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        // Each statement is prepared with positional bindings. A failure throws std::runtime_error
        // carrying the statement and the driver's error text.
        const auto exec = [&db](const QString& sql, const QVariantList& values = {}) {
            QSqlQuery query(db);
            query.prepare(sql);
            for (const QVariant& value : values)
                query.addBindValue(value);
            if (!query.exec())
                throw std::runtime_error(
                    (sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
        };
        exec(QStringLiteral("BEGIN"));
        if (layout.BibleTable) {
            exec(QStringLiteral("CREATE TABLE Bible (BibleID INTEGER PRIMARY KEY, Description TEXT)"));
            exec(QStringLiteral("INSERT INTO Bible VALUES (1, 'Test Version')"));
        }
        if (layout.BookTable) {
            exec(layout.BookDescription
                     ? QStringLiteral("CREATE TABLE Book (BookID INTEGER PRIMARY KEY, Description TEXT)")
                     : QStringLiteral("CREATE TABLE Book (BookID INTEGER PRIMARY KEY, Name TEXT)"));
            for (const Book& book : books)
                exec(QStringLiteral("INSERT INTO Book VALUES (?, ?)"), {book.BookID, book.Description});
        }
        if (layout.VerseTable) {
            exec(QStringLiteral("CREATE TABLE Verse (Bible INTEGER, Book INTEGER, Chapter INTEGER, Verse "
                                "INTEGER, Content TEXT)"));
            if (layout.VerseIndex)
                exec(QStringLiteral("CREATE INDEX VerseByChapter ON Verse (Book, Chapter, Verse)"));
            for (const Verse& verse : verses)
                exec(QStringLiteral("INSERT INTO Verse VALUES (1, ?, ?, ?, ?)"),
                     {verse.Book, verse.Chapter, verse.Verse, verse.Content});
        }
        exec(QStringLiteral("COMMIT"));
        db.close();
    }
    // removeDatabase runs only after the block ends and the QSqlDatabase handle is gone; otherwise
    // Qt reports the connection as still in use.
    QSqlDatabase::removeDatabase(name);
}

QByteArray Bytes(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace BibleFiles
