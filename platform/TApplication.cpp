#include "platform/TApplication.h"

#include "platform/Exception.h"
#include "platform/Services.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportCurrentException();
    }
    return false;
}

void ReportCurrentException() {
    try {
        throw;
    } catch (const Exception& error) {
        Messages().ShowError(error.Message());
    } catch (const std::exception& error) {
        Messages().ShowError(QString::fromUtf8(error.what()));
    } catch (...) {
        Messages().ShowError(QStringLiteral("An unknown error occurred."));
    }
}
