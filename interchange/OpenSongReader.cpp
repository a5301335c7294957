/*
 * Reads an OpenSong XML song into an ImportedSong. Recognises tells it apart from OpenLyrics by
 * the missing <properties> element. Read walks the children of <song>, keeps the metadata and the
 * raw <lyrics> text, and hands that text to LyricsText. LyricsText reads the lyrics line by line,
 * uses the last bracketed tag and a leading digit to choose a section, and keeps the sections in
 * the order they first appear. SongText::InSungOrder then arranges them by the <presentation>
 * list. A LyricsText hands its sections over by moving them out, so each object reads one text.
 */
#include "interchange/OpenSongReader.h"

#include "interchange/XmlSongFiles.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// The caption of a section named in brackets: [V1], [C], [P], or a label in words.
QString captionOfTag(const QString& tag) {
    // Short names such as V1, C, P or V2a go through the caption of a name. Anything else is tried
    // as a label and, failing that, kept in brackets after VERSE, so a tag "Intro music" that no
    // label matches becomes "VERSE (Intro music)".
    static const QRegularExpression shortName(QStringLiteral("^[A-Za-z][0-9]*[a-z]?$"));
    if (shortName.match(tag).hasMatch())
        return SongText::CaptionOfName(tag);
    const QString caption = SongText::CaptionOfLabel(tag);
    return caption.isEmpty() ? QStringLiteral("VERSE (%1)").arg(tag) : caption;
}

class LyricsText {
public:
    std::vector<NamedSection> Read(const QString& lyrics) {
        // The tag is captured without its surrounding blanks, so "[ V1 ]" gives "V1"; anything
        // after the closing bracket on that line is ignored.
        static const QRegularExpression tag(QStringLiteral("^\\[\\s*([^\\]]*?)\\s*\\]"));
        for (const QString& line : SongText::Lines(lyrics)) {
            if (const auto match = tag.match(line); match.hasMatch()) {
                FTag = match.captured(1);
                continue;
            }
            // Under a tag like [V] the numbered lines fill V1, V2 and so on, all of which start
            // with the tag, so the break goes into each of them; an empty tag matches every
            // section. A section whose last line is already a break gets no second one.
            if (line.isEmpty()) {
                // A new block in every section read so far under this tag.
                for (NamedSection& section : FSections)
                    if (section.Name.startsWith(FTag, Qt::CaseInsensitive) &&
                        !section.Section.Lines.isEmpty() && !section.Section.Lines.last().isEmpty())
                        section.Section.Lines << QString();
                continue;
            }
            const QChar first = line.front();
            if (first == u'.' || first == u';')
                continue; // chords and comments
            // A digit in the first column: a line of that verse of a section that holds several.
            QString name = FTag.isEmpty() ? QStringLiteral("V") : FTag;
            if (first.isDigit())
                name += first;
            // A digit or a blank in the first column is a marker and is dropped; any other first
            // character belongs to the words. Under [V], "1Amazing grace" goes to V1 as "Amazing
            // grace", and a line before any tag goes to V.
            const QString words = first.isDigit() || first == u' ' ? line.mid(1) : line;
            addWords(name, words);
        }
        // Breaks left by empty lines at the end of a section are removed, so no section ends with
        // an empty line.
        for (NamedSection& section : FSections)
            while (!section.Section.Lines.isEmpty() && section.Section.Lines.last().isEmpty())
                section.Section.Lines.removeLast();
        // The sections are moved out, which leaves this object without them.
        return std::move(FSections);
    }

private:
    // "Amazing grace|how sweet||the sound" adds "Amazing grace", "how sweet", an empty break line
    // and "the sound". Parts that are blank after trimming are dropped.
    void addWords(const QString& name, QString words) {
        // "||" splits a slide, "|" breaks a line, "_" only stretches a syllable under a chord.
        words.remove(u'_');
        NamedSection& section = sectionNamed(name);
        const QStringList blocks = words.split(QStringLiteral("||"));
        for (qsizetype b = 0; b < blocks.size(); ++b) {
            if (b > 0)
                section.Section.Lines << QString();
            for (const QString& part : blocks[b].split(u'|'))
                if (!part.trimmed().isEmpty())
                    section.Section.Lines << part.trimmed();
        }
    }

    // The lookup ignores case, so [v1] and [V1] fill one section. A new section is appended, which
    // keeps the order of first appearance, and gets its caption from the name once.
    NamedSection& sectionNamed(const QString& name) {
        for (NamedSection& section : FSections)
            if (section.Name.compare(name, Qt::CaseInsensitive) == 0)
                return section;
        FSections.push_back({name, {captionOfTag(name), {}}});
        return FSections.back();
    }

    QString FTag;
    std::vector<NamedSection> FSections;
};

} // namespace

bool OpenSongReader::Recognises(const SongFile& file) const {
    if (!XmlSongFiles::LooksLikeXml(file.Data))
        return false;
    // An OpenLyrics document also has the root song but carries <properties> near its top; only
    // the first 4096 bytes are searched for it.
    const QByteArray head = file.Data.left(4096);
    return !head.contains("<properties") && XmlSongFiles::RootName(file.Data) == QLatin1String("song");
}

ReadResult OpenSongReader::Read(const SongFile& file) const {
    QXmlStreamReader xml(file.Data);
    ImportedSong song;
    QString lyrics;
    bool lyricsFound = false;
    QStringList order;
    // The root must be <song>. Its children are read in any order, and any other child is skipped
    // whole.
    if (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("song"))
            throw ImportError(QStringLiteral("not an OpenSong file: the document is <%1>, not <song>")
                                  .arg(xml.name().toString()));
        while (xml.readNextStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("title"))
                song.Title = XmlSongFiles::ElementText(xml).trimmed();
            else if (name == QLatin1String("author")) {
                // One free text: a comma may as well stand inside one name ("Newton, John").
                if (const QString author = XmlSongFiles::ElementText(xml).trimmed(); !author.isEmpty())
                    song.Authors << author;
            } else if (name == QLatin1String("copyright"))
                song.Copyright = XmlSongFiles::ElementText(xml).trimmed();
            else if (name == QLatin1String("ccli"))
                song.CcliNumber = XmlSongFiles::ElementText(xml).trimmed();
            else if (name == QLatin1String("presentation"))
                order = XmlSongFiles::ElementText(xml).split(QRegularExpression(QStringLiteral("[\\s,]+")),
                                                             Qt::SkipEmptyParts);
            else if (name == QLatin1String("theme"))
                song.Themes << XmlSongFiles::ElementText(xml).trimmed();
            else if (name == QLatin1String("lyrics")) {
                lyricsFound = true;
                // The lyrics are kept raw and parsed only after the loop, once the whole document
                // has been checked for errors.
                lyrics = XmlSongFiles::ElementText(xml);
            } else
                xml.skipCurrentElement();
        }
    }
    // A malformed document fails as a whole; nothing read before the error is returned.
    if (xml.hasError())
        throw ImportError(XmlSongFiles::ErrorText(xml));
    if (!lyricsFound)
        throw ImportError(QStringLiteral("not an OpenSong file: no <lyrics> element"));
    if (song.Title.isEmpty())
        throw ImportError(QStringLiteral("the song has no title"));
    // The sections read from the lyrics are arranged by the names of the presentation list.
    song.Sections = SongText::InSungOrder(LyricsText().Read(lyrics), order);
    if (song.Sections.empty())
        throw ImportError(QStringLiteral("the song has no words"));
    return {{song}, {}};
}
