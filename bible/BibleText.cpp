/*
 * Builds the verse-selection texts from Bible database queries: verse lines and a chapter's verse
 * list, the passage heading and its schedule text, and the lookup of a book by its description.
 * Stored line breaks are turned into line feeds for the text boxes, and PassageText turns them
 * into carriage return plus line feed for the schedule entry.
 */
#include "bible/BibleText.h"

#include "data/TQuery.h"

#include <QStringList>

namespace BibleText {

namespace {

// Line breaks as the text boxes keep them, whatever the database stored.
QString withLineFeeds(QString text) {
    // Pairs are replaced first so that "\r\n" becomes one line feed, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

QString VerseLine(int verse, const QString& content) {
    return QString::number(verse) + QStringLiteral(". ") + content;
}

QString ChapterText(TQuery& verses) {
    const TField verse = verses.FieldByName(QStringLiteral("Verse"));
    const TField content = verses.FieldByName(QStringLiteral("Content"));
    QStringList lines;
    lines.reserve(verses.RecordCount());
    // The walk starts at the first row and leaves the query past its last record.
    for (verses.First(); !verses.Eof(); verses.Next())
        lines << VerseLine(verse.AsInteger(), withLineFeeds(content.AsString()));
    return lines.join(u'\n');
}

QString PassageHeading(const QString& book, const QString& chapter) {
    return book + QStringLiteral(" Chapter ") + chapter;
}

QString PassageText(const QString& plainText) {
    QString text = withLineFeeds(plainText);
    // After the line feeds are made uniform, each break becomes exactly one carriage return and
    // line feed, so "a\r\nb" comes out as it went in.
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

std::optional<int> LocateBook(TQuery& books, const QString& name) {
    const int description = books.FieldIndex(QStringLiteral("Description"));
    const TField bookId = books.FieldByName(QStringLiteral("BookID"));
    // Rows are read with ValueAt without moving the query; only a match moves it, through the
    // one-based SetRecNo, hence row + 1.
    for (int row = 0; row < books.RecordCount(); ++row) {
        if (books.ValueAt(row, description).toString().compare(name, Qt::CaseInsensitive) == 0) {
            books.SetRecNo(row + 1);
            return bookId.AsInteger();
        }
    }
    return std::nullopt;
}

} // namespace BibleText
