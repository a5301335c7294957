/*
 * Turns one verse's stored markup into plain verse text. OsisMarkup is fed the tokens of a
 * QXmlStreamReader and passes character data to a shared VerseTextBuilder, calling Break wherever
 * a word boundary must stay. OsisFragmentText wraps a fragment so the XML reader can parse it and
 * returns nothing when parsing fails. MarkupRemoved is the regular-expression fallback for such
 * fragments. PlainVerseText handles modules without markup. Both helpers also strip leftover USFM
 * character markers before anything else looks at the text.
 */
#include "bibleimport/OsisMarkup.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// Elements whose contents are not verse text.
bool removedElement(QStringView name) {
    // Used on both start and end tags, so a removed element's depth count rises and falls with the
    // same test.
    return name == u"note" || name == u"title" || name == u"rdg" || name == u"figure" || name == u"index" ||
           name == u"catchWord" || name == u"speaker" || name == u"head" || name == u"header";
}

// Elements that separate the words around them.
bool separatingElement(QStringView name) {
    return name == u"lb" || name == u"l" || name == u"lg" || name == u"p" || name == u"div" ||
           name == u"list" || name == u"item" || name == u"milestone" || name == u"cell" || name == u"row";
}

} // namespace

// Only start, end and character tokens matter; any other token type changes nothing.
void OsisMarkup::Token(const QXmlStreamReader& reader) {
    switch (reader.tokenType()) {
    case QXmlStreamReader::StartElement:
        if (removedElement(reader.name())) {
            // A depth count rather than a flag, so a note inside a note keeps its text hidden
            // until the outer one closes.
            ++FSkipDepth;
            FText.Break();
        } else if (separatingElement(reader.name())) {
            FText.Break();
        }
        break;
    case QXmlStreamReader::EndElement:
        // The depth never goes below zero, so a stray closing tag of a removed element outside any
        // such element only breaks the words.
        if (removedElement(reader.name()) && FSkipDepth > 0) {
            --FSkipDepth;
            FText.Break();
        } else if (separatingElement(reader.name())) {
            FText.Break();
        }
        break;
    case QXmlStreamReader::Characters:
        // Text inside any removed element is dropped, however deep it sits.
        if (FSkipDepth == 0)
            FText.Append(reader.text());
        break;
    default:
        break;
    }
}

namespace {

// Some modules keep a USFM character marker ("\\nd ", "\\nd*") that their conversion left behind.
QString withoutUsfmMarkers(const QString& fragment) {
    // Most fragments hold no backslash, so they are returned without running the expression.
    if (!fragment.contains(u'\\'))
        return fragment;
    // A backslash, an optional plus, lowercase letters, optional digits, an optional closing star
    // and at most one following space; "\\nd LORD\\nd*" becomes "LORD".
    static const QRegularExpression marker(QStringLiteral("\\\\\\+?[a-z]+[0-9]*\\*?\\s?"));
    QString text = fragment;
    text.remove(marker);
    return text;
}

} // namespace

std::optional<QString> OsisFragmentText(const QString& fragment) {
    VerseTextBuilder text;
    OsisMarkup markup(text);
    // A fragment may hold several top-level elements and loose text, so it gets one root element
    // to make it a document the reader accepts.
    QXmlStreamReader reader(QStringLiteral("<r>") + withoutUsfmMarkers(fragment) + QStringLiteral("</r>"));
    while (!reader.atEnd()) {
        reader.readNext();
        markup.Token(reader);
    }
    // Any parse error discards everything gathered so far; the caller then falls back to
    // MarkupRemoved.
    if (reader.hasError())
        return std::nullopt;
    return text.Take();
}

// The pattern does not match self-closing forms such as <note/>, because its attribute part may
// not end in '/'. Those fall to the general tag pattern and are removed like any other tag. The
// backreference makes each match end at the first closing tag of the same name.
QString MarkupRemoved(const QString& fragment) {
    static const QRegularExpression removed(
        QStringLiteral(
            "<(note|title|rdg|figure|index|catchWord|speaker|head)\\b(?:[^>]*[^/>])?>.*?</\\1\\s*>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = withoutUsfmMarkers(fragment);
    // Each removed element leaves an empty tag, so the loop below still breaks the words on either
    // side of it.
    text.replace(removed, QStringLiteral("<>"));
    VerseTextBuilder builder;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = tag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        builder.Append(QStringView(text).mid(from, match.capturedStart() - from));
        // Every tag breaks the words. A tag inside a word therefore only adds a space when the
        // next character starts a word, as VerseTextBuilder decides.
        builder.Break();
        from = match.capturedEnd();
    }
    builder.Append(QStringView(text).mid(from));
    return builder.Take();
}

// Goes through the same builder as marked-up text, so runs of white space collapse, paragraph
// marks go and the ends are trimmed.
QString PlainVerseText(const QString& text) {
    VerseTextBuilder builder;
    builder.Append(text);
    return builder.Take();
}
