/*
 * End-to-end tests of the Bible features, driven through the real main window. The fixture starts
 * the program, the test switches to the tab holding the Bible file list, and double-clicking a
 * Bible file opens the verse chooser modally. That modal loop blocks the test, so the work inside
 * the chooser is queued beforehand with WhenShownModally and runs from a timer once the chooser is
 * the active modal widget. The tests check how verses reach the schedule, the entry text they
 * produce, how the preview splits sections, and how the import button imports in the background.
 */
#include "app/TMainForm.h"
#include "app/TSongListPanel.h"
#include "bible/TBibleImportButton.h"
#include "bible/TSelectVerse.h"
#include "bibleimport/BibleImport.h"
#include "controls/TCategoryPanelGroup.h"
#include "controls/TFileListBox.h"
#include "presentation/TPreviewColumn.h"
#include "presentation/TSectionMemo.h"
#include "schedule/TScheduleList.h"
#include "tests/bible/BibleFiles.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MainControls.h"
#include "tools/LibraryCreator.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using BibleEndToEnd = AppFixture;

// Clicks the centre of the item whose text matches exactly. The item is scrolled into view first
// so its rectangle lies inside the viewport. ASSERT ends only this helper when nothing matches,
// while the test records the failure.
void clickItem(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// Uses the same lookup as clickItem. A single click selects the item, then the double-click lands
// on the same point. There is no scrolling here, so the item must already be visible.
void doubleClickItem(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    const QPoint at = list->visualItemRect(found.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Where the text box shows a position of its text.
QPoint pointOf(QPlainTextEdit* memo, int position) {
    // For a QPlainTextEdit the cursor rectangle is in viewport coordinates, which is where the
    // mouse clicks are sent.
    QTextCursor cursor(memo->document());
    cursor.setPosition(position);
    return memo->cursorRect(cursor).center();
}

// Runs the work once the window is up in its own modal loop (the double-click that opens it lets events
// run before the loop starts); a window still open after the wait is closed so the test cannot hang.
void WhenShownModally(QWidget* window, std::function<void()> work) {
    // The poll timer is parented to the window so it cannot outlive it, and it checks every 10 ms.
    auto* poll = new QTimer(window);
    QElapsedTimer waited;
    waited.start();
    // Stopping the timer before running the work keeps a later tick from running it a second time.
    QObject::connect(poll, &QTimer::timeout, window, [=]() mutable {
        if (QApplication::activeModalWidget() == window) {
            poll->deleteLater();
            poll->stop();
            work();
        } else if (waited.elapsed() > 10000) {
            poll->deleteLater();
            poll->stop();
            ADD_FAILURE() << "the window did not open";
        }
    });
    poll->start(10);
    // The window is the context object, so this close is dropped if the window is destroyed first.
    QTimer::singleShot(20000, window, [window] { window->close(); });
}

} // namespace

TEST_F(BibleEndToEnd, AVerseChosenInTheBibleWindowIsAddedAtTheEndOfTheSchedule) {
    // KJV.db is a working Bible file. Broken.db has no Bible table, so opening it fails with
    // SQLite's missing-table error, which is checked below.
    LibraryCreator::WriteBibleDatabase(ResourcesFolder() + QStringLiteral("/Bibles/KJV.db"));
    BibleFiles::Write(ResourcesFolder() + QStringLiteral("/Bibles/Broken.db"), {}, {}, {.BibleTable = false});
    StartUp();
    ShowMainWindow();
    // One song goes on the schedule first, so the verses can be seen to land after it, at index 1.
    MainForm->ScheduleList->AppendSong();
    ASSERT_EQ(MainForm->ScheduleList->Count(), 1);
    MainControl<QTabWidget>("PageControl1")
        ->setCurrentWidget(MainControl<TFileListBox>("FileListBox4")->parentWidget());
    QTRY_VERIFY(MainControl<TFileListBox>("FileListBox4")->isVisible());

    // A double-click beside the files chooses nothing and opens nothing.
    MainControl<TFileListBox>("FileListBox4")->setCurrentItem(nullptr);
    // The guard closes the chooser if it ever becomes modal, so a wrong opening neither hangs the
    // test nor goes unnoticed.
    bool opened = false;
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, SelectVerse, [&opened] {
        if (QApplication::activeModalWidget() == SelectVerse) {
            opened = true;
            SelectVerse->close();
        }
    });
    guard.start(10);
    // The point is five pixels above the bottom of the viewport, past the listed files, and no
    // item is current, so the double-click hits nothing.
    QTest::mouseDClick(MainControl<TFileListBox>("FileListBox4")->viewport(), Qt::LeftButton, {},
                       QPoint(10, MainControl<TFileListBox>("FileListBox4")->viewport()->height() - 5));
    guard.stop();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(services.Messages.Errors.isEmpty());

    // A broken Bible is reported and no window opens.
    doubleClickItem(MainControl<TFileListBox>("FileListBox4"), QStringLiteral("Broken.db"));
    // The broken file gives exactly one error, and that error is still the only one at the end of
    // the test.
    ASSERT_EQ(services.Messages.Errors.size(), 1);
    EXPECT_TRUE(services.Messages.Errors.first().contains(QStringLiteral("no such table: Bible")))
        << services.Messages.Errors.first().toStdString();
    EXPECT_FALSE(SelectVerse->isVisible());

    bool ran = false;
    // The work is queued before the double-click below, because that double-click stays inside the
    // chooser's modal loop until the chooser closes.
    WhenShownModally(SelectVerse, [&] {
        ran = true;
        EXPECT_TRUE(SelectVerse->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), SelectVerse);
        clickItem(SelectVerse->ListBox1, QStringLiteral("Psalms"));
        clickItem(SelectVerse->ListBox2, QStringLiteral("23"));
        QPlainTextEdit* verses = SelectVerse->Memo1;
        // Block 1 is verse 2. A block's length includes its paragraph separator, so position plus
        // length minus one is the end of its text, and the shift-click selects verses 1 and 2
        // only.
        const QTextBlock second = verses->document()->findBlockByNumber(1);
        EXPECT_TRUE(second.text().startsWith(QStringLiteral("2. He maketh me")));
        // Select verses 1 and 2 with the mouse, copy them and paste them into the passage box.
        QTest::mouseClick(verses->viewport(), Qt::LeftButton, {}, pointOf(verses, 0));
        QTest::mouseClick(verses->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          pointOf(verses, second.position() + second.length() - 1));
        QTest::keyClick(verses, Qt::Key_C, Qt::ControlModifier);
        SelectVerse->Memo2->setFocus();
        QTest::keyClick(SelectVerse->Memo2, Qt::Key_V, Qt::ControlModifier);
        // Choosing Psalms and chapter 23 in the two lists filled the heading field in this form.
        EXPECT_EQ(SelectVerse->Edit1->text(), QStringLiteral("Psalms Chapter 23"));
        QTest::mouseClick(SelectVerse->Button3, Qt::LeftButton);
        SelectVerse->findChild<QToolButton*>(QStringLiteral("actExitButton"))->click();
    });
    doubleClickItem(MainControl<TFileListBox>("FileListBox4"), QStringLiteral("KJV.db"));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(SelectVerse->isVisible());

    const QString heading = QStringLiteral("Psalms Chapter 23");
    const QString passage =
        QStringLiteral("1. The LORD is my shepherd; I shall not want.\r\n"
                       "2. He maketh me to lie down in green pastures: he leadeth me beside "
                       "the still waters.");
    // The entry is a '#D'-separated record: a leading 1, the heading, a field holding one space,
    // the heading again, the passage with CRLF line ends, then the heading followed by CRLF and
    // EOF.
    ASSERT_EQ(MainForm->ScheduleList->Count(), 2);
    EXPECT_EQ(MainForm->ScheduleList->Entry(1),
              QStringLiteral("1#D") + heading + QStringLiteral("#D #D") + heading + QStringLiteral("#D") +
                  passage + QStringLiteral("#D") + heading + QStringLiteral("\r\nEOF"));
    // The main window's schedule list box shows both entries as well.
    EXPECT_EQ(MainControl<QListWidget>("ListBox1")->count(), 2);
    // The successful path added no error, so only the broken-file error remains.
    EXPECT_EQ(services.Messages.Errors.size(), 1);
}

