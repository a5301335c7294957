#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

// What the program asks of the system, each behind a small interface. The application installs the Qt
// implementations; tests install scripted ones that record what was shown and answer questions.

// The answers a question box offers.
enum class ConfirmButtons { OkCancel, YesCancel, YesNoCancel, YesNo };
// The answer to a question that offers Yes, No and Cancel.
enum class Answer { Yes, No, Cancel };

// Message boxes and confirmations.
class IMessageService {
public:
    virtual ~IMessageService() = default;
    // A plain message box with an OK button.
    virtual void ShowMessage(const QString& text) = 0;
    // The general error report: an error that no handler caught.
    virtual void ShowError(const QString& text) = 0;
    // A question in a box captioned "Confirm"; true only for the affirmative answer (OK or Yes); No and
    // Cancel both answer false.
    virtual bool Confirm(const QString& question, ConfirmButtons buttons = ConfirmButtons::OkCancel) = 0;
    // A question in a box captioned "Confirm" with Yes, No and Cancel; closing the box is Cancel.
    virtual Answer Ask(const QString& question) = 0;
    // A message box whose details (a long list, say) show on request.
    virtual void ShowReport(const QString& text, const QString& details) {
        ShowMessage(details.isEmpty() ? text : text + QStringLiteral("\n\n") + details);
    }
};

// Switches the look of every window by theme name.
class IStyleManager {
public:
    virtual ~IStyleManager() = default;
    // False, with the current look kept, when no theme has that name.
    virtual bool TrySetStyle(const QString& name) = 0;
    virtual QString ActiveStyle() const = 0;
    // The plain look first, then the program's own themes.
    virtual QStringList StyleNames() const = 0;
};

// Open, save, folder and picture dialogs; an empty result means the operator cancelled.
class IDialogService {
public:
    virtual ~IDialogService() = default;
    virtual QString OpenFile(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString SaveFile(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString ChooseFolder(const QString& caption, const QString& folder) = 0;
    virtual QString OpenPicture(const QString& caption, const QString& folder) = 0;
    // Several files at once; filter holds filters apart by ";;". None: cancelled.
    virtual QStringList OpenFiles(const QString& caption, const QString& folder, const QString& filter) {
        const QString file = OpenFile(caption, folder, filter);
        return file.isEmpty() ? QStringList() : QStringList{file};
    }
};

// The clipboard's text and the shell's "open".
class IDesktopService {
public:
    virtual ~IDesktopService() = default;
    virtual QString ClipboardText() const = 0;
    virtual void SetClipboardText(const QString& text) = 0;
    // Opens an address or a file with the program the system chooses; false when that failed.
    virtual bool ShellOpen(const QString& target) = 0;
};

// Monitors and the system's mouse settings.
class ISystemInfo : public QObject {
    Q_OBJECT
public:
    ~ISystemInfo() override = default;
    // Bounds of every monitor in desktop coordinates; index 0 is the primary one.
    virtual QVector<QRect> Monitors() const = 0;
    virtual int WheelScrollLines() const = 0;
    virtual int DragThreshold() const = 0;

signals:
    // A monitor was added or removed, or a monitor's bounds changed, while the program runs.
    void MonitorsChanged();
};
