#pragma once

#include "data/Song.h"

#include <QString>

// The six fields of a song as the new-song window shows them (Name, Label, Author in the three one-line
// edits, the licence line, Copyright and Verses in the two memos, whose lines are joined by line feeds) are
// those of the song value; its background and key stay empty.

// Splits the song text copied from the CCLI song service into the song's fields: the first line is the
// name, the lines up to the "CCLI SONG" line the verses, that line the label, the next the author, the
// lines after it the copyright notice, up to the "CCLI LICENCE" line, which is the licence.
Song SplitCCLIText(const QString& clipboardText);
