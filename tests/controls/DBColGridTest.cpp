/*
 * Drives a column grid bound to the fixture's song dataset through its item model, mouse, keyboard
 * and scroll bar, and checks that grid and dataset keep one set of rows and one current row. Each
 * test starts from one Name column 242 pixels wide in a shown 300 by 200 grid over three songs, so
 * rows 0 to 2 are Amazing Grace, Be Still and Come Thou Fount. Delete questions are answered by
 * the fixture's scripted services, and DropTarget records which named control started a drag.
 */
#include "controls/TDBColGrid.h"
#include "tests/controls/DBControlsFixture.h"
#include "tests/support/WidgetDriver.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

namespace {

class DBColGridTest : public DBControlsFixture {
protected:
    DBColGridTest() : grid(QStringLiteral("DBColGrid1")) {
        grid.SetColumns({{QStringLiteral("Name"), QStringLiteral("Name"), 242}});
        grid.SetDataSource(dm.SongData);
        grid.resize(300, 200);
        grid.show();
        // Mouse positions come from visualRect, which needs a laid-out, exposed view; EXPECT is
        // used because gtest's ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // Centre of the row's cell in column 0, in viewport coordinates, which is what the QTest mouse
    // calls on grid.viewport() take.
    QPoint cellCentre(int row) { return grid.visualRect(grid.model()->index(row, 0)).center(); }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&grid, static_cast<Qt::Key>(key), modifiers);
    }

    TDBColGrid grid;
};

// Accepts drops of the program's own drags and remembers where they came from.
class DropTarget : public QWidget {
public:
    DropTarget() { setAcceptDrops(true); }
    QString Source;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    // Reads the source control's name from the drag's MIME data and accepts the drop, so the drag
    // ends as a completed drop.
    void dropEvent(QDropEvent* event) override {
        Source = ProgramDrag::SourceName(event->mimeData());
        event->acceptProposedAction();
    }
};

} // namespace

TEST_F(DBColGridTest, TheModelStaysConsistentThroughEveryChangeOfTheDataset) {
    // The tester reports a broken rule as a warning; any warning here fails the test.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            // Debug and info output is ignored; warnings, critical and fatal messages are
            // collected.
            if (type != QtDebugMsg && type != QtInfoMsg)
                warnings << text;
        });
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(grid.model()->data(grid.model()->index(1, 0)).toString(), QStringLiteral("Be Still"));

    // A posted rename moves the row to its place; the view keeps its current row on the moved song.
    dm.SongQuery->First();
    dm.SongQuery->Edit();
    dm.SongQuery->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Zion"));
    dm.SongQuery->Post();
    // Zion sorts after Come Thou Fount, so the renamed first row is expected at index 2, and the
    // current index follows it from 0 to 2.
    EXPECT_EQ(grid.model()->data(grid.model()->index(2, 0)).toString(), QStringLiteral("Zion"));
    EXPECT_EQ(grid.currentIndex().row(), 2);

    dm.SongQuery->Append();
    EXPECT_EQ(grid.model()->rowCount(), 4);
    // The appended, unposted record shows as a fourth row with an asterisk as its vertical header.
    EXPECT_EQ(grid.model()->headerData(3, Qt::Vertical).toString(), QStringLiteral("*"));
    dm.SongQuery->Cancel();
    // Cancel drops the new row, leaving three; Delete then removes the current song from the model
    // and from the file, which songCount reads directly.
    dm.SongQuery->Delete();
    EXPECT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(songCount(), 2);
    dm.SongQuery->Close();
    // Closing is expected to empty the model and reopening to refill it, all while the tester
    // checks each change.
    EXPECT_EQ(grid.model()->rowCount(), 0);
    dm.SongQuery->Open();
    EXPECT_EQ(grid.model()->rowCount(), 2);
    // The previous handler is restored before the check, so later tests and gtest output go
    // through it again.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

TEST_F(DBColGridTest, TheCurrentRowIsTheDatasetsCurrentRowBothWays) {
    dm.SongQuery->Last();
    // Moving the dataset to its last record makes row 2 current, and only that row gets the marker
    // header.
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_EQ(grid.model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("\u25B6"));
    EXPECT_EQ(grid.model()->headerData(1, Qt::Vertical).toString(), QString());
    // A click on row 1 moves the dataset to Be Still, and Up moves it back to the first song.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(1));
    EXPECT_EQ(currentName(), QStringLiteral("Be Still"));
    key(Qt::Key_Up);
    EXPECT_EQ(currentName(), QStringLiteral("Amazing Grace"));
    key(Qt::Key_Tab);
    EXPECT_EQ(currentName(), QStringLiteral("Be Still")) << "Tab on the only column moves to the next song";
}

