// A song's words changed in the edit song window, through the real start-up and the real windows, reach
// the preview's Verses tab and the next schedule entry made from the song.
#include "app/TMainForm.h"
#include "controls/TDBColGrid.h"
#include "controls/TDBMemoEdit.h"
#include "controls/TDBNavigate.h"
#include "editing/TEditSongScreen.h"
#include "schedule/ScheduleEntry.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MainControls.h"
#include "tests/support/WidgetDriver.h"

#include <QAction>
#include <QListWidget>
#include <QTest>

namespace {

class EditSongEndToEndTest : public AppFixture {
protected:
    EditSongEndToEndTest()
        : AppFixture({TestLibrary::Song(QStringLiteral("Be Still"), QStringLiteral("Verse 1\nBe still")),
                      TestLibrary::Song(QStringLiteral("Cornerstone"), QStringLiteral("Verse 1\nMy hope"))}) {
    }
};

} // namespace

TEST_F(EditSongEndToEndTest, EditedWordsReachThePreviewAndTheSchedule) {
    StartUp();
    ShowMainWindow();
    // Make the second song current in the song grid, as the operator does with a click.
    const QModelIndex second = MainControl<TDBColGrid>("DBColGrid1")->model()->index(1, 0);
    QTest::mouseClick(MainControl<TDBColGrid>("DBColGrid1")->viewport(), Qt::LeftButton, {},
                      MainControl<TDBColGrid>("DBColGrid1")->visualRect(second).center());
    ASSERT_EQ(MainControl<TDBColGrid>("DBColGrid1")->currentIndex().data().toString(),
              QStringLiteral("Cornerstone"));

    const QString failure = DriveModal(
        EditSongScreen, [] { MainForm->actEdit->trigger(); },
        [] {
            TDBMemoEdit* words = EditSongScreen->DBMemoEdit2;
            EXPECT_EQ(words->toPlainText(), QStringLiteral("Verse 1\nMy hope"));
            words->setFocus();
            QTest::keyClick(words, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(words, Qt::Key_Return);
            QTest::keyClicks(words, QStringLiteral("is built on nothing less"));
            QTest::mouseClick(EditSongScreen->DBNavigate1->Button(TNavigateBtn::nbPost), Qt::LeftButton);
            EditSongScreen->actExit->trigger();
        });
    ASSERT_EQ(failure, QString());

    const QString words = QStringLiteral("Verse 1\nMy hope\nis built on nothing less");
    EXPECT_EQ(
        library->Scalar(QStringLiteral("select Verses from Songs where Name = 'Cornerstone'")).toString(),
        words);
    EXPECT_EQ(MainControl<TDBMemoEdit>("DBMemoEdit1")->toPlainText(), words);

    // Double-click the song onto the schedule: the new entry carries the new words.
    const QPoint at = MainControl<TDBColGrid>("DBColGrid1")
                          ->visualRect(MainControl<TDBColGrid>("DBColGrid1")->currentIndex())
                          .center();
    QWidget* grid = MainControl<TDBColGrid>("DBColGrid1")->viewport();
    QTest::mousePress(grid, Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid, Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, at);
    ASSERT_EQ(MainControl<QListWidget>("ListBox1")->count(), 1);
    const QStringList fields =
        ScheduleEntry::SplitSongEntry(MainControl<QListWidget>("ListBox1")->item(0)->text());
    EXPECT_EQ(fields[3], QStringLiteral("Cornerstone"));
    EXPECT_EQ(fields[4], words);
}
