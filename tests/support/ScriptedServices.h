#pragma once

#include "platform/Interfaces.h"
#include "platform/Services.h"
#include "tests/support/QtPrinters.h"

#include <QStringList>
#include <deque>
#include <vector>

// Records every message and answers questions from a script (no answer left: "no").
class ScriptedMessages final : public IMessageService {
public:
    void ShowMessage(const QString& text) override { Shown << text; }
    void ShowError(const QString& text) override { Errors << text; }
    bool Confirm(const QString& question, ConfirmButtons buttons) override {
        Questions << question;
        QuestionButtons.push_back(buttons);
        if (Answers.empty())
            return false;
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }

    // Three-way questions take their answers from Replies (none left: No) and are recorded in Questions too.
    Answer Ask(const QString& question) override {
        Questions << question;
        QuestionButtons.push_back(ConfirmButtons::YesNoCancel);
        if (Replies.empty())
            return Answer::No;
        const Answer answer = Replies.front();
        Replies.pop_front();
        return answer;
    }
    void ShowReport(const QString& text, const QString& details) override {
        Shown << text;
        Details << details;
    }

    QStringList Shown;
    QStringList Details; // of the reports among the messages shown
    QStringList Errors;
    QStringList Questions;
    std::deque<Answer> Replies;
    std::vector<ConfirmButtons> QuestionButtons;
    std::deque<bool> Answers;
};

// Knows a fixed list of theme names and records what was asked.
class ScriptedStyles final : public IStyleManager {
public:
    bool TrySetStyle(const QString& name) override {
        Requested << name;
        if (!Known.contains(name))
            return false;
        FActive = name;
        return true;
    }
    QString ActiveStyle() const override { return FActive; }
    QStringList StyleNames() const override { return Known; }

    QStringList Known{QStringLiteral("Windows"), QStringLiteral("Carbon")};
    QStringList Requested;

private:
    QString FActive = QStringLiteral("Windows");
};

// Answers every dialog with the next scripted path (none left: cancelled) and records the captions.
class ScriptedDialogs final : public IDialogService {
public:
    QString OpenFile(const QString& caption, const QString& folder, const QString&) override {
        Folders << folder;
        return Next(caption);
    }
    QString SaveFile(const QString& caption, const QString& folder, const QString&) override {
        Folders << folder;
        return Next(caption);
    }
    QString ChooseFolder(const QString& caption, const QString&) override { return Next(caption); }
    QString OpenPicture(const QString& caption, const QString&) override { return Next(caption); }
    // Answers with the next scripted path, split at "\n" into several files.
    QStringList OpenFiles(const QString& caption, const QString&, const QString& filter) override {
        Filters << filter;
        const QString answer = Next(caption);
        return answer.isEmpty() ? QStringList() : answer.split(u'\n');
    }

    std::deque<QString> Answers;
    QStringList Captions;
    QStringList Folders; // where the open and save dialogs opened
    QStringList Filters;

private:
    QString Next(const QString& caption) {
        Captions << caption;
        if (Answers.empty())
            return {};
        QString answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
};

class ScriptedDesktop final : public IDesktopService {
public:
    QString ClipboardText() const override { return Clipboard; }
    void SetClipboardText(const QString& text) override { Clipboard = text; }
    bool ShellOpen(const QString& target) override {
        Opened << target;
        return true;
    }

    QString Clipboard;
    QStringList Opened;
};

class ScriptedSystem final : public ISystemInfo {
public:
    QVector<QRect> Monitors() const override { return MonitorList; }
    // A monitor plugged in or out while the program runs.
    void AddMonitor(const QRect& bounds) {
        MonitorList << bounds;
        emit MonitorsChanged();
    }
    void RemoveMonitor(int index) {
        MonitorList.remove(index);
        emit MonitorsChanged();
    }
    int WheelScrollLines() const override { return WheelLines; }
    int DragThreshold() const override { return Threshold; }

    QVector<QRect> MonitorList{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 720)};
    int WheelLines = 3;
    int Threshold = 5;
};

// Installs all doubles for the lifetime of a test.
struct ScriptedServices {
    ScriptedMessages Messages;
    ScriptedStyles Styles;
    ScriptedDialogs Dialogs;
    ScriptedDesktop Desktop;
    ScriptedSystem System;
    ScopedServices Installed{PlatformServices{&Messages, &Styles, &Dialogs, &Desktop, &System}};
};
