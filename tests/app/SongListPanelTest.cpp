/*
 * Drives the song list panel by simulated keys and clicks against a three-song test library,
 * checking which song the data module's query is on, which grid row is current and which errors
 * the scripted services record. The fixture creates a data module that takes its connection string
 * from the library, hands it to the panel and shows the panel before each test. The members are
 * built in the order they are declared, so the library exists before the data module that reads
 * it. The last two tests go through the full program start-up instead.
 */
#include "app/TMainForm.h"
#include "app/TSongListPanel.h"
#include "controls/TDBColGrid.h"
#include "controls/TDBMemoEdit.h"
#include "controls/TFileListBox.h"
#include "data/TDM1.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MainControls.h"
#include "tests/support/WidgetDriver.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

class SongListPanelTest : public ::testing::Test {
protected:
    // The titles are mixed in case and order. The grid lists them as Amazing Grace, Be Still, be
    // thou my vision, which the later row checks rely on.
    SongListPanelTest()
        : library({TestLibrary::Song("be thou my vision"), TestLibrary::Song("Amazing Grace"),
                   TestLibrary::Song("Be Still")}),
          dm([this] { return library.ConnectionString(); }) {
        dm.DataModuleCreate();
        panel.SetDataModule(&dm);
        panel.resize(350, 500);
        panel.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }
    // The name of the record the song query is on, which is what both finders move.
    QString current() const { return dm.SongQuery->FieldByName(QStringLiteral("Name")).AsString(); }

    ScriptedServices services;
    TestLibrary library;
    TDM1 dm;
    TSongListPanel panel;
};

void touch(const QString& path) {
    // Creates the file empty, or empties an existing one; it is closed when the QFile goes out of
    // scope.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST_F(SongListPanelTest, TheTitleFinderNarrowsInLetterByLetterOnEveryKeyRelease) {
    EXPECT_EQ(panel.DBColGrid1->model()->rowCount(), 3);
    // Starting from the last record shows that each step really moves the query.
    dm.SongQuery->Last();
    // Typed text builds up in the box. After "b" the song is Be Still, the first b title in grid
    // order. After "be t" it is be thou my vision, so case is ignored. "be tx" matches nothing and
    // leaves the song where it was.
    const std::pair<const char*, const char*> steps[] = {
        {"b", "Be Still"}, {"e t", "be thou my vision"}, {"x", "be thou my vision"}};
    for (const auto& [typed, expected] : steps) {
        QTest::keyClicks(panel.DBFind, QLatin1String(typed));
        EXPECT_EQ(current(), QLatin1String(expected)) << panel.DBFind->text().toStdString();
        // RecNo counts from 1 and grid rows from 0, so the grid must sit on the query's record.
        EXPECT_EQ(panel.DBColGrid1->currentIndex().row(), dm.SongQuery->RecNo() - 1);
    }
    panel.DBFind->selectAll();
    QTest::keyClick(panel.DBFind, Qt::Key_Backspace);
    EXPECT_EQ(current(), QStringLiteral("Amazing Grace")) << "the empty text selects the first song";
    // Shift changes no text, but its release still runs the finder, which stays on the first song.
    QTest::keyClick(panel.DBFind, Qt::Key_Shift); // any key release runs the finder
    EXPECT_EQ(current(), QStringLiteral("Amazing Grace"));
}

// The cases run in order, each starting from the song the previous one left. "b_ s" reaches Be
// Still and "a%g" reaches Amazing Grace through the wildcards. The quoted text matches nothing,
// and the count afterwards shows the table still holds three songs.
TEST_F(SongListPanelTest, TheWordFinderUsesTheTextUnchanged) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // "%" and "_" are the database's wildcards; a text that matches nothing leaves the song where it was.
    const Case cases[] = {{"grace", "Amazing Grace"},    {"", "Amazing Grace"},
                          {"thou", "be thou my vision"}, {"zzz", "be thou my vision"},
                          {"b_ s", "Be Still"},          {"'; drop table Songs; --", "Be Still"},
                          {"a%g", "Amazing Grace"}};
    for (const Case& c : cases) {
        panel.DBSearch->setText(QString::fromUtf8(c.text));
        QTest::mouseClick(panel.SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(current(), QLatin1String(c.expected)) << c.text;
        EXPECT_EQ(panel.DBSearch->text(), QString::fromUtf8(c.text)) << "the text stays in the box";
    }
    EXPECT_EQ(library.Scalar(QStringLiteral("select count(*) from Songs")).toInt(), 3);
    EXPECT_TRUE(services.Messages.Errors.isEmpty());
}

