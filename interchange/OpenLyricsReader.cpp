/*
 * Reads one OpenLyrics XML song with a single streaming reader. Read checks that the root is
 * <song>, passes <properties> to readProperties, and passes each <verse> of <lyrics> to readVerse,
 * which turns every <lines> element into words through LinesText. All helpers share the one
 * reader, and each leaves it after the element it read, so the reads follow the document in order.
 * Verses keep their names and are put in sung order by verseOrder, and the title is the first
 * <title>.
 */
#include "interchange/OpenLyricsReader.h"

#include "interchange/XmlSongFiles.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// The words of one <lines> element. <br/> and the end of a 0.7 <line> break lines; chords (0.8 empty,
// 0.9 around their syllables) and formatting tags leave their text; comments go.
class LinesText {
public:
    explicit LinesText(QXmlStreamReader& xml) : FXml(xml) {}

    // readContent stops at the end of the <lines> element. When a <br/> or a <line> was seen,
    // "<lines>Come home<br/>to me</lines>" gives "Come home" and "to me". Otherwise the text is
    // split on the file's own line breaks.
    QStringList Read() {
        readContent();
        // Where <br/> breaks lines, the layout of the file between them is not part of the words.
        if (FBreaks > 0 || FLineElements > 0)
            for (QString& line : FLines)
                line = trimOuter(line);
        else
            return rawLines();
        QStringList lines;
        for (const QString& line : FLines)
            lines << line;
        // Blank lines are dropped only at the ends. Inside, they stay, so two <br/> in a row leave
        // an empty line.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        while (!lines.isEmpty() && lines.first().isEmpty())
            lines.removeFirst();
        return lines;
    }

private:
    // Tracing "  Come\n   home  ": the leading run has no line break and is kept, the run holding
    // "\n" becomes one space, and the outer trim gives "Come home". A run such as "a  b" keeps
    // both spaces.
    static QString trimOuter(const QString& line) {
        // Whitespace that holds a line break of the file is layout: it becomes nothing at the ends and one
        // space inside. Other spaces stay as written.
        QString text;
        text.reserve(line.size());
        qsizetype i = 0;
        while (i < line.size()) {
            if (!line[i].isSpace()) {
                text += line[i++];
                continue;
            }
            qsizetype end = i;
            bool layout = false;
            while (end < line.size() && line[end].isSpace()) {
                layout = layout || line[end] == u'\n' || line[end] == u'\r';
                ++end;
            }
            if (layout)
                text += u' ';
            else
                text += QStringView(line).sliced(i, end - i);
            i = end;
        }
        qsizetype start = 0;
        while (start < text.size() && text[start].isSpace())
            ++start;
        qsizetype stop = text.size();
        while (stop > start && text[stop - 1].isSpace())
            --stop;
        return text.mid(start, stop - start);
    }

    // Without any <br/>, files written by hand put one line of words on each line of the file.
    QStringList rawLines() const {
        QStringList lines;
        // The collected text is joined into one string and split again on the file's line breaks.
        // Lines left empty after trimming are dropped.
        for (const QString& part : SongText::Lines(FLines.join(QString()))) {
            const QString line = trimOuter(part);
            if (!line.isEmpty())
                lines << line;
        }
        return lines;
    }

    void append(const QString& text) {
        // The first text of the element opens the first line.
        if (FLines.isEmpty())
            FLines << QString();
        FLines.last() += text;
    }

