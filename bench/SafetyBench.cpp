// Costs of keeping things safe: a backup of a 10,000-song database (run off the user-interface thread at
// start-up), the check that finds an unchanged database, and what the user-interface thread does for
// each write of the recovery file (reading the schedule's entries; encoding and writing run on a worker).
#include "bench/BenchLibrary.h"
#include "bench/BenchMain.h"
#include "data/SongBackup.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/ScheduleRecovery.h"
#include "schedule/TScheduleList.h"
#include "tools/LibraryCreator.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Library {
    Library() {
        LibraryCreator::WriteSongDatabase(File(), MakeBenchSongs(10000),
                                          LibraryCreator::DefaultSettings(dir.path()));
    }
    QString File() const { return dir.filePath(QStringLiteral("songs.db")); }
    // A change on a connection of its own, moved into the file when the connection closes.
    void Touch(int value) const {
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-touch"));
            db.setDatabaseName(File());
            db.open();
            QSqlQuery(QStringLiteral("update MainSys set NextKey = %1").arg(value), db).exec();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-touch"));
    }
    QTemporaryDir dir;
};

void BM_BackupSongs10k(benchmark::State& state) {
    const Library library;
    QDateTime now = QDateTime::currentDateTime();
    int change = 20000;
    for (auto _ : state) {
        state.PauseTiming();
        library.Touch(++change);
        now = now.addSecs(1);
        state.ResumeTiming();
        const SongBackup::Result result = SongBackup::Run(library.File(), now);
        if (result.Copy.isEmpty())
            state.SkipWithError(result.Error.toUtf8().constData());
    }
    state.counters["database MB"] = double(QFileInfo(library.File()).size()) / (1024 * 1024);
    state.counters["copy MB"] = double(QFileInfo(SongBackup::Newest(library.File())).size()) / (1024 * 1024);
}
BENCHMARK(BM_BackupSongs10k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BackupUnchanged10k(benchmark::State& state) {
    const Library library;
    SongBackup::Run(library.File());
    for (auto _ : state)
        if (!SongBackup::Run(library.File()).Copy.isEmpty())
            state.SkipWithError("an unchanged database was copied");
}
BENCHMARK(BM_BackupUnchanged10k)->Unit(benchmark::kMicrosecond);

// The user-interface thread's share of one recovery write: reading a 500-entry schedule of songs.
void BM_RecoverySnapshot500(benchmark::State& state) {
    TScheduleList schedule;
    QStringList entries;
    const QString words = QStringLiteral("VERSE 1\r\nAmazing grace, how sweet the sound\r\n").repeated(16);
    for (int i = 0; i < 500; ++i)
        entries << ScheduleEntry::MakeSongEntry(
            {QString::number(i), QStringLiteral("SYSIMAGEImage3"), QStringLiteral("Song %1").arg(i), words,
             QStringLiteral("J. Newton"), QStringLiteral("Public Domain"), QStringLiteral("Licence 77")});
    schedule.SetEntries(entries);
    for (auto _ : state)
        benchmark::DoNotOptimize(schedule.Entries());
}
BENCHMARK(BM_RecoverySnapshot500)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
