#include "schedule/ScheduleRecovery.h"

#include "platform/Exception.h"
#include "schedule/ScheduleFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

TScheduleRecovery::TScheduleRecovery(const QString& folder, std::function<QStringList()> entries,
                                     QObject* parent)
    : QObject(parent), FEntries(std::move(entries)) {
    // Without a lock (a folder that cannot be made or written) the first file is used and writing to it
    // reports the reason once.
    if (!Claim(folder))
        FFileName = FileIn(folder);
    FHeld = QFileInfo::exists(FFileName);
    FWriter.setMaxThreadCount(1);
    FTimer.setSingleShot(true);
    FTimer.setInterval(DelayMs);
    connect(&FTimer, &QTimer::timeout, this, &TScheduleRecovery::Write);
}

TScheduleRecovery::~TScheduleRecovery() {
    FTimer.stop();
    FWriter.waitForDone();
}

QString TScheduleRecovery::DefaultFolder() {
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!state.isEmpty() && QDir::isAbsolutePath(state))
        return state + QStringLiteral("/quiremark");
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString TScheduleRecovery::FileIn(const QString& folder, int n) {
    return folder + QStringLiteral("/recovery-%1.sch").arg(n);
}

bool TScheduleRecovery::Claim(const QString& folder) {
    if (!QDir().mkpath(folder))
        return false;
    const auto tryLock = [this, &folder](int n) {
        auto lock = std::make_unique<QLockFile>(FileIn(folder, n) + QStringLiteral(".lock"));
        // Only a lock whose program is gone is stale, however long a service runs.
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0))
            return false;
        FLock = std::move(lock);
        FFileName = FileIn(folder, n);
        return true;
    };
    for (int n = 1; n <= MaxPrograms; ++n)
        if (QFileInfo::exists(FileIn(folder, n)) && tryLock(n))
            return true;
    for (int n = 1; n <= MaxPrograms; ++n)
        if (tryLock(n)) {
            // The single recovery file of earlier versions becomes this run's leftover.
            QFile::rename(folder + QStringLiteral("/recovery.sch"), FFileName);
            return true;
        }
    return false;
}

void TScheduleRecovery::Changed() {
    if (FDiscarded)
        return;
    FPending = true;
    // The first change of a burst sets the time of the write; later ones ride along.
    if (!FHeld && !FTimer.isActive())
        FTimer.start();
}

QStringList TScheduleRecovery::Leftover() const {
    if (!QFileInfo::exists(FFileName))
        return {};
    return ScheduleFile::Read(FFileName);
}

void TScheduleRecovery::Release() {
    FHeld = false;
    if (FPending && !FDiscarded)
        FTimer.start();
}

void TScheduleRecovery::Discard() {
    FDiscarded = true;
    FTimer.stop();
    FWriter.waitForDone();
    QFile::remove(FFileName);
    if (FLock)
        FLock->unlock();
}

void TScheduleRecovery::Flush() {
    if (FTimer.isActive()) {
        FTimer.stop();
        Write();
    }
    FWriter.waitForDone();
}

void TScheduleRecovery::Write() {
    if (FDiscarded || FHeld || !FPending)
        return;
    FPending = false;
    // Reading the entries is all the user-interface thread does; encoding and writing run on the writer.
    const QStringList entries = FEntries ? FEntries() : QStringList();
    const QString fileName = FFileName;
    FWriter.start([this, fileName, entries] {
        try {
            if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
                throw Exception(QStringLiteral("Cannot create the folder %1.")
                                    .arg(QDir::toNativeSeparators(QFileInfo(fileName).absolutePath())));
            ScheduleFile::Write(fileName, entries);
        } catch (const Exception& error) {
            // Reported on the user-interface thread; dropped when this object is gone by then.
            QMetaObject::invokeMethod(
                this,
                [this, message = error.Message()] {
                    if (!FDiscarded)
                        emit WriteFailed(message);
                },
                Qt::QueuedConnection);
        }
    });
}