// With the query closed, one key release in the title finder and one click on the search button
// each report a closed-dataset error, so two errors are expected.
TEST_F(SongListPanelTest, WithTheSongDatabaseClosedTheGridIsEmptyAndEachFinderUseIsAnswered) {
    dm.SongQuery->Close();
    EXPECT_EQ(panel.DBColGrid1->model()->rowCount(), 0);
    QTest::keyClicks(panel.DBFind, QStringLiteral("a"));
    QTest::mouseClick(panel.SpeedButton1, Qt::LeftButton);
    ASSERT_EQ(services.Messages.Errors.size(), 2);
    for (const QString& error : services.Messages.Errors)
        EXPECT_TRUE(error.contains(QStringLiteral("closed dataset"))) << error.toStdString();
}

// The folder is read once when it is set. A file added afterwards appears only after Button1
// (Update List), and the reread clears the selection.
TEST_F(SongListPanelTest, FileListsReadTheirFolderOnlyOnUpdateListAndKeepTheirRowsWhenItIsGone) {
    QTemporaryDir folder;
    touch(folder.filePath(QStringLiteral("b.mp3")));
    panel.FileListBox1->SetDirectory(folder.path());
    panel.FileListBox1->setCurrentRow(0);
    touch(folder.filePath(QStringLiteral("a.mp3")));
    EXPECT_EQ(panel.FileListBox1->count(), 1) << "a file added later shows only after Update List";
    QTest::mouseClick(panel.Button1, Qt::LeftButton);
    ASSERT_EQ(panel.FileListBox1->count(), 2);
    EXPECT_EQ(panel.FileListBox1->currentRow(), -1) << "the selection is lost";

    // Once the folder is gone, Update List reports one error naming the path and leaves the old
    // rows in place.
    QDir(folder.path()).removeRecursively();
    QTest::mouseClick(panel.Button1, Qt::LeftButton);
    ASSERT_EQ(services.Messages.Errors.size(), 1);
    EXPECT_TRUE(services.Messages.Errors[0].contains(folder.path()));
    EXPECT_EQ(panel.FileListBox1->count(), 2) << "the rows stay";
}

TEST_F(SongListPanelTest, DoubleClicksHandTheChoiceOnAndMediaListsDragOnlyAfterARealMove) {
    QTemporaryDir folder, bibles;
    touch(folder.filePath(QStringLiteral("hymn.mp3")));
    touch(bibles.filePath(QStringLiteral("KJV.db")));
    panel.FileListBox1->SetDirectory(folder.path());
    panel.FileListBox4->SetDirectory(bibles.path());
    // Each signal appends one line, so the final list shows both which signals came and their
    // order.
    QStringList handed;
    QObject::connect(&panel, &TSongListPanel::SongChosen, &panel,
                     [&] { handed << QStringLiteral("song ") + current(); });
    QObject::connect(&panel, &TSongListPanel::AudioChosen, &panel,
                     [&](const QString& name) { handed << QStringLiteral("audio ") + name; });
    QObject::connect(&panel, &TSongListPanel::BibleChosen, &panel,
                     [&](const QString& path) { handed << QStringLiteral("bible ") + path; });

    // Switches to page 2 before using the audio list.
    panel.PageControl1->setCurrentIndex(2);
    QWidget* audio = panel.FileListBox1->viewport();
    const QPoint hymn = panel.FileListBox1->visualItemRect(panel.FileListBox1->item(0)).center();
    // A right-button press and release must select the file too.
    PressAndRelease(audio, hymn, 2, Qt::RightButton);
    EXPECT_EQ(panel.FileListBox1->currentRow(), 0) << "any button selects the pressed file";
    // AudioChosen hands on the file name alone, without its folder.
    QTest::mouseDClick(audio, Qt::LeftButton, {}, hymn);
    ASSERT_TRUE(DragAndDrop(audio, hymn, &panel, QPoint(10, 10)));

    panel.PageControl1->setCurrentIndex(1);
    panel.FileListBox4->setCurrentRow(0);
    // BibleChosen hands on the full path of the file.
    QTest::mouseDClick(panel.FileListBox4->viewport(), Qt::LeftButton, {},
                       panel.FileListBox4->visualItemRect(panel.FileListBox4->item(0)).center());
    EXPECT_FALSE(DragAndDrop(panel.FileListBox4->viewport(),
                             panel.FileListBox4->visualItemRect(panel.FileListBox4->item(0)).center(), &panel,
                             QPoint(10, 10)))
        << "the Bibles list takes no drag";

    panel.PageControl1->setCurrentIndex(0);
    // The second grid row, Be Still. The SongChosen handler reads the query's current name, so the
    // query must already be on the clicked row when the signal arrives.
    const QPoint second = panel.DBColGrid1->visualRect(panel.DBColGrid1->model()->index(1, 0)).center();
    QTest::mouseDClick(panel.DBColGrid1->viewport(), Qt::LeftButton, {}, second);
    // Only these three lines, so neither the right-click nor the drag sent a signal.
    EXPECT_EQ(handed, (QStringList{QStringLiteral("audio hymn.mp3"),
                                   QStringLiteral("bible ") + bibles.filePath(QStringLiteral("KJV.db")),
                                   QStringLiteral("song Be Still")}));
}

