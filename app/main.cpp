#include "app/Startup.h"
#include "app/TMainForm.h"
#include "platform/QtServices.h"
#include "platform/Services.h"
#include "platform/TApplication.h"
#include "platform/TStyleManager.h"
#include "schedule/ScheduleRecovery.h"
#include "schedule/TScheduleList.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QTimer>
#include <memory>
#include <unistd.h>

namespace {

qint64 residentKilobytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() > 1 ? pages[1].toLongLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// The first turn of the loop ends the hold of the start itself.
void WatchIdleAndQuit(int idleMs, const QElapsedTimer& started) {
    auto* look = new QTimer(qApp);
    look->setTimerType(Qt::PreciseTimer);
    look->setInterval(1);
    auto since = std::make_shared<QElapsedTimer>();
    auto longest = std::make_shared<qint64>(-1);
    auto start = std::make_shared<qint64>(-1);
    QObject::connect(look, &QTimer::timeout, qApp, [=, &started] {
        if (*start < 0) {
            *start = started.elapsed();
            since->start();
            return;
        }
        *longest = std::max(*longest, since->restart());
    });
    look->start();
    QTimer::singleShot(idleMs, qApp, [=] {
        QTextStream(stdout) << "start_hold_ms " << *start << "\nlongest_hold_ms " << *longest
                            << "\nidle_rss_kb " << residentKilobytes() << "\n";
        QApplication::quit();
    });
}

} // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer started;
    started.start();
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
    // For the start-up benchmark: run idle for the time given, then report the resident memory and the
    // longest time the user-interface thread was held between two turns of its event loop, and end.
    if (qEnvironmentVariableIsSet("QUIREMARK_QUIT_AFTER_MS"))
        WatchIdleAndQuit(qEnvironmentVariableIntValue("QUIREMARK_QUIT_AFTER_MS"), started);
    const int result = app.exec();
    // The program ended normally: the schedule kept for recovery is not needed any more.
    if (MainForm)
        MainForm->ScheduleList->DiscardRecovery();
    DestroyApplicationWindows();
    Services() = PlatformServices{};
    return result;
}
