#include "bible/TSelectVerse.h"

TSelectVerse* SelectVerse = nullptr;

TSelectVerse::TSelectVerse(QWidget* parent)
    : TSideMenuWindow(QStringLiteral("SelectVerse"), QStringLiteral("Select Verse"), QSize(897, 493),
                      parent) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
}
