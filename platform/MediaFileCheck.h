#pragma once

#include <QString>

// Whether a media file can be handed to the player at all. The media system waits for a file it cannot
// start (an empty one, or an MP4 whose index was cut off) before it gives up, holding up the window; such
// files are told apart here from their first bytes and their box headers, without decoding anything.
// Returns why the file cannot be played, or an empty text when the player may try it.
QString MediaFileProblem(const QString& path);
