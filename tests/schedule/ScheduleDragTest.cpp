// Drags need a window system that runs them (the offscreen platform ends every drag at once): these tests
// run under an X server.
#include "tests/schedule/MouseDrag.h"
#include "tests/schedule/ScheduleListFixture.h"

// Adds only the skip under the offscreen platform; the list, viewport and row helpers come from
// ScheduleListTest.
class ScheduleDragTest : public ScheduleListTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            GTEST_SKIP() << "drags need a window system; run under an X server";
    }
};

TEST_F(ScheduleDragTest, DraggingAnEntryWithinTheListMovesItToTheRowItIsDroppedOn) {
    // Marks a target below the last row instead of a row number.
    enum { Below = -1 };
    struct Case {
        int from, to;
        const char* result;
    } cases[] = {
        {0, 2, "B C A D"},
        {3, 1, "A D B C"},
        {1, Below, "A C D B"},
        {2, 2, "A B C D"},
    };
    // Each case starts again from A B C D. A drop on a row puts the dragged entry at that row (0
    // onto 2 gives B C A D), and a drop below the rows moves it to the end.
    for (const Case& c : cases) {
        list->SetEntries({audio(QStringLiteral("A.mp3")), audio(QStringLiteral("B.mp3")),
                          audio(QStringLiteral("C.mp3")), audio(QStringLiteral("D.mp3"))});
        ASSERT_TRUE(DragWithMouse(viewport(), rowCentre(c.from), viewport(),
                                  c.to == Below ? belowTheRows() : rowCentre(c.to)));
        EXPECT_EQ(captions().join(u' '), QLatin1String(c.result)) << c.from << " onto " << c.to;
        // FSTPoint holds the position of the press that began the drag.
        EXPECT_EQ(list->FSTPoint, rowCentre(c.from));
        // A real move leaves nothing selected. A drop on the entry's own row is not checked for
        // selection.
        if (c.from != c.to) {
            EXPECT_TRUE(list->ListBox1->selectedItems().isEmpty());
        }
    }
    // A press below the last row starts no drag and moves nothing.
    EXPECT_FALSE(DragWithMouse(viewport(), belowTheRows(), viewport(), rowCentre(0)));
    EXPECT_EQ(captions().join(u' '), QStringLiteral("A B C D"));
    EXPECT_EQ(list->FSTPoint, belowTheRows());
    EXPECT_TRUE(services.Messages.Errors.isEmpty());
}

TEST_F(ScheduleDragTest, AFileDroppedFromAMediaListIsAppendedAtTheEndAndTheBiblesListIsRefused) {
    list->SetEntries(
        {audio(QStringLiteral("A.mp3")), audio(QStringLiteral("B.mp3")), audio(QStringLiteral("C.mp3"))});
    QWidget* files = audioList->viewport();
    const QPoint prelude = audioList->visualItemRect(audioList->item(1)).center();
    // The file is dropped on row 0 yet goes to the end as entry 3. With no resources folder, its
    // address begins directly with /Audio.
    ASSERT_TRUE(DragWithMouse(files, prelude, viewport(), rowCentre(0)));
    ASSERT_EQ(list->Count(), 4);
    EXPECT_EQ(list->Entry(3), QStringLiteral("2#DPrelude.mp3#Dfile:///Audio/Prelude.mp3\r\nEOF"));
    EXPECT_EQ(captions().join(u' '), QStringLiteral("A B C Prelude"));

    const QPoint bible = bibleList->visualItemRect(bibleList->item(0)).center();
    // The drag itself runs to its release, but the list refuses the drop and the count stays at 4.
    ASSERT_TRUE(DragWithMouse(bibleList->viewport(), bible, viewport(), rowCentre(0)));
    EXPECT_EQ(list->Count(), 4);
}