    void readContent() {
        // Nested start elements recurse, so the first end element met here ends the element whose
        // content is being read.
        while (!FXml.atEnd()) {
            const auto token = FXml.readNext();
            if (token == QXmlStreamReader::EndElement)
                return;
            if (token == QXmlStreamReader::Characters) {
                append(FXml.text().toString());
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            const auto name = FXml.name();
            if (name == QLatin1String("br")) {
                ++FBreaks;
                // Makes sure a line exists before opening the next one, so a leading <br/> leaves
                // an empty first line. skipCurrentElement consumes the <br/>'s own end, so that
                // end does not stop readContent.
                append(QString());
                FLines << QString();
                FXml.skipCurrentElement();
            } else if (name == QLatin1String("line")) {
                // The first <line> continues the current line, and each later one starts a new
                // line.
                if (FLineElements++ > 0)
                    FLines << QString();
                readContent();
            } else if (name == QLatin1String("comment")) {
                FXml.skipCurrentElement();
            } else {
                readContent(); // chord, tag, beat and the like: their text is words
            }
        }
    }

    QXmlStreamReader& FXml;
    QStringList FLines;
    int FBreaks = 0;
    int FLineElements = 0;
};

void readList(QXmlStreamReader& xml, QLatin1StringView item, QStringList& into) {
    // Reads children until the end of the parent list. Other child elements are skipped, and blank
    // items are dropped.
    while (xml.readNextStartElement()) {
        if (xml.name() == item) {
            if (const QString text = XmlSongFiles::ElementText(xml).trimmed(); !text.isEmpty())
                into << text;
        } else {
            xml.skipCurrentElement();
        }
    }
}

struct Properties {
    // <titles> with no non-blank <title> still counts, so HasTitles is kept apart from Titles.
    bool HasTitles = false;
    QStringList Titles;
    QStringList Order;
};

void readProperties(QXmlStreamReader& xml, ImportedSong& song, Properties& properties) {
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == QLatin1String("titles")) {
            properties.HasTitles = true;
            readList(xml, QLatin1StringView("title"), properties.Titles);
        } else if (name == QLatin1String("authors")) {
            QStringList authors;
            readList(xml, QLatin1StringView("author"), authors);
            for (const QString& author : authors)
                if (!song.Authors.contains(author)) // one person often writes words and music
                    song.Authors << author;
        } else if (name == QLatin1String("copyright")) {
            song.Copyright = XmlSongFiles::ElementText(xml).trimmed();
        } else if (name == QLatin1String("ccliNo")) {
            song.CcliNumber = XmlSongFiles::ElementText(xml).trimmed();
        } else if (name == QLatin1String("verseOrder")) {
            // verseOrder is split on spaces and commas, as in "v1 c1 v2".
            properties.Order = XmlSongFiles::ElementText(xml).split(
                QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
        } else if (name == QLatin1String("songbooks")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("songbook")) {
                    QString book = xml.attributes().value(QLatin1String("name")).toString();
                    if (const auto entry = xml.attributes().value(QLatin1String("entry")); !entry.isEmpty())
                        book += QStringLiteral(" #") + entry.toString();
                    song.Songbooks << book;
                }
                // This runs for songbook elements as well, moving past each one after its
                // attributes have been read.
                xml.skipCurrentElement();
            }
        } else if (name == QLatin1String("themes")) {
            readList(xml, QLatin1StringView("theme"), song.Themes);
        } else if (name == QLatin1String("comments")) {
            readList(xml, QLatin1StringView("comment"), song.Comments);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void readVerse(QXmlStreamReader& xml, std::vector<NamedSection>& sections, QString& firstLanguage) {
    const QString name = xml.attributes().value(QLatin1String("name")).toString().trimmed();
    const QString language = xml.attributes().value(QLatin1String("lang")).toString();
    // firstLanguage is set only before the first verse is kept, because each kept verse is added
    // to sections. A verse without lang gives an empty language and is compared the same way.
    if (sections.empty())
        firstLanguage = language;
    // A song in several languages: the first language is the song.
    if (language != firstLanguage) {
        xml.skipCurrentElement();
        return;
    }
    SongSection section{SongText::CaptionOfName(name), {}};
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("lines")) {
            xml.skipCurrentElement();
            continue;
        }
        const QStringList lines = LinesText(xml).Read();
        if (lines.isEmpty())
            continue;
        // Each <lines> is a block of its own.
        if (!section.Lines.isEmpty())
            section.Lines << QString();
        section.Lines << lines;
    }
    // A verse is added even when it has no lines.
    sections.push_back({name, section});
}

} // namespace

bool OpenLyricsReader::Recognises(const SongFile& file) const {
    if (!XmlSongFiles::LooksLikeXml(file.Data))
        return false;
    // After the XML check, only the first 4096 bytes are searched, for the namespace or a
    // <properties element.
    const QByteArray head = file.Data.left(4096);
    return head.contains("openlyrics.info/namespace") || head.contains("<properties");
}

ReadResult OpenLyricsReader::Read(const SongFile& file) const {
    QXmlStreamReader xml(file.Data);
    ImportedSong song;
    Properties properties;
    std::vector<NamedSection> sections;
    QString firstLanguage;
    bool lyricsFound = false;
    // An empty or broken document reads no element and falls through to the checks below.
    if (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("song"))
            throw ImportError(QStringLiteral("not an OpenLyrics file: the document is <%1>, not <song>")
                                  .arg(xml.name().toString()));
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("properties")) {
                readProperties(xml, song, properties);
            } else if (xml.name() == QLatin1String("lyrics")) {
                lyricsFound = true;
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("verse"))
                        readVerse(xml, sections, firstLanguage);
                    else
                        xml.skipCurrentElement(); // instrumental parts have no words
                }
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    if (xml.hasError())
        throw ImportError(XmlSongFiles::ErrorText(xml));
    if (!lyricsFound)
        throw ImportError(QStringLiteral("not an OpenLyrics file: no <lyrics> element"));
    // A song may be nameless, as one saved with an empty name is; a file without <titles> is no song.
    if (!properties.HasTitles)
        throw ImportError(QStringLiteral("not an OpenLyrics file: no <titles> element"));
    // value(0) gives an empty title when <titles> held no title.
    song.Title = properties.Titles.value(0);
    song.Sections = SongText::InSungOrder(sections, properties.Order);
    return {{song}, {}};
}
