// Speed of the display: fitting a section, painting it at a click, and putting up a prepared picture.
// A 1920 x 1080 display with a 1600 x 900 background, four lines of a hymn.
#include "bench/BenchMain.h"
#include "presentation/SectionPainter.h"
#include "presentation/TDisplayScreen.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

const QStringList Sections = {
    QStringLiteral("Amazing grace! How sweet the sound\nThat saved a wretch like me!\nI once was lost, but "
                   "now am found,\n"
                   "Was blind, but now I see."),
    QStringLiteral("'Twas grace that taught my heart to fear,\nAnd grace my fears relieved;\nHow precious "
                   "did that grace "
                   "appear\nThe hour I first believed!"),
};
const QString Credit = QStringLiteral("John Newton, Public Domain, free to use");

QImage background() {
    return QImage(QStringLiteral(":/backgrounds/Image4.jpg"));
}

struct Display {
    Display() {
        screen.SetLiveBackgroundSource([picture = background()] { return picture; });
        screen.resize(1920, 1080);
        screen.show();
        QApplication::processEvents();
    }
    // A click: the section goes to the window and the window is repainted on screen.
    void Click(const QString& text, int percent) {
        screen.TextToScreen(text, Credit, percent);
        screen.repaint();
    }
    TDisplayScreen screen;
};

void BM_FitSection(benchmark::State& state) {
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(SectionPainter::Fit(Sections[i++ % 2], QSize(1920, 1080)));
}
BENCHMARK(BM_FitSection)->Unit(benchmark::kMillisecond);

void BM_TextToScreenPaintedAtTheClick(benchmark::State& state) {
    Display display;
    int i = 0;
    for (auto _ : state)
        display.Click(Sections[i++ % 2], 3);
}
BENCHMARK(BM_TextToScreenPaintedAtTheClick)->Unit(benchmark::kMillisecond);

void BM_ClickOnAPreparedSection(benchmark::State& state) {
    Display display;
    display.screen.PrepareSections(Sections, Credit, 3);
    display.screen.WaitForPrepared();
    int i = 0;
    for (auto _ : state)
        display.Click(Sections[i++ % 2], 3);
}
BENCHMARK(BM_ClickOnAPreparedSection)->Unit(benchmark::kMillisecond);

// The work done off the user-interface thread when the sections go live (wall time until all are ready).
// Pictures prepared before are kept and not painted again, so the rounds alternate between two copyright
// sizes: each round paints both sections anew, as the counter shows.
void BM_PrepareTwoSections(benchmark::State& state) {
    Display display;
    const int paintedBefore = display.screen.PicturesPainted();
    int round = 0;
    for (auto _ : state) {
        display.screen.PrepareSections(Sections, Credit, 3 + round++ % 2);
        display.screen.WaitForPrepared();
    }
    state.counters["pictures_painted"] = benchmark::Counter(display.screen.PicturesPainted() - paintedBefore,
                                                            benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PrepareTwoSections)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
