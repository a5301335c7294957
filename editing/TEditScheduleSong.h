#pragma once

#include "controls/TSideMenuWindow.h"

// The schedule entry editor: a song or passage entry changed in place in the schedule.
class TEditScheduleSong : public TSideMenuWindow {
    Q_OBJECT
public:
    explicit TEditScheduleSong(QWidget* parent = nullptr);

    QAction* actClear;
    QAction* actSave;
};

extern TEditScheduleSong* EditScheduleSong;
