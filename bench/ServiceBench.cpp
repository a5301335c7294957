// Speed of the service's paperwork and interruptions, on the real windows: the song usage report over ten
// years of weekly services, what a song going live spends on recording its use, an alert put over the
// display at 1920 × 1080, and each frame of a scrolling alert.
#include "app/TMainForm.h"
#include "bench/BenchLibrary.h"
#include "bench/BenchMain.h"
#include "bench/BenchProgram.h"
#include "data/SongUsage.h"
#include "data/TConnection.h"
#include "presentation/AlertPainter.h"
#include "presentation/LiveSession.h"
#include "presentation/TAlertBand.h"
#include "presentation/TDisplayScreen.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/TScheduleList.h"
#include "tools/LibraryCreator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int SongsPerService = 10;
constexpr int Weeks = 52 * 10;

// A library of 300 songs whose usage log holds ten years of weekly services of ten songs each.
struct UsageLibrary {
    UsageLibrary() {
        const QString file = Folder.filePath(QStringLiteral("songs.db"));
        LibraryCreator::WriteSongDatabase(file, MakeBenchSongs(300),
                                          LibraryCreator::DefaultSettings(Folder.path()));
        Connection.SetConnectionString(QStringLiteral("DriverID=SQLite;Database=") + file);
        Connection.Open();
        SongUsage::EnsureTable(Connection);
        // Written in one go here; the program writes one use at a time.
        TWriteTransaction all(Connection);
        QSqlQuery insert(Connection.Database());
        insert.prepare(QStringLiteral("INSERT INTO SongUsage (UsedAt, SongKey, Name) VALUES (?, ?, ?)"));
        const QDate first = QDate::currentDate().addDays(-7 * Weeks);
        for (int week = 0; week < Weeks; ++week)
            for (int s = 0; s < SongsPerService; ++s) {
                const int song = (week * 7 + s * 13) % 300 + 1;
                insert.addBindValue(QDateTime(first.addDays(7 * week), QTime(10, s)).toString(Qt::ISODate));
                insert.addBindValue(QString::number(song));
                insert.addBindValue(QStringLiteral("Song %1").arg(song));
                insert.exec();
            }
        all.Commit();
    }
    QTemporaryDir Folder;
    TConnection Connection{QStringLiteral("UsageBench")};
};

void BM_UsageReportOverTenYears(benchmark::State& state) {
    UsageLibrary& library = BenchFixture<UsageLibrary>();
    const QDate today = QDate::currentDate();
    qsizetype lines = 0;
    for (auto _ : state)
        lines = SongUsage::Report(library.Connection, today.addYears(-11), today).size();
    state.counters["rows"] = Weeks * SongsPerService;
    state.counters["songs"] = double(lines);
}
BENCHMARK(BM_UsageReportOverTenYears)->Unit(benchmark::kMillisecond);

// What going live spends on the usage log on the user-interface thread: the use is handed to the writer.
void BM_UsageHandedOnAtGoLive(benchmark::State& state) {
    UsageLibrary& library = BenchFixture<UsageLibrary>();
    SongUsageRecorder recorder(library.Connection.ConnectionString());
    int i = 0;
    QDateTime at = QDateTime::currentDateTime();
    for (auto _ : state) {
        recorder.Record({at.addSecs(3600 * ++i), QStringLiteral("1"), QStringLiteral("Song 1"), {}, {}, {}});
        if (i % 50 == 0) {
            state.PauseTiming();
            recorder.WaitUntilWritten();
            state.ResumeTiming();
        }
    }
    recorder.WaitUntilWritten();
}
BENCHMARK(BM_UsageHandedOnAtGoLive)->Unit(benchmark::kMicrosecond)->Iterations(500);

struct Display {
    Display() {
        Song song = MakeBenchSongs(1).front();
        song.Background = QStringLiteral("SYSIMAGEImage4");
        MainForm->ScheduleList->SetEntries({ScheduleEntry::MakeSongEntry(song)});
        MainForm->ScheduleList->Select(0);
        Session->OpenSelected(true);
        Session->GoLive();
        DisplayScreen->show();
        DisplayScreen->setGeometry(0, 0, 1920, 1080);
        QApplication::processEvents();
        Session->ShowSection(0);
        DisplayScreen->repaint();
    }
    BenchProgram program;
};

// The alert's text drawn once, outlined, at the band's height on a 1080-line display.
void BM_AlertTextDrawn(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            AlertPainter::TextStrip(QStringLiteral("Parents of child 42, please come to the nursery"), 108));
}
BENCHMARK(BM_AlertTextDrawn)->Unit(benchmark::kMillisecond);

// The display painted again with nothing changed, for comparison.
void BM_DisplayRepainted(benchmark::State& state) {
    BenchFixture<Display>();
    for (auto _ : state)
        DisplayScreen->repaint();
}
BENCHMARK(BM_DisplayRepainted)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

// From the operator's "Show" to the display painted with the band over the section.
void BM_AlertShownOnTheDisplay(benchmark::State& state) {
    BenchFixture<Display>();
    for (auto _ : state) {
        Session->ShowAlert(QStringLiteral("Parents of child 42, please come to the nursery"), 0);
        DisplayScreen->repaint();
        state.PauseTiming();
        Session->ClearAlert();
        DisplayScreen->repaint();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AlertShownOnTheDisplay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

// One frame of an alert too long for the screen: the band and what lies under it painted again, on the
// user-interface thread the operator's window shares. The longest frame is reported too.
void BM_ScrollingAlertFrame(benchmark::State& state) {
    BenchFixture<Display>();
    Session->ShowAlert(
        QStringLiteral("The car with the plate AB 123 CD parked by the side door has its lights on "
                       "and its doors open: would its owner please come to the welcome desk"),
        0);
    TAlertBand* band = DisplayScreen->AlertBand;
    double longest = 0;
    QElapsedTimer frame;
    for (auto _ : state) {
        frame.start();
        band->repaint();
        longest = std::max(longest, frame.nsecsElapsed() / 1e6);
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["scrolling"] = band->Scrolling() ? 1 : 0;
    Session->ClearAlert();
}
BENCHMARK(BM_ScrollingAlertFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
