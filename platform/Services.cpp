/*
 * Holds the one PlatformServices record and the accessors that return the installed service or a
 * built-in fallback. The fallbacks let logic run without a window system: messages go to standard
 * error, questions answer no or cancel, any theme name is accepted, dialogs are cancelled, the
 * clipboard lives in memory and the shell open fails, and there is one 1920×1080 monitor.
 */
#include "platform/Services.h"

#include <QTextStream>

namespace {

class StderrMessages final : public IMessageService {
public:
    void ShowMessage(const QString& text) override { QTextStream(stderr) << text << '\n'; }
    void ShowError(const QString& text) override { QTextStream(stderr) << "Error: " << text << '\n'; }
    // Always false, so an action that asks first is not carried out.
    bool Confirm(const QString& question, ConfirmButtons) override {
        QTextStream(stderr) << question << " (answered no)\n";
        return false;
    }
    Answer Ask(const QString& question) override {
        QTextStream(stderr) << question << " (answered cancel)\n";
        return Answer::Cancel;
    }
};

class NameOnlyStyles final : public IStyleManager {
public:
    // Accepts any name, so the "false when no theme has that name" rule of the interface never
    // applies here.
    bool TrySetStyle(const QString& name) override {
        FActive = name;
        return true;
    }
    QString ActiveStyle() const override { return FActive; }
    QStringList StyleNames() const override { return {QStringLiteral("Windows")}; }

private:
    QString FActive = QStringLiteral("Windows");
};

class CancelledDialogs final : public IDialogService {
public:
    QString OpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString ChooseFolder(const QString&, const QString&) override { return {}; }
    QString OpenPicture(const QString&, const QString&) override { return {}; }
};

class NoDesktop final : public IDesktopService {
public:
    // The text is kept only in this object, so copy and paste still work within the process.
    QString ClipboardText() const override { return FText; }
    void SetClipboardText(const QString& text) override { FText = text; }
    bool ShellOpen(const QString&) override { return false; }

private:
    QString FText;
};

class OneMonitor final : public ISystemInfo {
public:
    QVector<QRect> Monitors() const override { return {QRect(0, 0, 1920, 1080)}; }
    int WheelScrollLines() const override { return 3; }
    int DragThreshold() const override { return 10; }
};

// Each Interface/Fallback pair gets its own static fallback, built on first call and kept to the
// end of the program. The pointer is checked on every call, so a service installed later takes
// over at once, and fallback state (active style, clipboard text) survives across installs.
template <typename Interface, typename Fallback> Interface& installedOr(Interface* installed) {
    static Fallback fallback;
    return installed ? *installed : fallback;
}

} // namespace

// A function-local static; ScopedServices copies it aside and back to install and restore.
PlatformServices& Services() {
    static PlatformServices services;
    return services;
}

IMessageService& Messages() {
    return installedOr<IMessageService, StderrMessages>(Services().Messages);
}
IStyleManager& Styles() {
    return installedOr<IStyleManager, NameOnlyStyles>(Services().Styles);
}
IDialogService& Dialogs() {
    return installedOr<IDialogService, CancelledDialogs>(Services().Dialogs);
}
IDesktopService& Desktop() {
    return installedOr<IDesktopService, NoDesktop>(Services().Desktop);
}
ISystemInfo& SystemInfo() {
    return installedOr<ISystemInfo, OneMonitor>(Services().System);
}
