/*
 * Drives the TSelectVerse window against small Bible databases written by BibleFiles into a
 * temporary directory. The fixture builds the window over a TDM1 data module and records every
 * PassageChosen heading and passage in `added`. Show opens a Bible in the data module and shows
 * the window without blocking. OpenModally goes through the window's own blocking OpenBible
 * instead, with a zero-delay timer running the checks inside the modal loop and then clicking
 * Exit. Error and other messages the window reports land in ScriptedServices, where tests read
 * them back.
 */
#include "bible/TSelectVerse.h"
#include "controls/TSideMenuFrame.h"
#include "data/DatabaseError.h"
#include "data/TDM1.h"
#include "tests/bible/BibleFiles.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ScriptedServices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using BibleFiles::Book;
using BibleFiles::Verse;

namespace {

QStringList itemTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Both ends are included; from greater than to gives an empty list.
QStringList numbers(int from, int to) {
    QStringList texts;
    for (int i = from; i <= to; ++i)
        texts << QString::number(i);
    return texts;
}

// Clicks the list's item with the text, as the operator would.
void choose(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    // Scrolling first keeps the item's rectangle inside the viewport, so the click lands on it.
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    // An ASSERT here ends only this helper, so the calling test goes on after a failed choice.
    ASSERT_TRUE(found.first()->isSelected()) << text.toStdString();
}

class SelectVerseTest : public ::testing::Test {
protected:
    SelectVerseTest() {
        // The form's controls must exist before the signal is connected and before any test reads
        // them.
        window.FormCreate();
        QObject::connect(&window, &TSelectVerse::PassageChosen, &window,
                         [this](const QString& heading, const QString& passage) {
                             // Each emission is appended, so repeated adds show up as repeated
                             // entries.
                             added.push_back({heading, passage});
                         });
    }

