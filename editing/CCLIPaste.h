#pragma once

#include <QString>

// The six fields of a song as the new-song window shows them: the three one-line edits, the licence line
// and the two memos, whose lines are joined by line feeds.
struct TSongFields {
    QString Name;      // Edit1
    QString Label;     // Edit2
    QString Author;    // Edit3
    QString Licence;   // Edit4
    QString Copyright; // Memo2
    QString Verses;    // Memo1
};

// Splits the song text copied from the CCLI song service into the song's fields: the first line is the
// name, the lines up to the "CCLI SONG" line the verses, that line the label, the next the author, the
// lines after it the copyright notice, up to the "CCLI LICENCE" line, which is the licence.
TSongFields SplitCCLIText(const QString& clipboardText);
