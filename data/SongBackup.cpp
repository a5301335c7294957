#include "data/SongBackup.h"

#include "data/DatabaseError.h"
#include "data/LibraryCopy.h"
#include "data/TConnection.h"
#include "platform/Exception.h"
#include "platform/FileSaving.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cstdlib>
#include <sched.h>

namespace SongBackup {

namespace {

// What the database was like when the newest copy was taken, kept beside the copies.
const QString NoteName = QStringLiteral("last-backup.txt");

bool isCopyName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^songs-\\d{8}-\\d{6}(-\\d)?\\.db$"));
    return pattern.match(name).hasMatch();
}

// Size and modification time of the database file, and of its write-ahead log while that holds changes
// not yet moved into the file (an empty log is made anew at every opening and says nothing).
QString sourceState(const QString& databaseFile) {
    const QFileInfo file(databaseFile);
    QString state = QStringLiteral("%1 %2").arg(file.size()).arg(file.lastModified().toMSecsSinceEpoch());
    const QFileInfo log(databaseFile + QStringLiteral("-wal"));
    if (log.exists() && log.size() > 0)
        state += QStringLiteral(" %1 %2").arg(log.size()).arg(log.lastModified().toMSecsSinceEpoch());
    return state;
}

QStringList readNote(const QString& folder) {
    QFile note(folder + u'/' + NoteName);
    if (!note.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(note.readAll()).split(u'\n');
}

// A note that cannot be written leaves the old one, so the next start merely takes one more copy.
void writeNote(const QString& folder, const QString& state, const QString& copyName) {
    try {
        FileSaving::WriteWhole(folder + u'/' + NoteName, (state + u'\n' + copyName + u'\n').toUtf8());
    } catch (const Exception&) {
    }
}

// Parts of copies cut short by a kill stay for ever otherwise. One still being written by another program
// on the same library was touched within minutes and is left alone.
void removeLeftoverParts(const QString& folder) {
    const QDateTime now = QDateTime::currentDateTime();
    static const QRegularExpression pattern(
        QStringLiteral("^songs-\\d{8}-\\d{6}(-\\d)?\\.db\\.part(-journal|-wal|-shm)?$"));
    const QDir dir(folder);
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("songs-*.db.part*")}, QDir::Files))
        if (pattern.match(file.fileName()).hasMatch() && std::abs(file.lastModified().secsTo(now)) > 10 * 60)
            QFile::remove(file.filePath());
}

// Copies the database into the file through a connection of its own, opened for reading only.
QString vacuumInto(const QString& databaseFile, const QString& target) {
    static QAtomicInt counter;
    const QString name = QStringLiteral("song-backup#%1").arg(counter.fetchAndAddRelaxed(1));
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databaseFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery vacuum(db);
            if (!vacuum.prepare(QStringLiteral("VACUUM INTO ?")))
                error = vacuum.lastError().text();
            else {
                vacuum.addBindValue(target);
                if (!vacuum.exec())
                    error = vacuum.lastError().text();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error.trimmed();
}

} // namespace

QString Folder(const QString& databaseFile) {
    return QFileInfo(databaseFile).absolutePath() + QStringLiteral("/backups");
}

namespace {

// The copies in a backup folder, oldest first.
QStringList copiesIn(const QString& folderPath) {
    struct Copy {
        QString Name;
        QDateTime Modified;
    };
    std::vector<Copy> copies;
    const QDir folder(folderPath);
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("songs-*.db")}, QDir::Files))
        if (isCopyName(file.fileName()))
            copies.push_back({file.fileName(), file.lastModified()});
    // By when they were written, not by their names: a clock that was once set ahead names copies that would
    // otherwise count as newest for ever. Copies of one moment go by name, songs-<time>.db before
    // songs-<time>-2.db.
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        if (a.Modified != b.Modified)
            return a.Modified < b.Modified;
        return a.Name.chopped(3) < b.Name.chopped(3);
    });
    QStringList paths;
    for (const Copy& copy : copies)
        paths << folder.filePath(copy.Name);
    return paths;
}

// Writes a copy into the folder unless the library's state is that of the newest copy there, then keeps the
// newest `keep` copies. copy(part) writes the copy into the file part and gives why it could not.
Result runInto(const QString& folder, const QString& state,
               const std::function<QString(const QString&)>& copy, const QDateTime& now, int keep) {
    const auto failed = [&](const QString& why) {
        return Result{{},
                      QStringLiteral("The songs could not be backed up to %1: %2 The songs themselves are "
                                     "unchanged.")
                          .arg(QDir::toNativeSeparators(folder), why)};
    };
    if (!QDir().mkpath(folder))
        return failed(QStringLiteral("the folder cannot be created."));
    removeLeftoverParts(folder);
    const QStringList existing = copiesIn(folder);
    const QString newest = existing.isEmpty() ? QString() : existing.last();
    const QStringList note = readNote(folder);
    if (!newest.isEmpty() && note.size() >= 2 && note[0] == state && note[1] == QFileInfo(newest).fileName())
        return {};

    const QString stem = folder + QStringLiteral("/songs-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stem + QStringLiteral(".db");
    for (int n = 2; QFileInfo::exists(target); ++n) {
        if (n > 9)
            return failed(QStringLiteral("too many copies were taken in one second."));
        target = stem + QStringLiteral("-%1.db").arg(n);
    }
    // Written under another name and renamed when complete, so a copy cut short never counts as one.
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    const QString error = copy(part);
    if (!error.isEmpty()) {
        QFile::remove(part);
        return failed(error.endsWith(u'.') ? error : error + u'.');
    }
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        return failed(QStringLiteral("the copy cannot be renamed to %1.").arg(QFileInfo(target).fileName()));
    }
    writeNote(folder, state, QFileInfo(target).fileName());
    QStringList copies = copiesIn(folder);
    copies.removeAll(target); // the copy just made is never the one to go
    while (copies.size() >= std::max(keep, 1))
        QFile::remove(copies.takeFirst());
    return {target, {}};
}

