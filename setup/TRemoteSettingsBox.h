#pragma once

#include <QGroupBox>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The setup window's group "Remote and stage": whether the program serves the remote control and the stage
// display, on which port, with which PIN, and whether the stage needs the PIN. "Apply" stores them in the
// installation configuration; the status line says where a phone finds the remote, or why it does not run.
class TRemoteSettingsBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TRemoteSettingsBox(QWidget* parent = nullptr);

    // Shows the group of this configuration file; Apply writes it there.
    void Load(const QString& configPath);
    // Throws Exception when the file cannot be written.
    void Apply();
    void ShowStatus(const QString& status);

    QCheckBox* RemoteEnabled;
    QSpinBox* RemotePort;
    QLineEdit* RemotePin;
    QCheckBox* RemotePublicStage;
    QPushButton* RemoteApply;
    QLabel* RemoteStatus;

signals:
    // The settings were stored: the server is to follow them.
    void Applied();

private:
    QString FConfigPath;
};
