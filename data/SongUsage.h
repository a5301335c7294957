#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QVector>
#include <atomic>

class TConnection;

// One showing of a song: when it went live and the song as it was at that moment.
struct SongUse {
    QDateTime At;
    QString SongKey; // the song's ID as text; empty for a song not in the library
    QString Name;
    QString Label; // where the CCLI song number lives ("CCLI Song # N")
    QString Author;
    QString Copyright;
};

// One line of a usage report: a song and how many times it was used in the range.
struct UsageLine {
    QString Title;
    QString CcliNumber;
    QString Authors;
    int Times = 0;
    bool operator==(const UsageLine&) const = default;
};

// The usage log in the song database: one row each time a song goes live, read back as a report of the
// songs a church used, in the columns a CCLI licence holder reports.
namespace SongUsage {

inline const QString Table = QStringLiteral("SongUsage");
// Showing the same song again within this time is the same use.
constexpr int SameUseMinutes = 30;

// Makes the log's table and index when they are missing; throws the data layer's error.
void EnsureTable(const TConnection& connection);
// Writes a use, with the song's label and author read from the library when not given; nothing when the
// same song was used less than SameUseMinutes before. True when a row was written.
bool Record(const TConnection& connection, const SongUse& use);
// The songs used from the first day to the last, both included, most used first. A library without a log
// has used nothing.
QVector<UsageLine> Report(const TConnection& connection, QDate from, QDate to);
// Deletes the uses before the day; gives how many rows went.
int DeleteBefore(const TConnection& connection, QDate day);
// The report as a CSV file: UTF-8, a header line, one line per song with the date range.
QByteArray Csv(const QVector<UsageLine>& lines, QDate from, QDate to);
// "CCLI Song # 1234" gives "1234"; a label without a number gives "".
QString CcliNumber(const QString& label);

} // namespace SongUsage

// Writes uses off the user-interface thread, through a connection of its own to the song database, so that
// going live never waits for the disk. A failed write is told once through Failed, until a write succeeds.
// Uses that cannot be written because a library's server is away are kept, written before the next use, and
// not told: the data module says once that the server is away.
class SongUsageRecorder : public QObject {
    Q_OBJECT
public:
    // connectionString: the song database's, as the data module opens it.
    explicit SongUsageRecorder(QString connectionString, QObject* parent = nullptr);
    ~SongUsageRecorder() override;

    // Queues the use and returns at once.
    void Record(const SongUse& use);
    // Waits until every queued use has been written or has failed (for tests and the end of the program).
    void WaitUntilWritten();

signals:
    // Sent on the thread that owns the recorder.
    void Failed(const QString& message);
    void Written(bool counted);

private:
    void Write(const SongUse& use);
    void WriteOne(const SongUse& use, bool& counted, QString& failure);

    QString FConnectionString;
    QThreadPool FWriter; // one thread: uses are written in the order they came
    std::atomic<bool> FFailing{false};
    std::atomic<int> FConnections{0};
    QVector<SongUse> FWaiting; // uses kept while the server is away; only the writer thread touches it
};
