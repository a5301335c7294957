#pragma once

#include <QImage>
#include <QString>
#include <vector>

// The nine built-in background pictures, drawn from code: solid black, white and mid blue (800 x 600), and
// at 1600 x 900 a sky with clouds, a clear sky, a butterfly on grass stems, a tree against a sunset, lilac
// daisies and a beach.
struct BackgroundArt {
    QString Name; // Image1 ... Image9
    QImage Picture;
};

std::vector<BackgroundArt> DrawBackgrounds();