// What the server's library holds, in a few bytes: a digest of every row of its three tables.
QString serverState(const QSqlDatabase& db) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral(
            "SELECT (SELECT md5(coalesce(string_agg(s::text, ',' ORDER BY s.ID), '')) FROM Songs s) || "
            "(SELECT md5(coalesce(string_agg(m::text, ',' ORDER BY m.Code), '')) FROM MainSys m) || "
            "(SELECT md5(coalesce(string_agg(r::text, ',' ORDER BY r.RefCode), '')) FROM QMRef r)")) ||
        !query.next())
        return {};
    return query.value(0).toString();
}

} // namespace

QStringList Copies(const QString& databaseFile) {
    return copiesIn(Folder(databaseFile));
}

QString Newest(const QString& databaseFile) {
    const QStringList copies = Copies(databaseFile);
    return copies.isEmpty() ? QString() : copies.last();
}

Result Run(const QString& databaseFile, const QDateTime& now, int keep) {
    return runInto(
        Folder(databaseFile), sourceState(databaseFile),
        [&databaseFile](const QString& part) { return vacuumInto(databaseFile, part); }, now, keep);
}

QString SharedFolder(const QString& dataLocation) {
    if (dataLocation.trimmed().isEmpty())
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
               QStringLiteral("/quiremark/backups");
    return QFileInfo(QDir::cleanPath(dataLocation.trimmed())).absolutePath() + QStringLiteral("/backups");
}

Result RunShared(const QString& connectionString, const QString& folder, const QDateTime& now, int keep) {
    static QAtomicInt counter;
    TConnection server(QStringLiteral("shared-backup#%1").arg(counter.fetchAndAddRelaxed(1)));
    server.SetConnectionString(connectionString);
    try {
        server.Open(true);
    } catch (const EDatabaseError& error) {
        return {{},
                QStringLiteral("The songs could not be backed up to %1: %2")
                    .arg(QDir::toNativeSeparators(folder), error.Message())};
    }
    // An unreadable state only means one more copy.
    const QString state = serverState(server.Database());
    return runInto(
        folder, state.isEmpty() ? now.toString(Qt::ISODate) : state,
        [&server](const QString& part) {
            try {
                LibraryCopy::CopyToFile(server.Database(), server.DatabaseFile(), part);
            } catch (const EDatabaseError& error) {
                return error.Message();
            }
            return QString();
        },
        now, keep);
}

bool IsDamage(const QString& message) {
    return message.contains(QLatin1String("database disk image is malformed"), Qt::CaseInsensitive) ||
           message.contains(QLatin1String("file is not a database"), Qt::CaseInsensitive);
}

QString RestoreHint(const QString& databaseFile) {
    const QString newest = Newest(databaseFile);
    if (newest.isEmpty())
        return {};
    return QStringLiteral(
               "The newest backup of the songs is %1. To use it, close the program, move the damaged "
               "file aside and copy the backup over %2.")
        .arg(QDir::toNativeSeparators(newest), QDir::toNativeSeparators(databaseFile));
}

} // namespace SongBackup

namespace {

// SCHED_IDLE: the thread runs only on a processor that has nothing else to do; SCHED_OTHER: as any other.
void setPolicy(pthread_t thread, int policy) {
    sched_param param{};
    param.sched_priority = 0;
    pthread_setschedparam(thread, policy, &param);
}

} // namespace

TSongBackup::TSongBackup(QObject* parent) : QObject(parent) {
    FPool.setMaxThreadCount(1);
}

TSongBackup::~TSongBackup() {
    WaitForFinished();
}

void TSongBackup::Start(const QString& databaseFile) {
    Start([databaseFile] { return SongBackup::Run(databaseFile); });
}

void TSongBackup::StartShared(const QString& connectionString, const QString& folder) {
    Start([connectionString, folder] { return SongBackup::RunShared(connectionString, folder); });
}

void TSongBackup::Start(std::function<SongBackup::Result()> job) {
    if (Running())
        return;
    auto* watcher = new QFutureWatcher<SongBackup::Result>(this);
    connect(watcher, &QFutureWatcher<SongBackup::Result>::finished, this, [this, watcher] {
        watcher->deleteLater();
        emit Finished(watcher->result());
    });
    FRun = QtConcurrent::run(&FPool, [job = std::move(job), worker = FWorker] {
        {
            const QMutexLocker locker(&worker->Lock);
            worker->Thread = pthread_self();
            worker->Running = true;
            setPolicy(worker->Thread, SCHED_IDLE);
        }
        SongBackup::Result result = job();
        const QMutexLocker locker(&worker->Lock);
        setPolicy(worker->Thread, SCHED_OTHER);
        worker->Running = false;
        return result;
    });
    watcher->setFuture(FRun);
}

bool TSongBackup::Running() const {
    return FRun.isRunning();
}

void TSongBackup::WaitForFinished() {
    {
        // Whoever waits for the copy does not wait behind every other program on the machine.
        const QMutexLocker locker(&FWorker->Lock);
        if (FWorker->Running)
            setPolicy(FWorker->Thread, SCHED_OTHER);
    }
    FRun.waitForFinished();
}
