// Speed of the road of a song through the live session and its views, the real windows: opening a song of
// ten sections in the preview, going live with it (the live column rebuilt and the next entry opened), and
// showing a live section until the display window is painted, right after going live and later. The
// benchmark drives the session as any client that is not a widget does.
#include "app/TMainForm.h"
#include "bench/BenchMain.h"
#include "bench/BenchProgram.h"
#include "presentation/LiveSession.h"
#include "presentation/TDisplayScreen.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/TScheduleList.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

QString tenSections(const QString& title) {
    QStringList lines;
    for (int s = 1; s <= 10; ++s) {
        lines << (s % 3 == 0 ? QStringLiteral("Chorus") : QStringLiteral("Verse %1").arg(s));
        lines << title + QStringLiteral(" sings the %1 line of many words").arg(s)
              << QStringLiteral("And the second line, a little shorter") << QStringLiteral("Third line here")
              << QStringLiteral("The last line of the section %1").arg(s);
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString entry(const QString& title) {
    Song song;
    song.Key = QStringLiteral("1");
    song.Background = QStringLiteral("SYSIMAGEImage4");
    song.Name = title;
    song.Verses = tenSections(title);
    song.Author = QStringLiteral("John Newton");
    song.Copyright = QStringLiteral("Public Domain");
    song.Licence = QStringLiteral("CCLI 1234");
    return ScheduleEntry::MakeSongEntry(song);
}

struct Program {
    Program() {
        MainForm->ScheduleList->SetEntries({entry(QStringLiteral("First")), entry(QStringLiteral("Second"))});
        QApplication::processEvents();
    }
    void Open(int row) {
        MainForm->ScheduleList->Select(row);
        Session->OpenSelected(true);
    }
    void GoLive() { Session->GoLive(); }
    // A click: the section goes to the display window and the window is repainted on screen.
    void Click(int section) {
        Session->ShowSection(section);
        DisplayScreen->repaint();
    }
    BenchProgram program;
};

Program& program() {
    static Program made;
    return made;
}

// The steps of the road, each its own function so that a profiler can tell them apart.
[[gnu::noinline]] void openInThePreview(Program& p, int row) {
    p.Open(row);
}
[[gnu::noinline]] void goLive(Program& p) {
    p.GoLive();
}
[[gnu::noinline]] void settle() {
    QApplication::processEvents(); // the old panels go, the columns repaint
}
[[gnu::noinline]] void click(Program& p, int section) {
    p.Click(section);
}

void BM_OpenSongOfTenSectionsInThePreview(benchmark::State& state) {
    Program& p = program();
    for (auto _ : state) {
        openInThePreview(p, 0);
        settle();
    }
}
BENCHMARK(BM_OpenSongOfTenSectionsInThePreview)->Unit(benchmark::kMillisecond);

// Runs rounds on the two songs in turn, so that no picture prepared in one round can be used in the next:
// the untimed steps make ready for the song of the round, then the timed step is measured.
template <typename Untimed, typename Timed>
void inTurns(benchmark::State& state, Untimed untimed, Timed timed) {
    int row = 0;
    for (auto _ : state) {
        state.PauseTiming();
        untimed(row);
        row = 1 - row;
        state.ResumeTiming();
        timed();
    }
    DisplayScreen->WaitForPrepared();
}

// Each go-live puts a song live that was not live just before.
void BM_GoLiveWithTenSections(benchmark::State& state) {
    Program& p = program();
    inTurns(
        state,
        [&](int row) {
            DisplayScreen->WaitForPrepared();
            openInThePreview(p, row);
            settle();
        },
        [&] {
            goLive(p);
            settle();
        });
}
BENCHMARK(BM_GoLiveWithTenSections)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

// The road of a service: the song going live was opened in the preview by the go-live before, minutes ago,
// so its pictures were painted meanwhile; it goes live and its first section is clicked straight away.
void BM_ClickRightAfterGoingLive(benchmark::State& state) {
    Program& p = program();
    inTurns(
        state,
        [&](int row) {
            openInThePreview(p, row);
            DisplayScreen->WaitForPrepared();
            goLive(p);
            settle();
        },
        [&] { click(p, 0); });
}
BENCHMARK(BM_ClickRightAfterGoingLive)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

// The worst case, for information: the song is opened in the preview and put live at once, and its first
// section clicked straight away.
void BM_ClickRightAfterOpeningAndGoingLiveAtOnce(benchmark::State& state) {
    Program& p = program();
    inTurns(
        state,
        [&](int row) {
            DisplayScreen->WaitForPrepared();
            openInThePreview(p, row);
            goLive(p);
            settle();
        },
        [&] { click(p, 0); });
}
BENCHMARK(BM_ClickRightAfterOpeningAndGoingLiveAtOnce)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(40);

void BM_ClickOnALiveSection(benchmark::State& state) {
    Program& p = program();
    openInThePreview(p, 0);
    goLive(p);
    DisplayScreen->WaitForPrepared();
    int i = 0;
    for (auto _ : state)
        click(p, i++ % 10);
}
BENCHMARK(BM_ClickOnALiveSection)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
