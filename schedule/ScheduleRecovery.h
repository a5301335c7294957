#pragma once

#include <QLockFile>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <memory>

// Keeps the schedule in a recovery file while the program runs, so an abnormal end does not cost it: every
// change is followed, within Delay, by the whole schedule written in the schedule file format to a temporary
// file that then replaces the recovery file. Bursts of changes give one write; the writing itself runs off
// the user-interface thread, one write after the other, so an older schedule never overwrites a newer one.
//
// Every running program has a recovery file of its own (recovery-N.sch), held by a lock file beside it for as
// long as it runs. A start takes a file whose lock no running program holds, preferring one an ended run
// left behind, so two programs on one computer never offer or remove each other's schedule.
class TScheduleRecovery : public QObject {
    Q_OBJECT
public:
    static constexpr int DelayMs = 250;

    static constexpr int MaxPrograms = 32;

    // Takes a recovery file in the folder. entries reads the schedule; it is called on the user-interface
    // thread when a write is due. Writes are held back while a recovery file of an earlier run exists, until
    // Release().
    TScheduleRecovery(const QString& folder, std::function<QStringList()> entries, QObject* parent = nullptr);
    // Waits for a write under way; a change not yet written is not written. The lock goes; the file stays.
    ~TScheduleRecovery() override;

    // $XDG_STATE_HOME/quiremark when that is set, otherwise the program's local data folder.
    static QString DefaultFolder();
    // The recovery file of the n-th program running at once, counted from 1.
    static QString FileIn(const QString& folder, int n = 1);
    const QString& FileName() const { return FFileName; }

    // The schedule has changed.
    void Changed();
    // The entries an earlier run left in the recovery file; none when there is no file. Throws Exception
    // when the file cannot be read.
    QStringList Leftover() const;
    // Writes may replace the recovery file from now on; a change held back is written.
    void Release();
    // The program ends normally: no more writes, and the recovery file goes.
    void Discard();
    // Writes a change still waiting for its turn now and waits until every write is done.
    void Flush();

signals:
    // A write failed; the message says why.
    void WriteFailed(const QString& message);

private:
    void Write();
    // Locks the first free recovery file, preferring one left by an ended run; false when none can be locked.
    bool Claim(const QString& folder);

    std::unique_ptr<QLockFile> FLock;
    QString FFileName;
    std::function<QStringList()> FEntries;
    QTimer FTimer;
    QThreadPool FWriter;
    bool FHeld = false;
    bool FPending = false;
    bool FDiscarded = false;
};
