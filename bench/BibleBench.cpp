// Speed of the verse selection on a Bible database of the whole Bible (31,102 verses): opening it and
// listing its books, choosing a book, choosing a chapter. Measured on the demo layout (with an index on
// the verses) and on a database without any index; and on a Bible of a million verses without an index,
// where every chapter lookup would read the whole file.
// Whole Bibles brought in: the King James Version imported from its SWORD module and from an OSIS file of
// the same Bible; a typed reference to a filled passage; a words search over the whole Bible.
#include "bench/BenchMain.h"
#include "bible/TSelectVerse.h"
#include "bible/VerseSearch.h"
#include "bibleimport/BibleImport.h"
#include "bibleimport/OsisMarkup.h"
#include "data/TDM1.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

namespace {

// One book of the synthetic Bible: its name and how many chapters it has.
struct BookShape {
    const char* Name;
    int Chapters;
};

// The 66 books with their chapter counts (1,189 chapters).
const BookShape Books[] = {{"Genesis", 50},
                           {"Exodus", 40},
                           {"Leviticus", 27},
                           {"Numbers", 36},
                           {"Deuteronomy", 34},
                           {"Joshua", 24},
                           {"Judges", 21},
                           {"Ruth", 4},
                           {"1 Samuel", 31},
                           {"2 Samuel", 24},
                           {"1 Kings", 22},
                           {"2 Kings", 25},
                           {"1 Chronicles", 29},
                           {"2 Chronicles", 36},
                           {"Ezra", 10},
                           {"Nehemiah", 13},
                           {"Esther", 10},
                           {"Job", 42},
                           {"Psalms", 150},
                           {"Proverbs", 31},
                           {"Ecclesiastes", 12},
                           {"Song of Solomon", 8},
                           {"Isaiah", 66},
                           {"Jeremiah", 52},
                           {"Lamentations", 5},
                           {"Ezekiel", 48},
                           {"Daniel", 12},
                           {"Hosea", 14},
                           {"Joel", 3},
                           {"Amos", 9},
                           {"Obadiah", 1},
                           {"Jonah", 4},
                           {"Micah", 7},
                           {"Nahum", 3},
                           {"Habakkuk", 3},
                           {"Zephaniah", 3},
                           {"Haggai", 2},
                           {"Zechariah", 14},
                           {"Malachi", 4},
                           {"Matthew", 28},
                           {"Mark", 16},
                           {"Luke", 24},
                           {"John", 21},
                           {"Acts", 28},
                           {"Romans", 16},
                           {"1 Corinthians", 16},
                           {"2 Corinthians", 13},
                           {"Galatians", 6},
                           {"Ephesians", 6},
                           {"Philippians", 4},
                           {"Colossians", 4},
                           {"1 Thessalonians", 5},
                           {"2 Thessalonians", 3},
                           {"1 Timothy", 6},
                           {"2 Timothy", 4},
                           {"Titus", 3},
                           {"Philemon", 1},
                           {"Hebrews", 13},
                           {"James", 5},
                           {"1 Peter", 5},
                           {"2 Peter", 3},
                           {"1 John", 5},
                           {"2 John", 1},
                           {"3 John", 1},
                           {"Jude", 1},
                           {"Revelation", 22}};

// Psalms' id, the book's 1-based place in Books, since ids are handed out in table order while the
// Bible is built.
constexpr int PsalmsId = 19;
// The chapter number within Psalms that gets its own verse count.
constexpr int LongestChapter = 119; // 176 verses

// 26 verses a chapter, one more in the first 38 chapters, and 176 in Psalm 119: 31,102 verses.
int versesIn(int bookId, int chapter, int chapterIndex) {
    // chapterIndex counts chapters across the whole Bible from 0, so only the first 38 get 27
    // verses. The sums work out as 38 × 27 + 1,150 × 26 + 176 = 31,102. Psalm 119 comes well past
    // index 38, so its case never overlaps the first 38.
    if (bookId == PsalmsId && chapter == LongestChapter)
        return 176;
    return chapterIndex < 38 ? 27 : 26;
}

// A million verses: 40 books of 250 chapters of 100 verses.
constexpr int MillionBooks = 40;
// 40 × 250 × 100 gives 1,000,000 verses.
constexpr int MillionChapters = 250;
constexpr int MillionVerses = 100;

enum class Size { WholeBible, Million };

struct BenchBible {
    // Writes a SQLite Bible in its own temporary folder, with tables Bible, Book and Verse, and
    // builds the index only when asked. The connection name is made from both arguments, so
    // building two Bibles never reuses one connection.
    BenchBible(bool indexed, Size size) : File(Dir.filePath(QStringLiteral("bible.db"))) {
        const QString name = QStringLiteral("bench-bible-%1-%2").arg(indexed).arg(int(size));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(File);
            if (!db.open())
                throw std::runtime_error(db.lastError().text().toStdString());
            QSqlQuery q(db);
            // Any failing statement throws with SQLite's error text, which ends the benchmark run
            // rather than measuring a broken file.
            const auto exec = [&q](const QString& sql) {
                if (!q.exec(sql))
                    throw std::runtime_error(q.lastError().text().toStdString());
            };
            // Every insert runs inside one transaction, committed once at the end.
            exec(QStringLiteral("BEGIN"));
            exec(QStringLiteral("CREATE TABLE Bible (BibleID INTEGER PRIMARY KEY, Description TEXT)"));
            exec(QStringLiteral("INSERT INTO Bible VALUES (1, 'Benchmark Version')"));
            exec(QStringLiteral("CREATE TABLE Book (BookID INTEGER PRIMARY KEY, Description TEXT)"));
            exec(QStringLiteral("CREATE TABLE Verse (Bible INTEGER, Book INTEGER, Chapter INTEGER, Verse "
                                "INTEGER, Content TEXT)"));
            if (indexed)
                exec(QStringLiteral("CREATE INDEX VerseByChapter ON Verse (Book, Chapter, Verse)"));
            QSqlQuery book(db);
            book.prepare(QStringLiteral("INSERT INTO Book VALUES (?, ?)"));
            QSqlQuery verse(db);
            // Every verse belongs to Bible 1, the only row inserted into Bible.
            verse.prepare(QStringLiteral("INSERT INTO Verse VALUES (1, ?, ?, ?, ?)"));
            const auto addBook = [&](int bookId, const QString& bookName) {
                book.addBindValue(bookId);
                book.addBindValue(bookName);
                if (!book.exec())
                    throw std::runtime_error(book.lastError().text().toStdString());
            };
            const auto addVerse = [&](int bookId, const QString& bookName, int chapter, int number) {
                verse.addBindValue(bookId);
                verse.addBindValue(chapter);
                verse.addBindValue(number);
                // Each verse's text starts with its own reference, so no two verses are alike.
                verse.addBindValue(QStringLiteral("%1 %2:%3 And it came to pass in those days, that the "
                                                  "words of this verse were read aloud to all the people.")
                                       .arg(bookName)
                                       .arg(chapter)
                                       .arg(number));
                if (!verse.exec())
                    throw std::runtime_error(verse.lastError().text().toStdString());
                // Counts each inserted verse for the check after the build.
                ++Verses;
            };
            if (size == Size::WholeBible) {
                int bookId = 0;
                int chapterIndex = 0;
                for (const BookShape& shape : Books) {
                    const QString bookName = QString::fromLatin1(shape.Name);
                    addBook(++bookId, bookName);
                    // chapterIndex advances with every chapter and is never reset between books,
                    // as versesIn needs.
                    for (int chapter = 1; chapter <= shape.Chapters; ++chapter, ++chapterIndex)
                        for (int number = 1; number <= versesIn(bookId, chapter, chapterIndex); ++number)
                            addVerse(bookId, bookName, chapter, number);
                }
            } else {
                for (int bookId = 1; bookId <= MillionBooks; ++bookId) {
                    const QString bookName = QStringLiteral("Book %1").arg(bookId);
                    addBook(bookId, bookName);
                    for (int chapter = 1; chapter <= MillionChapters; ++chapter)
                        for (int number = 1; number <= MillionVerses; ++number)
                            addVerse(bookId, bookName, chapter, number);
                }
            }
            exec(QStringLiteral("COMMIT"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        // Confirms the build produced exactly 31,102 or 1,000,000 verses; otherwise the benchmarks
        // would measure a different shape.
        if (Verses != (size == Size::WholeBible ? 31102 : MillionBooks * MillionChapters * MillionVerses))
            throw std::runtime_error("the benchmark Bible does not have the verses it should");
    }
    // Dir must stay declared before File: the constructor's initialiser reads Dir.filePath, and
    // members are built in declaration order.
    QTemporaryDir Dir;
    QString File;
    int Verses = 0;
};

// Builds each kind of Bible once, at its first request, and keeps it for the whole run. The
// building time therefore falls outside every measured loop, and the benchmarks share the file.
const BenchBible& bible(bool indexed, Size size = Size::WholeBible) {
    static std::map<std::pair<bool, Size>, std::unique_ptr<BenchBible>> made;
    auto& slot = made[{indexed, size}];
    if (!slot)
        slot = std::make_unique<BenchBible>(indexed, size);
    return *slot;
}

// The window on screen; every measured step includes the repaint it causes.
struct Window {
    // The first show and paint happen here, before any measurement.
    Window() {
        Verses.show();
        QApplication::processEvents();
    }
    TDM1 Dm{[] { return QString(); }};
    // Dm is declared first, so it is built before the window that is given its address and
    // destroyed after it.
    TSelectVerse Verses{&Dm};
};

// Blocking the list's signals keeps the selection change from running the window's handler; the
// benchmarks call the handler themselves. The text must match an item exactly.
void select(QListWidget* list, const QString& text) {
    const QSignalBlocker quiet(list);
    list->setCurrentItem(list->findItems(text, Qt::MatchExactly).first());
}

// range(0) is 1 for the indexed file and 0 for the one without an index. Each iteration reopens
// the file, lists its books and repaints.
void BM_OpenAndListBooks(benchmark::State& state) {
    const BenchBible& file = bible(state.range(0) != 0);
    Window window;
    for (auto _ : state) {
        window.Dm.SetupBible(file.File);
        window.Verses.SetupDisplay();
        QApplication::processEvents();
    }
    // Checked after the loop, so a wrong book list marks the result as failed instead of reporting
    // a time.
    if (window.Verses.ListBox1->count() != 66)
        state.SkipWithError("the book list is wrong");
}
BENCHMARK(BM_OpenAndListBooks)->ArgName("indexed")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Choosing Psalms: counting its 150 chapters over its 2,461 rows and listing them.
void BM_ChooseBook(benchmark::State& state) {
    const BenchBible& file = bible(state.range(0) != 0);
    Window window;
    window.Dm.SetupBible(file.File);
    window.Verses.SetupDisplay();
    // The book is selected once; each iteration then reruns only the book handler and its repaint.
    select(window.Verses.ListBox1, QStringLiteral("Psalms"));
    for (auto _ : state) {
        window.Verses.ListBox1Click();
        QApplication::processEvents();
    }
    if (window.Verses.ListBox2->count() != 150)
        state.SkipWithError("the chapter list is wrong");
}
BENCHMARK(BM_ChooseBook)->ArgName("indexed")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Choosing the longest chapter, Psalm 119 with 176 verses: finding and showing its verses.
void BM_ChooseChapter(benchmark::State& state) {
    const BenchBible& file = bible(state.range(0) != 0);
    Window window;
    window.Dm.SetupBible(file.File);
    window.Verses.SetupDisplay();
    select(window.Verses.ListBox1, QStringLiteral("Psalms"));
    window.Verses.ListBox1Click();
    // The chapter list's items are the chapter numbers as text, so "119" picks Psalm 119.
    select(window.Verses.ListBox2, QString::number(LongestChapter));
    for (auto _ : state) {
        window.Verses.ListBox2Click();
        QApplication::processEvents();
    }
    // Expects one text block for each of the chapter's 176 verses.
    if (window.Verses.Memo1->blockCount() != 176)
        state.SkipWithError("the verse list is wrong");
}
BENCHMARK(BM_ChooseChapter)->ArgName("indexed")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A Bible of a million verses without an index: opening it, choosing a book (250 chapters) and choosing
// a chapter (100 verses).
void BM_OpenMillionVerses(benchmark::State& state) {
    // The million-verse file is built only at its first use here. Iterations(3) runs the opening
    // exactly three times.
    const BenchBible& file = bible(false, Size::Million);
    Window window;
    for (auto _ : state) {
        window.Dm.SetupBible(file.File);
        window.Verses.SetupDisplay();
        QApplication::processEvents();
    }
    if (window.Verses.ListBox1->count() != MillionBooks)
        state.SkipWithError("the book list is wrong");
}
BENCHMARK(BM_OpenMillionVerses)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ChooseBookMillionVerses(benchmark::State& state) {
    const BenchBible& file = bible(false, Size::Million);
    Window window;
    window.Dm.SetupBible(file.File);
    window.Verses.SetupDisplay();
    // "Book 37" follows the names the million-verse build gives its books.
    select(window.Verses.ListBox1, QStringLiteral("Book 37"));
    for (auto _ : state) {
        window.Verses.ListBox1Click();
        QApplication::processEvents();
    }
    if (window.Verses.ListBox2->count() != MillionChapters)
        state.SkipWithError("the chapter list is wrong");
}
BENCHMARK(BM_ChooseBookMillionVerses)->Unit(benchmark::kMillisecond);

void BM_ChooseChapterMillionVerses(benchmark::State& state) {
    const BenchBible& file = bible(false, Size::Million);
    Window window;
    window.Dm.SetupBible(file.File);
    window.Verses.SetupDisplay();
    select(window.Verses.ListBox1, QStringLiteral("Book 37"));
    window.Verses.ListBox1Click();
    // Any of the 250 chapters has 100 verses; chapter 123 is picked here.
    select(window.Verses.ListBox2, QStringLiteral("123"));
    for (auto _ : state) {
        window.Verses.ListBox2Click();
        QApplication::processEvents();
    }
    if (window.Verses.Memo1->blockCount() != MillionVerses)
        state.SkipWithError("the verse list is wrong");
}
BENCHMARK(BM_ChooseChapterMillionVerses)->Unit(benchmark::kMillisecond);

// The SWORD module looked for; the OSIS writer below opens the same name.
const QString KjvModule = QStringLiteral("engKJV2006eb");

// Looks through the Bible modules the SWORD library reports for this exact name.
bool kjvInstalled() {
    for (const SwordLibrary::Module& module : SwordLibrary().BibleModules())
        if (module.Name == KjvModule)
            return true;
    return false;
}

// The whole King James Version: its Bible database, imported once, and an OSIS file of it written from the
// module's own markup (Strong's numbers, notes, headings and all).
struct KjvFiles {
    // When the module is missing, Database and Osis stay empty, and the benchmarks test that to
    // skip themselves.
    KjvFiles() {
        if (!kjvInstalled())
            return;
        // Imports into this object's own temporary folder, which lives as long as the object.
        Database =
            BibleImport::Import({KjvModule, Dir.path(), QStringLiteral("KJV.db"), true}, SwordLibrary()).File;
        Osis = Dir.filePath(QStringLiteral("kjv.osis.xml"));
        QFile out(Osis);
        if (!out.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the OSIS file");
        out.write(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osis><osisText osisIDWork=\"KJV\" xml:lang=\"en\">"
            "<header><work osisWork=\"KJV\"><title>King James Version</title></work></header>\n");
        sword::SWMgr manager;
        sword::SWModule* module = manager.getModule("engKJV2006eb");
        std::unique_ptr<sword::VerseKey> key(static_cast<sword::VerseKey*>(module->createKey()));
        // Intro entries are left out, so only real verses are written.
        key->setIntros(false);
        for (char testament = 1; testament <= 2; ++testament) {
            key->setTestament(testament);
            for (int book = 1; book <= key->getBookMax(); ++book) {
                key->setTestament(testament);
                key->setBook(char(book));
                const QByteArray osisBook = key->getOSISBookName();
                out.write("<div type=\"book\" osisID=\"" + osisBook + "\">\n");
                for (int chapter = 1; chapter <= key->getChapterMax(); ++chapter) {
                    key->setChapter(chapter);
                    key->setVerse(1);
                    for (int verse = 1; verse <= key->getVerseMax(); ++verse) {
                        key->setVerse(verse);
                        module->setKey(*key);
                        // Each verse becomes a verse element whose osisID is the book's OSIS name,
                        // the chapter and the verse, joined by dots.
                        out.write(QStringLiteral("<verse osisID=\"%1.%2.%3\">")
                                      .arg(QString::fromLatin1(osisBook))
                                      .arg(chapter)
                                      .arg(verse)
                                      .toUtf8());
                        // A verse whose markup does not stand on its own goes in as its text.
                        const QString raw = QString::fromUtf8(module->getRawEntry());
                        if (OsisFragmentText(raw))
                            out.write(raw.toUtf8());
                        else
                            out.write(MarkupRemoved(raw).toHtmlEscaped().toUtf8());
                        out.write("</verse>\n");
                    }
                }
                out.write("</div>\n");
            }
        }
        out.write("</osisText></osis>\n");
    }
    QTemporaryDir Dir;
    QString Database, Osis;
};

// Built at the first call and shared by every benchmark after it, so the import and the OSIS
// writing are never part of a measured loop.
const KjvFiles& kjv() {
    static KjvFiles files;
    return files;
}

// The whole import, as the command line and the Import Bible button run it.
void BM_ImportKjvFromSword(benchmark::State& state) {
    if (!kjvInstalled()) {
        state.SkipWithError("sword-text-kjv is not installed");
        return;
    }
    QTemporaryDir into;
    BibleImport::Result result;
    // Each iteration imports the whole module again into the same folder under the same name; only
    // the last result is checked, for 66 books and 31,102 verses.
    for (auto _ : state)
        result =
            BibleImport::Import({KjvModule, into.path(), QStringLiteral("KJV.db"), true}, SwordLibrary());
    if (result.Books != 66 || result.Verses != 31102)
        state.SkipWithError("the import is wrong");
}
BENCHMARK(BM_ImportKjvFromSword)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportKjvFromOsis(benchmark::State& state) {
    // The first call to kjv() builds the files here, before the loop; an empty Osis means the
    // module is missing.
    if (kjv().Osis.isEmpty()) {
        state.SkipWithError("sword-text-kjv is not installed");
        return;
    }
    QTemporaryDir into;
    BibleImport::Result result;
    for (auto _ : state)
        result =
            BibleImport::Import({kjv().Osis, into.path(), QStringLiteral("KJV.db"), true}, SwordLibrary());
    // The OSIS file's size in millions of bytes, reported next to the time.
    state.counters["MB"] = double(QFileInfo(kjv().Osis).size()) / 1e6;
    if (result.Books != 66 || result.Verses != 31102)
        state.SkipWithError("the import is wrong");
}
BENCHMARK(BM_ImportKjvFromOsis)->Unit(benchmark::kMillisecond)->Iterations(3);

// The imported King James Version opened in the window, as the operator opens it.
struct KjvWindow : Window {
    KjvWindow() {
        Dm.SetupBible(kjv().Database);
        Verses.SetupDisplay();
    }
};

// The benchmarks over the imported KJV skip themselves on a machine without the module.
bool haveKjvDatabase(benchmark::State& state) {
    if (!kjv().Database.isEmpty())
        return true;
    state.SkipWithError("sword-text-kjv is not installed");
    return false;
}

void BM_OpenImportedKjv(benchmark::State& state) {
    if (!haveKjvDatabase(state))
        return;
    Window window;
    for (auto _ : state) {
        window.Dm.SetupBible(kjv().Database);
        window.Verses.SetupDisplay();
        QApplication::processEvents();
    }
    if (window.Verses.ListBox1->count() != 66)
        state.SkipWithError("the book list is wrong");
}
BENCHMARK(BM_OpenImportedKjv)->Unit(benchmark::kMillisecond);

// A typed reference to the filled passage: lists moved, heading and sections written, repainted.
void BM_TypedReference(benchmark::State& state) {
    if (!haveKjvDatabase(state))
        return;
    KjvWindow window;
    const QStringList references{QStringLiteral("John 3:16-18"), QStringLiteral("1 Cor 13:4-7, 13"),
                                 QStringLiteral("Ps 23")};
    // range(0), from 0 to 2, picks one of the three references.
    const QString reference = references.at(state.range(0));
    window.Verses.ShowReference(QStringLiteral("Gen 1")); // the book's names are read at the first reference
    for (auto _ : state) {
        if (!window.Verses.ShowReference(reference))
            state.SkipWithError("the reference was refused");
        QApplication::processEvents();
    }
    // The label records what the reference field reads after the last iteration.
    state.SetLabel(window.Verses.Edit1->text().toStdString());
}
BENCHMARK(BM_TypedReference)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A words search over the whole Bible through the window, results listed; the verses are read once, at
// the first search after opening (measured alone below).
void BM_SearchWords(benchmark::State& state) {
    if (!haveKjvDatabase(state))
        return;
    KjvWindow window;
    const QStringList searches{QStringLiteral("love one another"), QStringLiteral("the"),
                               QStringLiteral("shepherd")};
    const QString words = searches.at(state.range(0));
    // This first search, outside the loop, pays for reading the verses, so the loop measures only
    // repeated searches.
    window.Verses.SearchWords(words);
    for (auto _ : state) {
        window.Verses.SearchWords(words);
        QApplication::processEvents();
    }
    state.SetLabel(window.Verses.RefStatus->text().toStdString());
}
BENCHMARK(BM_SearchWords)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SearchFindOnly(benchmark::State& state) {
    if (!haveKjvDatabase(state))
        return;
    // The verses are loaded once, outside the loop, so only Find is timed.
    const VerseSearch search = VerseSearch::Load(kjv().Database);
    int total = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(search.Find(QStringLiteral("love one another"), 200, &total));
    // The total reported is the one from the last Find.
    state.counters["found"] = total;
}
BENCHMARK(BM_SearchFindOnly)->Unit(benchmark::kMillisecond);

void BM_SearchLoadVerses(benchmark::State& state) {
    if (!haveKjvDatabase(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(VerseSearch::Load(kjv().Database).Entries().size());
}
BENCHMARK(BM_SearchLoadVerses)->Unit(benchmark::kMillisecond);

} // namespace

// Runs every registered benchmark with a QApplication, offscreen unless a platform is set.
int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