TEST_F(BibleEndToEnd, ATypedReferenceGoesToTheScheduleInSectionsThatThePreviewShowsOneByOne) {
    // A Bible brought in from an OSIS file, as an operator would import one.
    const QString osis = ResourcesFolder() + QStringLiteral("/john.osis.xml");
    {
        QFile file(osis);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A minimal OSIS document with one book and one chapter. Each verse holds a w element and
        // a note, and the expected text 'Verse 16 of John three.' shows that word text is kept and
        // note contents are dropped.
        QString text =
            QStringLiteral("<osis><osisText osisIDWork=\"TV\"><header><work><title>Test Version</title>"
                           "</work></header><div type=\"book\" osisID=\"John\"><chapter osisID=\"John.3\">");
        for (int verse = 1; verse <= 20; ++verse)
            text += QStringLiteral(
                        "<verse osisID=\"John.3.%1\">Verse %1 of <w lemma=\"x\">John</w><note>n</note>three."
                        "</verse>")
                        .arg(verse);
        text += QStringLiteral("</chapter></div></osisText></osis>");
        file.write(text.toUtf8());
    }
    // The file is imported into the Bibles folder as TV.db before start-up, so the file list
    // already holds it when the main window opens.
    BibleImport::Import({osis, ResourcesFolder() + QStringLiteral("/Bibles"), QStringLiteral("TV.db"), false},
                        SwordLibrary());
    StartUp();
    ShowMainWindow();
    MainControl<QTabWidget>("PageControl1")
        ->setCurrentWidget(MainControl<TFileListBox>("FileListBox4")->parentWidget());
    QTRY_VERIFY(MainControl<TFileListBox>("FileListBox4")->isVisible());

    bool ran = false;
    WhenShownModally(SelectVerse, [&] {
        ran = true;
        SelectVerse->RefEdit->setFocus();
        // The reference is typed in short form. Return resolves it, and the heading shows the full
        // book name with the verse range.
        QTest::keyClicks(SelectVerse->RefEdit, QStringLiteral("jn 3:16-18"));
        QTest::keyClick(SelectVerse->RefEdit, Qt::Key_Return);
        EXPECT_EQ(SelectVerse->Edit1->text(), QStringLiteral("John 3:16-18"));
        QTest::mouseClick(SelectVerse->Button3, Qt::LeftButton);
        SelectVerse->findChild<QToolButton*>(QStringLiteral("actExitButton"))->click();
    });
    doubleClickItem(MainControl<TFileListBox>("FileListBox4"), QStringLiteral("TV.db"));
    ASSERT_TRUE(ran);

    const QString heading = QStringLiteral("John 3:16-18");
    // The passage is split into sections, each opened by a capitalised VERSE line: one section for
    // verses 16 to 17 and one for verse 18.
    const QString passage =
        QStringLiteral("VERSE 16-17\r\n16. Verse 16 of John three.\r\n17. Verse 17 of John three.\r\n"
                       "VERSE 18\r\n18. Verse 18 of John three.");
    ASSERT_EQ(MainForm->ScheduleList->Count(), 1);
    EXPECT_EQ(MainForm->ScheduleList->Entry(0),
              QStringLiteral("1#D") + heading + QStringLiteral("#D #D") + heading + QStringLiteral("#D") +
                  passage + QStringLiteral("#D") + heading + QStringLiteral("\r\nEOF"));

    // Opened in the preview, each section stands on its own.
    QListWidget* schedule = MainControl<QListWidget>("ListBox1");
    schedule->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    // The preview's double-click handler is called directly while row 0 of the schedule is
    // selected, which loads that entry into the preview.
    MainForm->Preview->ListBox1DblClick(schedule);
    QStringList captions, texts;
    for (const TCategoryPanel* panel :
         MainControl<TCategoryPanelGroup>("CategoryPanelGroup1")->CategoryPanels())
        captions << panel->Caption();
    for (const TSectionMemo* memo : MainForm->Preview->PreviewMemos())
        texts << memo->Text();
    // Each section's VERSE line becomes a panel caption and is left out of that section's text.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("VERSE 16-17"), QStringLiteral("VERSE 18")}));
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("16. Verse 16 of John three.\r\n17. Verse 17 of John three."),
                           QStringLiteral("18. Verse 18 of John three.")}));
    EXPECT_TRUE(services.Messages.Errors.isEmpty());
}

