/*
 * Turns ChordPro text into one imported song. Recognises looks for a known directive at the start
 * of a line near the top of the file, and Read decodes the bytes and passes the text to
 * ChordProSong, which reads the lines once, top to bottom. A line is a directive, a comment or
 * words. Directives set song fields or open and close sections. Words go to the open section or,
 * outside any section, to a loose block that later becomes a numbered verse. Chords are cut from
 * the words by WithoutChords, and a line holding chords only is dropped.
 */
#include "interchange/ChordProReader.h"

#include "platform/Windows1252.h"

#include <QRegularExpression>

namespace {

struct Directive {
    QString Name; // lower case
    QString Value;
};

// {name}, {name: value}, {name value} and ChordPro 6's {name label="value"}.
std::optional<Directive> directiveOf(const QString& line) {
    // Group 1 is the name and group 2 the optional value after a space or colon, matched lazily so
    // that spaces before the closing brace are left out: "{title: Come Home }" gives name "title"
    // and value "Come Home".
    static const QRegularExpression form(
        QStringLiteral("^\\s*\\{\\s*([A-Za-z_]+)(?:[\\s:]\\s*(.*?))?\\s*\\}\\s*$"));
    // In '{sov label="Verse 2"}', group 2 is 'label="Verse 2"', and this reduces it to "Verse 2".
    static const QRegularExpression labelAttribute(QStringLiteral("^label\\s*=\\s*\"(.*)\"$"));
    const auto match = form.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    QString value = match.captured(2).trimmed();
    if (const auto label = labelAttribute.match(value); label.hasMatch())
        value = label.captured(1);
    // The name is lower-cased so that "{Title: x}" matches the lower-case literals in
    // readDirective.
    return Directive{match.captured(1).toLower(), value};
}

// None means outside any section. Skipped marks tab and grid sections, whose lines are read but
// thrown away.
enum class SectionKind { None, Verse, Chorus, Bridge, Skipped };

struct SectionStart {
    const char* Start;
    const char* Short;
    SectionKind Kind;
};

// Only start directives are listed. Any name beginning with "end_of_" or "eo" closes a section,
// whatever kind it is.
constexpr SectionStart Starts[] = {
    {"start_of_verse", "sov", SectionKind::Verse},   {"start_of_chorus", "soc", SectionKind::Chorus},
    {"start_of_bridge", "sob", SectionKind::Bridge}, {"start_of_tab", "sot", SectionKind::Skipped},
    {"start_of_grid", "sog", SectionKind::Skipped},
};

const char* markerOf(SectionKind kind) {
    switch (kind) {
    case SectionKind::Chorus:
        return "CHORUS";
    case SectionKind::Bridge:
        return "BRIDGE";
    default:
        return "VERSE";
    }
}

// The caption of a section with the label the file gives it: a label naming a kind of section becomes
// that caption, a number follows the marker word, other words go in brackets.
QString captionOf(SectionKind kind, const QString& label, int verseNumber) {
    // With no label, only a verse gets a number: a verse with verseNumber 3 gives "VERSE 3", and a
    // chorus gives "CHORUS".
    const QString marker = QLatin1String(markerOf(kind));
    if (label.isEmpty())
        return kind == SectionKind::Verse ? QStringLiteral("VERSE %1").arg(verseNumber) : marker;
    if (const QString caption = SongText::CaptionOfLabel(label); !caption.isEmpty())
        return caption;
    // Label "2" on a chorus gives "CHORUS 2", and "2b" passes as well. When
    // SongText::CaptionOfLabel gives nothing, a label such as "Ending" on a verse gives "VERSE
    // (Ending)".
    static const QRegularExpression number(QStringLiteral("^[0-9]+[a-z]?$"));
    if (number.match(label).hasMatch())
        return marker + u' ' + label;
    return QStringLiteral("%1 (%2)").arg(marker, label);
}

bool isCommentDirective(const QString& name) {
    static const QStringList names{QStringLiteral("c"),        QStringLiteral("comment"),
                                   QStringLiteral("ci"),       QStringLiteral("comment_italic"),
                                   QStringLiteral("cb"),       QStringLiteral("comment_box"),
                                   QStringLiteral("highlight")};
    return names.contains(name);
}

class ChordProSong {
public:
    // After the last line, a section or a loose block may still be open, so both are flushed
    // before the sections are moved into the song.
    ImportedSong Read(const QString& text) {
        for (const QString& line : SongText::Lines(text))
            readLine(line);
        closeSection();
        closeLooseBlock();
        FSong.Sections = std::move(FSections);
        return FSong;
    }

private:
    void readLine(const QString& line) {
        // Only a '#' in the first column marks a comment, so "  # x" is read as words.
        if (line.startsWith(u'#'))
            return;
        if (const auto directive = directiveOf(line)) {
            readDirective(*directive);
            return;
        }
        // Directives are still read inside a tab or grid, so its end directive can close it.
        if (FKind == SectionKind::Skipped)
            return;
        const bool hadChords = line.contains(u'[');
        const QString words = ChordProReader::WithoutChords(line);
        // "[G] [D]" holds brackets and leaves only spaces, so it is dropped. A truly blank line
        // has no '[' and goes on to the block handling below.
        if (hadChords && words.trimmed().isEmpty())
            return; // a line of chords only
        if (FKind == SectionKind::None) {
            // Outside sections, a blank line ends the loose block: two paragraphs separated by a
            // blank line become VERSE n and VERSE n+1.
            if (words.trimmed().isEmpty()) {
                closeLooseBlock();
                return;
            }
            FLoose << words;
            return;
        }
        // Inside a section, whitespace-only lines are stored as empty strings. They mark block
        // breaks, and closeSection trims them at the edges.
        FCurrent.Lines << (words.trimmed().isEmpty() ? QString() : words);
    }

