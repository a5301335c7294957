/*
 * Reads CCLI SongSelect exports in two forms into one ImportedSong. Recognises and Read both
 * decode the bytes with DecodeUtf8OrWindows1252 and take the .usr form when isUsr finds its
 * markers, otherwise the plain-text form. Read then refuses a song without a title or without
 * sections. The helpers share the number-line pattern and the turning of service labels into
 * captions.
 */
#include "interchange/SongSelectReader.h"

#include "interchange/TextBlocks.h"
#include "platform/Windows1252.h"

#include <QRegularExpression>

namespace {

// Matches "CCLI Song # 1234", "CCLI Song No. 1234" or "ccli song number: 1234"; the first group is
// the digits.
const QRegularExpression& songNumberLine() {
    static const QRegularExpression form(
        QStringLiteral("^\\s*CCLI\\s+Song\\s*(?:#|No\\.?|Number)\\s*:?\\s*(\\d+)"),
        QRegularExpression::CaseInsensitiveOption);
    return form;
}

// Splits at '|', trims each name and drops empty and repeated ones: "A | B | A" gives A and B.
QStringList authorsOf(const QString& text) {
    QStringList authors;
    for (const QString& author : text.split(u'|'))
        if (const QString name = author.trimmed(); !name.isEmpty() && !authors.contains(name))
            authors << name;
    return authors;
}

// A label written by the song service, known or not, becomes a caption.
QString captionOfServiceLabel(const QString& label) {
    const QString caption = SongText::CaptionOfLabel(label);
    // A label CaptionOfLabel does not know keeps its own text: "Vamp" becomes "VERSE (Vamp)",
    // while "Verse 2" becomes "VERSE 2".
    return caption.isEmpty() ? QStringLiteral("VERSE (%1)").arg(label.trimmed()) : caption;
}

bool isUsr(const QString& text) {
    return text.contains(QLatin1String("[File]")) ||
           (text.contains(QLatin1String("Words=")) && text.contains(QLatin1String("[S ")));
}

ImportedSong readUsr(const QString& text) {
    ImportedSong song;
    QString fields;
    QString words;
    // A section header such as "[S A12345]" gives the song number 12345; the A is optional.
    static const QRegularExpression songSection(QStringLiteral("^\\[S\\s+A?(\\d+)\\]"));
    for (const QString& line : SongText::Lines(text)) {
        if (const auto section = songSection.match(line); section.hasMatch()) {
            song.CcliNumber = section.captured(1);
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed().toLower();
        // The value is kept untrimmed; Fields and Words are split below on the literal
        // two-character separators "/t" and "/n".
        const QString value = line.mid(equals + 1);
        if (key == QLatin1String("title"))
            song.Title = value.trimmed();
        else if (key == QLatin1String("author"))
            song.Authors = authorsOf(value);
        else if (key == QLatin1String("copyright"))
            song.Copyright = value.trimmed().replace(QLatin1String(" | "), QLatin1String("\n"));
        else if (key == QLatin1String("themes"))
            song.Themes = value.split(QStringLiteral("/t"), Qt::SkipEmptyParts);
        else if (key == QLatin1String("fields"))
            fields = value;
        else if (key == QLatin1String("words"))
            words = value;
    }
    if (words.isEmpty())
        throw ImportError(QStringLiteral("not a SongSelect file: no Words= line"));
    // Labels pair with parts by position; a missing or blank label gives "VERSE n" with n counting
    // every part, so a skipped empty part still uses up its number.
    const QStringList labels = fields.split(QStringLiteral("/t"));
    const QStringList parts = words.split(QStringLiteral("/t"));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QStringList lines = parts[i].split(QStringLiteral("/n"));
        // Whitespace-only lines at either end of a part are dropped; a part left empty adds no
        // section.
        while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
            lines.removeFirst();
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        if (lines.isEmpty())
            continue;
        const QString label = labels.value(i).trimmed();
        song.Sections.push_back(
            {label.isEmpty() ? QStringLiteral("VERSE %1").arg(i + 1) : captionOfServiceLabel(label), lines});
    }
    return song;
}

ImportedSong readText(const QString& text) {
    ImportedSong song;
    const QStringList lines = SongText::Lines(text);
    // Stays -1 when no line holds the song number; mid(0, -1) then takes all lines.
    qsizetype numberLine = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (const auto match = songNumberLine().match(lines[i]); match.hasMatch()) {
            song.CcliNumber = match.captured(1);
            numberLine = i;
            break;
        }
    // Only the lines above the number line hold the title and the sections; each blank-separated
    // block is one section.
    std::vector<QStringList> blocks = TextBlocks(lines.mid(0, numberLine));
    if (blocks.empty())
        throw ImportError(QStringLiteral("the file has no title"));
    // The title stands alone above the first section, or heads the first block.
    song.Title = blocks.front().takeFirst().trimmed();
    // When the title stood alone, its block is now empty and is dropped so it does not become a
    // section.
    if (blocks.front().isEmpty())
        blocks.erase(blocks.begin());
    for (QStringList& block : blocks) {
        const QString label = block.takeFirst();
        song.Sections.push_back({captionOfServiceLabel(label), block});
    }
    // After the number: the writers, then copyright lines up to the terms of use or the licence.
    if (numberLine + 1 < lines.size())
        song.Authors = authorsOf(lines[numberLine + 1]);
    QStringList copyright;
    for (qsizetype i = numberLine + 2; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.startsWith(QLatin1String("For use solely"), Qt::CaseInsensitive) ||
            line.startsWith(QLatin1String("CCLI Licen"), Qt::CaseInsensitive) ||
            line.startsWith(QLatin1String("Note:"), Qt::CaseInsensitive))
            break;
        if (!line.isEmpty())
            copyright << line;
    }
    song.Copyright = copyright.join(u'\n');
    return song;
}

} // namespace

bool SongSelectReader::Recognises(const SongFile& file) const {
    // Bytes holding a NUL are refused before any decoding.
    if (file.Data.contains('\0'))
        return false;
    const QString text = Windows1252::DecodeUtf8OrWindows1252(file.Data);
    if (isUsr(text))
        return true;
    for (const QString& line : SongText::Lines(text))
        if (songNumberLine().match(line).hasMatch())
            return true;
    return false;
}

ReadResult SongSelectReader::Read(const SongFile& file) const {
    const QString text = Windows1252::DecodeUtf8OrWindows1252(file.Data);
    // The same marker test as in Recognises picks the form, so a file is read the way it was
    // recognised.
    ImportedSong song = isUsr(text) ? readUsr(text) : readText(text);
    if (song.Title.isEmpty())
        throw ImportError(QStringLiteral("the song has no title"));
    if (song.Sections.empty())
        throw ImportError(QStringLiteral("the song has no words"));
    return {{song}, {}};
}