    QString Write(const QString& name, const std::vector<Book>& books, const std::vector<Verse>& verses,
                  const BibleFiles::Layout& layout = {}) {
        // The file lives in the fixture's temporary directory, which is removed with the fixture.
        const QString file = FDir.filePath(name);
        BibleFiles::Write(file, books, verses, layout);
        return file;
    }
    // Opens the Bible and shows the window without a nested loop, so the test can drive it.
    void Show(const QString& file) {
        // The Bible is opened in dm first, and only then does SetupDisplay run.
        dm.SetupBible(file);
        window.SetupDisplay();
        window.show();
        // Waiting for exposure keeps the mouse and key events that follow from being sent to an
        // unmapped window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Opens the Bible through the window's own modal opening; the check runs inside, then Exit closes it.
    void OpenModally(const QString& file, const std::function<void()>& inside = {}) {
        // Set only by the timer callback, so it proves the callback ran inside OpenBible's modal
        // loop and not afterwards.
        bool ran = false;
        // A zero-delay timer fires only once an event loop turns, which here is the modal loop
        // that OpenBible enters.
        QTimer::singleShot(0, &window, [&] {
            ran = true;
            EXPECT_EQ(QApplication::activeModalWidget(), &window);
            if (inside)
                inside();
            // Clicking Exit ends the modal loop so OpenBible returns. Without it the test would
            // block.
            window.findChild<QToolButton*>(QStringLiteral("actExitButton"))->click();
        });
        window.OpenBible(file);
        EXPECT_TRUE(ran);
        EXPECT_FALSE(window.isVisible());
    }

    // Members are built in declaration order, so services exists before dm and window and is
    // destroyed after them.
    ScriptedServices services;
    // The data module takes a callback returning a string; here it always returns an empty one.
    TDM1 dm{[] { return QString(); }};
    // Declared after dm because it keeps a pointer to it.
    TSelectVerse window{&dm};
    std::vector<std::pair<QString, QString>> added;

private:
    QTemporaryDir FDir;
};

// Ruth with chapters 1 to 4, chapter 3 long enough to scroll; John with one chapter.
std::vector<Verse> RuthVerses() {
    // Ruth is book 8 with chapters 1 to 4. Chapter 3 has 40 verses so its text scrolls, and the
    // others have 3. Verse 3:16 is the short "abc", so its line can be told apart.
    std::vector<Verse> verses;
    for (int chapter = 1; chapter <= 4; ++chapter)
        for (int verse = 1; verse <= (chapter == 3 ? 40 : 3); ++verse)
            verses.push_back(
                {8, chapter, verse,
                 chapter == 3 && verse == 16
                     ? QStringLiteral("abc")
                     : QStringLiteral("Ruth %1:%2 and some more words to fill the line of the box")
                           .arg(chapter)
                           .arg(verse)});
    // A single verse gives John (book 43) a one-chapter list.
    verses.push_back({43, 1, 1, QStringLiteral("In the beginning was the Word")});
    return verses;
}
// Given with John first, yet the window lists Ruth first, so the list follows the book numbers (8
// before 43) rather than this order or the alphabet.
const std::vector<Book> RuthAndJohn = {{43, QStringLiteral("John")}, {8, QStringLiteral("Ruth")}};

} // namespace

TEST_F(SelectVerseTest, TheWindowIsLaidOutWithItsControlsAndOneExitCommand) {
    EXPECT_EQ(window.objectName(), QStringLiteral("SelectVerse"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Select Verse"));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Checks the window's fixed starting size in pixels.
    EXPECT_EQ(window.size(), QSize(897, 493));
    for (const char* name :
         {"ListBox1", "ListBox2", "Memo1", "Edit1", "Memo2", "Button3", "imgMenu", "SV", "CategoryButtons1"})
        EXPECT_NE(window.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    QStringList captions;
    for (const QLabel* label : window.findChildren<QLabel*>())
        captions << label->text();
    for (const char* caption : {"Book", "Chapter", "Verses", "Selected Verses"})
        EXPECT_TRUE(captions.contains(QLatin1String(caption))) << caption;
    EXPECT_EQ(window.Button3->text(), QStringLiteral("Add To Schedule"));
    EXPECT_EQ(window.ListBox1->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(window.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_FALSE(window.Memo1->isReadOnly());
    EXPECT_EQ(QFontInfo(window.Memo2->font()).family(), QStringLiteral("Carlito"));
    EXPECT_EQ(window.Memo2->font().pixelSize(), 15);
    // Only one command button is expected in the side frame, and it carries the Exit action.
    const QList<QToolButton*> commands = window.Frame->CategoryButtons1->findChildren<QToolButton*>();
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands.first()->defaultAction()->text(), QStringLiteral("&Exit"));
}

TEST_F(SelectVerseTest, ChoosingABookAndAChapterShowsTheVersesFromTheFirstAndTheHeading) {
    Show(Write(QStringLiteral("ruth.db"), RuthAndJohn, RuthVerses()));
    // The book list starts with nothing selected, so no chapter list is filled yet.
    EXPECT_EQ(itemTexts(window.ListBox1), (QStringList{QStringLiteral("Ruth"), QStringLiteral("John")}));
    EXPECT_TRUE(window.ListBox1->selectedItems().isEmpty());

    choose(window.ListBox1, QStringLiteral("Ruth"));
    EXPECT_EQ(itemTexts(window.ListBox2), numbers(1, 4));
    choose(window.ListBox2, QStringLiteral("3"));
    const QStringList lines = window.Memo1->toPlainText().split(u'\n');
    // One line per verse of Ruth 3, the text being split on newlines.
    ASSERT_EQ(lines.size(), 40);
    EXPECT_EQ(lines[0], QStringLiteral("1. Ruth 3:1 and some more words to fill the line of the box"));
    EXPECT_EQ(lines[15], QStringLiteral("16. abc"));
    EXPECT_EQ(window.Edit1->text(), QStringLiteral("Ruth Chapter 3"));
    // The cursor and scroll bar start at the top, so verse 1 is in view.
    EXPECT_EQ(window.Memo1->textCursor().position(), 0);
    EXPECT_EQ(window.Memo1->verticalScrollBar()->value(), 0);

    // Scrolled down and reading another chapter: the next chapter still starts at its first verse.
    window.Memo1->moveCursor(QTextCursor::End);
    // Proves chapter 3 really scrolls, or the check after choosing chapter 1 would prove nothing.
    ASSERT_GT(window.Memo1->verticalScrollBar()->value(), 0);
    choose(window.ListBox2, QStringLiteral("1"));
    EXPECT_EQ(window.Memo1->verticalScrollBar()->value(), 0);
    EXPECT_EQ(window.Memo1->textCursor().position(), 0);
    EXPECT_EQ(window.Edit1->text(), QStringLiteral("Ruth Chapter 1"));

    // Another book: a new chapter list; the verses and the heading stay until a chapter is chosen.
    choose(window.ListBox1, QStringLiteral("John"));
    EXPECT_EQ(itemTexts(window.ListBox2), numbers(1, 1));
    EXPECT_EQ(window.Edit1->text(), QStringLiteral("Ruth Chapter 1"));
    EXPECT_TRUE(window.Memo1->toPlainText().startsWith(QStringLiteral("1. Ruth 1:1")));
    EXPECT_TRUE(services.Messages.Errors.isEmpty()) << services.Messages.Errors.join(u'\n').toStdString();
}

TEST_F(SelectVerseTest, TheKeyboardChoosesBooksAndChapters) {
    // Under single selection, moving the current item by key also selects it and refills the
    // lists.
    Show(Write(QStringLiteral("ruth.db"), RuthAndJohn, RuthVerses()));
    window.ListBox1->setFocus();
    QTest::keyClick(window.ListBox1, Qt::Key_End);
    // End moves to the last book, John, whose chapter list is just 1.
    EXPECT_EQ(itemTexts(window.ListBox2), numbers(1, 1));
    QTest::keyClick(window.ListBox1, Qt::Key_Home);
    EXPECT_EQ(itemTexts(window.ListBox2), numbers(1, 4));
    window.ListBox2->setFocus();
    // Home earlier put Ruth back, so End here picks Ruth's last chapter, 4.
    QTest::keyClick(window.ListBox2, Qt::Key_End);
    EXPECT_EQ(window.Edit1->text(), QStringLiteral("Ruth Chapter 4"));
    QTest::keyClick(window.ListBox2, Qt::Key_Up);
    EXPECT_EQ(window.Edit1->text(), QStringLiteral("Ruth Chapter 3"));
    EXPECT_TRUE(window.Memo1->toPlainText().startsWith(QStringLiteral("1. Ruth 3:1")));
}

TEST_F(SelectVerseTest, ChapterListsFollowTheStoredRows) {
    struct Case {
        const char* Name;
        std::vector<int> StoredChapters; // one verse each, stored in this order
        QStringList Chapters;
        const char* Chosen;
        QString Verses;
    };
    // Chapters are listed distinct and in ascending order whatever the row order. Verses are
    // numbered by row, so in the first case chapter 5 holds row 4 ("4. v4"), and in the second,
    // chapter 2 holds row 3 ("3. v3").
    const Case cases[] = {
        {"chapter 4 skipped, ends at 6",
         {1, 2, 3, 5, 6},
         {"1", "2", "3", "5", "6"},
         "5",
         QStringLiteral("4. v4")},
        {"last row in chapter 2 after chapter 5", {1, 5, 2}, {"1", "2", "5"}, "2", QStringLiteral("3. v3")},
        {"a huge chapter number",
         {1, 2000000000},
         {"1", "2000000000"},
         "2000000000",
         QStringLiteral("2. v2")},
        {"no rows", {}, {}, nullptr, QString()},
    };
    // Counts cases so each one writes its own database file.
    int file = 0;
    for (const Case& c : cases) {
        std::vector<Verse> verses;
        int number = 0;
        for (int chapter : c.StoredChapters) {
            // The verse number is the row's position in StoredChapters, counted from 1.
            ++number;
            verses.push_back({5, chapter, number, QStringLiteral("v%1").arg(number)});
        }
        Show(Write(QStringLiteral("case%1.db").arg(++file), {{5, QStringLiteral("Deuteronomy")}}, verses));
        choose(window.ListBox1, QStringLiteral("Deuteronomy"));
        EXPECT_EQ(itemTexts(window.ListBox2), c.Chapters) << c.Name;
        // The empty case has no chapter to choose, so it stops after checking the empty chapter
        // list.
        if (!c.Chosen)
            continue;
        // Stale text shows that choosing a chapter replaces Memo1 rather than appending to it.
        window.Memo1->setPlainText(QStringLiteral("left from before"));
        choose(window.ListBox2, QLatin1String(c.Chosen));
        EXPECT_EQ(window.Memo1->toPlainText(), c.Verses) << c.Name;
        EXPECT_EQ(window.Edit1->text(), QStringLiteral("Deuteronomy Chapter ") + QLatin1String(c.Chosen))
            << c.Name;
    }
}

TEST_F(SelectVerseTest, TwoBooksDifferingOnlyInLetterCaseBothChooseTheLowerBookId) {
    // Book 8 ("Ruth") has chapters 1 and 2; book 20 ("RUTH") has only chapter 1.
    std::vector<Verse> verses = {{8, 1, 1, QStringLiteral("first Ruth")},
                                 {8, 2, 1, QStringLiteral("Ruth two")},
                                 {20, 1, 1, QStringLiteral("upper case book")}};
    Show(Write(QStringLiteral("case.db"), {{20, QStringLiteral("RUTH")}, {8, QStringLiteral("Ruth")}},
               verses));
    EXPECT_EQ(itemTexts(window.ListBox1), (QStringList{QStringLiteral("Ruth"), QStringLiteral("RUTH")}));
    // Choosing either spelling shows two chapters and book 8's chapter 2 text. The heading still
    // uses the name as listed.
    for (const QString& listed : {QStringLiteral("RUTH"), QStringLiteral("Ruth")}) {
        choose(window.ListBox1, listed);
        EXPECT_EQ(itemTexts(window.ListBox2), numbers(1, 2)) << listed.toStdString();
        choose(window.ListBox2, QStringLiteral("2"));
        EXPECT_EQ(window.Memo1->toPlainText(), QStringLiteral("1. Ruth two"));
        EXPECT_EQ(window.Edit1->text(), listed + QStringLiteral(" Chapter 2"));
    }
}

TEST_F(SelectVerseTest, AddingSendsTheHeadingAndThePassageEveryTimeAsTheyAre) {
    Show(Write(QStringLiteral("ruth.db"), RuthAndJohn, RuthVerses()));
    choose(window.ListBox1, QStringLiteral("Ruth"));
    choose(window.ListBox2, QStringLiteral("3"));
    window.Memo2->setFocus();
    // Typing one line at a time, with Return between lines, gives the passage two lines.
    QTest::keyClicks(window.Memo2, QStringLiteral("16. abc"));
    QTest::keyClick(window.Memo2, Qt::Key_Return);
    QTest::keyClicks(window.Memo2, QStringLiteral("17. def"));
    QTest::mouseClick(window.Button3, Qt::LeftButton);
    // The second click sends the same passage again, not nothing.
    QTest::mouseClick(window.Button3, Qt::LeftButton);
    window.Edit1->clear();
    window.Memo2->clear();
    // With the heading and passage cleared, a click still sends two empty strings.
    QTest::mouseClick(window.Button3, Qt::LeftButton);

    using Added = std::pair<QString, QString>;
    // The Return typed between the lines arrives as "\r\n" in the sent passage.
    const Added passage{QStringLiteral("Ruth Chapter 3"), QStringLiteral("16. abc\r\n17. def")};
    EXPECT_EQ(added, (std::vector<Added>{passage, passage, Added{QString(), QString()}}));
    // Adding leaves the window open.
    EXPECT_TRUE(window.isVisible());
}

TEST_F(SelectVerseTest, OpeningAgainRefillsOnlyTheBookList) {
    const QString ruth = Write(QStringLiteral("ruth.db"), RuthAndJohn, RuthVerses());
    // The first opening chooses Ruth 2 and leaves a passage typed in Memo2.
    OpenModally(ruth, [this] {
        EXPECT_EQ(itemTexts(window.ListBox1), (QStringList{QStringLiteral("Ruth"), QStringLiteral("John")}));
        choose(window.ListBox1, QStringLiteral("Ruth"));
        choose(window.ListBox2, QStringLiteral("2"));
        window.Memo2->setPlainText(QStringLiteral("kept passage"));
    });
    OpenModally(ruth, [this] {
        EXPECT_EQ(itemTexts(window.ListBox1), (QStringList{QStringLiteral("Ruth"), QStringLiteral("John")}));
    });

    const QString other =
        Write(QStringLiteral("other.db"), {{3, QStringLiteral("Leviticus")}, {1, QStringLiteral("Genesis")}},
              {{1, 1, 1, QStringLiteral("In the beginning")}});
    // A different Bible replaces the book list in book-number order with nothing selected. The
    // chapter list, heading, verses and passage left from Ruth all stay.
    OpenModally(other, [this] {
        EXPECT_EQ(itemTexts(window.ListBox1),
                  (QStringList{QStringLiteral("Genesis"), QStringLiteral("Leviticus")}));
        EXPECT_TRUE(window.ListBox1->selectedItems().isEmpty());
        EXPECT_EQ(itemTexts(window.ListBox2), numbers(1, 4));
        EXPECT_EQ(window.Edit1->text(), QStringLiteral("Ruth Chapter 2"));
        EXPECT_EQ(window.Memo2->toPlainText(), QStringLiteral("kept passage"));
        // No book is chosen yet, so the old chapter list chooses nothing.
        const QString verses = window.Memo1->toPlainText();
        EXPECT_TRUE(verses.startsWith(QStringLiteral("1. Ruth 2:1")));
        // With no book selected, choosing a chapter from the leftover list changes neither the
        // verses nor the heading.
        choose(window.ListBox2, QStringLiteral("1"));
        EXPECT_EQ(window.Memo1->toPlainText(), verses);
        EXPECT_EQ(window.Edit1->text(), QStringLiteral("Ruth Chapter 2"));
    });
    EXPECT_TRUE(services.Messages.Errors.isEmpty()) << services.Messages.Errors.join(u'\n').toStdString();
}

TEST_F(SelectVerseTest, ABrokenBibleIsReportedAndTheWindowIsNotShown) {
    // Written as a valid Bible first, then overwritten below with plain text, so it is no database
    // at all.
    const QString letter = Write(QStringLiteral("letter.db"), {}, {});
    {
        QFile file(letter);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("no database here\n").repeated(100));
    }
    // A database with books but no Bible table.
    const QString noBible = Write(QStringLiteral("nobible.db"), RuthAndJohn, {}, {.BibleTable = false});
    for (const QString& file : {letter, noBible}) {
        bool shown = false;
        // Closes the window in case it was shown, so a wrong modal opening cannot block the test.
        QTimer::singleShot(0, &window, [&] {
            shown = window.isVisible();
            window.close();
        });
        // OpenBible is expected to throw before showing anything.
        EXPECT_THROW(window.OpenBible(file), EDatabaseError) << file.toStdString();
        // Runs the timer queued above, since the throw leaves no event loop to run it.
        QCoreApplication::processEvents();
        EXPECT_FALSE(shown) << file.toStdString();
    }
}

TEST_F(SelectVerseTest, AMissingVerseTableIsReportedOnChoosingAndTheWindowStaysOpen) {
    // Opening succeeds without the Verse table; the failure surfaces only when a book's chapters
    // are read.
    Show(Write(QStringLiteral("noverses.db"), RuthAndJohn, {}, {.VerseTable = false}));
    choose(window.ListBox1, QStringLiteral("Ruth"));
    ASSERT_EQ(services.Messages.Errors.size(), 1);
    EXPECT_TRUE(services.Messages.Errors.first().contains(QStringLiteral("no such table: Verse")))
        << services.Messages.Errors.first().toStdString();
    EXPECT_TRUE(window.isVisible());
    // The failed read leaves the chapter list empty, and exactly one error is reported.
    EXPECT_EQ(window.ListBox2->count(), 0);
}

namespace {

// John 3 with 20 short verses and a long verse 5; chapter 4 with 3 verses; Psalms 23 with 6.
std::vector<Verse> JohnAndPsalms() {
    // John 3 has verses 1 to 20, with verse 5 being 70 words. John 4 has 3 verses, and Psalms has
    // 23:1 to 23:6 and 24:1.
    std::vector<Verse> verses;
    for (int verse = 1; verse <= 20; ++verse)
        verses.push_back({43, 3, verse,
                          verse == 5 ? QStringList(70, QStringLiteral("long")).join(u' ')
                                     : QStringLiteral("John three %1 words").arg(verse)});
    for (int verse = 1; verse <= 3; ++verse)
        verses.push_back({43, 4, verse, QStringLiteral("John four %1").arg(verse)});
    for (int verse = 1; verse <= 5; ++verse)
        verses.push_back({19, 23, verse, QStringLiteral("Psalm line %1").arg(verse)});
    verses.push_back({19, 23, 6, QStringLiteral("He loved me so")});
    verses.push_back({19, 24, 1, QStringLiteral("The earth is the LORD's and the world")});
    // John 3:21 is stored last, out of Bible order, yet ranges and search results still place it
    // after 3:20 and after the Psalms.
    verses.push_back({43, 3, 21, QStringLiteral("For God so loved the world")});
    return verses;
}
const std::vector<Book> PsalmsAndJohn = {{19, QStringLiteral("Psalms")}, {43, QStringLiteral("John")}};

void typeInto(QLineEdit* edit, const QString& text) {
    // Selecting all and pressing Delete empties the box first, so each call replaces the previous
    // text.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar c : text) {
        // ASCII characters go through ordinary key clicks.
        if (c.unicode() < 128) {
            QTest::keyClick(edit, c.toLatin1());
        } else {
            // A character no key of the test keyboard makes (an en dash): sent as the text of a key press.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            // Other characters are delivered as the text of an unknown key press.
            QApplication::sendEvent(edit, &press);
        }
    }
    // Return commits the text, as the operator would.
    QTest::keyClick(edit, Qt::Key_Return);
}

QString selectedText(const QListWidget* list) {
    // Gives an empty string when nothing is selected.
    return list->selectedItems().isEmpty() ? QString() : list->selectedItems().first()->text();
}

} // namespace

TEST_F(SelectVerseTest, ATypedReferenceMovesTheListsAndFillsHeadingAndPassageInSections) {
    Show(Write(QStringLiteral("bible.db"), PsalmsAndJohn, JohnAndPsalms(), {.VerseIndex = true}));
    for (const char* name : {"RefEdit", "SearchCheck", "RefStatus"})
        EXPECT_NE(window.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(window.SearchCheck->text(), QStringLiteral("Search words"));

    // A lower-case abbreviation moves both lists, fills Memo1 with the whole chapter, puts the
    // normal form in the heading and lays the range out in sections.
    typeInto(window.RefEdit, QStringLiteral("jn 3:3-6"));
    EXPECT_EQ(window.RefStatus->text(), QString());
    EXPECT_EQ(selectedText(window.ListBox1), QStringLiteral("John"));
    EXPECT_EQ(selectedText(window.ListBox2), QStringLiteral("3"));
    EXPECT_TRUE(
        window.Memo1->toPlainText().startsWith(QStringLiteral("1. John three 1 words\n2. John three")));
    EXPECT_EQ(window.Edit1->text(), QStringLiteral("John 3:3-6"));
    // Verse 5 is long: it stands alone, and verse 4 with it.
    EXPECT_EQ(window.Memo2->toPlainText(),
              QStringLiteral("VERSE 3-4\n3. John three 3 words\n4. John three 4 words\nVERSE 5\n5. ") +
                  QStringList(70, QStringLiteral("long")).join(u' ') +
                  QStringLiteral("\nVERSE 6\n6. John three 6 words"));
    // Enter in RefEdit fills the boxes but emits no PassageChosen.
    EXPECT_TRUE(added.empty()) << "Enter in the reference box adds nothing to the schedule";

    // The en dash is read as a hyphen. Verses 1 to 3 split into 1-2 and 3, since sections hold two
    // verses, and the gap before 5 starts another section.
    typeInto(window.RefEdit, QStringLiteral("Psalm 23:1\u20133, 5"));
    EXPECT_EQ(selectedText(window.ListBox1), QStringLiteral("Psalms"));
    EXPECT_EQ(selectedText(window.ListBox2), QStringLiteral("23"));
    EXPECT_EQ(window.Edit1->text(), QStringLiteral("Psalms 23:1-3, 5"));
    EXPECT_EQ(window.Memo2->toPlainText(),
              QStringLiteral("VERSE 1-2\n1. Psalm line 1\n2. Psalm line 2\nVERSE 3\n3. Psalm line 3\n"
                             "VERSE 5\n5. Psalm line 5"));

    // The range crosses into chapter 4, and 3:21 is found although it was stored last. The chapter
    // list stays on the starting chapter, 3.
    typeInto(window.RefEdit, QStringLiteral("John 3:20-4:1"));
    EXPECT_EQ(selectedText(window.ListBox2), QStringLiteral("3"));
    EXPECT_EQ(window.Memo2->toPlainText(),
              QStringLiteral("VERSE 3:20-21\n20. John three 20 words\n21. For God so loved the world\n"
                             "VERSE 4:1\n1. John four 1"));

    // The operator may still change the passage before adding it.
    window.Memo2->moveCursor(QTextCursor::End);
    QTest::keyClicks(window.Memo2, QStringLiteral(" Amen"));
    QTest::mouseClick(window.Button3, Qt::LeftButton);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].first, QStringLiteral("John 3:20-4:1"));
    // Line breaks in the sent passage become "\r\n".
    EXPECT_EQ(added[0].second,
              QStringLiteral("VERSE 3:20-21\r\n20. John three 20 words\r\n21. For God so loved "
                             "the world\r\nVERSE 4:1\r\n1. John four 1 Amen"));
}

TEST_F(SelectVerseTest, AWrongReferenceGetsOneLineAndChangesNothing) {
    Show(Write(QStringLiteral("bible.db"), PsalmsAndJohn, JohnAndPsalms(), {.VerseIndex = true}));
    // A good reference first, so the checks below compare against its state.
    typeInto(window.RefEdit, QStringLiteral("John 3:16"));
    const QString memo1 = window.Memo1->toPlainText(), heading = window.Edit1->text(),
                  passage = window.Memo2->toPlainText();
    const struct {
        const char* typed;
        const char* line;
    } cases[] = {
        {"Jhon 3:16", "No book called 'Jhon' in Test Version"},
        {"John 5", "John has no chapter 5 in Test Version"},
        {"John 3:16-30", "John 3 has no verse 30 in Test Version"},
        {"Psalms 23:7", "Psalms 23 has no verse 7 in Test Version"},
        {"hello", "No book called 'hello' in Test Version"},
        {"John three", "No book called 'John three' in Test Version"},
        {"John 3:x", "'John 3:x' is not a reference such as John 3:16-18."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typeInto(window.RefEdit, QString::fromUtf8(c.typed));
        EXPECT_EQ(window.RefStatus->text(), QString::fromUtf8(c.line));
        EXPECT_EQ(selectedText(window.ListBox1), QStringLiteral("John"));
        EXPECT_EQ(selectedText(window.ListBox2), QStringLiteral("3"));
        EXPECT_EQ(window.Memo1->toPlainText(), memo1);
        EXPECT_EQ(window.Edit1->text(), heading);
        EXPECT_EQ(window.Memo2->toPlainText(), passage);
    }
    // Wrong references show only the status line, never an error or other message.
    EXPECT_TRUE(services.Messages.Errors.isEmpty());
    EXPECT_TRUE(services.Messages.Shown.isEmpty());
    typeInto(window.RefEdit, QStringLiteral("Ps 23"));
    EXPECT_EQ(window.RefStatus->text(), QString()) << "a good reference clears the line";
}

TEST_F(SelectVerseTest, SearchModeListsVersesWithAllTheWordsAndADoubleClickShowsOne) {
    Show(Write(QStringLiteral("bible.db"), PsalmsAndJohn, JohnAndPsalms(), {.VerseIndex = true}));
    // The click lands near the left edge, where the check box indicator sits, so it toggles the
    // box.
    QTest::mouseClick(window.SearchCheck, Qt::LeftButton, {}, QPoint(5, window.SearchCheck->height() / 2));
    ASSERT_TRUE(window.SearchCheck->isChecked());
    typeInto(window.RefEdit, QStringLiteral("World the"));
    // Both verses hold both words; neither is the typed phrase, so the Bible's order holds.
    EXPECT_EQ(window.Memo1->toPlainText(),
              QStringLiteral("Psalms 24:1  The earth is the LORD's and the world\n"
                             "John 3:21  For God so loved the world"));
    EXPECT_EQ(window.RefStatus->text(), QStringLiteral("2 verses found."));
    // The words as typed, one after the other, rank first.
    typeInto(window.RefEdit, QStringLiteral("so loved"));
    // John 3:21 holds "so loved" in that order, so it ranks before Psalms 23:6, even though Psalms
    // comes first in the Bible.
    EXPECT_EQ(window.Memo1->toPlainText(),
              QStringLiteral("John 3:21  For God so loved the world\nPsalms 23:6  He loved me so"));
    // Beginnings of words match too.
    typeInto(window.RefEdit, QStringLiteral("LOV"));
    // "LOV" matches the start of "loved" in both verses, and neither holds it as a phrase, so
    // Bible order returns.
    EXPECT_EQ(window.Memo1->toPlainText(),
              QStringLiteral("Psalms 23:6  He loved me so\nJohn 3:21  For God so loved the world"));
    typeInto(window.RefEdit, QStringLiteral("unicorn"));
    EXPECT_EQ(window.RefStatus->text(), QStringLiteral("No verse in Test Version holds all of 'unicorn'."));

    typeInto(window.RefEdit, QStringLiteral("world the"));
    // Block 1 is the second result line, John 3:21.
    const QTextBlock second = window.Memo1->document()->findBlockByNumber(1);
    QTextCursor cursor(second);
    // The offset moves the point just past the block's start, so the double click falls on that
    // line's text.
    const QPoint at = window.Memo1->cursorRect(cursor).center() + QPoint(4, 0);
    QTest::mouseDClick(window.Memo1->viewport(), Qt::LeftButton, {}, at);
    // Double-clicking a result shows it as a reference would: heading, one-verse section, both
    // lists, and the whole chapter back in Memo1.
    EXPECT_EQ(window.Edit1->text(), QStringLiteral("John 3:21"));
    EXPECT_EQ(window.Memo2->toPlainText(), QStringLiteral("VERSE 21\n21. For God so loved the world"));
    EXPECT_EQ(selectedText(window.ListBox1), QStringLiteral("John"));
    EXPECT_EQ(selectedText(window.ListBox2), QStringLiteral("3"));
    EXPECT_TRUE(window.Memo1->toPlainText().startsWith(QStringLiteral("1. John three 1 words\n")));
}

TEST_F(SelectVerseTest, ABibleWhoseVersesCannotBeReadForSearchingIsReportedOnce) {
    Show(Write(QStringLiteral("noverses.db"), PsalmsAndJohn, {}, {.VerseTable = false}));
    // Turning search on starts reading the verses, so the missing Verse table fails there.
    window.SearchCheck->setChecked(true); // starts reading the verses in the background
    typeInto(window.RefEdit, QStringLiteral("loved"));
    // The search that follows adds no second report; exactly one error is shown, and the window
    // stays open.
    ASSERT_EQ(services.Messages.Errors.size(), 1);
    EXPECT_TRUE(services.Messages.Errors.first().startsWith(QStringLiteral("The verses of ")));
    EXPECT_TRUE(services.Messages.Errors.first().contains(QStringLiteral("no such table: Verse")))
        << services.Messages.Errors.first().toStdString();
    EXPECT_TRUE(window.isVisible());
}
