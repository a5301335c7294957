#pragma once

#include "controls/TSideMenuWindow.h"

class TPictureControl;

// The background chooser window, which also holds the background picture catalogue.
class TBackgroundEdit : public TSideMenuWindow {
    Q_OBJECT
public:
    explicit TBackgroundEdit(QWidget* parent = nullptr);

    QAction* actLoadImage;
    QAction* actSave;
    QAction* actSetDefault;
    TPictureControl* Image10; // the Selected picture
    TPictureControl* Image11; // the Default picture
};

extern TBackgroundEdit* BackgroundEdit;
