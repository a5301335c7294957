/*
 * Opens a song database on its own named connection, then reads songs from it or appends songs to
 * it. The constructor takes either a connection string or a file path, checks the Songs columns,
 * and for writing also checks the MainSys key counter. Append reads the "Song" counter, inserts
 * each song with consecutive keys from counter + 1, writes the last key back and commits. When a
 * statement fails or proceed answers false, it leaves before Commit, so nothing is kept.
 */
#include "interchange/LibraryFile.h"

#include "data/ConnectionConfig.h"
#include "data/DatabaseError.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Each LibraryFile needs a connection name no other has, because Qt keys its database connections
// by name. The atomic counter gives LibraryFile#0, LibraryFile#1 and so on, even when two threads
// construct at once.
QString connectionName() {
    static QAtomicInt counter;
    return QStringLiteral("LibraryFile#%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

LibraryFile::LibraryFile(const QString& file, bool readOnly)
    : FConnection(std::make_unique<TConnection>(connectionName())) {
    // Text containing "DriverID=" is taken as a connection string. Anything else is treated as a
    // file path and turned into one by ConnectionConfig.
    const bool connectionString = file.contains(QLatin1String("DriverID="), Qt::CaseInsensitive);
    FConnection->SetConnectionString(connectionString ? file : ConnectionConfig::ConnectionStringFor(file));
    FConnection->Open(readOnly);
    FConnection->RequireColumns(SongTable::Name, SongTable::Columns());
    // Only Append uses the MainSys counter, so a read-only library does not need the table.
    if (!readOnly)
        FConnection->RequireColumns(QStringLiteral("MainSys"),
                                    {QStringLiteral("Code"), QStringLiteral("NextKey")});
    // Thousands of songs go through the words index in one transaction: its pages stay in memory meanwhile.
    if (!FConnection->IsPostgres())
        FConnection->Execute(QStringLiteral("PRAGMA cache_size = -65536"));
}

LibraryFile::~LibraryFile() = default;

std::vector<Song> LibraryFile::Songs() const {
    QSqlQuery query(FConnection->Database());
    query.setForwardOnly(true);
    // The ID is returned as the song's Key string. Ordering by ID after Name keeps songs that
    // share a name in a stable order.
    if (!query.exec(QStringLiteral("SELECT ID, Name, Label, Author, Licence, Copyright, Verses, Background "
                                   "FROM Songs ORDER BY Name, ID")))
        FConnection->RaiseError(QStringLiteral("reading the songs"), PlainDatabaseReason(query.lastError()));
    std::vector<Song> songs;
    while (query.next())
        songs.push_back({.Name = query.value(1).toString(),
                         .Label = query.value(2).toString(),
                         .Author = query.value(3).toString(),
                         .Licence = query.value(4).toString(),
                         .Copyright = query.value(5).toString(),
                         .Verses = query.value(6).toString(),
                         .Background = query.value(7).toString(),
                         .Key = query.value(0).toString()});
    return songs;
}

void LibraryFile::ForEachNameAndWords(
    const std::function<void(const QString&, const QString&)>& visit) const {
    QSqlQuery query(FConnection->Database());
    query.setForwardOnly(true);
    // There is no ORDER BY, so the calls come in whatever order the database returns the rows.
    if (!query.exec(QStringLiteral("SELECT Name, Verses FROM Songs")))
        FConnection->RaiseError(QStringLiteral("reading the songs"), PlainDatabaseReason(query.lastError()));
    while (query.next())
        visit(query.value(0).toString(), query.value(1).toString());
}

qint64 LibraryFile::Append(const std::vector<Song>& songs, const std::function<bool(int)>& proceed) {
    // Returns at once without opening a transaction.
    if (songs.empty())
        return 0;
    const QSqlDatabase db = FConnection->Database();
    TWriteTransaction transaction(*FConnection);
    QSqlQuery counter(db);
    // The dialect's ForUpdate clause is appended to the read of the counter row that the keys come
    // from.
    if (!counter.exec(QStringLiteral("SELECT NextKey FROM MainSys WHERE Code = 'Song'") +
                      FConnection->Dialect().ForUpdate()))
        FConnection->RaiseError(QStringLiteral("reading the key counter"),
                                PlainDatabaseReason(counter.lastError()));
    // A library without a "Song" counter row cannot hand out keys.
    if (!counter.next())
        throw EBlankDataInvalid(QStringLiteral("Unable to set New Record"));
    // With NextKey 41 and three songs, the keys are 42, 43 and 44, the counter becomes 44, and 42
    // is returned.
    const qint64 first = counter.value(0).toLongLong() + 1;
    // Releases the counter's result set before the insert and update statements run on the same
    // connection.
    counter.finish();

    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO Songs (ID, Name, Label, Author, Licence, Copyright, Verses, "
                                  "Background) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    qint64 key = first;
    // i and key advance together, so key is first + i for each song.
    for (size_t i = 0; i < songs.size(); ++i, ++key) {
        // proceed gets the index of the song about to be stored.
        if (proceed && !proceed(int(i)))
            return 0; // the transaction rolls back
        const Song& song = songs[i];
        for (const QVariant& value : {QVariant(key), QVariant(song.Name), QVariant(song.Label),
                                      QVariant(song.Author), QVariant(song.Licence), QVariant(song.Copyright),
                                      QVariant(song.Verses), QVariant(song.Background)})
            insert.addBindValue(value);
        if (!insert.exec())
            FConnection->RaiseError(QStringLiteral("storing the song \"%1\"").arg(song.Name),
                                    PlainDatabaseReason(insert.lastError()));
    }
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE MainSys SET NextKey = ? WHERE Code = 'Song'"));
    // The loop has moved key one past the last key used, so key - 1 is the last key handed out.
    update.addBindValue(key - 1);
    if (!update.exec())
        FConnection->RaiseError(QStringLiteral("storing the key counter"),
                                PlainDatabaseReason(update.lastError()));
    transaction.Commit();
    return first;
}
