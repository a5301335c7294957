// Speed of bringing a library in and out, and of the words search as the operator types: importing
// 10,000 OpenLyrics files into a 10,000-song library, exporting 10,000 songs, one keystroke of the words
// search over 100,000 songs (search and list filled), and making the words index of a library.
#include "app/TSongListPanel.h"
#include "bench/BenchMain.h"
#include "data/ConnectionConfig.h"
#include "data/SongWordsIndex.h"
#include "data/TConnection.h"
#include "data/TDM1.h"
#include "interchange/OpenLyricsWriter.h"
#include "interchange/SongExport.h"
#include "interchange/SongImport.h"
#include "tools/LibraryCreator.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <sys/resource.h>

namespace {

// Songs with a vocabulary as a hymn book has it: a few thousand words, some far more common than others,
// some with accents; about 1.5 KB of words in four sections each. The same every time.
std::vector<Song> makeSongs(int first, int count) {
    // The fixed seed makes every call draw the same sequence; songs below first still draw their
    // verses, which are thrown away, but their titles and authors are never drawn.
    std::mt19937 random(11);
    const char* syllables[] = {"ka", "lo", "mi",  "ra", "se", "ño", "tu", "ve", "an", "gré", "do", "li",
                               "na", "pe", "sor", "ta", "el", "mu", "ri", "zo", "bé", "ha",  "jo", "qu"};
    std::vector<QString> vocabulary;
    for (int i = 0; i < 4000; ++i) {
        QString word;
        // Each word joins one to three of the 24 syllables, so the 4,000 words may repeat.
        const int length = 1 + int(random() % 3);
        for (int s = 0; s < length; ++s)
            word += QString::fromUtf8(syllables[random() % 24]);
        vocabulary.push_back(word);
    }
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    const auto phrase = [&](int n) {
        QStringList words;
        for (int i = 0; i < n; ++i) {
            const double u = uniform(random);
            // Cubing u pulls the index toward the front: u = 0.5 gives 0.125 × 3999, index 499,
            // while u = 0.9 gives index 2915.
            words << vocabulary[size_t(double(vocabulary.size() - 1) * u * u * u)]; // common words first
        }
        return words.join(u' ');
    };
    std::vector<Song> songs;
    for (int i = 0; i < first + count; ++i) {
        QString verses;
        for (int section = 1; section <= 4; ++section) {
            // Four sections of six seven-word lines, each section followed by a blank line;
            // trimmed drops the final newlines.
            verses += (section == 2 ? QStringLiteral("CHORUS\n") : QStringLiteral("VERSE %1\n").arg(section));
            for (int line = 0; line < 6; ++line)
                verses += phrase(7) + u'\n';
            verses += u'\n';
        }
        if (i < first)
            continue;
        // The index after the title keeps every title distinct.
        songs.push_back({phrase(3) + QStringLiteral(" %1").arg(i), QStringLiteral("CCLI Song # %1").arg(i),
                         phrase(2), QString(), QStringLiteral("Public Domain"), verses.trimmed(), QString()});
    }
    return songs;
}

long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes and is the highest resident size of the whole process,
    // fixtures included.
    return usage.ru_maxrss / 1024;
}

// A 10,000-song library (with its words index, as a new library has it), and 10,000 OpenLyrics files of
// other songs.
struct ImportFixture {
    // Writes the template library from songs 0 to 9,999, then one OpenLyrics file for each of
    // songs 10,000 to 19,999.
    ImportFixture() {
        LibraryCreator::WriteSongDatabase(Template(), makeSongs(0, 10000),
                                          LibraryCreator::DefaultSettings(dir.path()));
        QDir().mkpath(Files());
        for (const Song& song : makeSongs(10000, 10000)) {
            // mid(12) strips the 12-character "CCLI Song # " prefix, so the song labelled with
            // number 10042 goes to 10042.xml.
            QFile file(Files() + QStringLiteral("/%1.xml").arg(song.Label.mid(12)));
            file.open(QIODevice::WriteOnly);
            file.write(OpenLyricsWriter::Document(song));
        }
    }
    QString Template() const { return dir.filePath(QStringLiteral("template.db")); }
    QString Files() const { return dir.filePath(QStringLiteral("files")); }
    QTemporaryDir dir;
};

