#pragma once

#include "controls/TSideMenuWindow.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TRemoteSettingsBox;
class TPictureControl;

// The setup window: theme, CCLI access, resources folder and default background, each stored by its own
// button; nothing is stored on closing.
class TSetupForm : public TSideMenuWindow {
    Q_OBJECT
signals:
    // A new default background name was stored; the main window's Default tab follows it.
    void DefaultBackgroundStored(const QString& backgroundName);

public:
    explicit TSetupForm(QWidget* parent = nullptr);

    // Shows the default background.
    void FormCreate() override;

    // Fills the theme list, sorted, with the active theme selected.
    void SetupStyleSelect();

    // Handlers.
    // Shows the stored CCLI target and resources folder; unsaved typing is overwritten.
    void FormShow();
    // Switches every window to the chosen theme; nothing is stored.
    void StyleSelectChange();
    // Stores the chosen theme.
    void SpeedButton1Click();
    // Stores the CCLI access target, when it changed.
    void SpeedButton4Click();
    // Stores the resources folder, when it changed.
    void SpeedButton5Click();
    // Browses for the resources folder; only the edit box changes.
    void SpeedButton3Click();
    // Chooses, stores and shows a new default background.
    void Button3Click();

    QComboBox* StyleSelect;
    QPushButton* SpeedButton1;
    QLineEdit* Edit1;
    QPushButton* SpeedButton4;
    QLineEdit* Edit2;
    QToolButton* SpeedButton3;
    QPushButton* SpeedButton5;
    TPictureControl* Image1;
    QPushButton* Button3;
    TRemoteSettingsBox* RemoteBox; // the remote control and stage display
    // The folder last chosen with the folder browser.
    QString FDataDir;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TSetupForm* SetupForm;
