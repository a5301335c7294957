#pragma once

#include <QString>
#include <vector>

// The public-domain hymns a new library starts with.
struct DemoSong {
    QString Name;
    QString Label;
    QString Author;
    QString Licence;
    QString Copyright;
    QString Verses;
    QString Background;
};

const std::vector<DemoSong>& DemoSongs();
