/*
 * Lays out the remote options group in a four-column grid and moves its values between the widgets
 * and the configuration file as one RemoteOptions value. Load remembers the file path and fills
 * the four inputs from it. Apply reads the same four inputs back, writes them to the remembered
 * path and then emits Applied, so Load is expected to run first. ShowStatus only replaces the
 * status text.
 */
#include "setup/TRemoteSettingsBox.h"

#include "controls/WidgetBuilding.h"
#include "data/ConnectionConfig.h"
#include "platform/Guarded.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

TRemoteSettingsBox::TRemoteSettingsBox(QWidget* parent)
    : QGroupBox(QStringLiteral("Remote and stage"), parent) {
    setObjectName(QStringLiteral("RemoteGroup"));
    auto* grid = new QGridLayout(this);
    RemoteEnabled = named(new QCheckBox(QStringLiteral("Serve the remote control and the stage display")),
                          QStringLiteral("RemoteEnabled"));
    grid->addWidget(RemoteEnabled, 0, 0, 1, 4);
    auto* portLabel = new QLabel(QStringLiteral("Port"));
    RemotePort = named(new QSpinBox, QStringLiteral("RemotePort"));
    // Only ports from 1024 up can be picked; the spin box clamps any value outside the range.
    RemotePort->setRange(1024, 65535);
    RemotePort->setValue(ConnectionConfig::RemoteOptions::DefaultPort);
    portLabel->setBuddy(RemotePort);
    auto* pinLabel = new QLabel(QStringLiteral("PIN (4 to 8 digits)"));
    RemotePin = named(new QLineEdit, QStringLiteral("RemotePin"));
    RemotePin->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), RemotePin));
    // The digits are visible while the box is being edited and masked at other times.
    RemotePin->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    RemotePin->setFixedWidth(110);
    pinLabel->setBuddy(RemotePin);
    grid->addWidget(portLabel, 1, 0);
    grid->addWidget(RemotePort, 1, 1);
    grid->addWidget(pinLabel, 1, 2);
    grid->addWidget(RemotePin, 1, 3);
    RemotePublicStage = named(new QCheckBox(QStringLiteral("The stage display needs no PIN")),
                              QStringLiteral("RemotePublicStage"));
    grid->addWidget(RemotePublicStage, 2, 0, 1, 3);
    RemoteApply = named(new QPushButton(QStringLiteral("Apply")), QStringLiteral("RemoteApply"));
    grid->addWidget(RemoteApply, 2, 3, Qt::AlignRight);
    RemoteStatus = named(new QLabel, QStringLiteral("RemoteStatus"));
    // Plain text, so a status that holds markup characters is shown literally.
    RemoteStatus->setTextFormat(Qt::PlainText);
    RemoteStatus->setWordWrap(true);
    RemoteStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(RemoteStatus, 3, 0, 1, 4);
    // Column 4 holds no widget and takes all the spare width, keeping the four used columns at
    // their natural size on the left.
    grid->setColumnStretch(4, 1);
    connect(RemoteApply, &QPushButton::clicked, this, Guarded([this] { Apply(); }));
}

void TRemoteSettingsBox::Load(const QString& configPath) {
    FConfigPath = configPath;
    const ConnectionConfig::RemoteOptions options = ConnectionConfig::ReadRemote(configPath);
    RemoteEnabled->setChecked(options.Enabled);
    // A port outside 1024..65535 in the file is shown clamped, and Apply would then write the
    // clamped value.
    RemotePort->setValue(options.Port);
    RemotePin->setText(options.Pin);
    RemotePublicStage->setChecked(options.PublicStage);
}

void TRemoteSettingsBox::Apply() {
    ConnectionConfig::RemoteOptions options;
    options.Enabled = RemoteEnabled->isChecked();
    options.Port = RemotePort->value();
    options.Pin = RemotePin->text();
    options.PublicStage = RemotePublicStage->isChecked();
    ConnectionConfig::WriteRemote(options, FConfigPath);
    // Emitted only after WriteRemote returns; when writing throws, no signal is sent.
    emit Applied();
}

void TRemoteSettingsBox::ShowStatus(const QString& status) {
    RemoteStatus->setText(status);
}
