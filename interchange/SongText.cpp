/*
 * Converts between the section names, captions and words text of song files and the song table.
 * The Kinds table ties each short-name letter to a marker word and an optional description;
 * CaptionOfName reads it forwards, NameOfCaption backwards, and CaptionOfLabel maps written labels
 * onto letters before calling CaptionOfName. Lines, Sections and VersesText split and join words
 * text at marker lines, and DuplicateKey reduces a song to a comparison key.
 */
#include "interchange/SongText.h"

#include "data/SongWordsIndex.h"

#include <QRegularExpression>

namespace SongText {

namespace {

// One kind of section: its short-name letter, the marker word its caption starts with, and the
// description put in parentheses after it.
struct Kind {
    QChar Letter;
    const char* Marker;
    const char* Description; // nullptr: the marker word says it all
};

// The kinds of sections that song files name, and how the section split knows them.
constexpr Kind Kinds[] = {
    {u'v', "VERSE", nullptr},  {u'c', "CHORUS", nullptr},      {u'b', "BRIDGE", nullptr},
    {u'e', "ENDING", nullptr}, {u'p', "BRIDGE", "Pre-Chorus"}, {u'i', "VERSE", "Intro"},
    {u'o', "VERSE", "Other"},  {u't', "ENDING", "Tag"},
};

// Linear search of Kinds; nullptr for a letter no kind has.
const Kind* kindOfLetter(QChar letter) {
    for (const Kind& kind : Kinds)
        if (kind.Letter == letter)
            return &kind;
    return nullptr;
}

bool startsWithWord(QStringView line, QLatin1StringView word) {
    // Case-insensitive prefix test; a line shorter than the word never matches.
    return line.size() >= word.size() && line.first(word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

} // namespace

QString CaptionOfName(const QString& name) {
    // A letter, digits and at most one more letter, as in "v1", "c" or "p2b"; any other name falls
    // back to a VERSE caption.
    static const QRegularExpression shortName(QStringLiteral("^([A-Za-z])([0-9]*[A-Za-z]?)$"));
    const QString trimmed = name.trimmed();
    const auto match = shortName.match(trimmed);
    // Only the first letter picks the kind, lowered first, so "V1" reads as "v1".
    const Kind* kind = match.hasMatch() ? kindOfLetter(match.captured(1).at(0).toLower()) : nullptr;
    if (!kind)
        return trimmed.isEmpty() ? QStringLiteral("VERSE") : QStringLiteral("VERSE (%1)").arg(trimmed);
    QString caption = QLatin1String(kind->Marker);
    if (const QString number = match.captured(2); !number.isEmpty())
        caption += u' ' + number;
    if (kind->Description)
        caption += QStringLiteral(" (%1)").arg(QLatin1String(kind->Description));
    return caption;
}

QString CaptionOfLabel(const QString& label) {
    // Allows brackets, an optional number with one letter and a trailing colon, but nothing else
    // on the line: "[Verse 1]:" matches, "Verse 1 words" does not.
    static const QRegularExpression form(
        QStringLiteral(
            "^\\s*\\[?\\s*(verse|chorus|refrain|bridge|pre-?chorus|intro|ending|outro|tag|misc|other)"
            "\\s*([0-9]+[a-z]?)?\\s*\\]?\\s*:?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = form.match(label);
    if (!match.hasMatch())
        return {};
    static const QList<std::pair<QString, QChar>> letters{
        {QStringLiteral("verse"), u'v'},     {QStringLiteral("chorus"), u'c'},
        {QStringLiteral("refrain"), u'c'},   {QStringLiteral("bridge"), u'b'},
        {QStringLiteral("prechorus"), u'p'}, {QStringLiteral("pre-chorus"), u'p'},
        {QStringLiteral("intro"), u'i'},     {QStringLiteral("ending"), u'e'},
        {QStringLiteral("outro"), u'e'},     {QStringLiteral("tag"), u't'},
        {QStringLiteral("misc"), u'o'},      {QStringLiteral("other"), u'o'}};
    const QString word = match.captured(1).toLower();
    for (const auto& [text, letter] : letters)
        if (text == word)
            return CaptionOfName(letter + match.captured(2));
    return {};
}

QString NameOfCaption(const QString& caption) {
    // Marker word, separators, an optional number and an optional description in parentheses,
    // matched case-insensitively so "verse 1" counts like "VERSE 1".
    static const QRegularExpression form(
        QStringLiteral(
            "^\\s*(VERSE|CHORUS|BRIDGE|ENDING)[\\s.:-]*([0-9]+[a-z]?)?\\s*(?:\\((.*)\\))?[\\s.:]*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression otherName(QStringLiteral("^[a-z][a-z0-9]*$"));
    const auto match = form.match(caption);
    if (!match.hasMatch())
        return {};
    const QString marker = match.captured(1).toUpper();
    const QString number = match.captured(2);
    const QString description = match.captured(3).trimmed();
    // Without a description only kinds that have none answer: "CHORUS 2" gives "c2".
    if (description.isEmpty()) {
        for (const Kind& kind : Kinds)
            if (!kind.Description && marker == QLatin1String(kind.Marker))
                return kind.Letter + number;
        return {};
    }
    for (const Kind& kind : Kinds)
        if (kind.Description && marker == QLatin1String(kind.Marker) &&
            description.compare(QLatin1String(kind.Description), Qt::CaseInsensitive) == 0)
            return kind.Letter + number;
    // The fallback of CaptionOfName read back: "VERSE (x3)" gives "x3", but only for a lower-case
    // name and no number.
    if (marker == QLatin1String("VERSE") && number.isEmpty() && otherName.match(description).hasMatch())
        return description;
    return {};
}

bool IsMarkerLine(QStringView line) {
    return startsWithWord(line, QLatin1StringView("VERSE")) ||
           startsWithWord(line, QLatin1StringView("CHORUS")) ||
           startsWithWord(line, QLatin1StringView("BRIDGE")) ||
           startsWithWord(line, QLatin1StringView("ENDING"));
}

// Empty text gives no lines, while a final line break gives a last empty line: "a" LF "b" LF gives
// "a", "b" and "".
QStringList Lines(const QString& text) {
    QStringList lines;
    if (text.isEmpty())
        return lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines << text.mid(start, i - start);
        // A CR directly followed by LF ends one line, not two.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines << text.mid(start);
    return lines;
}

QString VersesText(const std::vector<SongSection>& sections) {
    QStringList parts;
    for (const SongSection& section : sections) {
        QStringList lines;
        // A section without a caption gives just its lines.
        if (!section.Caption.isEmpty())
            lines << section.Caption;
        lines << section.Lines;
        parts << lines.join(u'\n');
    }
    return parts.join(QStringLiteral("\n\n"));
}

namespace {

void trimEmptyLines(QStringList& lines) {
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
}

} // namespace

std::vector<SongSection> Sections(const QString& verses) {
    std::vector<SongSection> sections;
    bool afterMarker = false;
    for (const QString& line : Lines(verses)) {
        // The line right after a marker line belongs to that section, whatever it says.
        if (!afterMarker && IsMarkerLine(line)) {
            sections.push_back({line, {}});
            afterMarker = true;
            continue;
        }
        afterMarker = false;
        // Lines before any marker line open a section without a caption.
        if (sections.empty())
            sections.push_back({});
        sections.back().Lines << line;
    }
    // Only fully empty lines are trimmed; lines of blanks stay.
    for (SongSection& section : sections)
        trimEmptyLines(section.Lines);
    // Blank text before the first marker line is no section.
    if (!sections.empty() && sections.front().Caption.isEmpty() && sections.front().Lines.isEmpty())
        sections.erase(sections.begin());
    return sections;
}

std::vector<SongSection> InSungOrder(const std::vector<NamedSection>& sections, const QStringList& order) {
    std::vector<SongSection> sung;
    std::vector<bool> used(sections.size(), false);
    for (const QString& wanted : order) {
        bool found = false;
        for (size_t i = 0; i < sections.size(); ++i)
            if (sections[i].Name.compare(wanted, Qt::CaseInsensitive) == 0) {
                sung.push_back(sections[i].Section);
                used[i] = found = true;
                break;
            }
        if (found)
            continue;
        // Otherwise every section named by the wanted name plus one trailing letter is taken in
        // its own order: "v1" takes "v1a" and "v1b", not "v12".
        for (size_t i = 0; i < sections.size(); ++i) {
            const QString& name = sections[i].Name;
            if (name.size() == wanted.size() + 1 && name.startsWith(wanted, Qt::CaseInsensitive) &&
                name.back().isLetter()) {
                sung.push_back(sections[i].Section);
                used[i] = true;
            }
        }
    }
    for (size_t i = 0; i < sections.size(); ++i)
        if (!used[i])
            sung.push_back(sections[i].Section);
    return sung;
}

Song ToSong(const ImportedSong& song) {
    Song row;
    row.Name = song.Title;
    row.Author = song.Authors.join(QStringLiteral(", "));
    row.Copyright = song.Copyright;
    // No CCLI number gives no label; the label form written here is the one CcliNumberOfLabel
    // reads back.
    if (!song.CcliNumber.isEmpty())
        row.Label = QStringLiteral("CCLI Song # ") + song.CcliNumber;
    row.Verses = VersesText(song.Sections);
    return row;
}

QString CcliNumberOfLabel(const QString& label) {
    // The '#' is optional and nothing may follow the digits.
    static const QRegularExpression form(QStringLiteral("^\\s*CCLI\\s+Song\\s*#?\\s*(\\d+)\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto match = form.match(label);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString Folded(QStringView text) {
    return SongWordsIndex::Folded(text);
}

QString DuplicateKey(const QString& name, const QString& verses) {
    QString key;
    key.reserve(name.size() + verses.size() / 2);
    // Keeps only letters and digits: ASCII ones lowered directly, others passed through Folded one
    // character at a time; spaces and punctuation drop out.
    const auto keep = [&key](QStringView text) {
        for (QChar c : text) {
            if (c.unicode() < 0x80) {
                if (c.isLetterOrNumber())
                    key += c.toLower();
            } else if (c.isLetterOrNumber()) {
                key += Folded(QStringView(&c, 1));
            }
        }
    };
    keep(name);
    key += u'|'; // the name never runs on into the words
    // Marker lines are left out, so two songs that differ only in their captions share a key.
    for (const QString& line : Lines(verses))
        if (!IsMarkerLine(line))
            keep(line);
    return key;
}

} // namespace SongText
