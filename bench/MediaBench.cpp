// Live video in the real windows: from "Play" to the first frame on the display for a video already
// previewed and handed on, and the longest time the operator's window is held up while videos load and play.
#include "app/Startup.h"
#include "app/TMainForm.h"
#include "bench/BenchMain.h"
#include "bench/BenchProgram.h"
#include "bench/StallWatch.h"
#include "media/TLiveMedia.h"
#include "media/TLiveVideoPage.h"
#include "platform/TMediaPlayer.h"
#include "platform/TVideoSurface.h"
#include "presentation/TDisplayScreen.h"
#include "presentation/TPreviewColumn.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/TScheduleList.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

// Waits the way the program's own event loop does: asleep between the events, looking at the condition
// every few milliseconds, so the players and the video surface get the processor as they would in use.
template <typename Condition> bool waitFor(Condition condition, int timeoutMs = 15000) {
    if (condition())
        return true;
    QElapsedTimer timer;
    timer.start();
    QEventLoop loop;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (condition() || timer.elapsed() > timeoutMs)
            loop.quit();
    });
    look.start();
    loop.exec();
    return condition();
}

// A figure of this process's memory from /proc/self/status, in MB: VmRSS now, VmHWM at its highest.
double ResidentMb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

struct Program {
    Program() {
        QDir(dir.path()).mkpath(QStringLiteral("Video"));
        QProcess ffmpeg;
        // Thirty seconds of 720p H.264 with a sound track, as a service video might be.
        ffmpeg.start(
            QStringLiteral("ffmpeg"),
            QStringLiteral("-y -loglevel error -f lavfi -i testsrc=duration=30:size=1280x720:rate=30 "
                           "-f lavfi -i sine=duration=30 -c:v libx264 -preset veryfast -pix_fmt yuv420p "
                           "-c:a aac -shortest")
                    .split(u' ')
                << dir.filePath(QStringLiteral("Video/clip.mp4")));
        if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
            qFatal("ffmpeg could not make the clip");
        display = DisplayScreen->WindowsMediaPlayer1;
        page = MainForm->LiveMedia->VideoPage;
        // As the program does from its start: the media system starts when the schedule first gets a video,
        // and the players are made then. Measured from that moment until the last player is made.
        PrepareMediaWhenNeeded();
        QApplication::processEvents();
        const QList<TMediaPlayer*> players{MainForm->Preview->WindowsMediaPlayer2,
                                           MainForm->Preview->WindowsMediaPlayer1, display};
        StallWatch watch;
        MainForm->ScheduleList->SetEntries(
            {ScheduleEntry::MakeVideoEntry(QStringLiteral("clip.mp4"), dir.path())});
        waitFor([&] {
            return std::all_of(players.begin(), players.end(),
                               [](TMediaPlayer* p) { return p->HasPlayer(); });
        });
        mediaStartStallMs = watch.Longest();
        residentBeforeMb = ResidentMb("VmRSS");
    }

    TVideoSurface* Surface() { return display->findChild<TVideoSurface*>(QStringLiteral("Video")); }
    // Where the last picture the display's player delivered stands in its video, in seconds.
    double LastFrameAt() {
        const QVideoFrame frame = display->VideoSink()->videoFrame();
        return frame.isValid() ? frame.startTime() / 1e6 : -1;
    }
    // Previews the video, plays it there to 5 s and hands it on, as the operator does.
    void PreviewAndHandOn() {
        MainForm->ScheduleList->ListBox1->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        MainForm->Preview->ListBox1DblClick(MainForm->ScheduleList->ListBox1);
        TMediaPlayer* preview = MainForm->Preview->WindowsMediaPlayer2;
        waitFor([&] { return preview->IsReady(); });
        preview->controls.play();
        waitFor([&] { return preview->controls.currentPosition() >= 5.0; });
        MainForm->Preview->Panel6DblClick();
    }
    // From "Play" to the first frame the display's player delivers.
    void PlayToFirstFrame() {
        bool framed = false;
        auto c = QObject::connect(display->VideoSink(), &QVideoSink::videoFrameChanged, display,
                                  [&](const QVideoFrame& frame) { framed = framed || frame.isValid(); });
        page->PlayBtnClick();
        waitFor([&] { return framed; });
        QObject::disconnect(c);
    }

    BenchProgram program;
    const QTemporaryDir& dir = program.Folder;
    TMediaPlayer* display = nullptr;
    TLiveVideoPage* page = nullptr;
    qint64 mediaStartStallMs = 0; // from the first video put in the schedule until the players were made
    double residentBeforeMb = 0;  // once the players are made, before any video played
};

Program& program() {
    static Program made;
    return made;
}

// The whole road of a video, with the longest hold-up of the operator's window reported as a counter: over
// all rounds, in the first (the first video of the session) and while the players were made for the first
// video in the schedule.
void BM_WindowWhileVideosLoadAndPlay(benchmark::State& state) {
    Program& p = program();
    qint64 longest = 0;
    qint64 first = -1;
    double framesPerSecond = 0;
    for (auto _ : state) {
        StallWatch watch;
        p.PreviewAndHandOn();
        p.PlayToFirstFrame();
        QElapsedTimer playing;
        playing.start();
        const qint64 framesBefore = p.Surface()->FramesShown();
        waitFor([&] { return playing.elapsed() > 2000; });
        framesPerSecond = (p.Surface()->FramesShown() - framesBefore) * 1000.0 / playing.elapsed();
        p.page->PauseBtnClick();
        p.page->ResumeBtnClick();
        p.page->PauseBtnClick();
        p.page->StopBtnClick();
        QApplication::processEvents();
        longest = std::max(longest, watch.Longest());
        if (first < 0)
            first = watch.Longest();
    }
    state.counters["longest_stall_ms"] = static_cast<double>(longest);
    state.counters["first_video_stall_ms"] = static_cast<double>(first);
    state.counters["media_start_stall_ms"] = static_cast<double>(p.mediaStartStallMs);
    // Of the 30 a second in the video, how many the display drew (in the last round).
    state.counters["display_frames_per_s"] = framesPerSecond;
    // Memory before the first video, after the last round (the video stopped) and at its highest.
    state.counters["resident_before_mb"] = p.residentBeforeMb;
    state.counters["resident_after_mb"] = ResidentMb("VmRSS");
    state.counters["resident_peak_mb"] = ResidentMb("VmHWM");
}
BENCHMARK(BM_WindowWhileVideosLoadAndPlay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PlayToFirstFrameOfAPreviewedVideo(benchmark::State& state) {
    Program& p = program();
    for (auto _ : state) {
        state.PauseTiming();
        p.PreviewAndHandOn();
        // The display's player has loaded the handed-on video and decoded the picture it starts from by the
        // time the operator presses "Play".
        waitFor([&] { return p.display->IsReady() && p.LastFrameAt() >= 4.9; });
        state.ResumeTiming();
        p.PlayToFirstFrame();
        state.PauseTiming();
        p.page->StopBtnClick();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlayToFirstFrameOfAPreviewedVideo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
