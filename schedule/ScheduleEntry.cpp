/*
 * Writes and reads the text form of a schedule entry: fields joined by Separator and ended by
 * Ending, with the type number first. Songs and Bible passages share a six-field layout, and
 * audio, video and slides share a three-field one. The Make functions build entries with joined,
 * and the Split functions and Parse read them back with split. Parse and GetEntryType throw when
 * the type field is not a number; TryEntryType and Caption turn that into an empty result instead.
 */
#include "schedule/ScheduleEntry.h"

#include "data/TDM1.h"
#include "data/TQuery.h"
#include "platform/Exception.h"
#include "platform/TextUtils.h"

namespace ScheduleEntry {

namespace {

QString joined(std::initializer_list<QString> fields) {
    // The final length is counted first so that reserve allocates only once.
    qsizetype size = Ending.size();
    for (const QString& field : fields)
        size += field.size() + Separator.size();
    QString entry;
    entry.reserve(size);
    bool first = true;
    for (const QString& field : fields) {
        if (!first)
            entry += Separator;
        entry += field;
        first = false;
    }
    entry += Ending;
    return entry;
}

// The first `fields` fields, found from the left: the last one takes the rest of the text, "#D" included.
// A well-formed entry always ends with the ending; it is no part of the last field. Fields an entry lacks
// stay empty. Then "EOF", and empty places up to `size`.
QStringList split(const QString& entry, int fields, int size) {
    QStringView rest(entry);
    // A missing Ending is allowed; the last field then simply runs to the end of the text.
    if (rest.endsWith(Ending))
        rest.chop(Ending.size());
    QStringList result;
    result.reserve(size);
    for (int i = 0; i < fields - 1; ++i) {
        // Only the first fields - 1 separators count, so separators inside the last field (the
        // words of a song) stay in it.
        const qsizetype at = rest.indexOf(Separator);
        if (at < 0)
            break;
        result << rest.left(at).toString();
        rest = rest.mid(at + Separator.size());
    }
    result << rest.toString();
    while (result.size() < fields)
        result << QString();
    // Whatever the entry holds, EndLine sits at index fields and the list has size places: an
    // audio entry of just type and name gives type, name, an empty field, EndLine and one more
    // empty place.
    result << EndLine;
    while (result.size() < size)
        result << QString();
    return result;
}

QString firstLine(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == u'\r' || text.at(i) == u'\n')
            return text.left(i);
    return text;
}

} // namespace

QString CopyrightLine(const QString& author, const QString& copyright, const QString& licence) {
    const QString line =
        author + QStringLiteral(", ") + firstLine(copyright) + QStringLiteral(", ") + licence;
    return line.size() < 10 ? QStringLiteral(" ") : line;
}

QString MakeSongEntry(const ::Song& song) {
    return joined({QString::number(Song), song.Key, song.Background, song.Name, song.Verses,
                   CopyrightLine(song.Author, song.Copyright, song.Licence)});
}

QString MakeSongEntry(TQuery& songQuery) {
    return MakeSongEntry(SongOfRow(songQuery, songQuery.RecNo() - 1));
}

QString MakeBibleEntry(const QString& heading, const QString& verses) {
    return joined({QString::number(Bible), heading, QStringLiteral(" "), heading, verses, heading});
}

QString MakeAudioEntry(const QString& fileName, const QString& dataLocation) {
    return joined({QString::number(Audio), fileName,
                   QStringLiteral("file://") + dataLocation + QStringLiteral("/Audio/") + fileName});
}

QString MakeVideoEntry(const QString& fileName, const QString& dataLocation) {
    return joined({QString::number(Video), fileName,
                   QStringLiteral("file://") + dataLocation + QStringLiteral("/Video/") + fileName});
}

QString MakePowerPointEntry(const QString& fileName, const QString& dataLocation) {
    return joined(
        {QString::number(PowerPoint), fileName, dataLocation + QStringLiteral("/PowerPoint/") + fileName});
}

QStringList SplitSongEntry(const QString& entry) {
    // Six fields plus EndLine fill the seven places.
    return split(entry, 6, 7);
}

QStringList SplitAudioEntry(const QString& entry) {
    // Three fields, EndLine at index 3, then one empty place to make five; video and slides use
    // the same layout.
    return split(entry, 3, 5);
}

QStringList SplitVideoEntry(const QString& entry) {
    return split(entry, 3, 5);
}

QStringList SplitPPTEntry(const QString& entry) {
    return split(entry, 3, 5);
}

namespace {
QString typeText(const QString& entry) {
    const qsizetype at = entry.indexOf(Separator);
    // With no separator the whole entry is taken as the type text.
    return at < 0 ? entry : entry.left(at);
}
} // namespace

int GetEntryType(const QString& entry) {
    // StrToInt throws when the text is not a number.
    return StrToInt(typeText(entry));
}

std::optional<int> TryEntryType(const QString& entry) {
    try {
        // Only a failed conversion gives no value; any other exception still passes out.
        return GetEntryType(entry);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

Entry Parse(const QString& entry) {
    Entry parsed;
    // A type that is not a number throws from here.
    parsed.Type = GetEntryType(entry);
    switch (parsed.Type) {
    case Song:
    case Bible: {
        const QStringList fields = SplitSongEntry(entry);
        parsed.Key = fields[1];
        parsed.Background = fields[2];
        parsed.Name = fields[3];
        parsed.Words = fields[4];
        parsed.Copyright = fields[5];
        break;
    }
    case Audio:
    case Video:
    case PowerPoint: {
        // Video and slides entries have the audio layout, so one split serves all three.
        const QStringList fields = SplitAudioEntry(entry);
        parsed.Name = fields[1];
        parsed.Address = fields[2];
        break;
    }
    default:
        // An unknown type keeps only its number, with every text field empty.
        break;
    }
    return parsed;
}

QString Caption(const QString& entry) {
    // Only the fields up to the caption are looked at, so a long song costs no more than a short one.
    const std::optional<int> type = TryEntryType(entry);
    if (!type)
        return {};
    const auto field = [&entry](int index) {
        qsizetype from = 0;
        for (int i = 0; i < index; ++i) {
            const qsizetype at = entry.indexOf(Separator, from);
            // Fewer separators than the index asks for give an empty caption.
            if (at < 0)
                return QString();
            from = at + Separator.size();
        }
        const qsizetype to = entry.indexOf(Separator, from);
        QStringView text = QStringView(entry).mid(from, to < 0 ? -1 : to - from);
        // Ending is cut only from the last field, the one not followed by a separator.
        if (to < 0 && text.endsWith(Ending))
            text.chop(Ending.size());
        return text.toString();
    };
    switch (*type) {
    case Song:
    case Bible:
        // Index 3 is the name for songs and the heading for Bible passages.
        return field(3);
    case Audio:
    case Video:
    case PowerPoint:
        return field(1);
    default:
        return {};
    }
}

} // namespace ScheduleEntry
