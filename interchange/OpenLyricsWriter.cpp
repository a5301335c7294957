/*
 * Turns a library song into OpenLyrics 0.9 XML bytes. Document splits the song's verse text into
 * sections. versesOf folds equal sections into one named verse and records each occurrence in the
 * sung order. writeLines puts each verse's lines out as <lines> blocks. Every text taken from the
 * song passes through xmlSafe first, apart from the number drawn from the label. The Verse records
 * point into the sections vector, which Document keeps alive until the writing is done.
 */
#include "interchange/OpenLyricsWriter.h"

#include "interchange/SongText.h"

#include <QXmlStreamWriter>

namespace OpenLyricsWriter {

namespace {

// XML 1.0 cannot hold most control characters; a song text that has one is still written.
QString xmlSafe(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    // Only code points below 0x20 are dropped, apart from tab, line feed and carriage return, so
    // "a\x01b" becomes "ab".
    for (QChar c : text)
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r')
            safe += c;
    return safe;
}

// Section points into the caller's sections vector, so a Verse must not outlive it.
struct Verse {
    QString Name;
    const SongSection* Section;
};

// One verse per distinct section (caption and words); a repeat is the same verse again in the order.
std::vector<Verse> versesOf(const std::vector<SongSection>& sections, QStringList& order) {
    std::vector<Verse> verses;
    int other = 0;
    for (const SongSection& section : sections) {
        // At most one verse can match, because a section equal to an existing verse is never added
        // as a new one.
        const Verse* same = nullptr;
        for (const Verse& verse : verses)
            if (*verse.Section == section)
                same = &verse;
        if (same) {
            order << same->Name;
            continue;
        }
        QString name = SongText::NameOfCaption(section.Caption);
        // Names are compared without case, so two verse names can never differ only in case.
        const auto taken = [&verses](const QString& candidate) {
            for (const Verse& verse : verses)
                if (verse.Name.compare(candidate, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
        // Two different sections under one caption, or a caption of no known kind: an "other" verse.
        if (name.isEmpty() || taken(name))
            do
                name = QStringLiteral("o%1").arg(++other);
            while (taken(name));
        verses.push_back({name, &section});
        order << name;
    }
    return verses;
}

// Each run of non-blank lines becomes one <lines> element with <br/> between its lines: ["a", "b",
// "", "c"] gives <lines>a<br/>b</lines><lines>c</lines>. Lines keep their own spacing; only the
// test for blank ones trims.
void writeLines(QXmlStreamWriter& xml, const QStringList& lines) {
    QStringList block;
    const auto flush = [&xml, &block] {
        // Several blank lines in a row therefore yield no empty <lines> element.
        if (block.isEmpty())
            return;
        xml.writeStartElement(QStringLiteral("lines"));
        for (qsizetype i = 0; i < block.size(); ++i) {
            if (i > 0)
                xml.writeEmptyElement(QStringLiteral("br"));
            xml.writeCharacters(xmlSafe(block[i]));
        }
        xml.writeEndElement();
        block.clear();
    };
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            flush(); // an empty line parts two blocks of the section
        else
            block << line;
    }
    flush();
}

} // namespace

QByteArray Document(const Song& song) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    // Declared before <song> is started, so that it applies to the root and all its children.
    xml.writeDefaultNamespace(QStringLiteral("http://openlyrics.info/namespace/2009/song"));
    xml.writeStartElement(QStringLiteral("song"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("0.9"));
    xml.writeAttribute(QStringLiteral("createdIn"), QStringLiteral("Quiremark " QM_VERSION));
    xml.writeStartElement(QStringLiteral("properties"));
    xml.writeStartElement(QStringLiteral("titles"));
    // The title is written even when the name is empty, so <titles> always holds one <title>.
    xml.writeTextElement(QStringLiteral("title"), xmlSafe(song.Name));
    xml.writeEndElement();
    if (!song.Author.trimmed().isEmpty()) {
        // The writers are one line in the library ("A. Writer | B. Writer", "Newton, John"): one author.
        xml.writeStartElement(QStringLiteral("authors"));
        xml.writeTextElement(QStringLiteral("author"), xmlSafe(song.Author.trimmed()));
        xml.writeEndElement();
    }
    if (!song.Copyright.trimmed().isEmpty())
        xml.writeTextElement(QStringLiteral("copyright"), xmlSafe(song.Copyright.trimmed()));
    if (const QString number = SongText::CcliNumberOfLabel(song.Label); !number.isEmpty())
        xml.writeTextElement(QStringLiteral("ccliNo"), number);
    // The verse order and the <lyrics> below are both built from these sections, so every name in
    // verseOrder has a matching <verse>.
    const std::vector<SongSection> sections = SongText::Sections(song.Verses);
    QStringList order;
    const std::vector<Verse> verses = versesOf(sections, order);
    // A song with no sections gets no verseOrder element and an empty <lyrics>.
    if (!order.isEmpty())
        xml.writeTextElement(QStringLiteral("verseOrder"), order.join(u' '));
    xml.writeEndElement(); // properties
    xml.writeStartElement(QStringLiteral("lyrics"));
    for (const Verse& verse : verses) {
        xml.writeStartElement(QStringLiteral("verse"));
        xml.writeAttribute(QStringLiteral("name"), verse.Name);
        writeLines(xml, verse.Section->Lines);
        xml.writeEndElement();
    }
    xml.writeEndElement(); // lyrics
    xml.writeEndElement(); // song
    xml.writeEndDocument();
    return bytes;
}

} // namespace OpenLyricsWriter
