#pragma once

#include <vector>

// A few chapters of the King James Version (public domain) for the demo Bible database.
struct DemoVerse {
    int Book;
    int Chapter;
    int Verse;
    const char* Content;
};

struct DemoBook {
    int BookID;
    const char* Description;
};

const std::vector<DemoBook>& DemoBooks();
const std::vector<DemoVerse>& DemoVerses();
