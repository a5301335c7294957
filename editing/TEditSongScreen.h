#pragma once

#include "controls/TSideMenuWindow.h"

// The edit-song window: stored songs browsed, changed and deleted.
class TEditSongScreen : public TSideMenuWindow {
    Q_OBJECT
public:
    explicit TEditSongScreen(QWidget* parent = nullptr);
};

extern TEditSongScreen* EditSongScreen;
