// Speed of a song library on a PostgreSQL server (one the benchmark starts on this machine) against the same
// library in a file: opening the data module, a keystroke of the title finder and of the words search,
// "Find", how soon a second program sees a posted change, and moving 10,000 songs to the server and back.
#include "bench/BenchLibrary.h"
#include "data/LibraryCopy.h"
#include "data/TDM1.h"
#include "tests/support/PgServer.h"
#include "tools/LibraryCreator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Songs = 10000;

// The same 10,000 songs in a file and in a database of the server.
struct Libraries {
    Libraries() {
        LibraryCreator::WriteSongDatabase(File(), MakeBenchSongs(Songs),
                                          LibraryCreator::DefaultSettings(dir.path()));
        server = std::make_unique<PgLibrary>(File());
    }
    QString File() const { return dir.filePath(QStringLiteral("songs.db")); }
    QString ConnectionString(bool onServer) const {
        return onServer ? server->ConnectionString() : QStringLiteral("DriverID=SQLite;Database=") + File();
    }
    QTemporaryDir dir;
    std::unique_ptr<PgLibrary> server;
};

const Libraries& libraries() {
    static const Libraries made;
    return made;
}

std::unique_ptr<TDM1> open(const QString& connectionString) {
    auto dm = std::make_unique<TDM1>([connectionString] { return connectionString; });
    dm->DataModuleCreate();
    return dm;
}

const char* backend(const benchmark::State& state) {
    return state.range(0) ? "PostgreSQL" : "SQLite";
}

void BM_OpenDataModule10k(benchmark::State& state) {
    const QString cs = libraries().ConnectionString(state.range(0) != 0);
    for (auto _ : state) {
        auto dm = open(cs);
        benchmark::DoNotOptimize(dm->SongQuery->RecordCount());
    }
    state.SetLabel(backend(state));
}
BENCHMARK(BM_OpenDataModule10k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Each keystroke of a title typed into the title finder moves the list to the first song beginning with it.
void BM_TitleFinderKeystroke10k(benchmark::State& state) {
    auto dm = open(libraries().ConnectionString(state.range(0) != 0));
    const QString typed = QStringLiteral("holy river");
    int i = 0;
    for (auto _ : state) {
        dm->SongQuery->LocatePrefix(QStringLiteral("Name"), typed.left(1 + i % typed.size()));
        ++i;
    }
    state.SetLabel(backend(state));
}
BENCHMARK(BM_TitleFinderKeystroke10k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// "Find": the library is asked for the first song whose name holds the text.
void BM_FindButton10k(benchmark::State& state) {
    auto dm = open(libraries().ConnectionString(state.range(0) != 0));
    const QString typed = QStringLiteral("holy river");
    int i = 0;
    for (auto _ : state) {
        dm->FindSongs(typed.left(1 + i % typed.size()));
        ++i;
    }
    state.SetLabel(backend(state));
}
BENCHMARK(BM_FindButton10k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A keystroke of the words search: the file's full-text index, or the server library's songs in memory.
void BM_WordsSearchKeystroke10k(benchmark::State& state) {
    auto dm = open(libraries().ConnectionString(state.range(0) != 0));
    dm->FindWords(QStringLiteral("x")); // the songs held in memory are indexed at the first search
    const QString typed = QStringLiteral("holy river grace");
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dm->FindWords(typed.left(1 + i % typed.size())));
        ++i;
    }
    state.SetLabel(backend(state));
}
BENCHMARK(BM_WordsSearchKeystroke10k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// From one program's post until the other program's list holds the change.
void BM_ChangeSeenBySecondModule(benchmark::State& state) {
    const QString cs = libraries().ConnectionString(true);
    auto poster = open(cs);
    auto watcher = open(cs);
    int n = 0;
    const int row = watcher->SongQuery->RecordCount() / 2;
    const QVariant key = watcher->SongAt(row).Key;
    poster->LocateSong(key.toLongLong());
    for (auto _ : state) {
        const QString verses = QStringLiteral("Verse 1\nChange %1").arg(++n);
        QElapsedTimer clock;
        clock.start();
        poster->SongQuery->Edit();
        poster->SongQuery->FieldByName(QStringLiteral("Verses")).SetAsString(verses);
        poster->SongQuery->Post();
        while (true) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            watcher->LocateSong(key.toLongLong());
            if (watcher->SongAt(watcher->SongQuery->RecNo() - 1).Verses == verses)
                break;
            if (clock.elapsed() > 5000) {
                state.SkipWithError("the change was not seen within 5 s");
                return;
            }
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_ChangeSeenBySecondModule)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_MigrateToServer10k(benchmark::State& state) {
    const Libraries& libs = libraries();
    TConnection file(QStringLiteral("bench-file"));
    file.SetConnectionString(libs.ConnectionString(false));
    file.Open(true);
    for (auto _ : state) {
        state.PauseTiming();
        PgLibrary empty;
        TConnection server(QStringLiteral("bench-server"));
        server.SetConnectionString(empty.ConnectionString());
        server.Open();
        state.ResumeTiming();
        const auto counts = LibraryCopy::Copy(file.Database(), libs.File(), server.Database(), empty.Name());
        benchmark::DoNotOptimize(counts.Songs);
    }
}
BENCHMARK(BM_MigrateToServer10k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MigrateToFile10k(benchmark::State& state) {
    const Libraries& libs = libraries();
    TConnection server(QStringLiteral("bench-server-source"));
    server.SetConnectionString(libs.ConnectionString(true));
    server.Open(true);
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        const auto counts = LibraryCopy::CopyToFile(server.Database(), libs.server->Name(),
                                                    dir.filePath(QStringLiteral("back%1.db").arg(++n)));
        benchmark::DoNotOptimize(counts.Songs);
    }
}
BENCHMARK(BM_MigrateToFile10k)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
