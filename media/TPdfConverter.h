#pragma once

#include "media/SlideCache.h"

#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

// Converts one presentation to PDF with LibreOffice run headless, into the slide cache, without waiting
// for it: Finished follows, also when it failed, was cancelled or took too long. The converter never
// outlives this object.
class TPdfConverter : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Running, Converted, Failed, Cancelled };

    TPdfConverter(QString program, TSlideCache cache, int timeoutMs, QObject* parent = nullptr);
    ~TPdfConverter() override;

    // Converts the file whose content has the key.
    void Start(const QString& file, const QString& key);
    // Stops the converter; Finished follows with the state Cancelled.
    void Cancel();

    State Outcome() const { return FState; }
    // The converted PDF in the cache, once Converted.
    const QString& Pdf() const { return FPdf; }
    // Why it failed, for the operator.
    const QString& Error() const { return FError; }

signals:
    void Finished();

private:
    void ProcessFinished(int exitCode, QProcess::ExitStatus status);
    void Done(State state, const QString& error = {});
    void Stop();

    QString FProgram;
    TSlideCache FCache;
    int FTimeoutMs;
    QProcess FProcess;
    QTimer FTimeout;
    std::unique_ptr<QTemporaryDir> FWork;
    QString FFile, FKey, FPdf, FError;
    State FState = State::Idle;
    bool FStopping = false;
};