TEST_F(DBColGridTest, KeyCommandsAskAndHonourRequestsAndTheReadOnlySwitch) {
    // Each case sends one key with a queued answer and a read-only setting, then checks the stored
    // count and the delete questions asked; the cases share one dataset, so the count falls from 3
    // to 1.
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool answer;
        bool readOnly;
        int songsAfter;
        int questions;
    };
    const Case cases[] = {
        {Qt::Key_F2, Qt::ShiftModifier, false, false, 3, 1}, // Cancel keeps the song
        {Qt::Key_F2, Qt::ShiftModifier, true, false, 2, 1},  // OK deletes it
        {Qt::Key_Delete, Qt::ControlModifier, true, false, 1, 1},
        {Qt::Key_Delete, Qt::ControlModifier, true, true, 1, 1}, // read-only: asked, nothing deleted
    };
    for (const Case& c : cases) {
        // Questions are cleared for each case so the count covers only that key, and exactly one
        // answer is queued.
        services.Messages.Questions.clear();
        services.Messages.Answers = {c.answer};
        grid.SetReadOnly(c.readOnly);
        key(c.key, c.modifiers);
        EXPECT_EQ(songCount(), c.songsAfter);
        EXPECT_EQ(services.Messages.Questions, QStringList(c.questions, QStringLiteral("Delete Record?")));
    }
    // The grid's delete question offers OK and Cancel, unlike the read-only memo edit in
    // DBEditTest.
    EXPECT_EQ(services.Messages.QuestionButtons.back(), ConfirmButtons::OkCancel);

    grid.SetReadOnly(false);
    int refused = 0;
    // Refuses every delete request, so the count must stay at 1 even though a yes answer is
    // queued.
    grid.OnRequestDelete = [&refused](QObject*, bool& accept) {
        ++refused;
        accept = false;
    };
    services.Messages.Answers = {true};
    key(Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(songCount(), 1) << "a refused request deletes nothing";

    // F5 appends a new song with the next key; F2 posts it.
    key(Qt::Key_F5);
    EXPECT_EQ(dm.SongQuery->State(), TDataSetState::dsInsert);
    // One stored song plus the inserted row gives two rows.
    EXPECT_EQ(grid.model()->rowCount(), 2);
    dm.SongQuery->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("New"));
    key(Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(dm.SongQuery->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(songCount(), 2);

    grid.SetReadOnly(true);
    key(Qt::Key_F5);
    EXPECT_EQ(dm.SongQuery->State(), TDataSetState::dsBrowse) << "a read-only grid inserts nothing";
}

TEST_F(DBColGridTest, TheDoneMouseDownEventSeesThePressedRowAndADragNeedsARealMove) {
    DropTarget target;
    target.resize(100, 100);
    target.move(400, 0);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    QStringList pressedOn;
    // Records the current song at the moment the press is reported, then asks for a drag from
    // there.
    grid.OnDoneMouseDown = [&](QObject*) {
        pressedOn << currentName();
        grid.BeginDrag();
    };

    PressAndRelease(grid.viewport(), cellCentre(2), 2);
    EXPECT_EQ(pressedOn, QStringList{QStringLiteral("Come Thou Fount")});
    EXPECT_TRUE(target.Source.isEmpty()) << "a press and release without moving starts no drag";

    // Pressing row 1 and moving to the target's centre must report Be Still and deliver a drop
    // carrying the grid's object name.
    ASSERT_TRUE(DragAndDrop(grid.viewport(), cellCentre(1), &target, QPoint(50, 50)));
    EXPECT_EQ(pressedOn.last(), QStringLiteral("Be Still"));
    EXPECT_EQ(target.Source, QStringLiteral("DBColGrid1"));

    int doubleClicks = 0;
    grid.OnDblClick = [&](QObject*) { ++doubleClicks; };
    pressedOn.clear();
    // Press, double-click and release on row 0: the double-click raises OnDblClick once and no
    // second OnDoneMouseDown.
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, cellCentre(0));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(0));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, cellCentre(0));
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(pressedOn.size(), 1) << "the second press of a double-click is not a press of its own";
}

TEST_F(DBColGridTest, TheHorizontalScrollBarStepsBetweenColumns) {
    // Two 242-pixel columns exceed the 300-pixel grid, so the horizontal bar has a range to step
    // through.
    grid.SetColumns({{QStringLiteral("Name"), QStringLiteral("Name"), 242},
                     {QStringLiteral("Author"), QStringLiteral("Author"), 242}});
    grid.setCurrentIndex(grid.model()->index(0, 0));
    QScrollBar* bar = grid.horizontalScrollBar();
    // Each action with the column expected afterwards; with only two columns a page step from
    // column 1 stays at 1.
    const std::pair<QAbstractSlider::SliderAction, int> steps[] = {{QAbstractSlider::SliderSingleStepAdd, 1},
                                                                   {QAbstractSlider::SliderPageStepAdd, 1},
                                                                   {QAbstractSlider::SliderSingleStepSub, 0},
                                                                   {QAbstractSlider::SliderToMaximum, 1},
                                                                   {QAbstractSlider::SliderToMinimum, 0}};
    for (const auto& [action, column] : steps) {
        bar->triggerAction(action);
        EXPECT_EQ(grid.currentIndex().column(), column) << action;
    }
    EXPECT_EQ(currentName(), QStringLiteral("Amazing Grace")) << "the row stays";
}
