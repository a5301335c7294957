#pragma once

#include <QString>

// What the program tells the operator and asks of them. The application installs a message-box
// implementation; tests install a scripted one that records the texts and answers the questions.
class IMessageService {
public:
    virtual ~IMessageService() = default;
    // A plain message box with an OK button.
    virtual void ShowMessage(const QString& text) = 0;
    // The general error report: an error that no handler caught.
    virtual void ShowError(const QString& text) = 0;
    // A question; true only for the affirmative answer.
    virtual bool Confirm(const QString& question) = 0;
};

// Switches the look of every window by theme name.
class IStyleManager {
public:
    virtual ~IStyleManager() = default;
    // False, with the current look kept, when no theme has that name.
    virtual bool TrySetStyle(const QString& name) = 0;
    virtual QString ActiveStyle() const = 0;
};
