/*
 * Writes an ImportedBible into a new SQLite file through a Qt SQL connection of its own, then
 * moves that file over the target name. Write builds a hidden path beside the target, and
 * writeTables fills it inside one transaction: first the Bible row with ID 1, then each book
 * followed by its verses. Only after that connection is closed does Write delete old journal files
 * and rename. Every SQL failure goes through fail, which throws Exception naming the target file;
 * Write catches anything, deletes the partial file and rethrows.
 */
#include "bibleimport/BibleDatabaseWriter.h"

#include "platform/Exception.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <filesystem>

namespace BibleDatabaseWriter {

namespace {

// One connection of its own per file written, so that imports may run on any thread.
class Connection {
public:
    explicit Connection(const QString& file) {
        static QAtomicInt counter;
        // The counter gives each instance a distinct connection name (bible-writer#0,
        // bible-writer#1, ...), because Qt keys connections by name; fetchAndAddRelaxed keeps the
        // numbers distinct across threads.
        FName = QStringLiteral("bible-writer#%1").arg(counter.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
        db.setDatabaseName(file);
        if (!db.open())
            throw Exception(QStringLiteral("Cannot create %1: %2").arg(file, db.lastError().text()));
    }
    // The handle is fetched and closed in an inner scope so that no QSqlDatabase copy is still
    // alive when removeDatabase runs, which Qt requires.
    ~Connection() {
        {
            QSqlDatabase db = QSqlDatabase::database(FName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(FName);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    // Passing false looks the connection up without trying to open it again.
    QSqlDatabase Database() const { return QSqlDatabase::database(FName, false); }

private:
    QString FName;
};

[[noreturn]] void fail(const QString& file, const QSqlQuery& query) {
    throw Exception(QStringLiteral("Cannot write %1: %2").arg(file, query.lastError().text()));
}

void exec(const QString& file, QSqlQuery& query, const QString& sql) {
    if (!query.exec(sql))
        fail(file, query);
}

// file is the path actually written; shownFile appears only in error messages, so the operator
// sees the target name rather than the temporary one. The queries are declared after connection,
// so they are destroyed before it closes.
void writeTables(const ImportedBible& bible, const QString& file, const QString& shownFile) {
    Connection connection(file);
    QSqlQuery query(connection.Database());
    // The file is not in use until it is renamed into place: no journal is needed while writing it.
    exec(shownFile, query, QStringLiteral("PRAGMA journal_mode=OFF"));
    exec(shownFile, query, QStringLiteral("PRAGMA synchronous=OFF"));
    // One transaction covers every statement up to the COMMIT, so the rows and the index land
    // together.
    exec(shownFile, query, QStringLiteral("BEGIN"));
    exec(shownFile, query,
         QStringLiteral(
             "CREATE TABLE Bible (BibleID INTEGER PRIMARY KEY, Description TEXT, Abbreviation TEXT, "
             "Language TEXT, Licence TEXT, Source TEXT)"));
    exec(shownFile, query,
         QStringLiteral("CREATE TABLE Book (BookID INTEGER PRIMARY KEY, Description TEXT, Osis TEXT)"));
    exec(shownFile, query,
         QStringLiteral("CREATE TABLE Verse (Bible INTEGER, Book INTEGER, Chapter INTEGER, Verse INTEGER, "
                        "Content TEXT)"));
    // BibleID is always 1, and every Verse row below refers to that same 1.
    if (!query.prepare(
            QStringLiteral("INSERT INTO Bible (BibleID, Description, Abbreviation, Language, Licence, "
                           "Source) VALUES (1, ?, ?, ?, ?, ?)")))
        fail(shownFile, query);
    // Values bind in placeholder order, so bible.Name fills Description.
    for (const QString& value : {bible.Name, bible.Abbreviation, bible.Language, bible.Licence, bible.Source})
        query.addBindValue(value);
    if (!query.exec())
        fail(shownFile, query);

    QSqlQuery books(connection.Database());
    QSqlQuery verses(connection.Database());
    if (!books.prepare(QStringLiteral("INSERT INTO Book (BookID, Description, Osis) VALUES (?, ?, ?)")))
        fail(shownFile, books);
    if (!verses.prepare(QStringLiteral(
            "INSERT INTO Verse (Bible, Book, Chapter, Verse, Content) VALUES (1, ?, ?, ?, ?)")))
        fail(shownFile, verses);
    // BookID counts from 1 in the order of bible.Books, so the first book gets 1 and the tenth
    // gets 10; the verse rows reuse the same counter as their Book.
    int bookId = 0;
    for (const ImportedBook& book : bible.Books) {
        books.bindValue(0, ++bookId);
        books.bindValue(1, book.Name);
        // An empty OSIS identifier is stored as SQL NULL, not as an empty string.
        books.bindValue(2, book.OsisId.isEmpty() ? QVariant() : QVariant(book.OsisId));
        if (!books.exec())
            fail(shownFile, books);
        for (const ImportedVerse& verse : book.Verses) {
            verses.bindValue(0, bookId);
            verses.bindValue(1, verse.Chapter);
            verses.bindValue(2, verse.Verse);
            verses.bindValue(3, verse.Text);
            if (!verses.exec())
                fail(shownFile, verses);
        }
    }
    // The index is built once, after all rows are inserted, rather than kept up during the
    // inserts.
    exec(shownFile, query, QStringLiteral("CREATE INDEX VerseByChapter ON Verse (Book, Chapter, Verse)"));
    exec(shownFile, query, QStringLiteral("COMMIT"));
}

} // namespace

void Write(const ImportedBible& bible, const QString& file) {
    const QFileInfo target(file);
    // For /data/KJV.db the temporary path is /data/.KJV.db.part: it is in the same folder, so the
    // rename stays within one file system, and the leading dot hides it.
    const QString temporary =
        target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".part");
    // A temporary file left behind by an earlier failed run is removed first.
    QFile::remove(temporary);
    try {
        // writeTables returns only after its Connection has closed the file, so the file is
        // complete before it is moved.
        writeTables(bible, temporary, file);
        // A journal left by an earlier file of that name would be applied to the new one.
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            QFile::remove(file + QLatin1String(suffix));
        // rename() replaces an older file of that name in one step.
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(temporary).toStdString(),
                                QFile::encodeName(file).toStdString(), error);
        if (error)
            throw Exception(QStringLiteral("Cannot move %1 to %2: %3.")
                                .arg(temporary, file, QString::fromStdString(error.message())));
    } catch (...) {
        // Any failure, including a failed rename, deletes the partial file; the exception then
        // propagates unchanged.
        QFile::remove(temporary);
        throw;
    }
}

} // namespace BibleDatabaseWriter
