#pragma once

#include "platform/MessageService.h"
#include "tests/support/QtPrinters.h"
#include "platform/Services.h"

#include <QStringList>
#include <deque>

// Records every message and answers questions from a script (no answer left: "no").
class ScriptedMessages final : public IMessageService {
public:
    void ShowMessage(const QString& text) override { Shown << text; }
    void ShowError(const QString& text) override { Errors << text; }
    bool Confirm(const QString& question) override {
        Questions << question;
        if (Answers.empty())
            return false;
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }

    QStringList Shown;
    QStringList Errors;
    QStringList Questions;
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

    QStringList Known{QStringLiteral("Windows"), QStringLiteral("Carbon")};
    QStringList Requested;

private:
    QString FActive = QStringLiteral("Windows");
};

// Installs both doubles for the lifetime of a test.
struct ScriptedServices {
    ScriptedMessages Messages;
    ScriptedStyles Styles;
    ScopedServices Installed{PlatformServices{&Messages, &Styles}};
};
