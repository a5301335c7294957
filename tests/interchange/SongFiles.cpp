/*
 * Builds the song inputs the interchange tests feed the importer: files on disk, ZIP archives laid
 * out by hand with zlib, OpenLyrics XML and OpenLP song libraries in SQLite, plus a text snapshot
 * of a library for before-and-after checks. Zip writes each entry's local header and data into one
 * buffer and collects the matching central directory records in another, then appends the
 * directory and its end record. The SQLite helpers share a local Connection, which owns a uniquely
 * named Qt connection and throws on any failed statement.
 */
#include "tests/interchange/SongFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <stdexcept>
#include <zlib.h>

namespace SongFiles {

// Folders inside name, such as songs/deeper/b.cho, are created first. An existing file is
// truncated and replaced, and a failed open or a short write throws.
QString Write(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder + u'/' + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write a test file");
    return path;
}

namespace {

// Writes little-endian, as ZIP fields are. Only the low 16 bits are kept, so 65536 writes as zero.
void put16(QByteArray& out, quint32 value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void put32(QByteArray& out, quint32 value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Negative window bits give a raw deflate stream with no zlib header or trailer, which is the form
// a ZIP method-8 entry holds. The buffer has room beyond compressBound, so one Z_FINISH call ends
// the stream, and total_out then trims the buffer to the bytes written.
QByteArray deflated(const QByteArray& data) {
    QByteArray out(qsizetype(compressBound(uLong(data.size())) + 16), Qt::Uninitialized);
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace

// Entries keep the given order, with UTF-8 names and zero timestamps. There are no ZIP64 fields,
// so sizes and offsets must fit in 32 bits and the entry count in 16.
QByteArray Zip(const std::vector<std::pair<QString, QByteArray>>& files, bool deflate) {
    QByteArray archive;
    QByteArray directory;
    for (const auto& [name, data] : files) {
        const QByteArray packed = deflate ? deflated(data) : data;
        // The CRC covers the uncompressed bytes, even when the entry is deflated.
        const quint32 crc =
            quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
        const QByteArray rawName = name.toUtf8();
        const quint32 offset = quint32(archive.size());
        put32(archive, 0x04034b50);
        put16(archive, 20);
        // Flag bit 11 marks the name as UTF-8.
        put16(archive, 0x800);
        put16(archive, deflate ? 8 : 0);
        put32(archive, 0);
        put32(archive, crc);
        put32(archive, quint32(packed.size()));
        put32(archive, quint32(data.size()));
        // There is no extra field, so the data follows the name directly. The local header is 30
        // bytes, so an entry at offset 0 named a.xml has its data from byte 35.
        put16(archive, quint32(rawName.size()));
        put16(archive, 0);
        archive += rawName + packed;

        // The central record repeats the method, CRC and sizes and zeroes the comment, disk and
        // attribute fields. It ends with the local header offset, which was taken before that
        // header was written.
        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0x800);
        put16(directory, deflate ? 8 : 0);
        put32(directory, 0);
        put32(directory, crc);
        put32(directory, quint32(packed.size()));
        put32(directory, quint32(data.size()));
        put16(directory, quint32(rawName.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += rawName;
    }
    // The directory starts where the last entry's data ends, and the end record gives its entry
    // count, its size and this offset.
    const quint32 directoryOffset = quint32(archive.size());
    archive += directory;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, quint32(files.size()));
    put16(archive, quint32(files.size()));
    put32(archive, quint32(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);
    return archive;
}

// Title and lines are escaped for XML before newlines become <br/>, so the tag stays markup. Verse
// names and order go in unescaped, and an empty order leaves out verseOrder.
QByteArray OpenLyrics(const QString& title, const std::vector<std::pair<QString, QString>>& verses,
                      const QString& order) {
    QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<song xmlns=\"http://openlyrics.info/namespace/2009/song\" version=\"0.9\">\n"
                       "  <properties>\n    <titles><title>%1</title></titles>\n")
            .arg(title.toHtmlEscaped());
    if (!order.isEmpty())
        xml += QStringLiteral("    <verseOrder>%1</verseOrder>\n").arg(order);
    xml += QStringLiteral("  </properties>\n  <lyrics>\n");
    for (const auto& [name, lines] : verses)
        xml += QStringLiteral("    <verse name=\"%1\"><lines>%2</lines></verse>\n")
                   .arg(name, lines.toHtmlEscaped().replace(u'\n', QStringLiteral("<br/>")));
    xml += QStringLiteral("  </lyrics>\n</song>\n");
    return xml.toUtf8();
}

namespace {

// Each instance takes a new name from the counter, so connections opened in turn within the
// process never share a name.
class Connection {
public:
    explicit Connection(const QString& file) {
        static int counter = 0;
        FName = QStringLiteral("song-files#%1").arg(++counter);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
        db.setDatabaseName(file);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
    }
    // Any QSqlQuery made from this connection must be gone first, which is why callers declare the
    // Connection before their queries.
    ~Connection() {
        QSqlDatabase::database(FName, false).close();
        QSqlDatabase::removeDatabase(FName);
    }
    // Values bind to the ? placeholders in list order. A failure throws with the SQL text
    // attached, and a success leaves the query before its first row.
    QSqlQuery Exec(const QString& sql, const QVariantList& values = {}) const {
        QSqlQuery query(QSqlDatabase::database(FName, false));
        query.prepare(sql);
        for (const QVariant& value : values)
            query.addBindValue(value);
        if (!query.exec())
            throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
        return query;
    }

private:
    QString FName;
};

} // namespace

// The tables must not exist yet, or the first CREATE TABLE throws. Songs get ids 1, 2, 3 in list
// order. Every author name gets a new row for each song, and a book or topic reuses its song's id.
// For example, song 1 with two authors gets authors 1 and 2, and song 2's first author gets 3.
void WriteOpenLPLibrary(const QString& file, const std::vector<OpenLPSong>& songs) {
    const Connection db(file);
    for (const char* statement :
         {"CREATE TABLE authors (id INTEGER PRIMARY KEY, first_name VARCHAR(128), last_name VARCHAR(128), "
          "display_name VARCHAR(255) NOT NULL)",
          "CREATE TABLE song_books (id INTEGER PRIMARY KEY, name VARCHAR(128) NOT NULL, publisher "
          "VARCHAR(128))",
          "CREATE TABLE songs (id INTEGER PRIMARY KEY, title VARCHAR(255) NOT NULL, alternate_title "
          "VARCHAR(255), "
          "lyrics TEXT NOT NULL, verse_order VARCHAR(128), copyright VARCHAR(255), comments TEXT, "
          "ccli_number VARCHAR(64), theme_name VARCHAR(128), search_title VARCHAR(255) NOT NULL, "
          "search_lyrics TEXT NOT NULL, create_date DATETIME, last_modified DATETIME, temporary BOOLEAN)",
          "CREATE TABLE topics (id INTEGER PRIMARY KEY, name VARCHAR(128) NOT NULL)",
          "CREATE TABLE authors_songs (author_id INTEGER NOT NULL, song_id INTEGER NOT NULL, "
          "author_type VARCHAR(255) NOT NULL DEFAULT '', PRIMARY KEY (author_id, song_id, author_type))",
          "CREATE TABLE songs_songbooks (songbook_id INTEGER NOT NULL, song_id INTEGER NOT NULL, "
          "entry VARCHAR(255) NOT NULL, PRIMARY KEY (songbook_id, song_id, entry))",
          "CREATE TABLE songs_topics (song_id INTEGER NOT NULL, topic_id INTEGER NOT NULL, "
          "PRIMARY KEY (song_id, topic_id))"})
        db.Exec(QString::fromLatin1(statement));
    int author = 0;
    int songId = 0;
    for (const OpenLPSong& song : songs) {
        ++songId;
        // search_lyrics is an empty string to meet NOT NULL, search_title is the lowercased title,
        // and the columns not listed stay NULL.
        db.Exec(
            QStringLiteral("INSERT INTO songs (id, title, lyrics, verse_order, copyright, ccli_number, "
                           "search_title, search_lyrics) VALUES (?, ?, ?, ?, ?, ?, ?, '')"),
            {songId, song.Title, song.Lyrics, song.Order, song.Copyright, song.Ccli, song.Title.toLower()});
        for (const QString& name : song.Authors) {
            ++author;
            db.Exec(QStringLiteral("INSERT INTO authors (id, display_name) VALUES (?, ?)"), {author, name});
            db.Exec(QStringLiteral("INSERT INTO authors_songs (author_id, song_id) VALUES (?, ?)"),
                    {author, songId});
        }
        // An empty Book writes neither row, and Entry is then ignored.
        if (!song.Book.isEmpty()) {
            db.Exec(QStringLiteral("INSERT INTO song_books (id, name) VALUES (?, ?)"), {songId, song.Book});
            db.Exec(
                QStringLiteral("INSERT INTO songs_songbooks (songbook_id, song_id, entry) VALUES (?, ?, ?)"),
                {songId, songId, song.Entry});
        }
        if (!song.Topic.isEmpty()) {
            db.Exec(QStringLiteral("INSERT INTO topics (id, name) VALUES (?, ?)"), {songId, song.Topic});
            db.Exec(QStringLiteral("INSERT INTO songs_topics (song_id, topic_id) VALUES (?, ?)"),
                    {songId, songId});
        }
    }
}

// Reads the program's own library, not an OpenLP one. It takes the first eight columns of each
// Songs row in ID order, each followed by \x1f, then one Code=NextKey line per MainSys row.
// Columns past the eighth are never compared.
QString Snapshot(const QString& libraryFile) {
    const Connection db(libraryFile);
    QString text;
    QSqlQuery songs = db.Exec(QStringLiteral("SELECT * FROM Songs ORDER BY ID"));
    while (songs.next())
        for (int i = 0; i < 8; ++i)
            text += songs.value(i).toString() + u'\x1f';
    QSqlQuery counter = db.Exec(QStringLiteral("SELECT Code, NextKey FROM MainSys ORDER BY Code"));
    while (counter.next())
        text += counter.value(0).toString() + u'=' + counter.value(1).toString() + u'\n';
    return text;
}

} // namespace SongFiles
