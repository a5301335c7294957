#include "data/SongWordsIndex.h"

#include "data/DatabaseError.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <algorithm>

namespace SongWordsIndex {

namespace {

// The words index, and beside it one of the titles alone: title matches are asked for on every keystroke
// and their lists stay short there.
const char* const Build[] = {
    "DROP TABLE IF EXISTS SongWords",
    "DROP TABLE IF EXISTS SongTitles",
    "DROP TRIGGER IF EXISTS SongWordsInsert",
    "DROP TRIGGER IF EXISTS SongWordsDelete",
    "DROP TRIGGER IF EXISTS SongWordsUpdate",
    // Prefix indexes keep the search fast while the last word is still being typed. Which song holds a word
    // is all the index keeps (no positions): the lines are looked at for the few songs listed.
    "CREATE VIRTUAL TABLE SongWords USING fts5(Name, Verses, "
    "tokenize = 'unicode61 remove_diacritics 2', prefix = '2 3', detail = none)",
    "CREATE VIRTUAL TABLE SongTitles USING fts5(Name, "
    "tokenize = 'unicode61 remove_diacritics 2', prefix = '2 3', detail = none)",
    "CREATE TRIGGER SongWordsInsert AFTER INSERT ON Songs BEGIN "
    "INSERT INTO SongWords (rowid, Name, Verses) VALUES (new.ID, new.Name, new.Verses); "
    "INSERT INTO SongTitles (rowid, Name) VALUES (new.ID, new.Name); END",
    "CREATE TRIGGER SongWordsDelete AFTER DELETE ON Songs BEGIN "
    "DELETE FROM SongWords WHERE rowid = old.ID; DELETE FROM SongTitles WHERE rowid = old.ID; END",
    "CREATE TRIGGER SongWordsUpdate AFTER UPDATE OF ID, Name, Verses ON Songs BEGIN "
    "DELETE FROM SongWords WHERE rowid = old.ID; DELETE FROM SongTitles WHERE rowid = old.ID; "
    "INSERT INTO SongWords (rowid, Name, Verses) VALUES (new.ID, new.Name, new.Verses); "
    "INSERT INTO SongTitles (rowid, Name) VALUES (new.ID, new.Name); END",
    "INSERT INTO SongWords (rowid, Name, Verses) SELECT ID, Name, Verses FROM Songs",
    "INSERT INTO SongTitles (rowid, Name) SELECT ID, Name FROM Songs",
};

bool isMarkerLine(QStringView line) {
    for (QLatin1StringView word : {QLatin1StringView("VERSE"), QLatin1StringView("CHORUS"),
                                   QLatin1StringView("BRIDGE"), QLatin1StringView("ENDING")})
        if (line.size() >= word.size() && line.first(word.size()).compare(word, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// How well a line holds the words: 2 when they stand in it in a row (the last one may be begun only),
// 1 when it holds them all, 0 otherwise.
int lineMatch(const QStringList& lineWords, const QStringList& words, bool lastIsPrefix) {
    const auto same = [&](qsizetype at, qsizetype w) {
        return w + 1 == words.size() && lastIsPrefix ? lineWords[at].startsWith(words[w])
                                                     : lineWords[at] == words[w];
    };
    for (qsizetype start = 0; start + words.size() <= lineWords.size(); ++start) {
        qsizetype w = 0;
        while (w < words.size() && same(start + w, w))
            ++w;
        if (w == words.size())
            return 2;
    }
    for (qsizetype w = 0; w < words.size(); ++w) {
        bool found = false;
        for (qsizetype at = 0; at < lineWords.size() && !found; ++at)
            found = same(at, w);
        if (!found)
            return 0;
    }
    return 1;
}

struct LineFound {
    QString Line;
    int Match = 0;
};

// The line of the words that holds the words best (first of equals); the first line when none holds them
// all (the title or several lines do).
LineFound matchingLine(const QString& verses, const QStringList& words, bool lastIsPrefix) {
    LineFound best;
    QString first;
    qsizetype start = 0;
    while (start <= verses.size()) {
        qsizetype end = start;
        while (end < verses.size() && verses[end] != u'\n' && verses[end] != u'\r')
            ++end;
        const QStringView line = QStringView(verses).sliced(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || isMarkerLine(line))
            continue;
        if (first.isEmpty())
            first = line.toString();
        const int match = lineMatch(Words(line.toString()), words, lastIsPrefix);
        if (match > best.Match) {
            best = {line.toString(), match};
            if (match == 2)
                break;
        }
    }
    if (best.Match == 0)
        best.Line = first;
    return best;
}

} // namespace

namespace {

// The character without its accents: its decomposition (all the way down) without the combining marks.
void appendWithoutAccents(QString& out, QChar c) {
    const QString decomposed = c.decomposition();
    if (decomposed.isEmpty()) {
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
        return;
    }
    for (QChar part : decomposed)
        appendWithoutAccents(out, part);
}

} // namespace

QString Folded(QStringView text) {
    QString folded;
    folded.reserve(text.size());
    QString plain;
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            folded += c.toLower();
            continue;
        }
        plain.clear();
        appendWithoutAccents(plain, c);
        folded += plain.toCaseFolded();
    }
    return folded;
}

QStringList Words(const QString& text) {
    QStringList words;
    QString word;
    for (QChar c : Folded(text)) {
        if (c.isLetterOrNumber()) {
            word += c;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

bool Exists(const QSqlDatabase& db) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN "
                                   "('SongWords', 'SongTitles', 'SongWordsInsert', 'SongWordsDelete', "
                                   "'SongWordsUpdate')")) ||
        !query.next())
        return false;
    return query.value(0).toInt() == 5;
}

QStringList BuildStatements() {
    QStringList statements;
    for (const char* statement : Build)
        statements << QString::fromLatin1(statement);
    return statements;
}

bool Ensure(const QSqlDatabase& db) {
    if (Exists(db))
        return true;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    for (const QString& statement : BuildStatements())
        if (!query.exec(statement)) {
            query.exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    return query.exec(QStringLiteral("COMMIT"));
}

std::vector<Hit> Search(const QSqlDatabase& db, const QString& text, int limit) {
    const QStringList words = Words(text);
    if (words.isEmpty())
        return {};
    // The last word is still being typed unless a blank ends it; a single letter is a word of its own (a
    // song list of everything with an "s" in it helps nobody).
    const bool typing = !text.back().isSpace() && !text.back().isPunct() && words.last().size() > 1;
    const QString prefix = typing ? QStringLiteral("*") : QString();
    QStringList quoted;
    for (const QString& word : words)
        quoted << u'"' + word + u'"';
    const QString all = quoted.join(u' ') + prefix;
    std::vector<Hit> hits;
    QSet<qint64> found;
    // Best first: songs whose title holds the words, then songs with a line holding them in a row (the line
    // the operator remembers), then with a line holding them all, then the rest. Each query reads no further
    // than the list needs.
    const auto run = [&](const QString& sql, std::vector<std::pair<Hit, int>>& into) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(sql);
        query.addBindValue(all);
        query.addBindValue(limit);
        if (!query.exec())
            throw EDatabaseError(QStringLiteral("The words of the songs cannot be searched: %1")
                                     .arg(PlainDatabaseReason(query.lastError())));
        while (query.next() && int(hits.size() + into.size()) < limit) {
            const qint64 id = query.value(0).toLongLong();
            if (found.contains(id))
                continue;
            found.insert(id);
            const LineFound line = matchingLine(query.value(2).toString(), words, typing);
            into.push_back({{id, query.value(1).toString(), line.Line}, line.Match});
        }
    };
    std::vector<std::pair<Hit, int>> titles;
    run(QStringLiteral("SELECT t.rowid, t.Name, s.Verses FROM SongTitles t JOIN Songs s ON s.ID = t.rowid "
                       "WHERE SongTitles MATCH ? LIMIT ?"),
        titles);
    for (auto& [hit, match] : titles)
        hits.push_back(std::move(hit));
    std::vector<std::pair<Hit, int>> others;
    if (int(hits.size()) < limit)
        run(QStringLiteral("SELECT rowid, Name, Verses FROM SongWords WHERE SongWords MATCH ? LIMIT ?"),
            others);
    std::stable_sort(others.begin(), others.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (auto& [hit, match] : others)
        hits.push_back(std::move(hit));
    return hits;
}

namespace {

QStringList sortedWords(const QString& text) {
    QStringList words = Words(text);
    words.sort();
    words.removeDuplicates();
    return words;
}

// Whether the sorted words hold every word of the search; the last one may be begun only.
// Equal texts; the same shared text, as the song list hands out at every search, without reading it.
bool sameText(const QString& a, const QString& b) {
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

bool holdsAll(const QStringList& sorted, const QStringList& words, bool lastIsPrefix) {
    for (qsizetype w = 0; w < words.size(); ++w) {
        const auto at = std::lower_bound(sorted.begin(), sorted.end(), words[w]);
        if (at == sorted.end())
            return false;
        const bool found = w + 1 == words.size() && lastIsPrefix ? at->startsWith(words[w]) : *at == words[w];
        if (!found)
            return false;
    }
    return true;
}

} // namespace

void MemoryIndex::Update(const std::vector<Entry>& songs) {
    ++FGeneration;
    for (const Entry& song : songs) {
        Indexed& indexed = FSongs[song.ID];
        indexed.Seen = FGeneration;
        if (sameText(indexed.Name, song.Name) && sameText(indexed.Verses, song.Verses) && indexed.Made)
            continue;
        indexed.Name = song.Name;
        indexed.Verses = song.Verses;
        indexed.TitleWords = sortedWords(song.Name);
        indexed.AllWords = sortedWords(song.Name + u'\n' + song.Verses);
        indexed.Made = true;
    }
    std::erase_if(FSongs, [this](const auto& entry) { return entry.second.Seen != FGeneration; });
}

std::vector<Hit> MemoryIndex::Search(const QString& text, int limit) const {
    const QStringList words = Words(text);
    if (words.isEmpty())
        return {};
    const bool typing = !text.back().isSpace() && !text.back().isPunct() && words.last().size() > 1;
    std::vector<Hit> hits;
    QSet<qint64> found;
    // Best first, as in the file's index: songs whose title holds the words, then the others by their line.
    for (const auto& [id, song] : FSongs) {
        if (int(hits.size()) >= limit)
            break;
        if (!holdsAll(song.TitleWords, words, typing))
            continue;
        found.insert(id);
        hits.push_back({id, song.Name, matchingLine(song.Verses, words, typing).Line});
    }
    std::vector<std::pair<Hit, int>> others;
    for (const auto& [id, song] : FSongs) {
        if (int(hits.size() + others.size()) >= limit)
            break;
        if (found.contains(id) || !holdsAll(song.AllWords, words, typing))
            continue;
        const LineFound line = matchingLine(song.Verses, words, typing);
        others.push_back({{id, song.Name, line.Line}, line.Match});
    }
    std::stable_sort(others.begin(), others.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (auto& [hit, match] : others)
        hits.push_back(std::move(hit));
    return hits;
}

} // namespace SongWordsIndex
