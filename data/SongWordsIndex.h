#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

// The full-text index of the songs' titles and words (SQLite FTS5, letter case and accents folded away),
// kept up to date by triggers on the song table, so every program that writes the file keeps it right.
namespace SongWordsIndex {

inline const QString Table = QStringLiteral("SongWords");

// Creates the index and its triggers when any of them is missing, filling it from the song table (which is
// only read). False when the library cannot have one (SQLite without FTS5, a file opened read-only): the
// library works without it, and the words search finds nothing.
bool Ensure(const QSqlDatabase& db);
// The statements that make the index and its triggers over the song table and fill it, in order; a new
// library runs them once its songs are in.
QStringList BuildStatements();
bool Exists(const QSqlDatabase& db);

struct Hit {
    qint64 ID;
    QString Name;
    QString Line; // the line of the words that matches; the first line when only the title matched
};

// The songs whose title or words hold every word of the text (the last one may be cut short: the operator
// is still typing it), best match first: the words in the title, then in a row, then anywhere; at most limit
// of them. An empty text, or one without a letter or
// digit, finds nothing. Throws EDatabaseError when the index cannot be read.
std::vector<Hit> Search(const QSqlDatabase& db, const QString& text, int limit = 50);

// The same search over songs held in memory, for a library without SQLite's full-text tables (one on a
// PostgreSQL server, whose songs the data module holds whole). Each song's words are folded once and again
// only when its title or words change.
class MemoryIndex {
public:
    struct Entry {
        qint64 ID;
        QString Name;
        QString Verses;
    };
    // Brings the index up to the songs: songs new or changed are indexed, songs gone are dropped.
    void Update(const std::vector<Entry>& songs);
    // As Search above.
    std::vector<Hit> Search(const QString& text, int limit = 50) const;

private:
    struct Indexed {
        QString Name;
        QString Verses;
        QStringList TitleWords; // sorted, each once
        QStringList AllWords;   // of the title and the words, sorted, each once
        bool Made = false;
        quint64 Seen = 0; // the last update that listed the song
    };
    std::map<qint64, Indexed> FSongs; // by key, the order the file's index lists songs in
    quint64 FGeneration = 0;
};

// Lower case without accents: "Señor" -> "senor".
QString Folded(QStringView text);
// The words of a text, as the index splits them.
QStringList Words(const QString& text);

} // namespace SongWordsIndex
