// Speed of the data module on large song databases: opening, finding, new keys and posting.
#include "bench/BenchLibrary.h"
#include "data/TDM1.h"
#include "tools/DemoSongs.h"
#include "tools/LibraryCreator.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

// Holds one generated song database in its own temporary directory; dir is declared first, so it
// exists before the constructor body writes songs.db into it and builds the SQLite connection
// string.
struct Library {
    explicit Library(int songs) {
        LibraryCreator::WriteSongDatabase(dir.filePath(QStringLiteral("songs.db")), MakeBenchSongs(songs),
                                          LibraryCreator::DefaultSettings(dir.path()));
        connection = QStringLiteral("DriverID=SQLite;Database=") + dir.filePath(QStringLiteral("songs.db"));
    }
    std::unique_ptr<TDM1> Open() const {
        const QString cs = connection;
        // The lambda holds its own copy of the connection string, so each module returned keeps it
        // after this call; DataModuleCreate runs before the caller gets the module.
        auto dm = std::make_unique<TDM1>([cs] { return cs; });
        dm->DataModuleCreate();
        return dm;
    }
    QTemporaryDir dir;
    QString connection;
};

const Library& library(int songs) {
    // Built once per song count and kept until exit, so the 100,000-song database is written once
    // and shared by every benchmark that asks for that size.
    static std::map<int, std::unique_ptr<Library>> made;
    auto& slot = made[songs];
    if (!slot)
        slot = std::make_unique<Library>(songs);
    return *slot;
}

void BM_OpenTables10k(benchmark::State& state) {
    const Library& lib = library(10000);
    for (auto _ : state) {
        auto dm = lib.Open();
        // RecordCount keeps the opened query from being optimized away.
        benchmark::DoNotOptimize(dm->SongQuery->RecordCount());
    }
}
BENCHMARK(BM_OpenTables10k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FindSongs100k(benchmark::State& state) {
    auto dm = library(100000).Open();
    const QString texts[] = {QStringLiteral("grace"), QStringLiteral("holy river"), QStringLiteral("99999"),
                             QStringLiteral("zzz")};
    int i = 0;
    // Cycles through the four texts: the fifth round searches texts[0] again.
    for (auto _ : state)
        dm->FindSongs(texts[i++ % 4]);
}
BENCHMARK(BM_FindSongs100k)->Unit(benchmark::kMillisecond);

void BM_FindSongs100kEmptyText(benchmark::State& state) {
    auto dm = library(100000).Open();
    for (auto _ : state)
        dm->FindSongs(QString());
}
BENCHMARK(BM_FindSongs100kEmptyText)->Unit(benchmark::kMillisecond);

void BM_NewKey(benchmark::State& state) {
    auto dm = library(10000).Open();
    for (auto _ : state) {
        dm->SongQuery->Append();
        // Cancel drops the appended row, so the table does not grow across rounds.
        dm->SongQuery->Cancel();
    }
}
BENCHMARK(BM_NewKey)->Unit(benchmark::kMicrosecond);

void BM_PostEditedSong(benchmark::State& state) {
    auto dm = library(10000).Open();
    int n = 0;
    for (auto _ : state) {
        dm->SongQuery->Edit();
        dm->SongQuery->FieldByName(QStringLiteral("Verses"))
            .SetAsString(QStringLiteral("Verse 1\nEdited %1\n").arg(++n).repeated(40));
        dm->SongQuery->Post();
    }
}
BENCHMARK(BM_PostEditedSong)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
