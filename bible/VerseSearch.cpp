/*
 * Loads every verse of a Bible database into memory and searches them for typed words with no
 * further database access. Load opens a read-only SQLite connection under a unique name, reads the
 * Verse table in book, chapter and verse order, and hands the rows to the constructor. The
 * constructor keeps a case-folded copy of each text in FFolded at the same index. Find splits the
 * typed text into distinct folded words and scores each verse that holds all of them at word
 * starts. It adds a bonus when the words appear together as typed, then returns indices and scores
 * best first.
 */
#include "bible/VerseSearch.h"

#include "platform/Exception.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {

QString folded(const QString& text) {
    return text.toCaseFolded();
}

// Letters, digits and both apostrophes count as inside a word, so a match right after one of them
// is not at a word start.
bool wordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'\'' || c == u'\u2019';
}

// The typed words, folded, without punctuation.
QStringList typedWords(const QString& text) {
    QStringList words;
    QString word;
    // Unlike wordChar, apostrophes split typed words here: "don't" gives "don" and "t".
    for (const QChar c : folded(text)) {
        if (c.isLetterOrNumber()) {
            word += c;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    // Duplicates are removed so that a word typed twice is not scored twice.
    words.removeDuplicates();
    return words;
}

} // namespace

VerseSearch::VerseSearch(QVector<Entry> entries) : FEntries(std::move(entries)) {
    // FFolded[i] always belongs to FEntries[i]; the Entry index in each Hit relies on this.
    FFolded.reserve(FEntries.size());
    for (const Entry& entry : FEntries)
        FFolded << folded(entry.Text);
}

VerseSearch VerseSearch::Load(const QString& databaseFile) {
    // The counter gives each connection a unique name, so loads running on several threads at once
    // never share a QSqlDatabase connection.
    static QAtomicInt counter;
    const QString name = QStringLiteral("verse-search#%1").arg(counter.fetchAndAddRelaxed(1));
    QVector<Entry> entries;
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databaseFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            if (!query.exec(QStringLiteral("SELECT Book, Chapter, Verse, Content FROM Verse "
                                           "ORDER BY Book, Chapter, Verse")))
                error = query.lastError().text();
            // A failed exec leaves error set, so the loop never runs.
            while (error.isEmpty() && query.next())
                entries.push_back({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt(),
                                   query.value(3).toString()});
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // The error is thrown only after the connection has been removed, so a failed load leaves no
    // connection behind.
    if (!error.isEmpty())
        throw Exception(QStringLiteral("The verses of %1 cannot be searched: %2").arg(databaseFile, error));
    return VerseSearch(std::move(entries));
}

QVector<VerseSearch::Hit> VerseSearch::Find(const QString& text, int limit, int* total) const {
    const QStringList words = typedWords(text);
    QVector<Hit> hits;
    if (total)
        *total = 0;
    if (words.isEmpty())
        return hits;
    const QString phrase = words.join(u' ');
    for (qsizetype i = 0; i < FFolded.size(); ++i) {
        const QString& verse = FFolded[i];
        int score = 0;
        bool all = true;
        for (const QString& word : words) {
            int best = 0;
            // Each occurrence is examined until a whole-word match is found; an occurrence
            // preceded by a word character is skipped.
            for (qsizetype at = verse.indexOf(word); at >= 0 && best < 2; at = verse.indexOf(word, at + 1)) {
                if (at > 0 && wordChar(verse[at - 1]))
                    continue;
                const qsizetype end = at + word.size();
                // A match followed by a letter or digit scores 1 as a word beginning, otherwise 2.
                // For "love" in "loved and love", position 0 gives 1 and position 10 gives 2.
                best = std::max(best, end < verse.size() && verse[end].isLetterOrNumber() ? 1 : 2);
            }
            // A word with no match at a word start rules the verse out.
            if (best == 0) {
                all = false;
                break;
            }
            score += best;
        }
        if (!all)
            continue;
        // The bonus is 2 per word when the words, joined by single spaces, appear together: "loved
        // world" adds 4 to a verse containing "loved world".
        if (words.size() > 1 && verse.contains(phrase))
            score += 2 * int(words.size());
        hits.push_back({int(i), score});
    }
    // total is taken before truncation, so it counts every matching verse.
    if (total)
        *total = int(hits.size());
    // Best first; equal scores keep the Bible's order.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.Score > b.Score; });
    // Truncation comes after sorting, so the limit keeps the highest scores.
    if (hits.size() > limit)
        hits.resize(limit);
    return hits;
}
