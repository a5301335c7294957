#pragma once

#include "bibleimport/VerseTextBuilder.h"

#include <QString>
#include <optional>

class QXmlStreamReader;

// Verse text out of OSIS markup: words of <w>, <transChange>, <q>, <hi> and the like are kept; notes,
// headings, variant readings and their contents are removed; line and paragraph elements separate words.
class OsisMarkup {
public:
    explicit OsisMarkup(VerseTextBuilder& text) : FText(text) {}
    // Feeds the reader's current token (start, end or characters) other than <verse> and <chapter>.
    void Token(const QXmlStreamReader& reader);
    // True while inside an element whose contents are removed.
    bool Skipping() const { return FSkipDepth > 0; }

private:
    VerseTextBuilder& FText;
    int FSkipDepth = 0;
};

// The text of one verse's OSIS markup as SWORD modules store it (a fragment, not a document); none when
// the fragment is not well-formed.
std::optional<QString> OsisFragmentText(const QString& fragment);

// The text of markup that is not well-formed: notes and headings with their contents and all other tags
// are taken out as the reader above does.
QString MarkupRemoved(const QString& fragment);
// Plain text as a module without markup stores it: white space evened out.
QString PlainVerseText(const QString& text);
