#pragma once

#include "controls/TSideMenuWindow.h"

// The new-song window: songs typed or pasted from the CCLI song text.
class TNewSongScreen : public TSideMenuWindow {
    Q_OBJECT
public:
    explicit TNewSongScreen(QWidget* parent = nullptr);

    QAction* actCCLI;
    QAction* actPaste;
    QAction* actClear;
    QAction* actSave;
};

extern TNewSongScreen* NewSongScreen;
