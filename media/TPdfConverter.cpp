/*
 * Runs LibreOffice on one file in a fresh work folder inside the cache and reports once through
 * Done, which every outcome passes through. Start either fails at once or launches the process and
 * the timer; then the process ending, a failed start, the timeout or Cancel decides the state.
 * Stop kills the whole process group and waits, and ProcessFinished ignores the exit that causes.
 */
#include "media/TPdfConverter.h"

#include "platform/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

TPdfConverter::TPdfConverter(QString program, TSlideCache cache, int timeoutMs, QObject* parent)
    : QObject(parent), FProgram(std::move(program)), FCache(std::move(cache)), FTimeoutMs(timeoutMs) {
    // One timeout per Start; Done stops it on every other outcome. With the 180000 ms default the
    // message reads "180 seconds".
    FTimeout.setSingleShot(true);
    connect(&FTimeout, &QTimer::timeout, this, [this] {
        Stop();
        Done(State::Failed, QStringLiteral("Converting \"%1\" took longer than %2 seconds and was stopped.")
                                .arg(QFileInfo(FFile).fileName())
                                .arg(FTimeoutMs / 1000.0));
    });
    connect(&FProcess, &QProcess::finished, this, &TPdfConverter::ProcessFinished);
    connect(&FProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // QProcess emits no finished after a failed start, so this is the only report of it; other
        // errors are left to finished or the timer.
        if (error == QProcess::FailedToStart && FState == State::Running)
            Done(State::Failed, QStringLiteral("LibreOffice could not be started to convert \"%1\".")
                                    .arg(QFileInfo(FFile).fileName()));
    });
    // The converter and the programs it starts form a process group of their own, so stopping it stops all
    // of them; and it dies with this program even if this program never gets to stop it.
    FProcess.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
}

TPdfConverter::~TPdfConverter() {
    Stop();
}

void TPdfConverter::Start(const QString& file, const QString& key) {
    FFile = file;
    FKey = key;
    FPdf.clear();
    FError.clear();
    FState = State::Running;
    const QString program =
        QFileInfo(FProgram).isAbsolute() ? FProgram : QStandardPaths::findExecutable(FProgram);
    // Done here runs inside Start, so Finished is emitted before Start returns and the caller has
    // to check Outcome afterwards.
    if (program.isEmpty())
        return Done(State::Failed,
                    QStringLiteral("LibreOffice is needed to show \"%1\" and was not found on this computer.")
                        .arg(QFileInfo(file).fileName()));
    QDir().mkpath(FCache.Folder());
    // The work folder sits inside the cache folder, so Store can move the result into place by
    // renaming.
    FWork = std::make_unique<QTemporaryDir>(FCache.Folder() + QStringLiteral("/work-XXXXXX"));
    if (!FWork->isValid())
        return Done(State::Failed, QStringLiteral("Cannot prepare the slides of \"%1\" in \"%2\".")
                                       .arg(QFileInfo(file).fileName(), FCache.Folder()));
    FProcess.setProgram(program);
    FProcess.setArguments(
        ConverterArguments(FCache.ProfileUrl(), FWork->path(), QFileInfo(file).absoluteFilePath()));
    // What the converter says is of no use to the operator; its result tells success or failure.
    FProcess.setStandardOutputFile(QProcess::nullDevice());
    FProcess.setStandardErrorFile(QProcess::nullDevice());
    FTimeout.start(FTimeoutMs);
    FProcess.start();
}

void TPdfConverter::Cancel() {
    if (FState != State::Running)
        return;
    Stop();
    Done(State::Cancelled);
}

void TPdfConverter::ProcessFinished(int exitCode, QProcess::ExitStatus status) {
    // FStopping drops the finished signal that Stop's own kill produces while it waits, leaving
    // the outcome to Cancel or the timeout.
    if (FState != State::Running || FStopping)
        return;
    const QString name = QFileInfo(FFile).fileName();
    // The output takes the input's name with only its last suffix replaced: "my.talk.pptx" gives
    // "my.talk.pdf".
    const QString converted = FWork->filePath(QFileInfo(FFile).completeBaseName() + QStringLiteral(".pdf"));
    // The converter reports some failures only by writing nothing.
    if (status != QProcess::NormalExit || exitCode != 0 || !QFileInfo(converted).isFile())
        return Done(State::Failed,
                    QStringLiteral("LibreOffice could not convert \"%1\" into slides.").arg(name));
    try {
        FPdf = FCache.Store(converted, FKey);
        Done(State::Converted);
    } catch (const Exception& error) {
        Done(State::Failed, error.Message());
    }
}

void TPdfConverter::Done(State state, const QString& error) {
    FTimeout.stop();
    FState = state;
    FError = error;
    // Deleting the temporary folder removes whatever the converter left in it, including a PDF
    // that Store did not move.
    FWork.reset();
    emit Finished();
}

void TPdfConverter::Stop() {
    FTimeout.stop();
    if (FProcess.state() == QProcess::NotRunning)
        return;
    FStopping = true;
    // setpgid in the child made its pid the group id, so the negated pid signals the converter and
    // every process it started.
    const qint64 pid = FProcess.processId();
    if (pid > 0)
        ::kill(static_cast<pid_t>(-pid), SIGKILL);
    FProcess.kill();
    // Waits at most 5 seconds, so the destructor and Cancel are held up for a bounded time.
    FProcess.waitForFinished(5000);
    FStopping = false;
}
