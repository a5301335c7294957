// Speed of the slide-show program: opening a 30-slide presentation that was converted before until its
// first slide is on the show window, "Next" until the next slide is on it (at an operator's pace, with the
// slide rendered ahead, and pressed again at once), and, for information, converting a small .odp with
// LibreOffice. The show window is 1920 x 1080.
#include "bench/BenchMain.h"
#include "bench/StallWatch.h"
#include "media/SlideCache.h"
#include "media/TPresentationApp.h"
#include "media/TSlidePages.h"
#include "media/TSlideShowWindow.h"
#include "tests/media/SlideShowFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

// A .pptx whose PDF is in the cache already, as after its first showing.
struct Converted {
    Converted() {
        const QString pdf = dir.filePath(QStringLiteral("slides.pdf"));
        WriteSlides(pdf, 30);
        QFile source(dir.filePath(QStringLiteral("Thirty.pptx")));
        source.open(QIODevice::WriteOnly);
        source.write(QByteArray(2 * 1024 * 1024, 'x')); // a presentation of 2 MB to read for its key
        source.close();
        TPresentationApp::Settings().CacheFolder = dir.filePath(QStringLiteral("cache"));
        const TSlideCache cache(TPresentationApp::Settings().CacheFolder);
        QDir().mkpath(cache.Folder());
        QFile::copy(pdf, cache.PdfPath(TSlideCache::KeyOf(source.fileName())));
        Presentation = source.fileName();
    }
    QTemporaryDir dir;
    QString Presentation;
};

const Converted& converted() {
    static const Converted made;
    return made;
}

TSlideShowWindow& open(TPresentationApp& program, const QString& file) {
    program.SetVisible(1);
    const std::shared_ptr<TPresentation> presentation = program.Presentations().Open(file, 1, 0, 1);
    presentation->SlideShowSettings().Run();
    TSlideShowWindow& window = presentation->SlideShowWindow();
    window.repaint();
    return window;
}

// With the longest hold-up of the window that asked for the show while it opened (its event loop turns
// while the presentation is read aside).
void BM_OpenToTheFirstSlideShown(benchmark::State& state) {
    const QString file = converted().Presentation;
    qint64 longest = 0;
    for (auto _ : state) {
        const std::shared_ptr<TPresentationApp> program = TPresentationApp::Connect();
        {
            StallWatch watch;
            open(*program, file);
            longest = std::max(longest, watch.Longest());
        }
        state.PauseTiming();
        program->Quit();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = static_cast<double>(longest);
}
BENCHMARK(BM_OpenToTheFirstSlideShown)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each "Next" after the slides ahead were rendered, as when the operator talks between slides.
void BM_NextRenderedAhead(benchmark::State& state) {
    const std::shared_ptr<TPresentationApp> program = TPresentationApp::Connect();
    TSlideShowWindow& window = open(*program, converted().Presentation);
    for (auto _ : state) {
        state.PauseTiming();
        if (window.View().CurrentSlide() == window.View().SlidesCount())
            window.View().GoToSlide(1);
        window.View().Pages().WaitForRenderedAhead();
        state.ResumeTiming();
        window.View().Next();
    }
    state.counters["shown_width"] = window.Picture().width();
    state.counters["visible"] = window.isVisible();
    program->Quit();
}
// A fixed count: the timed step is so short that the library would otherwise add repetitions of the much
// longer untimed wait for minutes.
BENCHMARK(BM_NextRenderedAhead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

// "Next" pressed again at once, before the slides ahead are ready.
void BM_NextInQuickSuccession(benchmark::State& state) {
    const std::shared_ptr<TPresentationApp> program = TPresentationApp::Connect();
    TSlideShowWindow& window = open(*program, converted().Presentation);
    for (auto _ : state) {
        if (window.View().CurrentSlide() == window.View().SlidesCount()) {
            state.PauseTiming();
            window.View().GoToSlide(1);
            window.View().Pages().WaitForRenderedAhead();
            state.ResumeTiming();
        }
        window.View().Next();
    }
    program->Quit();
}
BENCHMARK(BM_NextInQuickSuccession)->Unit(benchmark::kMillisecond)->UseRealTime();

// For information: one conversion of a small .odp by LibreOffice, its profile already made.
void BM_ConvertAnOdp(benchmark::State& state) {
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
        state.SkipWithError("LibreOffice (soffice) is not installed");
        return;
    }
    QTemporaryDir dir;
    if (!MakeOdp(dir.path(), QStringLiteral("one"), {QStringLiteral("#ff0000")}, dir.path())) {
        state.SkipWithError("LibreOffice could not make the presentation");
        return;
    }
    const QString odp = dir.filePath(QStringLiteral("one.odp"));
    TPresentationApp::Settings().CacheFolder = dir.filePath(QStringLiteral("cache"));
    const std::shared_ptr<TPresentationApp> program = TPresentationApp::Connect();
    program->PdfFor(odp); // makes the converter's profile
    const TSlideCache cache(TPresentationApp::Settings().CacheFolder);
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(cache.PdfPath(TSlideCache::KeyOf(odp)));
        state.ResumeTiming();
        program->PdfFor(odp);
    }
    program->Quit();
}
BENCHMARK(BM_ConvertAnOdp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // Always one offscreen screen of the display's size, whatever the caller's environment says, so the
    // show window really is 1920 x 1080 and the figures compare from run to run.
    QTemporaryDir screens;
    QFile config(screens.filePath(QStringLiteral("screen.json")));
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(R"({"screens":[{"name":"0-display","x":0,"y":0,"width":1920,"height":1080}]})") < 0)
        qFatal("cannot write the screen configuration");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toUtf8());
    return RunWidgetBenchmarks(argc, argv);
}
