/*
 * Builds the alert dialog and keeps it, the live session and a small settings file in step. The
 * constructor reads AlertSettings and lays out the widgets with those values. It then hands the
 * saved top-of-screen choice to the session and wires the controls. ShowClick sends the text to
 * the session, adds it to the recent list and stores the settings. UpdateState runs on every text
 * edit and on every AlertChanged from the session; it enables the buttons and describes what is on
 * screen.
 */
#include "app/TAlertForm.h"

#include "controls/WidgetBuilding.h"
#include "platform/Guarded.h"
#include "presentation/LiveSession.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TAlertForm* AlertForm = nullptr;

TAlertForm::TAlertForm(LiveSession& session, QString settingsFile, QWidget* parent)
    : QDialog(parent), FSession(session), FSettingsFile(std::move(settingsFile)),
      FSettings(AlertSettings::Read(FSettingsFile)) {
    setObjectName(QStringLiteral("AlertForm"));
    setWindowTitle(QStringLiteral("Alert"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(420, 360);

    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("&Message to show on the screen:"));
    layout->addWidget(caption);
    AlertText = named(new QLineEdit, QStringLiteral("AlertText"));
    AlertText->setMaxLength(500);
    AlertText->setClearButtonEnabled(true);
    caption->setBuddy(AlertText);
    layout->addWidget(AlertText);
    auto* recentCaption = new QLabel(QStringLiteral("&Recent alerts:"));
    layout->addWidget(recentCaption);
    RecentAlerts = named(new QListWidget, QStringLiteral("RecentAlerts"));
    recentCaption->setBuddy(RecentAlerts);
    layout->addWidget(RecentAlerts, 1);

    auto* options = new QFormLayout;
    auto* duration = new QHBoxLayout;
    AlertSeconds = named(new QSpinBox, QStringLiteral("AlertSeconds"));
    AlertSeconds->setRange(1, 3600);
    AlertSeconds->setSuffix(QStringLiteral(" seconds"));
    AlertSeconds->setValue(FSettings.Seconds);
    UntilCleared = named(new QCheckBox(QStringLiteral("&Until cleared")), QStringLiteral("UntilCleared"));
    UntilCleared->setChecked(FSettings.UntilCleared);
    AlertSeconds->setEnabled(!FSettings.UntilCleared);
    duration->addWidget(AlertSeconds);
    duration->addWidget(UntilCleared);
    duration->addStretch();
    options->addRow(QStringLiteral("Show for:"), duration);
    AlertAtTop =
        named(new QCheckBox(QStringLiteral("At the &top of the screen")), QStringLiteral("AlertAtTop"));
    AlertAtTop->setChecked(FSettings.AtTop);
    options->addRow(QString(), AlertAtTop);
    layout->addLayout(options);

    AlertState = named(new QLabel, QStringLiteral("AlertState"));
    AlertState->setTextFormat(Qt::PlainText);
    AlertState->setWordWrap(true);
    layout->addWidget(AlertState);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ShowBtn = named(new QPushButton(QStringLiteral("Show")), QStringLiteral("ShowBtn"));
    ShowBtn->setDefault(true);
    ClearBtn = named(new QPushButton(QStringLiteral("Clear")), QStringLiteral("ClearBtn"));
    ClearBtn->setAutoDefault(false);
    buttons->addWidget(ShowBtn);
    buttons->addWidget(ClearBtn);
    layout->addLayout(buttons);

    // The saved choice reaches the session at once, before any alert is shown.
    FSession.SetAlertAtTop(FSettings.AtTop);
    FillRecent();
    UpdateState();

    connect(ShowBtn, &QPushButton::clicked, this, Guarded([this] { ShowClick(); }));
    connect(ClearBtn, &QPushButton::clicked, this, Guarded([this] { ClearClick(); }));
    connect(AlertText, &QLineEdit::textChanged, this, Guarded([this] { UpdateState(); }));
    connect(RecentAlerts, &QListWidget::currentTextChanged, this, Guarded([this](const QString& text) {
                // The guard keeps the typed text when the list reports an empty current entry.
                if (!text.isEmpty())
                    AlertText->setText(text);
            }));
    connect(RecentAlerts, &QListWidget::itemActivated, this, Guarded([this] { ShowClick(); }));
    connect(UntilCleared, &QCheckBox::toggled, AlertSeconds, &QWidget::setDisabled);
    connect(AlertAtTop, &QCheckBox::toggled, this, Guarded([this](bool atTop) {
                FSession.SetAlertAtTop(atTop);
                Store();
            }));
    // Keeps the state line right whenever the session's alert changes, not only through this
    // window's buttons.
    connect(&session, &LiveSession::AlertChanged, this, Guarded([this] { UpdateState(); }));
}

void TAlertForm::Open() {
    show();
    raise();
    activateWindow();
    AlertText->setFocus();
    AlertText->selectAll();
}

void TAlertForm::ShowClick() {
    // simplified trims and collapses whitespace: "  Car   park " becomes "Car park", and text of
    // only spaces shows nothing.
    const QString text = AlertText->text().simplified();
    if (text.isEmpty())
        return;
    // Until cleared is sent as a duration of 0; otherwise the spin box value, 1 to 3600, is sent.
    FSession.ShowAlert(text, UntilCleared->isChecked() ? 0 : AlertSeconds->value());
    FSettings.Remember(text);
    FillRecent();
    Store();
}

void TAlertForm::ClearClick() {
    FSession.ClearAlert();
}

void TAlertForm::FillRecent() {
    // Signals are blocked so that clearing and refilling the list does not reach the
    // currentTextChanged handler and rewrite the text box.
    const QSignalBlocker quiet(RecentAlerts);
    RecentAlerts->clear();
    RecentAlerts->addItems(FSettings.Recent);
}

void TAlertForm::UpdateState() {
    ShowBtn->setEnabled(!AlertText->text().simplified().isEmpty());
    ClearBtn->setEnabled(!FSession.Alert().isEmpty());
    AlertState->setText(FSession.Alert().isEmpty() ? QStringLiteral("No alert is on the screen.")
                                                   : QStringLiteral("On the screen: ") + FSession.Alert());
}

void TAlertForm::Store() {
    // The duration and until-cleared choices are saved only here, so changing them alone is not
    // written until the next Show or top-of-screen toggle.
    FSettings.Seconds = AlertSeconds->value();
    FSettings.UntilCleared = UntilCleared->isChecked();
    FSettings.AtTop = AlertAtTop->isChecked();
    // With no file the settings live only as long as this window.
    if (!FSettingsFile.isEmpty())
        FSettings.Write(FSettingsFile);
}