// Through the real start-up: typing a title moves the grid and the preview's words follow.
TEST_F(AppFixture, TypingATitleMovesTheSongGridAndTheVersesFollow) {
    // The fixture's own library holds one song, whose words are "Verse 1\nLine". This song is
    // added before start-up, so the program loads both.
    library->Exec(QStringLiteral(
        "insert into Songs (ID, Name, Verses) values (5, 'Be Still', 'Verse 1\nBe still my soul')"));
    StartUp();
    ShowMainWindow();
    EXPECT_EQ(MainControl<TDBColGrid>("DBColGrid1")->model()->rowCount(), 2);
    EXPECT_EQ(MainControl<TDBMemoEdit>("DBMemoEdit1")->toPlainText(), QStringLiteral("Verse 1\nLine"));
    QTest::keyClicks(MainControl<QLineEdit>("DBFind"), QStringLiteral("be"));
    // "be" reaches Be Still, which sorts after the fixture's song, at row 1.
    EXPECT_EQ(MainControl<TDBColGrid>("DBColGrid1")->currentIndex().row(), 1);
    EXPECT_EQ(MainControl<TDBMemoEdit>("DBMemoEdit1")->toPlainText(),
              QStringLiteral("Verse 1\nBe still my soul"));
    EXPECT_TRUE(MainControl<TDBMemoEdit>("DBMemoEdit1")->isReadOnly());
    EXPECT_TRUE(MainControl<TDBColGrid>("DBColGrid1")->ReadOnly());
    EXPECT_TRUE(services.Messages.Errors.isEmpty()) << services.Messages.Errors.join(u'\n').toStdString();
}

// Through the real start-up: the words search lists as the operator types and moves the grid to the choice.
TEST_F(AppFixture, TheWordsSearchListsSongsByALineAndMovesTheGridToTheChosenOne) {
    // Titles and words with accents, and upper-case section headings, to test matching that
    // ignores accents and case.
    library->Exec(QStringLiteral("insert into Songs (ID, Name, Verses) values (5, 'Alabanza', "
                                 "'VERSE 1\nTú eres mi Señor\nCanto al Rey')"));
    library->Exec(QStringLiteral("insert into Songs (ID, Name, Verses) values (6, 'Señor Jesús', "
                                 "'CHORUS\nSeñor, tú reinas')"));
    StartUp();
    ShowMainWindow();
    auto* search = MainControl<QLineEdit>("DBSearch");
    auto* words = MainControl<QListWidget>("WordsList");
    auto* check = MainControl<QCheckBox>("WordsCheck");
    auto* grid = MainControl<TDBColGrid>("DBColGrid1");
    EXPECT_EQ(check->text(), QStringLiteral("Words"));

    // The unaccented "senor" with Words unchecked leaves the grid on row 0, which is Alabanza.
    QTest::keyClicks(search, QStringLiteral("senor"));
    EXPECT_FALSE(words->isVisible()) << "unchecked, the box is the word finder as it was";
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // Checking Words lists matches for the text already in the box at once. Each row is the title,
    // a dash and the matching line, and the unaccented "senor" finds "Señor".
    QTest::mouseClick(check, Qt::LeftButton);
    ASSERT_TRUE(words->isVisible());
    const auto rows = [words] {
        QStringList texts;
        for (int i = 0; i < words->count(); ++i)
            texts << words->item(i)->text();
        return texts;
    };
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Señor Jesús \u2014 Señor, tú reinas"),
                                   QStringLiteral("Alabanza \u2014 Tú eres mi Señor")}));
    // A double-click on a row.
    search->clear();
    // Upper-case "REINAS" still finds "reinas", so case is ignored.
    QTest::keyClicks(search, QStringLiteral("REINAS"));
    const QPoint row = words->visualItemRect(words->item(0)).center();
    // A press and release select the row before the double-click, as a real click would.
    QTest::mousePress(words->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseRelease(words->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(words->viewport(), Qt::LeftButton, {}, row);
    // Señor Jesús is row 2 in the grid, after Alabanza and the fixture's song.
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(MainControl<TDBMemoEdit>("DBMemoEdit1")->toPlainText(),
              QStringLiteral("CHORUS\nSeñor, tú reinas"));

    // Enter in the box takes the best match.
    search->clear();
    // Only Alabanza contains both words, on different lines; its row still shows a single line.
    QTest::keyClicks(search, QStringLiteral("senor can"));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("Alabanza \u2014 Tú eres mi Señor")});
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(MainControl<TDBMemoEdit>("DBMemoEdit1")->toPlainText(),
              QStringLiteral("VERSE 1\nTú eres mi Señor\nCanto al Rey"));

    // Escape hides the list again.
    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_FALSE(words->isVisible());
    EXPECT_TRUE(services.Messages.Errors.isEmpty()) << services.Messages.Errors.join(u'\n').toStdString();
}
