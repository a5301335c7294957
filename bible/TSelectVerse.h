#pragma once

#include "controls/TSideMenuWindow.h"

// The verse selection window: a passage chosen from a Bible database.
class TSelectVerse : public TSideMenuWindow {
    Q_OBJECT
public:
    explicit TSelectVerse(QWidget* parent = nullptr);
};

extern TSelectVerse* SelectVerse;