void BM_Import10kOpenLyricsInto10k(benchmark::State& state) {
    // Static, so built once for this benchmark; the export benchmark has its own static fixture
    // with its own directory.
    static ImportFixture fixture;
    const QString library = fixture.dir.filePath(QStringLiteral("songs.db"));
    int imported = 0;
    qint64 readingMs = 0;
    qint64 writingMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The -wal and -shm side files go too, so none left from the last round meets the fresh
        // copy; QFile::copy also will not overwrite an existing file.
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(library + suffix);
        QFile::copy(fixture.Template(), library);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        qint64 writingStarted = -1;
        const SongImport::Result result = SongImport::Run(
            library, {fixture.Files()}, {}, [&](SongImport::Stage stage, int, int, const QString&) {
                // Only the first Writing report is taken: time before it counts as reading, the
                // rest as writing.
                if (stage == SongImport::Stage::Writing && writingStarted < 0)
                    writingStarted = clock.elapsed();
                return true;
            });
        readingMs += writingStarted;
        writingMs += clock.elapsed() - writingStarted;
        imported += result.Imported;
        if (result.Imported != 10000 || !result.Failures.empty())
            state.SkipWithError("the import did not take every file");
    }
    state.SetItemsProcessed(imported);
    state.counters["peak_MB"] = double(peakMegabytes());
    // kAvgIterations divides the sums by the three iterations, giving milliseconds per import.
    state.counters["reading_ms"] = benchmark::Counter(double(readingMs), benchmark::Counter::kAvgIterations);
    state.counters["writing_ms"] = benchmark::Counter(double(writingMs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Import10kOpenLyricsInto10k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Export10k(benchmark::State& state) {
    static ImportFixture fixture;
    int exported = 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new folder each round, so every export writes into an empty one; naming and removal
        // stay outside the timing.
        const QString folder = fixture.dir.filePath(QStringLiteral("out%1").arg(++run));
        state.ResumeTiming();
        // Exports the template library, which the import benchmark copies but never writes to.
        exported += SongExport::Run(fixture.Template(), folder).Exported;
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(exported);
}
BENCHMARK(BM_Export10k)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 100,000-song library open in the data module, the song list panel over it with "Words" checked.
struct SearchFixture {
    SearchFixture() {
        const QString file = dir.filePath(QStringLiteral("songs.db"));
        songs = makeSongs(0, 100000);
        LibraryCreator::WriteSongDatabase(file, songs, LibraryCreator::DefaultSettings(dir.path()));
        {
            // As a library from before the index: the first opening makes it.
            TConnection connection(QStringLiteral("bench-drop"));
            connection.SetConnectionString(ConnectionConfig::ConnectionStringFor(file));
            connection.Open();
            // With both tables gone, DataModuleCreate below has to make them again, and
            // firstOpenMs times that.
            for (const char* statement : {"DROP TABLE SongWords", "DROP TABLE SongTitles"})
                connection.Execute(QString::fromLatin1(statement));
        }
        QElapsedTimer clock;
        clock.start();
        const QString cs = ConnectionConfig::ConnectionStringFor(file);
        dm = std::make_unique<TDM1>([cs] { return cs; });
        dm->DataModuleCreate(); // makes the index
        firstOpenMs = clock.elapsed();
        panel.SetDataModule(dm.get());
        panel.resize(400, 700);
        panel.show();
        panel.WordsCheck->setChecked(true);
        QApplication::processEvents();
    }
    QTemporaryDir dir;
    std::vector<Song> songs;
    std::unique_ptr<TDM1> dm;
    TSongListPanel panel;
    qint64 firstOpenMs = 0;
};

// What the operator types: a line they remember, letter by letter.
QStringList keystrokes(const SearchFixture& fixture) {
    QStringList typed;
    for (const int song : {54321, 777, 99000})
        typed << fixture.songs[size_t(song)].Verses.split(u'\n').value(3).section(u' ', 0, 2);
    QStringList keystrokes;
    for (const QString& text : typed)
        for (int length = 1; length <= text.size(); ++length)
            keystrokes << text.left(length);
    return keystrokes;
}

// The search alone, without the list.
void BM_WordsSearchQuery100k(benchmark::State& state) {
    SearchFixture& fixture = BenchFixture<SearchFixture>();
    const QStringList typed = keystrokes(fixture);
    int i = 0;
    qint64 slowestNs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(fixture.dm->FindWords(typed[i++ % typed.size()]));
        // The slowest single search, reported beside the mean that the benchmark library gives.
        slowestNs = std::max(slowestNs, clock.nsecsElapsed());
    }
    state.counters["slowest_ms"] = double(slowestNs) / 1e6;
}
BENCHMARK(BM_WordsSearchQuery100k)->Unit(benchmark::kMillisecond);

// Each keystroke searches and fills the list.
void BM_WordsSearchKeystroke100k(benchmark::State& state) {
    SearchFixture& fixture = BenchFixture<SearchFixture>();
    // Qualified because inside its own initializer the bare name would already mean this local
    // list.
    const QStringList keystrokes = ::keystrokes(fixture);
    qint64 slowestNs = 0;
    QString slowest;
    size_t rows = 0;
    int i = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const QString& text = keystrokes[i++ % keystrokes.size()];
        fixture.panel.DBSearch->setText(text);
        // setText does not emit textEdited, which Qt sends only for user edits, so the handler is
        // called directly.
        fixture.panel.DBSearchTextEdited();
        if (clock.nsecsElapsed() > slowestNs) {
            slowestNs = clock.nsecsElapsed();
            slowest = text;
        }
        // Summed over rounds; the kAvgIterations counter below turns it into rows per keystroke.
        rows += size_t(fixture.panel.WordsList->count());
    }
    state.SetLabel(QStringLiteral("slowest after \"%1\"").arg(slowest).toStdString());
    state.counters["slowest_ms"] = double(slowestNs) / 1e6;
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
    // The time of the fixture's first opening, index build included, reported with these results.
    state.counters["first_open_with_index_build_ms"] = double(fixture.firstOpenMs);
}
BENCHMARK(BM_WordsSearchKeystroke100k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
