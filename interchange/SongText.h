#pragma once

#include "data/Song.h"

#include <QString>
#include <QStringList>
#include <vector>

// One section of a song's words: its caption (the marker line, "VERSE 2", "CHORUS") and its lines. An empty
// line inside the lines separates two blocks of the same section.
struct SongSection {
    QString Caption;
    QStringList Lines;
    bool operator==(const SongSection&) const = default;
};

// A section of a song file under its short name (v1, c, p2).
struct NamedSection {
    QString Name;
    SongSection Section;
};

// A song as a file of another program gives it, before it becomes a row of the song table.
struct ImportedSong {
    QString Title;
    QStringList Authors;
    QString Copyright;
    QString CcliNumber;
    std::vector<SongSection> Sections; // in the order they are sung
    // Read but kept nowhere: the song table has no place for them.
    QStringList Songbooks;
    QStringList Themes;
    QStringList Comments;
};

namespace SongText {

// The caption of a section named in the short form of song files: v1 -> "VERSE 1", c -> "CHORUS",
// p -> "BRIDGE (Pre-Chorus)", i2 -> "VERSE 2 (Intro)", e -> "ENDING", o -> "VERSE (Other)", v1a -> "VERSE
// 1a". A name of another kind keeps its own text after "VERSE".
QString CaptionOfName(const QString& name);
// The caption of a section label written out in words, as text files and song services write them:
// "Verse 2" -> "VERSE 2", "Chorus" -> "CHORUS", "Pre-Chorus" -> "BRIDGE (Pre-Chorus)", "Intro" ->
// "VERSE (Intro)"; empty when the text is no section label. "[Verse 1]" and "Verse 1:" count too.
QString CaptionOfLabel(const QString& label);
// The short name of a caption, the reverse of CaptionOfName ("Verse 1" -> v1, "Chorus" -> c); empty when the
// caption does not say which kind of section it is.
QString NameOfCaption(const QString& caption);

// The sections in the order the source sings them: each name of the order (letter case aside) gives its
// section again each time; a name for split parts (v1 for v1a and v1b) gives all its parts; names that
// name no section are passed over. Sections the order never names follow at the end, so no words are
// lost. Without an order, the sections keep their own order.
std::vector<SongSection> InSungOrder(const std::vector<NamedSection>& sections, const QStringList& order);

// A marker line of the section split: it begins with VERSE, CHORUS, BRIDGE or ENDING, in any letter case.
bool IsMarkerLine(QStringView line);

// The words text of the song table: each section as its marker line and its lines, sections apart by an
// empty line.
QString VersesText(const std::vector<SongSection>& sections);
// The sections of a words text, split where the preview splits them; text before the first marker line
// becomes a section without a caption. Empty lines at a section's ends are dropped.
std::vector<SongSection> Sections(const QString& verses);

// The row of the song table: name, authors joined by ", ", copyright, "CCLI Song # N" as its label.
Song ToSong(const ImportedSong& song);
// The CCLI song number of a label written as "CCLI Song # N"; empty when it has none.
QString CcliNumberOfLabel(const QString& label);

// What makes two songs the same: their names and words without letter case, spacing, punctuation, accents
// and the marker lines.
QString DuplicateKey(const QString& name, const QString& verses);

// Text folded for searching: lower case, without accents.
QString Folded(QStringView text);

// Lines split at CR LF, LF or a lone CR.
QStringList Lines(const QString& text);

} // namespace SongText
