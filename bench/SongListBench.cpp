// Speed of the song list over a large library: binding the grid to an open song list, a keystroke of the
// title finder, the word finder, and scrolling the grid.
#include "app/TSongListPanel.h"
#include "bench/BenchLibrary.h"
#include "bench/BenchMain.h"
#include "controls/TDBColGrid.h"
#include "data/TDM1.h"
#include "data/TQuery.h"
#include "tools/LibraryCreator.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Fixture shared by the benchmarks in this file: a temporary SQLite library of 100000 generated
// songs, a data module opened on it, and a 400 x 600 song-list panel shown so that its grid really
// paints.
struct Library {
    Library() {
        LibraryCreator::WriteSongDatabase(dir.filePath(QStringLiteral("songs.db")), MakeBenchSongs(100000),
                                          LibraryCreator::DefaultSettings(dir.path()));
        const QString cs =
            QStringLiteral("DriverID=SQLite;Database=") + dir.filePath(QStringLiteral("songs.db"));
        // The data module gets its connection string through a callback; the lambda holds its own
        // copy of cs.
        dm = std::make_unique<TDM1>([cs] { return cs; });
        dm->DataModuleCreate();
        panel.resize(400, 600);
        panel.show();
    }
    // Members are destroyed in reverse order, so the panel and the data module go before the
    // temporary folder holding the database.
    QTemporaryDir dir;
    std::unique_ptr<TDM1> dm;
    TSongListPanel panel;
};

Library& library() {
    return BenchFixture<Library>();
}

void BM_BindGridToOpenSongList100k(benchmark::State& state) {
    Library& lib = library();
    for (auto _ : state) {
        // Unbinding first makes each iteration a bind of an unbound panel to the open song list.
        lib.panel.SetDataModule(nullptr);
        lib.panel.SetDataModule(lib.dm.get());
        // Lets the events that binding posted run within the timed step.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_BindGridToOpenSongList100k)->Unit(benchmark::kMillisecond);

// Typing a title letter by letter, the finder running on every key release (grid follows, repaints).
void BM_TitleFinderKeystroke100k(benchmark::State& state) {
    Library& lib = library();
    lib.panel.SetDataModule(lib.dm.get());
    // The target is the lowercased value in column 1 of row 54321, a fixed row deep in the list.
    const QString title = lib.dm->SongQuery->ValueAt(54321, 1).toString().toLower();
    int length = 0;
    for (auto _ : state) {
        // The prefix length cycles 1, 2, ... up to the title's length and back to 1; a five-letter
        // title types prefixes of 1 to 5 letters, then 1 again.
        length = length % title.size() + 1;
        lib.panel.DBFind->setText(title.left(length));
        // Called directly, as a key release would call it, after setText so that the finder sees
        // the new prefix.
        lib.panel.DBFindKeyUp();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_TitleFinderKeystroke100k)->Unit(benchmark::kMillisecond);

// The first keystroke after the list changed: a song was renamed (and moved to its new place) just before.
void BM_TitleFinderFirstKeystrokeAfterAChange100k(benchmark::State& state) {
    Library& lib = library();
    lib.panel.SetDataModule(lib.dm.get());
    TQuery& songs = *lib.dm->SongQuery;
    lib.panel.DBFind->setText(QStringLiteral("h"));
    lib.panel.DBFindKeyUp(); // the finder's index exists, as after the operator's first search
    // Counting starts here, so the index built above is not in index_builds.
    const int buildsBefore = songs.PrefixIndexBuilds();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Steps 7919 records per round modulo the record count, one-based, so renamed songs spread
        // over the list: round 2 of 100000 records gives record 15839.
        songs.SetRecNo(1 + (round * 7919) % songs.RecordCount());
        songs.Edit();
        songs.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("renamed song %1").arg(round++));
        // The rename is posted while timing is paused, so only the keystroke after it is timed.
        songs.Post();
        state.ResumeTiming();
        lib.panel.DBFind->setText(QStringLiteral("hol"));
        lib.panel.DBFindKeyUp();
    }
    // kAvgIterations divides the count by the iterations, giving index builds per keystroke after
    // a change.
    state.counters["index_builds"] =
        benchmark::Counter(songs.PrefixIndexBuilds() - buildsBefore, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TitleFinderFirstKeystrokeAfterAChange100k)->Unit(benchmark::kMillisecond);

void BM_WordFinder100k(benchmark::State& state) {
    Library& lib = library();
    lib.panel.SetDataModule(lib.dm.get());
    const QString texts[] = {QStringLiteral("grace"), QStringLiteral("holy river"), QStringLiteral("99999"),
                             QStringLiteral("zzz")};
    int i = 0;
    for (auto _ : state) {
        // The four texts are searched in rotation, one per iteration.
        lib.panel.DBSearch->setText(texts[i++ % 4]);
        // Runs the word finder as a click on its button would.
        lib.panel.SpeedButton1Click();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_WordFinder100k)->Unit(benchmark::kMillisecond);

void BM_ScrollGridAPage100k(benchmark::State& state) {
    Library& lib = library();
    lib.panel.SetDataModule(lib.dm.get());
    QScrollBar* bar = lib.panel.DBColGrid1->verticalScrollBar();
    int value = 0;
    for (auto _ : state) {
        // Jumps 997 pages at a time, wrapping at the scroll bar's maximum; std::max(1, ...) keeps
        // the modulo defined when the grid cannot scroll, and the value then stays 0.
        value = (value + 997 * bar->pageStep()) % std::max(1, bar->maximum());
        bar->setValue(value);
        // repaint draws at once, so the timing includes painting the newly shown rows.
        lib.panel.DBColGrid1->viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollGridAPage100k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
