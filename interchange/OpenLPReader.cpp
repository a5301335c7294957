/*
 * Reads an OpenLP SQLite song library. Recognises checks for the SQLite file header. Read opens
 * the file read-only on a private connection, or opens a temporary copy when the data came from
 * memory. Authors, songbooks and topics are loaded first into maps keyed by song id, and then the
 * songs table is walked. Each song's lyrics XML is split into named sections by lyricsSections and
 * ordered by its verse_order. A song that throws or has no words becomes a failure line, and
 * reading goes on with the next song.
 */
#include "interchange/OpenLPReader.h"

#include "interchange/XmlSongFiles.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QXmlStreamReader>

namespace {

// One read-only connection of its own, gone with the scope.
class ReadOnlyDatabase {
public:
    explicit ReadOnlyDatabase(const QString& file) {
        static QAtomicInt counter;
        // The connection name must differ from every other, because Qt keys connections by name
        // and readers may run at the same time.
        FName = QStringLiteral("openlp-reader#%1").arg(counter.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
        db.setDatabaseName(file);
        // The library is opened read-only, so reading it cannot change it.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            throw ImportError(QStringLiteral("cannot open the song library: %1").arg(db.lastError().text()));
    }
    ~ReadOnlyDatabase() {
        {
            QSqlDatabase db = QSqlDatabase::database(FName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(FName);
    }
    ReadOnlyDatabase(const ReadOnlyDatabase&) = delete;
    ReadOnlyDatabase& operator=(const ReadOnlyDatabase&) = delete;
    QSqlDatabase Database() const { return QSqlDatabase::database(FName, false); }

private:
    QString FName;
};

bool hasColumn(const QSqlDatabase& db, const QString& table, const QString& column) {
    // For a missing table, record() is empty and indexOf gives -1, so the answer is false.
    return db.record(table).indexOf(column) >= 0;
}

// Rows of song id -> texts, joined by a statement; a table an older library lacks gives none.
QHash<qint64, QStringList> textsBySong(const QSqlDatabase& db, const QString& sql) {
    QHash<qint64, QStringList> texts;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A failed statement, for instance on a table an older library lacks, leaves those fields of
    // every song empty instead of failing the import.
    if (!query.exec(sql))
        return texts;
    while (query.next()) {
        const QString text = query.value(1).toString().trimmed();
        // Blank texts are dropped. Texts for one song keep the row order of the statement.
        if (!text.isEmpty())
            texts[query.value(0).toLongLong()] << text;
    }
    return texts;
}

// Formatting tags and chords of the library's own markup; {br} breaks a line.
QString plainLine(QString line) {
    // Tags such as {b} and {/b} are removed before chords.
    static const QRegularExpression tags(QStringLiteral("\\{/?(?:r|b|y|o|g|bl|pk|p|st|it|u|sup|sub)\\}"));
    // This matches chords such as "[Am7]", "[G/B]" and "[Dsus4]". Brackets whose content does not
    // fit, such as "[x]", stay in the words.
    static const QRegularExpression chords(
        QStringLiteral("\\[[A-H][#b]?(?:m|maj|min|dim|aug|sus|add)?[0-9]*(?:sus[0-9]*)?(?:/[A-H][#b]?)?\\]"));
    line.remove(tags);
    line.remove(chords);
    return line;
}

std::vector<NamedSection> lyricsSections(const QString& lyrics) {
    QXmlStreamReader xml(lyrics);
    std::vector<NamedSection> sections;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("verse"))
            continue;
        // The name is the type lower-cased followed by the label: type "V" with label "1" gives
        // "v1". verse_order refers to sections by this name.
        const QString name = xml.attributes().value(QLatin1String("type")).toString().toLower() +
                             xml.attributes().value(QLatin1String("label")).toString();
        const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        SongSection section{SongText::CaptionOfName(name), {}};
        for (QString line : SongText::Lines(text)) {
            // "[---]" marks where a slide may be split: a new block.
            if (line.trimmed() == QLatin1String("[---]")) {
                section.Lines << QString();
                continue;
            }
            // {br} splits one stored line into several lines of words.
            line.replace(QLatin1String("{br}"), QLatin1String("\n"));
            for (const QString& part : line.split(u'\n'))
                section.Lines << plainLine(part);
        }
        // Lines holding only whitespace count as blank when trimming the edges, so a "[---]" at an
        // edge is dropped too.
        while (!section.Lines.isEmpty() && section.Lines.last().trimmed().isEmpty())
            section.Lines.removeLast();
        while (!section.Lines.isEmpty() && section.Lines.first().trimmed().isEmpty())
            section.Lines.removeFirst();
        sections.push_back({name, section});
    }
    // The error is thrown after the loop. Read catches it and records a failure for that song
    // only.
    if (xml.hasError())
        throw ImportError(XmlSongFiles::ErrorText(xml));
    return sections;
}

} // namespace

bool OpenLPReader::Recognises(const SongFile& file) const {
    // The 16-byte SQLite header, NUL included. Any SQLite file passes this check, and Read rejects
    // one with no lyrics column.
    return file.Data.startsWith(QByteArrayLiteral("SQLite format 3\0"));
}

ReadResult OpenLPReader::Read(const SongFile& file) const {
    // An entry of an archive is read from a copy: SQLite reads files, not memory.
    std::unique_ptr<QTemporaryFile> copy;
    // An empty DiskPath means the data came from an archive entry. The copy is declared before
    // library, so the file outlives the connection.
    QString path = file.DiskPath;
    if (path.isEmpty()) {
        copy = std::make_unique<QTemporaryFile>();
        if (!copy->open() || copy->write(file.Data) != file.Data.size() || !copy->flush())
            throw ImportError(QStringLiteral("cannot make a working copy of the song library"));
        path = copy->fileName();
    }
    // Locals declared after library, db and the queries among them, are destroyed before it, as
    // its destructor's removal needs.
    ReadOnlyDatabase library(path);
    const QSqlDatabase db = library.Database();
    if (!hasColumn(db, QStringLiteral("songs"), QStringLiteral("lyrics")))
        throw ImportError(QStringLiteral("not an OpenLP song library: no songs table with lyrics"));

    const QHash<qint64, QStringList> authors = textsBySong(
        db, QStringLiteral("SELECT a_s.song_id, a.display_name FROM authors_songs a_s "
                           "JOIN authors a ON a.id = a_s.author_id ORDER BY a_s.song_id, a_s.rowid"));
    // A songbook and its entry become "Hymnal #12"; an empty or null entry gives just "Hymnal".
    const QHash<qint64, QStringList> books = textsBySong(
        db, QStringLiteral("SELECT s_b.song_id, b.name || CASE WHEN IFNULL(s_b.entry, '') = '' THEN '' "
                           "ELSE ' #' || s_b.entry END FROM songs_songbooks s_b "
                           "JOIN song_books b ON b.id = s_b.songbook_id"));
    const QHash<qint64, QStringList> topics = textsBySong(
        db, QStringLiteral(
                "SELECT s_t.song_id, t.name FROM songs_topics s_t JOIN topics t ON t.id = s_t.topic_id"));

    QSqlQuery songs(db);
    songs.setForwardOnly(true);
    // Older libraries lack ccli_number or comments. The literal '' keeps the columns in positions
    // 5 and 6 all the same.
    const QString ccli = hasColumn(db, QStringLiteral("songs"), QStringLiteral("ccli_number"))
                             ? QStringLiteral("ccli_number")
                             : QStringLiteral("''");
    const QString comments = hasColumn(db, QStringLiteral("songs"), QStringLiteral("comments"))
                                 ? QStringLiteral("comments")
                                 : QStringLiteral("''");
    if (!songs.exec(
            QStringLiteral("SELECT id, title, lyrics, verse_order, copyright, %1, %2 FROM songs ORDER BY id")
                .arg(ccli, comments)))
        throw ImportError(QStringLiteral("cannot read the songs table: %1").arg(songs.lastError().text()));
    ReadResult result;
    while (songs.next()) {
        const qint64 id = songs.value(0).toLongLong();
        ImportedSong song;
        song.Title = songs.value(1).toString().trimmed();
        try {
            const std::vector<NamedSection> sections = lyricsSections(songs.value(2).toString());
            // verse_order is split on spaces and commas: "v1 c1 v2" gives v1, c1, v2.
            song.Sections = SongText::InSungOrder(
                sections, songs.value(3).toString().split(QRegularExpression(QStringLiteral("[\\s,]+")),
                                                          Qt::SkipEmptyParts));
            if (song.Sections.empty())
                throw ImportError(QStringLiteral("it has no words"));
        } catch (const ImportError& error) {
            // The failure names the row and title, as in: song 7 "Come Home": it has no words.
            result.Failures << QStringLiteral("song %1 \"%2\": %3").arg(id).arg(song.Title, error.Message());
            continue;
        }
        song.Authors = authors.value(id);
        song.Copyright = songs.value(4).toString().trimmed();
        song.CcliNumber = songs.value(5).toString().trimmed();
        if (const QString comment = songs.value(6).toString().trimmed(); !comment.isEmpty())
            song.Comments << comment;
        song.Songbooks = books.value(id);
        song.Themes = topics.value(id);
        result.Songs.push_back(std::move(song));
    }
    // Only a library with no rows throws. A library where every song failed returns its failures
    // with no songs.
    if (result.Songs.empty() && result.Failures.isEmpty())
        throw ImportError(QStringLiteral("the song library holds no songs"));
    return result;
}
