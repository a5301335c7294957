#pragma once

#include <QString>

// Gathers a verse's text from the pieces of its markup. Where an element was taken out (a note, a
// heading, a line break) the words on either side stay apart; runs of white space become one space and
// paragraph marks (¶) are dropped.
class VerseTextBuilder {
public:
    void Append(QStringView text);
    // An element was taken out here: the next word does not join the previous one.
    void Break() { FBreak = true; }
    bool IsEmpty() const { return FText.isEmpty(); }
    // The text gathered so far, trimmed; the builder starts empty again.
    QString Take();

private:
    QString FText;
    bool FBreak = false;
};
