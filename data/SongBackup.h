#pragma once

#include <QDateTime>
#include <QFuture>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <pthread.h>

// Copies of the song database in backups/ beside it (songs-YYYYMMDD-HHMMSS.db), written with SQLite's
// VACUUM INTO on a connection of their own. The newest copies are kept; no copy is made while the database
// is as it was when the newest copy was taken.
namespace SongBackup {

constexpr int KeptCopies = 10;

struct Result {
    QString Copy;  // the copy written; empty when none was needed or the backup failed
    QString Error; // why the backup failed; empty when it did not
};

QString Folder(const QString& databaseFile);
// The copies in the backup folder, oldest first.
QStringList Copies(const QString& databaseFile);
// The newest copy; empty when there is none.
QString Newest(const QString& databaseFile);

// Writes a copy unless the database is unchanged since the newest one, then keeps the newest `keep`
// copies. Never changes the database; reports a failure in the result instead of throwing. Safe to run on
// any thread.
Result Run(const QString& databaseFile, const QDateTime& now = QDateTime::currentDateTime(),
           int keep = KeptCopies);

// The backup folder of a library on a PostgreSQL server: backups/ beside the program's data folder (the
// PROGRAMDATA setting), or in the user's data folder when there is none.
QString SharedFolder(const QString& dataLocation);
// Writes a plain SQLite copy of a server's library (its three tables) into the folder, named and kept as the
// copies of a file are; no copy while the library is as it was at the newest one. Never changes the library.
Result RunShared(const QString& connectionString, const QString& folder,
                 const QDateTime& now = QDateTime::currentDateTime(), int keep = KeptCopies);

// True for the driver texts of a damaged database file, where a backup is the way back.
bool IsDamage(const QString& message);
// Tells the operator where the newest copy is and how to use it; empty when there is none.
QString RestoreHint(const QString& databaseFile);

} // namespace SongBackup

// Runs a backup off the user-interface thread, at idle priority so that it takes no time from start-up,
// and reports its end there.
class TSongBackup : public QObject {
    Q_OBJECT
public:
    explicit TSongBackup(QObject* parent = nullptr);
    // Waits for a backup still running, at normal priority: the program never ends half-way through a copy.
    ~TSongBackup() override;

    void Start(const QString& databaseFile);
    void StartShared(const QString& connectionString, const QString& folder);
    bool Running() const;
    void WaitForFinished();

signals:
    void Finished(const SongBackup::Result& result);

private:
    void Start(std::function<SongBackup::Result()> job);

    // The thread a backup runs on, while it runs.
    struct Worker {
        QMutex Lock;
        bool Running = false;
        pthread_t Thread{};
    };
    // A pool of its own: the idle priority of its thread never reaches work queued elsewhere.
    QThreadPool FPool;
    QFuture<SongBackup::Result> FRun;
    std::shared_ptr<Worker> FWorker = std::make_shared<Worker>();
};
