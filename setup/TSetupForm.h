#pragma once

#include "controls/TSideMenuWindow.h"

class QComboBox;
class QPushButton;

// The setup window: theme, CCLI access, resources folder and default background.
class TSetupForm : public TSideMenuWindow {
    Q_OBJECT
public:
    explicit TSetupForm(QWidget* parent = nullptr);

    // Fills the theme list, sorted, with the active theme selected.
    void SetupStyleSelect();
    // Switches every window to the chosen theme; nothing is stored.
    void StyleSelectChange();
    // Stores the chosen theme.
    void SpeedButton1Click();

    QComboBox* StyleSelect;
    QPushButton* SpeedButton1;
};

extern TSetupForm* SetupForm;