    void readDirective(const Directive& directive) {
        const QString& name = directive.Name;
        if (name == QLatin1String("title") || name == QLatin1String("t")) {
            FSong.Title = directive.Value;
        } else if (name == QLatin1String("subtitle") || name == QLatin1String("st")) {
            FSong.Comments << directive.Value;
        } else if (name == QLatin1String("artist") || name == QLatin1String("composer") ||
                   name == QLatin1String("lyricist")) {
            if (!directive.Value.isEmpty() && !FSong.Authors.contains(directive.Value))
                FSong.Authors << directive.Value;
        } else if (name == QLatin1String("copyright")) {
            FSong.Copyright = directive.Value;
        } else if (name == QLatin1String("ccli")) {
            FSong.CcliNumber = directive.Value;
        } else if (isCommentDirective(name)) {
            FSong.Comments << directive.Value;
        } else if (name == QLatin1String("chorus")) {
            closeSection();
            closeLooseBlock();
            if (FLastChorus)
                FSections.push_back(*FLastChorus);
        } else if (name.startsWith(QLatin1String("end_of_")) || name.startsWith(QLatin1String("eo"))) {
            // Closing when no section is open returns at once. A loose block is not closed here.
            closeSection();
        } else {
            // The start names are all distinct, so at most one entry matches. Verses and loose
            // blocks share FVerseNumber: a loose block followed by {sov} gives VERSE 1 and then
            // VERSE 2, and choruses do not count.
            for (const SectionStart& start : Starts)
                if (name == QLatin1String(start.Start) || name == QLatin1String(start.Short)) {
                    closeSection();
                    closeLooseBlock();
                    FKind = start.Kind;
                    if (FKind == SectionKind::Verse)
                        ++FVerseNumber;
                    FCurrent = {captionOf(FKind, directive.Value, FVerseNumber), {}};
                }
        }
        // Other directives (key, tempo, capo, chord definitions) say nothing about the words.
    }

    // Blank lines are trimmed from both ends before the section is stored. A section left with no
    // lines is still added. A skipped section is discarded, but the state is reset all the same.
    void closeSection() {
        if (FKind == SectionKind::None)
            return;
        if (FKind != SectionKind::Skipped) {
            while (!FCurrent.Lines.isEmpty() && FCurrent.Lines.last().isEmpty())
                FCurrent.Lines.removeLast();
            while (!FCurrent.Lines.isEmpty() && FCurrent.Lines.first().isEmpty())
                FCurrent.Lines.removeFirst();
            FSections.push_back(FCurrent);
            // The copy is taken after trimming, so a repeated chorus has no blank edges.
            if (FKind == SectionKind::Chorus)
                FLastChorus = FCurrent;
        }
        FKind = SectionKind::None;
        FCurrent = {};
    }

    // Words outside any section: one verse per block.
    void closeLooseBlock() {
        if (FLoose.isEmpty())
            return;
        ++FVerseNumber;
        FSections.push_back({QStringLiteral("VERSE %1").arg(FVerseNumber), FLoose});
        FLoose.clear();
    }

    ImportedSong FSong;
    std::vector<SongSection> FSections;
    SectionKind FKind = SectionKind::None;
    SongSection FCurrent;
    std::optional<SongSection> FLastChorus;
    QStringList FLoose;
    int FVerseNumber = 0;
};

} // namespace

// Each "[...]" is cut out: "Amazing [G]grace" gives "Amazing grace". A '[' with no ']' after it is
// kept along with the rest of the line.
QString ChordProReader::WithoutChords(const QString& line) {
    QString words;
    words.reserve(line.size());
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i] != u'[') {
            words += line[i++];
            continue;
        }
        const qsizetype close = line.indexOf(u']', i);
        if (close < 0) {
            words += line.mid(i);
            break;
        }
        i = close + 1;
        // A chord standing between two spaces, or before the first word, leaves one space, not two.
        const bool spaceBefore = words.isEmpty() || words.back() == u' ';
        // Tracing "[C]Come [G] home": words ends in a space when "[G]" is cut, so the space after
        // it is skipped, giving "Come home". At the start of the line, spaces after a chord are
        // skipped too.
        if (spaceBefore)
            while (i < line.size() && line[i] == u' ')
                ++i;
    }
    return words;
}

bool ChordProReader::Recognises(const SongFile& file) const {
    // A NUL byte marks binary data, which is not taken as ChordPro text.
    if (file.Data.contains('\0'))
        return false;
    const QString text = Windows1252::DecodeUtf8OrWindows1252(file.Data.left(8192));
    // Only the first 8192 bytes are decoded. A listed directive must start a line, and the class
    // after the name requires the name to end there: "{titles}" does not match.
    static const QRegularExpression directive(
        QStringLiteral(
            "^\\s*\\{\\s*(title|t|start_of_verse|sov|start_of_chorus|soc|start_of_bridge|sob|subtitle|"
            "st|artist|comment|c)\\s*[:\\s}]"),
        QRegularExpression::MultilineOption);
    return directive.match(text).hasMatch();
}

ReadResult ChordProReader::Read(const SongFile& file) const {
    const ImportedSong song = ChordProSong().Read(Windows1252::DecodeUtf8OrWindows1252(file.Data));
    // Recognises can accept a file that has no {title}; Read rejects it here.
    if (song.Title.isEmpty())
        throw ImportError(QStringLiteral("not a ChordPro song: no {title}"));
    if (song.Sections.empty())
        throw ImportError(QStringLiteral("the song has no words"));
    // One song and no failures.
    return {{song}, {}};
}
