/*
 * Reads typed Bible references against the book list of one Bible. Reader builds a table from
 * compared name keys to book indexes. The Bible's own names go in first, then, for each book
 * matched to a canonical book, that book's known names and OSIS identifier where no other book
 * holds them yet. Parse splits the typed text into a book name and a number part, looks up the
 * name, reads the numbers into spans with readSpans and rejects any span that runs backwards.
 * NormalForm writes spans back in short form, which is also how the backwards message names the
 * span.
 */
#include "bible/BibleReference.h"

#include "bibleimport/CanonicalBooks.h"

#include <QRegularExpression>

namespace BibleReference {

namespace {

// The form names are compared in: lower case, no dots or spaces, a leading roman number as digits
// ("I Cor." and "1cor" both give "1cor").
QString nameKey(QString name) {
    name = name.trimmed().toLower();
    // Only i, ii or iii followed by a space or a dot counts, so "isaiah" keeps its letters while
    // "ii kings" becomes "2kings"; the captured length is the number written.
    static const QRegularExpression roman(QStringLiteral("^(iii|ii|i)(?=[\\s.])"));
    const QRegularExpressionMatch match = roman.match(name);
    if (match.hasMatch())
        name.replace(0, match.capturedLength(), QString::number(match.capturedLength()));
    QString key;
    key.reserve(name.size());
    for (const QChar c : name)
        if (!c.isSpace() && c != u'.')
            key += c;
    return key;
}

bool isDash(QChar c) {
    // Hyphen, en dash, em dash and figure dash all mark a range.
    return c == u'-' || c == u'\u2013' || c == u'\u2014' || c == u'\u2012';
}

// The numbers and marks after the book name.
struct Scanner {
    QString Text;
    qsizetype At = 0;
    void SkipSpaces() {
        while (At < Text.size() && Text[At].isSpace())
            ++At;
    }
    bool AtEnd() {
        SkipSpaces();
        return At >= Text.size();
    }
    std::optional<int> Number() {
        SkipSpaces();
        qsizetype end = At;
        while (end < Text.size() && Text[end].isDigit())
            ++end;
        // More than four digits is no number, so the whole reference fails.
        if (end == At || end - At > 4)
            return std::nullopt;
        const int value = Text.mid(At, end - At).toInt();
        At = end;
        return value;
    }
    // Takes one character that passes the test, after skipping spaces; the position moves only
    // when it does.
    bool Take(bool (*test)(QChar)) {
        SkipSpaces();
        if (At < Text.size() && test(Text[At])) {
            ++At;
            return true;
        }
        return false;
    }
};

// Both "3:16" and "3.16" separate the chapter from the verse.
bool isChapterMark(QChar c) {
    return c == u':' || c == u'.';
}
// Commas and semicolons both start a new span.
bool isComma(QChar c) {
    return c == u',' || c == u';';
}

// Reads the chapters and verses; none when the text is no reference.
std::optional<QVector<Span>> readSpans(const QString& text) {
    Scanner scan{text};
    QVector<Span> spans;
    int chapter = 0; // the chapter a bare number refers to after "3:16"
    // Nothing after the book means its first chapter as a whole.
    if (scan.AtEnd())
        return QVector<Span>{{1, 0, 1, 0}};
    do {
        const std::optional<int> first = scan.Number();
        // Zero is refused for every chapter and verse, because verse 0 marks whole chapters in a
        // Span.
        if (!first || *first == 0)
            return std::nullopt;
        Span span;
        if (scan.Take(isChapterMark)) {
            const std::optional<int> verse = scan.Number();
            if (!verse || *verse == 0)
                return std::nullopt;
            // Remembered for the bare numbers that follow, so "3:16, 18" gives a second span of
            // 3:18.
            chapter = *first;
            span = {chapter, *verse, chapter, *verse};
        } else if (chapter > 0) {
            span = {chapter, *first, chapter, *first};
        } else {
            span = {*first, 0, *first, 0};
        }
        if (scan.Take(isDash)) {
            const std::optional<int> end = scan.Number();
            if (!end || *end == 0)
                return std::nullopt;
            if (scan.Take(isChapterMark)) {
                const std::optional<int> endVerse = scan.Number();
                // A start made of whole chapters cannot end at a verse, so "3-4:2" is refused.
                if (!endVerse || *endVerse == 0 || span.WholeChapters())
                    return std::nullopt;
                chapter = *end;
                span.EndChapter = *end;
                span.EndVerse = *endVerse;
            } else if (span.WholeChapters()) {
                span.EndChapter = *end;
            } else {
                span.EndVerse = *end;
            }
        }
        spans << span;
    } while (scan.Take(isComma));
    // Anything left over, such as letters or a dash with nothing after it, means the text is no
    // reference.
    if (!scan.AtEnd())
        return std::nullopt;
    return spans;
}

bool backwards(const Span& span) {
    // Chapters are compared first and verses only within one chapter; whole-chapter spans have
    // both verses at 0.
    if (span.EndChapter != span.Chapter)
        return span.EndChapter < span.Chapter;
    return span.EndVerse < span.Verse;
}

} // namespace

Reader::Reader(QVector<Book> books, QString bibleName)
    : FBooks(std::move(books)), FBibleName(std::move(bibleName)) {
    // The Bible's own names first: they win over abbreviations of other books.
    for (int i = 0; i < FBooks.size(); ++i)
        FKeys.insert(nameKey(FBooks[i].Name), i);
    // One key list per canonical book in the order of CanonicalBooks::All(), so index k here is
    // All()[k] below.
    QVector<QStringList> knownKeys;
    for (const CanonicalBooks::Book& known : CanonicalBooks::All()) {
        QStringList names = CanonicalBooks::NamesOf(known);
        names << QString::fromLatin1(known.OsisId);
        for (QString& name : names)
            name = nameKey(name);
        knownKeys << names;
    }
    for (int i = 0; i < FBooks.size(); ++i) {
        const QString own = nameKey(FBooks[i].Name);
        for (qsizetype k = 0; k < knownKeys.size(); ++k) {
            // A book with an OSIS identifier matches by that identifier alone; without one, its
            // own name key must be among the canonical book's keys.
            const bool same =
                FBooks[i].OsisId.isEmpty()
                    ? knownKeys[k].contains(own)
                    : FBooks[i].OsisId == QLatin1String(CanonicalBooks::All()[size_t(k)].OsisId);
            if (!same)
                continue;
            // Keys already held stay with their book, so the Bible's own names and earlier matches
            // win.
            for (const QString& key : knownKeys[k])
                if (!FKeys.contains(key))
                    FKeys.insert(key, i);
            // Only the first canonical book that matches is used.
            break;
        }
    }
}

Parsed Reader::Parse(const QString& text) const {
    const QVector<Book>& books = FBooks;
    const QString& bibleName = FBibleName;
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return {std::nullopt, QStringLiteral("Type a reference such as John 3:16.")};
    // The book name ends where a number after a letter begins: the first such number, unless a book's own
    // name holds a number ("Psalm 151 1:4"), in which case the longest name that fits wins.
    QVector<qsizetype> splits;
    bool letter = false;
    // A split is a digit after a non-digit once a letter has appeared; "1 Cor 13:4" gives splits
    // at "13" and "4", and the end is added next.
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (typed[i].isLetter())
            letter = true;
        else if (letter && typed[i].isDigit() && !typed[i - 1].isDigit())
            splits << i;
    }
    // Text without any letter, such as "3:16", names no book.
    if (!letter)
        return {std::nullopt, QStringLiteral("'%1' is not a reference: it names no book.").arg(typed)};
    // The end of the text is a candidate too, for a book typed alone or a name that ends in a
    // number.
    splits << typed.size();
    qsizetype split = splits.first();
    auto found = FKeys.constEnd();
    // The longest name is tried first and a longer name needs the rest to read as spans; for
    // "Psalm 151 1:4", "Psalm 151" wins if the Bible lists it, with "1:4" left.
    for (qsizetype i = splits.size() - 1; i >= 0 && found == FKeys.constEnd(); --i) {
        const auto candidate = FKeys.constFind(nameKey(typed.left(splits[i])));
        if (candidate != FKeys.constEnd() && (i == 0 || readSpans(typed.mid(splits[i])))) {
            found = candidate;
            split = splits[i];
        }
    }
    // The message shows the shortest candidate, the text before its first number, without trailing
    // dots or spaces.
    if (found == FKeys.constEnd()) {
        QString shown = typed.left(split).trimmed();
        while (shown.endsWith(u'.') || shown.endsWith(u' '))
            shown.chop(1);
        return {std::nullopt, QStringLiteral("No book called '%1' in %2").arg(shown, bibleName)};
    }
    // When the first split won on lookup alone, a malformed number part is reported here.
    const std::optional<QVector<Span>> spans = readSpans(typed.mid(split));
    if (!spans)
        return {std::nullopt, QStringLiteral("'%1' is not a reference such as John 3:16-18.").arg(typed)};
    for (const Span& span : *spans)
        if (backwards(span))
            return {std::nullopt,
                    QStringLiteral("%1 runs backwards.").arg(NormalForm(books[*found].Name, {span}))};
    return {Reference{*found, *spans}, {}};
}

QString NormalForm(const QString& bookName, const QVector<Span>& spans) {
    QStringList parts;
    // Holds the chapter the last verse span ended in, so the next verse in it is written alone:
    // spans 3:16-18 and 3:20 give "John 3:16-18, 20"; whole chapters reset it.
    int chapter = 0;
    for (const Span& span : spans) {
        QString part;
        if (span.WholeChapters()) {
            part = QString::number(span.Chapter);
            if (span.EndChapter != span.Chapter)
                part += u'-' + QString::number(span.EndChapter);
            chapter = 0;
        } else {
            part = span.Chapter == chapter ? QString::number(span.Verse)
                                           : QStringLiteral("%1:%2").arg(span.Chapter).arg(span.Verse);
            // A span across chapters writes its end as chapter:verse, as in "John 3:16-4:2".
            if (span.EndChapter != span.Chapter)
                part += QStringLiteral("-%1:%2").arg(span.EndChapter).arg(span.EndVerse);
            else if (span.EndVerse != span.Verse)
                part += u'-' + QString::number(span.EndVerse);
            chapter = span.EndChapter;
        }
        parts << part;
    }
    return bookName + u' ' + parts.join(QStringLiteral(", "));
}

} // namespace BibleReference
