#pragma once

#include <QApplication>
#include <exception>

// The application object. Its event dispatch is the one place where an error that no handler caught is
// reported: a message box with the error's text, after which the program goes on.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the error report for the exception being handled (call from a catch block).
void ReportCurrentException();
