#include "data/SongUsage.h"

#include "data/DatabaseError.h"
#include "data/Song.h"
#include "data/TConnection.h"
#include "platform/Exception.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace SongUsage {

namespace {

// Zero-padded, fixed-width text sorts in time order, so the TEXT column can be compared and
// indexed as plain strings: "09:05:00" stays below "10:00:00".
const QString TimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

const QString Reading = QStringLiteral("Cannot read the song usage of");
const QString Recording = QStringLiteral("Cannot record the song usage in");

// Runs a statement with its values; a failure is the data layer's error, saying what was being done.
QSqlQuery executed(const TConnection& connection, const QString& sql, const QVariantList& values,
                   const QString& what) {
    QSqlQuery query(connection.Database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        connection.RaiseError(what, PlainDatabaseReason(query.lastError()));
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        connection.RaiseError(what, PlainDatabaseReason(query.lastError()));
    return query;
}

bool hasTable(const TConnection& connection) {
    return connection.Dialect().HasTable(connection.Database(), Table);
}

// A CSV field: quoted when it holds a comma, a quote or a line break, quotes doubled.
QString csvField(const QString& value) {
    static const QRegularExpression special(QStringLiteral("[\",\r\n]"));
    // Only fields holding a comma, a double quote, CR or LF are wrapped, so the value say "hi"
    // becomes "say ""hi""" with its inner quotes doubled.
    if (!value.contains(special))
        return value;
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

void EnsureTable(const TConnection& connection) {
    // The key column's type comes from the dialect's AutoKey. IF NOT EXISTS makes both statements
    // harmless to repeat, which Record relies on because it runs them on every write.
    connection.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (ID %2, UsedAt TEXT NOT NULL, "
                                      "SongKey TEXT, Name TEXT, Label TEXT, Author TEXT, Copyright TEXT)")
                           .arg(Table, connection.Dialect().AutoKey()));
    connection.Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS %1UsedAt ON %1 (UsedAt)").arg(Table));
}

bool Record(const TConnection& connection, const SongUse& use) {
    // The duplicate check, the song lookup and the insert share this transaction. Returning early
    // skips Commit.
    TWriteTransaction transaction(connection);
    EnsureTable(connection);
    // The same song shown again in the same service is one use.
    // A song from the library is known by its key; one no longer there by its name.
    const bool byKey = !use.SongKey.isEmpty();
    // With SameUseMinutes at 30, a use at 10:45:00 looks for rows after 10:15:00 and up to
    // 10:45:00, matched on SongKey or on Name. A row at exactly 10:15:00 is outside the window.
    // Any row found means nothing is written and the result is false.
    if (executed(connection,
                 QStringLiteral("SELECT 1 FROM %1 WHERE UsedAt > ? AND UsedAt <= ? AND %2 = ? LIMIT 1")
                     .arg(Table, byKey ? QStringLiteral("SongKey") : QStringLiteral("Name")),
                 {use.At.addSecs(-SameUseMinutes * 60).toString(TimeFormat), use.At.toString(TimeFormat),
                  byKey ? use.SongKey : use.Name},
                 Recording)
            .next())
        return false;

    SongUse row = use;
    // The library is read only for a keyed use that lacks one of the three fields, and only the
    // empty fields are filled. When no song has that ID, the row keeps its blanks.
    if (byKey && (use.Label.isEmpty() || use.Author.isEmpty() || use.Copyright.isEmpty())) {
        QSqlQuery song = executed(
            connection,
            QStringLiteral("SELECT Label, Author, Copyright FROM %1 WHERE ID = ?").arg(SongTable::Name),
            {use.SongKey}, Recording);
        if (song.next()) {
            if (row.Label.isEmpty())
                row.Label = song.value(0).toString();
            if (row.Author.isEmpty())
                row.Author = song.value(1).toString();
            if (row.Copyright.isEmpty())
                row.Copyright = song.value(2).toString();
        }
    }
    executed(connection,
             QStringLiteral(
                 "INSERT INTO %1 (UsedAt, SongKey, Name, Label, Author, Copyright) VALUES (?, ?, ?, ?, ?, ?)")
                 .arg(Table),
             {row.At.toString(TimeFormat), row.SongKey, row.Name, row.Label, row.Author, row.Copyright},
             Recording);
    transaction.Commit();
    return true;
}

QVector<UsageLine> Report(const TConnection& connection, QDate from, QDate to) {
    QVector<UsageLine> lines;
    if (!hasTable(connection))
        return lines;
    // The upper bound is the start of the day after the last day, so a use at any time on that day
    // falls below it. Grouping by SongKey, Name, Label and Author puts a song on separate lines if
    // its label or author differed within the range.
    QSqlQuery query = executed(
        connection,
        QStringLiteral("SELECT Name, Label, Author, count(*) AS Times FROM %1 "
                       "WHERE UsedAt >= ? AND UsedAt < ? "
                       "GROUP BY SongKey, Name, Label, Author ORDER BY Times DESC, Name")
            .arg(Table),
        {from.startOfDay().toString(TimeFormat), to.addDays(1).startOfDay().toString(TimeFormat)}, Reading);
    // Only the CCLI number is kept from the label column.
    while (query.next())
        lines.append({query.value(0).toString(), CcliNumber(query.value(1).toString()),
                      query.value(2).toString(), query.value(3).toInt()});
    return lines;
}

int DeleteBefore(const TConnection& connection, QDate day) {
    // When there is no log there is nothing to delete, and no table is created.
    if (!hasTable(connection))
        return 0;
    TWriteTransaction transaction(connection);
    const QSqlQuery query =
        executed(connection, QStringLiteral("DELETE FROM %1 WHERE UsedAt < ?").arg(Table),
                 {day.startOfDay().toString(TimeFormat)}, QStringLiteral("Cannot delete the song usage in"));
    // The count is read from the DELETE itself, before Commit.
    const int deleted = query.numRowsAffected();
    transaction.Commit();
    return deleted;
}

QByteArray Csv(const QVector<UsageLine>& lines, QDate from, QDate to) {
    const QString range = from.toString(Qt::ISODate) + QStringLiteral(" to ") + to.toString(Qt::ISODate);
    // Every line, the header included, ends in CR LF. Times needs no quoting because a number
    // holds no special character.
    QString text = QStringLiteral("Date Range,Title,CCLI Number,Authors,Times Used\r\n");
    for (const UsageLine& line : lines)
        text += QStringList{csvField(range), csvField(line.Title), csvField(line.CcliNumber),
                            csvField(line.Authors), QString::number(line.Times)}
                    .join(u',') +
                QStringLiteral("\r\n");
    return text.toUtf8();
}

QString CcliNumber(const QString& label) {
    // The match ignores case and allows anything but digits between "CCLI" and the number: "ccli
    // 99" gives "99". Only the first run of digits is kept.
    static const QRegularExpression number(QStringLiteral("CCLI[^0-9]*([0-9]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = number.match(label);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace SongUsage

SongUsageRecorder::SongUsageRecorder(QString connectionString, QObject* parent)
    : QObject(parent), FConnectionString(std::move(connectionString)) {
    // With one thread, tasks run in the order Record started them, so FWaiting is touched by one
    // task at a time.
    FWriter.setMaxThreadCount(1);
}

SongUsageRecorder::~SongUsageRecorder() {
    // Waiting here stops queued tasks, which capture this, from running after the recorder is
    // gone.
    WaitUntilWritten();
}

void SongUsageRecorder::Record(const SongUse& use) {
    // The task holds its own copy of the use, so the caller's value may change as soon as Record
    // returns.
    FWriter.start([this, use] { Write(use); });
}

void SongUsageRecorder::WaitUntilWritten() {
    FWriter.waitForDone();
}

// Each call names its connection with the next FConnections number, so no two writes share a
// connection name. This method only sets counted and failure and never clears them, so the caller
// must reset them.
void SongUsageRecorder::WriteOne(const SongUse& use, bool& counted, QString& failure) {
    // A connection of this thread's own, for this write only: the pool may change its thread.
    TConnection connection(QStringLiteral("SongUsage%1").arg(++FConnections));
    connection.SetConnectionString(FConnectionString);
    try {
        connection.Open();
        // Failures to open and to record both become failure text instead of escaping the pool
        // thread. A throw that is not an Exception gets the generic message.
        counted = SongUsage::Record(connection, use);
    } catch (const Exception& error) {
        failure = error.Message();
    } catch (...) {
        failure = QStringLiteral("The song usage could not be recorded.");
    }
}

void SongUsageRecorder::Write(const SongUse& use) {
    bool counted = false;
    QString failure;
    // The new use joins the end, so uses kept after an earlier loss are written first, in their
    // order.
    FWaiting << use;
    while (!FWaiting.isEmpty()) {
        // Both values are reset for each use, so after the loop they describe only the last use
        // written.
        counted = false;
        failure.clear();
        WriteOne(FWaiting.first(), counted, failure);
        // Only a lost connection to a PostgreSQL library keeps the use at the front and stops,
        // without any signal. Any other failure drops the use and the loop goes on.
        if (!failure.isEmpty() && IsConnectionLoss(failure) &&
            ConnectionParams::Parse(FConnectionString).IsPostgres())
            return; // kept for the next use, when the server may be back
        FWaiting.removeFirst();
    }
    if (failure.isEmpty()) {
        FFailing = false;
        // The call is queued to this object, so Written is emitted on the thread that owns the
        // recorder, not on the pool thread.
        QMetaObject::invokeMethod(
            this, [this, counted] { emit Written(counted); }, Qt::QueuedConnection);
    } else if (!FFailing.exchange(true)) {
        // exchange returns the previous value, so Failed goes out only for the first failure after
        // a success; a success clears the flag again.
        const QString message =
            QStringLiteral("The use of \"%1\" could not be recorded for the song usage report. %2")
                .arg(use.Name, failure);
        QMetaObject::invokeMethod(
            this, [this, message] { emit Failed(message); }, Qt::QueuedConnection);
    }
}
