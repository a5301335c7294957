#include "presentation/SongSections.h"

#include <QRegularExpression>

namespace SongSections {

namespace {

bool startsWith(const QString& line, QLatin1String word) {
    return line.size() >= word.size() &&
           QStringView(line).left(word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

} // namespace

bool IsEndLine(const QString& line) {
    return startsWith(line, QLatin1String("STRINGEND"));
}

bool IsMarkerLine(const QString& line) {
    return startsWith(line, QLatin1String("VERSE")) || startsWith(line, QLatin1String("CHORUS")) ||
           startsWith(line, QLatin1String("BRIDGE")) || startsWith(line, QLatin1String("ENDING"));
}

QVector<Section> Split(const QString& verses) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    // An end line always follows the last line of the words.
    const QStringList lines = (verses + QStringLiteral("\r\nSTRINGEND")).split(lineBreak);
    QVector<Section> sections;
    qsizetype next = 0;
    const auto read = [&]() -> QString {
        return next < lines.size() ? lines[next++] : QStringLiteral("STRINGEND");
    };

    int bodyLines = 0;
    bool capped = false;
    QString line = read();
    while (!capped && !IsEndLine(line)) {
        if (IsMarkerLine(line))
            sections.append({line, {}});
        line = read();
        if (!sections.isEmpty() && !IsEndLine(line)) {
            // The line after a marker line is a body line even when it looks like a marker.
            do {
                ++bodyLines;
                if (!line.isEmpty())
                    sections.last().Lines << line;
                line = read();
                capped = bodyLines >= MaxBodyLines;
            } while (!capped && !IsEndLine(line) && !IsMarkerLine(line));
        }
    }
    // Words with no marker line at all (a passage pasted as it is) are one section, not nothing.
    if (sections.isEmpty()) {
        Section whole{QStringLiteral("VERSE"), {}};
        for (const QString& body : lines) {
            if (IsEndLine(body) || whole.Lines.size() >= MaxBodyLines)
                break;
            if (!body.trimmed().isEmpty())
                whole.Lines << body;
        }
        if (!whole.Lines.isEmpty())
            sections.append(whole);
    }
    return sections;
}

} // namespace SongSections
