#pragma once

#include "data/Song.h"

#include <vector>

// The public-domain hymns a new library starts with.
const std::vector<Song>& DemoSongs();
