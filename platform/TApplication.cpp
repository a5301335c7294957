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

namespace {
// True while an error report is on screen.
bool Reporting = false;
} // namespace

void ReportCurrentException() {
    // An error raised while the report's box is open (a repaint under it, say) would stack a second box on
    // top of the first; the first one is what the operator needs to read.
    if (Reporting)
        return;
    Reporting = true;
    struct Done {
        ~Done() { Reporting = false; }
    } done;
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
