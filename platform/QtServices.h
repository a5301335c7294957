#pragma once

#include "platform/Interfaces.h"

class QWidget;

// The platform services on Qt: message boxes, dialogs, clipboard and desktop, screens and mouse settings.
class QtMessageService final : public IMessageService {
public:
    void ShowMessage(const QString& text) override;
    void ShowError(const QString& text) override;
    bool Confirm(const QString& question) override;
};

class QtDialogService final : public IDialogService {
public:
    QString OpenFile(const QString& caption, const QString& folder, const QString& filter) override;
    QString SaveFile(const QString& caption, const QString& folder, const QString& filter) override;
    QString ChooseFolder(const QString& caption, const QString& folder) override;
    QString OpenPicture(const QString& caption, const QString& folder) override;
};

class QtDesktopService final : public IDesktopService {
public:
    QString ClipboardText() const override;
    void SetClipboardText(const QString& text) override;
    bool ShellOpen(const QString& target) override;
};

class QtSystemInfo final : public ISystemInfo {
public:
    QVector<QRect> Monitors() const override;
    int WheelScrollLines() const override;
    int DragThreshold() const override;
};
