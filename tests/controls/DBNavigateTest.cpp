/*
 * Checks a ten-button dataset navigator: which buttons are enabled for each dataset state and
 * option, which events each button raises, the delete question and request events, auto-repeat of
 * a held Prior button, looks, hints, layout, keyboard focus, and editing on a second dataset. The
 * fixture collects the buttons reported by OnClick and OnAfterFind into lists, so tests compare
 * whole sequences of events.
 */
#include "controls/TDBNavigate.h"
#include "tests/controls/DBControlsFixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using B = TNavigateBtn;

class DBNavigateTest : public DBControlsFixture {
protected:
    DBNavigateTest() : nav(QStringLiteral("DBNavigate1")) {
        nav.OnClick = [this](QObject*, B button) { clicks << button; };
        nav.OnAfterFind = [this](QObject*, B button) { finds << button; };
        nav.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&nav));
    }
    QList<B> enabled() const {
        // Walks the button values 0 to 9 and keeps the enabled ones, so every expected list below
        // is written in enum order.
        QList<B> result;
        for (int i = 0; i < 10; ++i)
            if (nav.Button(static_cast<B>(i))->isEnabled())
                result << static_cast<B>(i);
        return result;
    }
    // A real mouse click, which a disabled button ignores; BtnClick is used where the action must
    // run regardless.
    void click(B button) { QTest::mouseClick(nav.Button(button), Qt::LeftButton); }

    TDBNavigate nav;
    QList<B> clicks, finds;
};

} // namespace

TEST_F(DBNavigateTest, EnablingFollowsTheDataset) {
    EXPECT_TRUE(enabled().isEmpty()) << "no data source";
    nav.BtnClick(B::nbNext);
    EXPECT_EQ(clicks, QList<B>{B::nbNext}) << "without a dataset a click raises only OnClick";
    EXPECT_TRUE(finds.isEmpty());

    nav.SetDataSource(dm.SongData);
    // At the first of three records in browse mode, First and Prior are off and Edit is on.
    EXPECT_EQ(enabled(), (QList<B>{B::nbNext, B::nbLast, B::nbInsert, B::nbDelete, B::nbEdit}));
    dm.SongQuery->Edit();
    // Editing swaps Edit for Post and Cancel.
    EXPECT_EQ(enabled(), (QList<B>{B::nbNext, B::nbLast, B::nbInsert, B::nbDelete, B::nbPost, B::nbCancel}));
    dm.SongQuery->Cancel();
    nav.SetEditOnly(true);
    nav.SetRefreshEnable(true);
    // Edit-only removes Insert and Delete, and the refresh option adds Refresh.
    EXPECT_EQ(enabled(), (QList<B>{B::nbNext, B::nbLast, B::nbEdit, B::nbRefresh}));
    nav.SetEnableEdit(false);
    EXPECT_EQ(enabled(), (QList<B>{B::nbNext, B::nbLast, B::nbRefresh}));
    nav.setEnabled(false);
    EXPECT_TRUE(enabled().isEmpty());
    nav.setEnabled(true);

    dm.SongQuery->Close();
    EXPECT_TRUE(enabled().isEmpty()) << "inactive dataset";
    library.Exec(QStringLiteral("delete from Songs"));
    dm.SongQuery->Open();
    nav.SetEditOnly(false);
    nav.SetEnableEdit(true);
    nav.SetRefreshEnable(false);
    // With no rows only Insert and Edit stay on.
    EXPECT_EQ(enabled(), (QList<B>{B::nbInsert, B::nbEdit})) << "empty dataset";
}

TEST_F(DBNavigateTest, MoveButtonsRaiseAfterFindEvenWhenTheRecordStays) {
    nav.SetDataSource(dm.SongData);
    click(B::nbLast);
    EXPECT_EQ(currentName(), QStringLiteral("Come Thou Fount"));
    nav.BtnClick(B::nbNext); // the button is disabled at the end; the action still reports
    EXPECT_EQ(currentName(), QStringLiteral("Come Thou Fount"));
    click(B::nbFirst);
    // Each move reports OnAfterFind even when the record stayed, OnClick saw the same three
    // buttons, and Edit adds to neither.
    EXPECT_EQ(finds, (QList<B>{B::nbLast, B::nbNext, B::nbFirst}));
    EXPECT_EQ(clicks, finds);
    click(B::nbEdit);
    EXPECT_EQ(finds.size(), 3);
    EXPECT_EQ(dm.SongQuery->State(), TDataSetState::dsEdit);
}

TEST_F(DBNavigateTest, DeleteAsksAndRequestsAreRaisedOnlyWhenEnabled) {
    nav.SetDataSource(dm.SongData);
    services.Messages.Answers = {false, true};
    click(B::nbDelete);
    EXPECT_EQ(songCount(), 3);
    click(B::nbDelete);
    EXPECT_EQ(songCount(), 2);
    // The navigator's question text differs in letter case from the grid's.
    EXPECT_EQ(services.Messages.Questions, QStringList(2, QStringLiteral("Delete record?")));

    int asked = 0;
    nav.OnRequestInsert = [&asked](QObject*, bool& accept) {
        ++asked;
        accept = false;
    };
    click(B::nbInsert);
    EXPECT_EQ(asked, 0) << "without EnableRequests the request events are never raised";
    EXPECT_EQ(dm.SongQuery->State(), TDataSetState::dsInsert);
    click(B::nbCancel);
    // Once requests are on, the same refusing handler blocks the insert.
    nav.EnableRequests = true;
    click(B::nbInsert);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dm.SongQuery->State(), TDataSetState::dsBrowse) << "the refused insert did nothing";

    // With requests on, a move settles a pending edit: a refused post is cancelled.
    nav.OnRequestPost = [](QObject*, bool& accept) { accept = false; };
    click(B::nbEdit);
    dm.SongQuery->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Changed"));
    // Moving with an unposted change raises OnRequestPost; refused, the change is cancelled, so no
    // stored row has the new name.
    click(B::nbNext);
    EXPECT_EQ(library.Scalar(QStringLiteral("select count(*) from Songs where Name = 'Changed'")).toInt(), 0);
    EXPECT_EQ(dm.SongQuery->State(), TDataSetState::dsBrowse);
}

