#pragma once

#include "tools/DemoSongs.h"

#include <vector>

// Songs of about 1.5 KB of words each, in four sections, with made-up titles; the same every time.
std::vector<Song> MakeBenchSongs(int count);
