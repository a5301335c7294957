#pragma once

#include "presentation/AlertHistory.h"

#include <QDialog>

class LiveSession;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

// The alert window: a notice typed or picked from the last ten, put over the congregation's screen for some
// seconds or until cleared. It stays open beside the main window while the service goes on.
class TAlertForm : public QDialog {
    Q_OBJECT
public:
    // settingsFile: where the last alerts and the choices are kept between starts; empty keeps nothing.
    TAlertForm(LiveSession& session, QString settingsFile, QWidget* parent = nullptr);
    void FormCreate() {}

    // Shows the window with the text box ready for typing.
    void Open();
    void ShowClick();
    void ClearClick();

    QLineEdit* AlertText;
    QListWidget* RecentAlerts;
    QSpinBox* AlertSeconds;
    QCheckBox* UntilCleared;
    QCheckBox* AlertAtTop;
    QPushButton* ShowBtn;
    QPushButton* ClearBtn;
    QLabel* AlertState;

private:
    void FillRecent();
    void UpdateState();
    void Store();

    LiveSession& FSession;
    QString FSettingsFile;
    AlertSettings FSettings;
};

extern TAlertForm* AlertForm;
