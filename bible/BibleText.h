#pragma once

#include <QString>
#include <optional>

class TQuery;

// The texts the verse selection builds from a Bible database; no window needed.
namespace BibleText {

// One line of the verse list: the verse number, ". " and the verse's text ("16. abc").
QString VerseLine(int verse, const QString& content);
// The verse list of the chapter the query holds (columns Verse and Content), one line per row in the
// query's order; a text with line breaks spans several lines.
QString ChapterText(TQuery& verses);
// The passage's heading: the book's listed name, " Chapter " and the chapter ("Ruth Chapter 3").
QString PassageHeading(const QString& book, const QString& chapter);
// The passage as a schedule entry carries it: lines joined by carriage return and line feed.
QString PassageText(const QString& plainText);
// Moves the book query to the first book, in its order, whose Description equals the name as a whole
// regardless of letter case, and gives its BookID; none when no book has that name.
std::optional<int> LocateBook(TQuery& books, const QString& name);

} // namespace BibleText
