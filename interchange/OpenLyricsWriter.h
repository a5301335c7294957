#pragma once

#include "data/Song.h"

#include <QByteArray>

// A song of the library as an OpenLyrics 0.9 document: the song namespace, the title, the writers, the
// copyright, the CCLI number, one <verse> per distinct section and the order they are sung in.
namespace OpenLyricsWriter {

QByteArray Document(const Song& song);

} // namespace OpenLyricsWriter
