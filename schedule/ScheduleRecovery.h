#pragma once

#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <functional>

// Keeps the schedule in a recovery file while the program runs, so an abnormal end does not cost it: every
// change is followed, within Delay, by the whole schedule written in the schedule file format to a temporary
// file that then replaces the recovery file. Bursts of changes give one write; the writing itself runs off
// the user-interface thread, one write after the other, so an older schedule never overwrites a newer one.
class TScheduleRecovery : public QObject {
    Q_OBJECT
public:
    static constexpr int DelayMs = 250;

    // entries reads the schedule; it is called on the user-interface thread when a write is due. Writes are
    // held back while a recovery file of an earlier run exists, until Release().
    TScheduleRecovery(QString fileName, std::function<QStringList()> entries, QObject* parent = nullptr);
    // Waits for a write under way; a change not yet written is not written.
    ~TScheduleRecovery() override;

    // $XDG_STATE_HOME/quiremark when that is set, otherwise the program's local data folder.
    static QString DefaultFolder();
    static QString FileIn(const QString& folder);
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

    QString FFileName;
    std::function<QStringList()> FEntries;
    QTimer FTimer;
    QThreadPool FWriter;
    bool FHeld = false;
    bool FPending = false;
    bool FDiscarded = false;
};