TEST_F(DBNavigateTest, PriorHeldDownRepeats) {
    // Three more songs give six records, room to see several repeated steps.
    library.Exec(QStringLiteral("insert into Songs (ID, Name) values (10, 'D'), (11, 'E'), (12, 'F')"));
    dm.SongQuery->Refresh();
    nav.SetDataSource(dm.SongData);
    dm.SongQuery->Last();
    QTest::mousePress(nav.Button(B::nbPrior), Qt::LeftButton);
    // From the last record RecNo must reach 3 or less within three seconds, which takes repeated
    // steps while the button stays pressed.
    QTRY_VERIFY_WITH_TIMEOUT(dm.SongQuery->RecNo() <= 3, 3000);
    QTest::mouseRelease(nav.Button(B::nbPrior), Qt::LeftButton);
    const int stopped = dm.SongQuery->RecNo();
    // A quarter-second pause after release must show no further step.
    QTest::qWait(250);
    EXPECT_EQ(dm.SongQuery->RecNo(), stopped) << "releasing stops the repeat";
}

TEST_F(DBNavigateTest, LookHintsVisibleButtonsAndKeyboard) {
    nav.SetFlat(true);
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(nav.Button(static_cast<B>(i))->DarkBackground)
            << "a navigator whose DarkBackground was never assigned draws no border";
    // The navigator reports a dark background although its buttons were never told;
    // SetDarkBackground passes the value on, and the buttons are flat too.
    EXPECT_TRUE(nav.DarkBackground());
    nav.SetDarkBackground(true);
    EXPECT_TRUE(nav.Button(B::nbPost)->DarkBackground);
    EXPECT_TRUE(nav.Button(B::nbPost)->isFlat());

    EXPECT_EQ(nav.Button(B::nbFirst)->toolTip(), QStringLiteral("First record"));
    // Hints map by position: an empty string keeps the default tooltip, so Prior keeps its own and
    // the third hint goes to Next.
    nav.SetHints({QStringLiteral("Start"), QString(), QStringLiteral("Onward")});
    EXPECT_EQ(nav.Button(B::nbFirst)->toolTip(), QStringLiteral("Start"));
    EXPECT_EQ(nav.Button(B::nbPrior)->toolTip(), QStringLiteral("Prior record"));
    EXPECT_EQ(nav.Button(B::nbNext)->toolTip(), QStringLiteral("Onward"));

    nav.resize(240, 25);
    nav.SetVisibleButtons({B::nbFirst, B::nbPrior, B::nbNext, B::nbLast});
    EXPECT_FALSE(nav.Button(B::nbInsert)->isVisible());
    // 240 pixels over four visible buttons is 60 each, which puts Last at x 180.
    EXPECT_EQ(nav.Button(B::nbLast)->geometry(), QRect(180, 0, 60, 25)) << "four buttons share the width";

    nav.SetDataSource(dm.SongData);
    nav.setFocus();
    // Two Right presses from First reach Next, Space clicks it, and further presses stop at Last.
    QTest::keyClick(&nav, Qt::Key_Right);
    QTest::keyClick(&nav, Qt::Key_Right);
    EXPECT_EQ(nav.FocusedButton(), B::nbNext);
    QTest::keyClick(&nav, Qt::Key_Space);
    EXPECT_EQ(currentName(), QStringLiteral("Be Still"));
    QTest::keyClick(&nav, Qt::Key_Right);
    QTest::keyClick(&nav, Qt::Key_Right);
    EXPECT_EQ(nav.FocusedButton(), B::nbLast) << "focus stays on the last visible button";
}

// With separate editing, the move buttons walk one dataset and the editing buttons act on another.
TEST_F(DBNavigateTest, SeparateEditingActsOnTheEditDataSource) {
    // A second data source over the reference query, which the editing buttons act on.
    TDataSource settings(QStringLiteral("RefData"), dm.RefQuery);
    nav.SetDataSource(dm.SongData);
    nav.SetDataSourceEdit(&settings);
    nav.SetSeperateEdit(true);
    click(B::nbEdit);
    EXPECT_EQ(dm.RefQuery->State(), TDataSetState::dsEdit);
    EXPECT_EQ(dm.SongQuery->State(), TDataSetState::dsBrowse);
    // Post is enabled because the edit dataset is editing, though the move dataset still browses.
    EXPECT_TRUE(nav.Button(B::nbPost)->isEnabled());
    click(B::nbNext);
    EXPECT_EQ(currentName(), QStringLiteral("Be Still"));
    click(B::nbCancel);
    EXPECT_EQ(dm.RefQuery->State(), TDataSetState::dsBrowse);
}
