#pragma once

#include "platform/Interfaces.h"

class QWidget;

// The window that message boxes and dialogs open over: the operator's main window, never the display
// window on the projector. Before it is set (and after it is gone) they open over the active window.
void SetDialogOwner(QWidget* window);

// The platform services on Qt: message boxes, dialogs, clipboard and desktop, screens and mouse settings.
class QtMessageService final : public IMessageService {
public:
    void ShowMessage(const QString& text) override;
    void ShowError(const QString& text) override;
    bool Confirm(const QString& question, ConfirmButtons buttons) override;
    Answer Ask(const QString& question) override;
    void ShowReport(const QString& text, const QString& details) override;
};

class QtDialogService final : public IDialogService {
public:
    QString OpenFile(const QString& caption, const QString& folder, const QString& filter) override;
    QString SaveFile(const QString& caption, const QString& folder, const QString& filter) override;
    QString ChooseFolder(const QString& caption, const QString& folder) override;
    QString OpenPicture(const QString& caption, const QString& folder) override;
    QStringList OpenFiles(const QString& caption, const QString& folder, const QString& filter) override;
};

class QtDesktopService final : public IDesktopService {
public:
    QString ClipboardText() const override;
    void SetClipboardText(const QString& text) override;
    bool ShellOpen(const QString& target) override;
};

// Follows the system's screens: screens added and removed, and every screen's bounds.
class QtSystemInfo final : public ISystemInfo {
public:
    QtSystemInfo();
    QVector<QRect> Monitors() const override;
    int WheelScrollLines() const override;
    int DragThreshold() const override;
};
