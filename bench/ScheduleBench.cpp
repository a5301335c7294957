// Speed of schedule files and of the schedule list: saving and loading a 500-entry schedule of songs of
// about 1.5 KB each, and filling the list with it.
#include "bench/BenchMain.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/ScheduleFile.h"
#include "schedule/TScheduleList.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Builds 500 entries, each song having four sections of eight lines: sections 0 and 2 head "VERSE
// 1" and "VERSE 3", and sections 1 and 3 head "CHORUS". With western false the lines carry Greek
// and Korean text in place of the Latin line with its dash and accent.
QStringList makeSchedule(bool western) {
    QStringList entries;
    for (int i = 0; i < 500; ++i) {
        QString words;
        for (int section = 0; section < 4; ++section) {
            words +=
                section % 2 ? QStringLiteral("CHORUS\r\n") : QStringLiteral("VERSE %1\r\n").arg(section + 1);
            for (int line = 0; line < 8; ++line)
                words +=
                    western
                        ? QStringLiteral("Amazing grace, how sweet the sound \u2014 caf\u00e9\r\n")
                        : QStringLiteral(
                              "\u039a\u03cd\u03c1\u03b9\u03b5 \u03b5\u03bb\u03ad\u03b7\u03c3\u03bf\u03bd, "
                              "\uc8fc \ub2e4\uc2a4\ub9ac\uc2dc\ub124 sweet the\r\n");
        }
        // Entries 0, 50, …, 450 become audio entries, so the schedule holds 10 audio entries and
        // 490 songs.
        if (i % 50 == 0)
            entries << ScheduleEntry::MakeAudioEntry(QStringLiteral("Prelude%1.mp3").arg(i),
                                                     QStringLiteral("/srv/media"));
        else
            entries << ScheduleEntry::MakeSongEntry(
                {QString::number(i), QStringLiteral("SYSIMAGEImage3"), QStringLiteral("Song %1").arg(i),
                 words, QStringLiteral("J. Newton"), QStringLiteral("Public Domain"),
                 QStringLiteral("Licence 77")});
    }
    return entries;
}

void BM_SaveSchedule500(benchmark::State& state) {
    // Argument 0 selects the Latin text and argument 1 selects the Greek and Korean text.
    const QStringList entries = makeSchedule(state.range(0) == 0);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.sch"));
    // Every iteration overwrites the same file with the same entries, so the size read afterwards
    // holds for each write.
    for (auto _ : state)
        ScheduleFile::Write(file, entries);
    // Throughput is the iteration count times that one file size.
    state.SetBytesProcessed(state.iterations() * QFileInfo(file).size());
}
BENCHMARK(BM_SaveSchedule500)->Arg(0)->Arg(1)->ArgName("utf8")->Unit(benchmark::kMillisecond);

// The part of saving that is the program's own work, without the file system's write and flush.
void BM_EncodeSchedule500(benchmark::State& state) {
    // Argument 0 or 1 selects the text as in the save benchmark, so the two results can be
    // compared row by row.
    const QStringList entries = makeSchedule(state.range(0) == 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(ScheduleFile::Encode(entries));
}
BENCHMARK(BM_EncodeSchedule500)->Arg(0)->Arg(1)->ArgName("utf8")->Unit(benchmark::kMillisecond);

void BM_LoadSchedule500(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.sch"));
    // The file is written once before timing, so only the read is measured.
    ScheduleFile::Write(file, makeSchedule(state.range(0) == 0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ScheduleFile::Read(file));
    state.SetBytesProcessed(state.iterations() * QFileInfo(file).size());
}
BENCHMARK(BM_LoadSchedule500)->Arg(0)->Arg(1)->ArgName("utf8")->Unit(benchmark::kMillisecond);

// Load as the operator sees it: the file read and the list filled.
void BM_LoadIntoScheduleList500(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.sch"));
    ScheduleFile::Write(file, makeSchedule(true));
    TScheduleList list;
    // The list is shown at a fixed 350 × 400 size, so each round repaints just the rows that fit
    // in it.
    list.resize(350, 400);
    list.show();
    for (auto _ : state) {
        // Each round replaces all the list's entries with a fresh read of the file.
        list.SetEntries(ScheduleFile::Read(file));
        QApplication::processEvents(); // the repaint of the visible rows
    }
}
BENCHMARK(BM_LoadIntoScheduleList500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