TEST_F(BibleEndToEnd, ImportBibleOffersTheModulesAndImportsAFileInTheBackground) {
    const QString osis = ResourcesFolder() + QStringLiteral("/mine.xml");
    const QString broken = ResourcesFolder() + QStringLiteral("/broken.xml");
    for (const auto& [file, text] :
         {std::pair{osis, QStringLiteral(
                              "<osis><osisText><div type=\"book\" osisID=\"Ruth\"><verse osisID=\"Ruth.1.1\">"
                              "Now it came to pass</verse></div></osisText></osis>")},
          std::pair{broken, QStringLiteral("<osis><osisText>")}}) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
    }
    StartUp();
    ShowMainWindow();
    auto* button = MainControl<TBibleImportButton>("BibleImportBtn");
    EXPECT_EQ(button->text(), QStringLiteral("Import Bible"));
    // The import button sits in the same parent widget as Button7.
    EXPECT_EQ(button->parentWidget(), MainControl<QPushButton>("Button7")->parentWidget());
    auto* list = MainControl<TFileListBox>("FileListBox4");
    MainControl<QTabWidget>("PageControl1")->setCurrentWidget(list->parentWidget());
    QTRY_VERIFY(button->isVisible());

    // The menu offers every installed Bible module, then a file.
    QMenu* menu = button->menu();
    ASSERT_NE(menu, nullptr);
    // Emitting the signal by hand lets the menu fill its entries without being opened on screen.
    emit menu->aboutToShow();
    QStringList offered;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            offered << action->text();
    QStringList expected;
    // Each installed module is listed as its description followed by its name in brackets, in the
    // library's order, and the file entry comes last.
    for (const SwordLibrary::Module& module : SwordLibrary().BibleModules())
        expected << module.Description + QStringLiteral(" (") + module.Name + u')';
    expected << QStringLiteral("From a file...");
    EXPECT_EQ(offered, expected);

    // From a file: the import runs in the background with a progress dialog, then the list shows it.
    services.Dialogs.Answers = {osis};
    menu->findChild<QAction*>(QStringLiteral("BibleImportFile"))->trigger();
    // The import may still be running or may already have written mine.db, because the worker can
    // finish before this line, so either is accepted.
    EXPECT_TRUE(button->Importing() || QFile::exists(ResourcesFolder() + QStringLiteral("/Bibles/mine.db")));
    EXPECT_NE(MainForm->findChild<QProgressDialog*>(QStringLiteral("BibleImportProgress")), nullptr);
    // The QTRY_ macros keep processing events until the condition holds or they time out, which
    // lets the background import finish and the list refresh.
    QTRY_VERIFY(!button->Importing() &&
                list->findItems(QStringLiteral("mine.db"), Qt::MatchExactly).size() == 1);
    QTRY_COMPARE(services.Messages.Shown,
                 QStringList{QStringLiteral("Imported 1 books, 1 verses into mine.db.")});
    QTRY_VERIFY(MainForm->findChild<QProgressDialog*>(QStringLiteral("BibleImportProgress")) == nullptr);

    // The same again: replaced only when the operator agrees.
    services.Messages.Answers = {false};
    button->Import(osis);
    EXPECT_EQ(services.Messages.Questions,
              QStringList{QStringLiteral("OK to overwrite %1/Bibles/mine.db").arg(ResourcesFolder())});
    EXPECT_FALSE(button->Importing());

    // A broken file is told in one message and leaves nothing behind.
    button->Import(broken);
    QTRY_VERIFY(!button->Importing());
    QTRY_COMPARE(services.Messages.Shown.size(), 2);
    EXPECT_EQ(services.Messages.Shown.last(),
              QStringLiteral("broken.xml is not well-formed XML: Premature end of document. at line 1."));
    // Only mine.db is left, hidden files included, so the failed import leaves no partial or
    // temporary file behind.
    EXPECT_EQ(QDir(ResourcesFolder() + QStringLiteral("/Bibles")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("mine.db")});
    EXPECT_TRUE(services.Messages.Errors.isEmpty());
}
