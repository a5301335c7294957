#include "app/Startup.h"
#include "app/TMainForm.h"
#include "platform/QtServices.h"
#include "platform/Services.h"
#include "platform/TApplication.h"
#include "platform/TStyleManager.h"
#include "schedule/ScheduleRecovery.h"
#include "schedule/TScheduleList.h"

#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

int main(int argc, char* argv[]) {
    TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quiremark"));
    QApplication::setApplicationVersion(QStringLiteral(QM_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quiremark.png")));

    QtMessageService messages;
    TStyleManager styles;
    QtDialogService dialogs;
    QtDesktopService desktop;
    QtSystemInfo system;
    Services() = PlatformServices{&messages, &styles, &dialogs, &desktop, &system};
    styles.TrySetStyle(QStringLiteral("Windows"));

    CreateApplicationWindows({{}, TScheduleRecovery::DefaultFolder()});
    if (!MainForm) // its failure was reported; there is nothing to show
        return 1;
    MainForm->show();
    PrepareMediaWhenNeeded();
    // For the start-up benchmark: report when the main window is on screen and end.
    if (qEnvironmentVariableIsSet("QUIREMARK_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &app, [] {
            QTextStream(stdout) << "shown\n";
            QApplication::quit();
        });
    const int result = app.exec();
    // The program ended normally: the schedule kept for recovery is not needed any more.
    if (MainForm)
        MainForm->ScheduleList->DiscardRecovery();
    DestroyApplicationWindows();
    Services() = PlatformServices{};
    return result;
}
