#include "bibleimport/VerseTextBuilder.h"

namespace {

constexpr char16_t ParagraphMark = u'\u00B6';

// A character that starts a new word after a removed element: letters, digits and opening marks, not
// the punctuation that belongs to the word before.
bool startsWord(QChar c) {
    return c.isLetterOrNumber() || c == u'(' || c == u'[' || c == u'\u201C' || c == u'\u2018' || c == u'"';
}

} // namespace

void VerseTextBuilder::Append(QStringView text) {
    for (const QChar c : text) {
        if (c == ParagraphMark)
            continue;
        if (c.isSpace()) {
            if (!FText.isEmpty() && !FText.back().isSpace())
                FText += u' ';
            continue;
        }
        if (FBreak && !FText.isEmpty() && !FText.back().isSpace() && startsWord(c))
            FText += u' ';
        FBreak = false;
        FText += c;
    }
}

QString VerseTextBuilder::Take() {
    QString text = std::move(FText);
    FText.clear();
    FBreak = false;
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}
