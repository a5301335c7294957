#include "app/TMainForm.h"
#include "controls/TCategoryPanelGroup.h"
#include "controls/TImageList.h"
#include "controls/TPictureControl.h"
#include "data/TDM1.h"
#include "platform/Exception.h"
#include "platform/TMediaPlayer.h"
#include "platform/TVideoSurface.h"
#include "presentation/LiveSession.h"
#include "presentation/TDisplayScreen.h"
#include "presentation/TLiveColumn.h"
#include "presentation/TPreviewColumn.h"
#include "presentation/TSectionMemo.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/TScheduleList.h"
#include "setup/BackgroundCatalogue.h"
#include "setup/TBackgroundEdit.h"
#include "setup/TQuickSetup.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MainControls.h"
#include "tests/support/SystemLeakSuppressions.h"

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

// Section boxes that are not on the display are expected in White; the one sent to the display
// turns SkyBlue.
const QColor White(255, 255, 255);
const QColor SkyBlue(166, 202, 240);

QString song(const QString& name, const QString& verses,
             const QString& background = QStringLiteral("SYSIMAGEImage7")) {
    Song fields;
    fields.Key = QStringLiteral("1");
    fields.Background = background;
    fields.Name = name;
    fields.Verses = verses;
    fields.Author = QStringLiteral("John Newton");
    fields.Copyright = QStringLiteral("Public Domain");
    fields.Licence = QStringLiteral("CCLI 1234");
    return ScheduleEntry::MakeSongEntry(fields);
}

// Fixture for the tests of this file; PreparedAheadTest and MediaPreviewTest derive from it.
class PreviewLiveTest : public AppFixture {
protected:
    // The column pointers are read from MainForm only after startup and showing the window, so
    // each test body can use them directly.
    void SetUp() override {
        StartUp();
        ShowMainWindow();
        preview = MainForm->Preview;
        live = MainForm->Live;
    }

    // Appends without opening: the preview is filled only by open or by going live.
    void append(const QString& entry) { MainForm->ScheduleList->AppendEntry(entry); }
    // Selects the row and opens it as a double-click in the schedule list does.
    void open(int row) {
        // ClearAndSelect leaves exactly one selected row, so the handler below sees only that row.
        MainControl<QListWidget>("ListBox1")->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        // The sender matters: PagesSwitchOnlyWhenTheScheduleListOpens shows the page control
        // switches for ListBox1 as sender but not for MainForm.
        preview->ListBox1DblClick(MainControl<QListWidget>("ListBox1"));
    }
    // Captions in the order CategoryPanels returns them, which the tests compare with the section
    // headings of the verses.
    static QStringList captions(const TCategoryPanelGroup* group) {
        QStringList result;
        for (const TCategoryPanel* panel : group->CategoryPanels())
            result << panel->Caption();
        return result;
    }
    // Memo texts in order; each is a section body without its heading, e.g. "Amazing grace\r\nhow
    // sweet" under Verse 1.
    static QStringList texts(const QVector<TSectionMemo*>& memos) {
        QStringList result;
        for (const TSectionMemo* memo : memos)
            result << memo->Text();
        return result;
    }
    // The picture of built-in background number index, which an entry naming SYSIMAGEImage
    // followed by that number is expected to show.
    QImage builtIn(int index) const { return BackgroundEdit->BuiltIn(index)->Picture(); }

    TPreviewColumn* preview = nullptr;
    TLiveColumn* live = nullptr;
    // Intro is followed directly by another heading, and the tests expect it to give no section:
    // only Verse 1 and Chorus appear.
    const QString words =
        QStringLiteral("Intro\r\nVerse 1\r\nAmazing grace\r\nhow sweet\r\nChorus\r\nMy chains are gone");
};

TEST_F(PreviewLiveTest, OpeningASongShowsItsSectionsAndBackground) {
    append(song(QStringLiteral("Amazing Grace"), words));
    // Page 2 is put up first, so the check below sees SongPreviewPage chosen by the open and not
    // left over.
    MainControl<QStackedWidget>("PageControl3")->setCurrentIndex(2);
    open(0);
    EXPECT_EQ(captions(MainControl<TCategoryPanelGroup>("CategoryPanelGroup1")),
              (QStringList{"Verse 1", "Chorus"}));
    EXPECT_EQ(texts(preview->PreviewMemos()),
              (QStringList{"Amazing grace\r\nhow sweet", "My chains are gone"}));
    EXPECT_EQ(MainControl<QStackedWidget>("PageControl3")->currentWidget(),
              MainControl<QWidget>("SongPreviewPage"));
    EXPECT_EQ(MainControl<TPictureControl>("Image1")->Picture(), builtIn(7));
    EXPECT_EQ(Session->NextUp(), 0) << "the last entry stays next up";
    EXPECT_EQ(Session->PreviewCopyright(), QStringLiteral("John Newton, Public Domain, CCLI 1234"));

    TCategoryPanel* panel = MainControl<TCategoryPanelGroup>("CategoryPanelGroup1")->CategoryPanels().first();
    TSectionMemo* memo = preview->PreviewMemos().first();
    // Preview boxes are read-only and keep a vertical scroll bar, so a long section can be
    // scrolled but not edited.
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The panel reaches its 100-pixel height only once layout has run, hence the wait before
    // clicking its header.
    ASSERT_TRUE(WaitUntil([&] { return panel->height() == 100; }));
    // A section never collapses.
    QTest::mouseClick(panel->Header(), Qt::LeftButton);
    EXPECT_FALSE(panel->Collapsed());
    EXPECT_EQ(panel->height(), 100);
}

// The page control follows the opened entry only when the schedule list is the sender; otherwise
// the needed page is kept in Session->WantedPage.
TEST_F(PreviewLiveTest, PagesSwitchOnlyWhenTheScheduleListOpens) {
    append(song(QStringLiteral("One"), words));
    append(ScheduleEntry::MakePowerPointEntry(QStringLiteral("talk.pptx"), DM1->DataLocation()));
    MainControl<QListWidget>("ListBox1")->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
    preview->ListBox1DblClick(MainForm); // as going live opens the next entry
    // Page 0 stays while Label4 already names the PowerPoint file and the page the entry needs, 2,
    // is only remembered.
    EXPECT_EQ(MainControl<QStackedWidget>("PageControl3")->currentIndex(), 0);
    EXPECT_EQ(MainControl<QLabel>("Label4")->text(), QStringLiteral("talk.pptx"));
    EXPECT_EQ(Session->WantedPage(), 2);
    QTest::mouseClick(MainControl<QPushButton>("Button8"), Qt::LeftButton); // reopens with page switching
    EXPECT_EQ(MainControl<QStackedWidget>("PageControl3")->currentIndex(), 2);
}

TEST_F(PreviewLiveTest, GoingLiveFromTheLastEntryKeepsItInThePreview) {
    append(song(QStringLiteral("First"), QStringLiteral("Verse 1\r\nfirst words")));
    append(song(QStringLiteral("Last"), words, QStringLiteral("SYSIMAGEImage5")));
    open(1);
    // A double-click on a preview section puts the previewed entry live.
    preview->PreviewMemos().first()->OnDblClick(preview->PreviewMemos().first());
    EXPECT_EQ(captions(MainControl<TCategoryPanelGroup>("CategoryPanelGroup2")),
              (QStringList{"Verse 1", "Chorus"}));
    EXPECT_EQ(texts(live->LiveMemos()), (QStringList{"Amazing grace\r\nhow sweet", "My chains are gone"}));
    // With the last entry live there is no next row, so the selection stays on row 1 and the
    // preview keeps the same song.
    EXPECT_EQ(MainControl<QListWidget>("ListBox1")->currentRow(), 1);
    EXPECT_EQ(captions(MainControl<TCategoryPanelGroup>("CategoryPanelGroup1")),
              (QStringList{"Verse 1", "Chorus"}));
    // The live picture follows the entry's own SYSIMAGEImage5, not the default 7 of the helper.
    EXPECT_EQ(MainControl<TPictureControl>("Image2")->Picture(), builtIn(5));
    EXPECT_EQ(Session->LiveCopyright(), QStringLiteral("John Newton, Public Domain, CCLI 1234"));
    EXPECT_EQ(MainControl<QStackedWidget>("PageControl5")->currentWidget(),
              MainControl<QWidget>("SongViewPage"));
    // Preparing the live sections' pictures happens after the live background is set.
    DisplayScreen->WaitForPrepared();
    EXPECT_TRUE(DisplayScreen->IsPrepared(QStringLiteral("My chains are gone"), Session->LiveCopyright(),
                                          QuickSetup->CurrentCopyrightSize()));
}

// A Bible passage has no preview picture; live it gets BackgroundEdit->Image11.
TEST_F(PreviewLiveTest, APassageHasNoPreviewBackgroundAndTheDefaultOneLive) {
    append(ScheduleEntry::MakeBibleEntry(QStringLiteral("John 3:16"),
                                         QStringLiteral("Verse 16\r\nFor God so loved the world")));
    open(0);
    EXPECT_EQ(captions(MainControl<TCategoryPanelGroup>("CategoryPanelGroup1")), QStringList{"Verse 16"});
    EXPECT_FALSE(MainControl<TPictureControl>("Image1")->HasPicture());
    // Image2 is cleared first, so any picture in it afterwards comes from this go-live.
    MainControl<TPictureControl>("Image2")->Clear();
    // Button11 puts the previewed entry live.
    QTest::mouseClick(MainControl<QPushButton>("Button11"), Qt::LeftButton);
    EXPECT_EQ(MainControl<TPictureControl>("Image2")->Picture(), BackgroundEdit->Image11->Picture());
    // The heading "Verse 16" is not part of the live text.
    EXPECT_EQ(texts(live->LiveMemos()), QStringList{"For God so loved the world"});
}

// After an audio entry has been opened, the next go-live turns PageControl2 back to tab 3 and
// records the operator's chosen tab, 0, as WantedMediaTab; a later go-live leaves the operator's
// tab 1 alone.
TEST_F(PreviewLiveTest, AnAudioEntrySwitchesTheLowerTabsOnceMoreAtTheNextGoLive) {
    append(ScheduleEntry::MakeAudioEntry(QStringLiteral("missing.mp3"), DM1->DataLocation()));
    append(song(QStringLiteral("One"), words));
    append(song(QStringLiteral("Two"), words));
    open(0);
    EXPECT_EQ(MainControl<QTabWidget>("PageControl2")->currentIndex(), 3);
    EXPECT_EQ(MainControl<QStackedWidget>("PageControl3")->currentIndex(), 0);
    // Stands for the operator moving to another tab after the audio entry opened.
    MainControl<QTabWidget>("PageControl2")->setCurrentIndex(0);
    open(1);
    preview->MemoDblClick(MainControl<QPushButton>("Button11"));
    EXPECT_EQ(MainControl<QTabWidget>("PageControl2")->currentIndex(), 3);
    EXPECT_EQ(Session->WantedMediaTab(), 0);
    MainControl<QTabWidget>("PageControl2")->setCurrentIndex(1);
    open(1);
    preview->MemoDblClick(MainControl<QPushButton>("Button11"));
    EXPECT_EQ(MainControl<QTabWidget>("PageControl2")->currentIndex(), 1) << "the switch happens once";
}

TEST_F(PreviewLiveTest, ClickedLiveSectionsAreHighlightedAndSentToTheDisplay) {
    append(song(QStringLiteral("One"), words));
    open(0);
    QTest::mouseClick(MainControl<QPushButton>("Button11"), Qt::LeftButton);
    QVector<TSectionMemo*> memos = live->LiveMemos();
    ASSERT_EQ(memos.size(), 2);
    EXPECT_EQ(memos[0]->Color(), White);
    QTest::mouseClick(memos[0]->viewport(), Qt::LeftButton);
    EXPECT_EQ(memos[0]->Color(), SkyBlue);
    // Of "Amazing grace" (13 characters) and "how sweet" (9), the longer line is reported.
    EXPECT_EQ(DisplayScreen->LongestLine(), QStringLiteral("Amazing grace"));
    QTest::mouseClick(memos[1]->viewport(), Qt::LeftButton);
    EXPECT_EQ(memos[0]->Color(), White);
    EXPECT_EQ(memos[1]->Color(), SkyBlue);
    // ShownSection indexes Session->LiveSections; here it is 1, the second section.
    EXPECT_EQ(Session->LiveSections().at(Session->ShownSection()).Text, QStringLiteral("My chains are gone"));
    EXPECT_EQ(DisplayScreen->LongestLine(), QStringLiteral("My chains are gone"));
    EXPECT_EQ(DisplayScreen->Surface(),
              SectionPainter::Render(DisplayScreen->size(), MainControl<TPictureControl>("Image2")->Picture(),
                                     QStringLiteral("My chains are gone"), Session->LiveCopyright(), 4));

    // A size that is no number is reported at the click and the section goes out without the line.
    QuickSetup->Edit1->setText(QStringLiteral("abc"));
    QTest::mouseClick(memos[1]->viewport(), Qt::LeftButton);
    EXPECT_EQ(services.Messages.Shown, QStringList{"abc is not an integer value..."});
    EXPECT_EQ(DisplayScreen->Surface(),
              SectionPainter::Render(DisplayScreen->size(), MainControl<TPictureControl>("Image2")->Picture(),
                                     QStringLiteral("My chains are gone"), Session->LiveCopyright(), 0));

    // Going live again clears every highlight, and ShownSection -1 means no section is on the
    // display.
    preview->MemoDblClick(MainControl<QPushButton>("Button11"));
    for (const TSectionMemo* memo : live->LiveMemos())
        EXPECT_EQ(memo->Color(), White);
    EXPECT_EQ(Session->ShownSection(), -1);
}

TEST_F(PreviewLiveTest, SectionBoxesFollowADarkThemeAndTheShownOneStaysMarked) {
    // A theme's palette, given to the main window (the application's palette reaches the windows only
    // once the event loop runs).
    const QPalette before = MainForm->palette();
    // Base and Text are the colours the boxes are expected to take while not shown.
    QPalette dark = before;
    dark.setColor(QPalette::Base, QColor(25, 25, 25));
    dark.setColor(QPalette::Text, QColor(240, 240, 240));
    MainForm->setPalette(dark);
    append(song(QStringLiteral("One"), words));
    open(0);
    QTest::mouseClick(MainControl<QPushButton>("Button11"), Qt::LeftButton);
    const QVector<TSectionMemo*> memos = live->LiveMemos();
    ASSERT_EQ(memos.size(), 2);
    QTest::mouseClick(memos[0]->viewport(), Qt::LeftButton);
    QTest::mouseClick(memos[1]->viewport(), Qt::LeftButton);
    EXPECT_EQ(memos[0]->Color(), QColor(25, 25, 25)) << "a section left is dark again, not white";
    EXPECT_EQ(memos[0]->palette().color(QPalette::Text), QColor(240, 240, 240));
    EXPECT_EQ(memos[1]->Color(), SkyBlue);
    // The shown box keeps SkyBlue with black text in either theme.
    EXPECT_EQ(memos[1]->palette().color(QPalette::Text), QColor(Qt::black));
    // Preview boxes follow the theme as well.
    EXPECT_EQ(preview->PreviewMemos().value(0)->Color(), QColor(25, 25, 25));
    MainForm->setPalette(before);
    EXPECT_EQ(memos[0]->Color(), White) << "and follows the theme back";
}

// The panels of a rebuilt column are those of the last rebuild filled again: nothing of the song shown
// before may be left in them, and panels added beyond them stack below in order.
TEST_F(PreviewLiveTest, RebuiltSectionsShowNothingOfTheSongBefore) {
    // Long has three sections, and its Chorus runs to seven lines so its box can scroll.
    append(song(
        QStringLiteral("Long"),
        QStringLiteral("Verse 1\r\none\r\nChorus\r\ntwo\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\nBridge\r\nthree")));
    append(song(QStringLiteral("Short"), QStringLiteral("Ending\r\nlast words\r\nVerse 9\r\nnine")));
    // Heading A is followed directly by VERSE a and gives no section, so Longer has four sections,
    // more than either song before it, and its preview needs panels beyond those of the last
    // rebuild.
    append(
        song(QStringLiteral("Longer"), QStringLiteral("A\r\nVERSE a\r\nx\r\nVERSE b\r\ny\r\nVERSE c\r\nz\r\n"
                                                      "VERSE d\r\nw")));
    open(0);
    // The Chorus box is scrolled to its end so a scroll position left over after the rebuild would
    // show.
    TSectionMemo* scrolled = preview->PreviewMemos()[1];
    scrolled->verticalScrollBar()->setValue(scrolled->verticalScrollBar()->maximum());
    QTest::mouseClick(MainControl<QPushButton>("Button11"),
                      Qt::LeftButton); // "Long" live, "Short" in the preview
    // Highlight and scroll state put on Long's live boxes, which must be gone once Short replaces
    // it.
    QTest::mouseClick(live->LiveMemos()[0]->viewport(), Qt::LeftButton);
    ASSERT_EQ(live->LiveMemos()[0]->Color(), SkyBlue);
    live->LiveMemos()[1]->verticalScrollBar()->setValue(3);

    QTest::mouseClick(MainControl<QPushButton>("Button11"),
                      Qt::LeftButton); // "Short" live, "Longer" in the preview
    EXPECT_EQ(captions(MainControl<TCategoryPanelGroup>("CategoryPanelGroup2")),
              (QStringList{"Ending", "Verse 9"}));
    EXPECT_EQ(texts(live->LiveMemos()), (QStringList{"last words", "nine"}));
    for (const TSectionMemo* memo : live->LiveMemos()) {
        EXPECT_EQ(memo->Color(), White);
        EXPECT_EQ(memo->verticalScrollBar()->value(), 0);
    }
    EXPECT_EQ(Session->ShownSection(), -1);
    EXPECT_EQ(captions(MainControl<TCategoryPanelGroup>("CategoryPanelGroup1")),
              (QStringList{"VERSE a", "VERSE b", "VERSE c", "VERSE d"}));
    EXPECT_EQ(texts(preview->PreviewMemos()), (QStringList{"x", "y", "z", "w"}));
    for (const TSectionMemo* memo : preview->PreviewMemos())
        EXPECT_EQ(memo->verticalScrollBar()->value(), 0);

    // Only the sections shown take room, top to bottom, each with its own caption on its header.
    const auto shownInOrder = [](const TCategoryPanelGroup* group) {
        // Counts every visible panel under the group, including any left from a longer song, so
        // none may stay visible beyond the current sections.
        int shown = 0;
        for (const TCategoryPanel* panel : group->Panels()->findChildren<TCategoryPanel*>())
            shown += panel->isVisibleTo(group) ? 1 : 0;
        // Each current panel must be visible, carry its own caption on its header, be open at
        // height 100 and sit 100 pixels below the one before, e.g. y, y+100, y+200 and y+300 for
        // the four VERSE panels.
        const QVector<TCategoryPanel*>& panels = group->CategoryPanels();
        for (int i = 0; i < panels.size(); ++i) {
            if (!panels[i]->isVisibleTo(group) || panels[i]->Header()->text() != panels[i]->Caption() ||
                panels[i]->Collapsed() || panels[i]->height() != 100)
                return false;
            if (i > 0 && panels[i]->y() != panels[i - 1]->y() + 100)
                return false;
        }
        // Equal counts mean no panel of an earlier song is still shown.
        return shown == panels.size();
    };
    // Layout may need several event-loop passes to settle, so the check is polled.
    EXPECT_TRUE(
        WaitUntil([&] { return shownInOrder(MainControl<TCategoryPanelGroup>("CategoryPanelGroup2")); }));
    EXPECT_TRUE(
        WaitUntil([&] { return shownInOrder(MainControl<TCategoryPanelGroup>("CategoryPanelGroup1")); }));

    // A click on a section of the new live song sends that song's words.
    QTest::mouseClick(live->LiveMemos()[1]->viewport(), Qt::LeftButton);
    // "nine" comes from Short's second section, not from the Long text that panel held before.
    EXPECT_EQ(DisplayScreen->LongestLine(), QStringLiteral("nine"));
    EXPECT_EQ(live->LiveMemos()[1]->Color(), SkyBlue);
    EXPECT_EQ(live->LiveMemos()[0]->Color(), White);
}

TEST_F(PreviewLiveTest, BadEntriesAndAShrunkScheduleOpenNothing) {
    append(QStringLiteral("x#Dbroken\r\nEOF"));
    // An entry that does not parse throws EConvertError out of the open and leaves the preview
    // with no sections.
    EXPECT_THROW(open(0), EConvertError);
    EXPECT_TRUE(MainControl<TCategoryPanelGroup>("CategoryPanelGroup1")->CategoryPanels().isEmpty());

    // SetEntries replaces the whole list.
    MainForm->ScheduleList->SetEntries(
        {song(QStringLiteral("A"), QStringLiteral("Verse 9\r\nnine")), song(QStringLiteral("B"), words)});
    open(0);
    // The list shrinks under the next-up row.
    MainForm->ScheduleList->SetEntries({song(QStringLiteral("A"), QStringLiteral("Verse 9\r\nnine"))});
    // A is put live from the preview, while the next row, 1, no longer exists, so no row ends up
    // selected.
    preview->MemoDblClick(MainControl<QPushButton>("Button11"));
    EXPECT_EQ(texts(live->LiveMemos()), QStringList{"nine"}) << "the live sections are still rebuilt";
    EXPECT_TRUE(MainControl<QListWidget>("ListBox1")->selectedItems().isEmpty());
    // Nothing selected: the "Show" bar and Button8 do nothing.
    QTest::mouseClick(MainControl<QPushButton>("Button8"), Qt::LeftButton);
    // Panel16 is the Show bar; with nothing selected neither it nor Button8 changes the live
    // column.
    QTest::mouseDClick(MainControl<QFrame>("Panel16"), Qt::LeftButton);
    EXPECT_EQ(texts(live->LiveMemos()), QStringList{"nine"});
}

TEST_F(PreviewLiveTest, TheShowBarGoesLiveOnADoubleClickAndItsArrowsLightUp) {
    append(song(QStringLiteral("One"), words));
    append(song(QStringLiteral("Two"), QStringLiteral("Verse 1\r\nsecond song")));
    int stops = 0;
    // Counts LiveMediaStopRequested emissions to tell the Show bar's go-live from a preview
    // double-click.
    QObject::connect(Session, &LiveSession::LiveMediaStopRequested, Session, [&] { ++stops; });
    open(0);
    QTest::mouseDClick(MainControl<QFrame>("Panel16"), Qt::LeftButton);
    EXPECT_EQ(stops, 1) << "the bar stops live media first";
    EXPECT_EQ(texts(live->LiveMemos()), (QStringList{"Amazing grace\r\nhow sweet", "My chains are gone"}));
    EXPECT_EQ(texts(preview->PreviewMemos()), QStringList{"second song"});
    preview->PreviewMemos().first()->OnDblClick(preview->PreviewMemos().first());
    EXPECT_EQ(stops, 1) << "a double-click on a preview section does not";
    EXPECT_EQ(texts(live->LiveMemos()), QStringList{"second song"});

    // Compares the icon drawn at 44x23 with an arrow image, converting the arrow to the icon's
    // pixel format so a format difference alone does not fail the match.
    const auto shows = [](QPushButton* button, int index) {
        return button->icon().pixmap(QSize(44, 23)).toImage() ==
               ArrowImageList().Pixmap(index).toImage().convertToFormat(
                   button->icon().pixmap(QSize(44, 23)).toImage().format());
    };
    // Arrow 1 is the idle look; entering shows arrow 0 and leaving brings back arrow 1.
    EXPECT_TRUE(shows(MainControl<QPushButton>("Button8"), 1));
    // Enter and Leave are sent directly, since no real pointer moves in the test.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(MainControl<QPushButton>("Button8"), &enter);
    EXPECT_TRUE(shows(MainControl<QPushButton>("Button8"), 0));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(MainControl<QPushButton>("Button8"), &leave);
    EXPECT_TRUE(shows(MainControl<QPushButton>("Button8"), 1));
}

TEST_F(PreviewLiveTest, ANewerPreparationWinsAndPreparedPicturesAreBounded) {
    const QString credit = QStringLiteral("credit");
    QStringList first{QStringLiteral("first one"), QStringLiteral("first two")};
    // The second PrepareSections replaces this one, whose pictures are then no longer reported
    // prepared.
    DisplayScreen->PrepareSections(first, credit, 3);
    QStringList many;
    for (int i = 0; i < 200; ++i)
        many << QStringLiteral("line %1").arg(i);
    DisplayScreen->PrepareSections(many, credit, 3);
    EXPECT_FALSE(DisplayScreen->IsPrepared(first[0], credit, 3)) << "the older preparation is dropped";
    const QSize window = DisplayScreen->size();
    // How many whole pictures of 4-byte pixels fit in MaxPreparedBytes; a 1024x768 window, for
    // instance, takes 3,145,728 bytes a picture.
    const qsizetype most =
        TDisplayScreen::MaxPreparedBytes / (qsizetype(window.width()) * window.height() * 4);
    // The 200 sections must exceed the bound, or the cut-off below would go untested.
    ASSERT_LT(most, many.size());
    // Sections are prepared in list order, so the first most of them fit and many[most] is the
    // first one left out.
    EXPECT_TRUE(DisplayScreen->IsPrepared(many[0], credit, 3));
    EXPECT_TRUE(DisplayScreen->IsPrepared(many[most - 1], credit, 3));
    EXPECT_FALSE(DisplayScreen->IsPrepared(many[most], credit, 3));
    // A click on a section before its picture is ready shows the same as a prepared one.
    DisplayScreen->TextToScreen(many[most - 1], credit, 3);
    EXPECT_EQ(DisplayScreen->Surface(),
              SectionPainter::Render(window, MainControl<TPictureControl>("Image2")->Picture(),
                                     many[most - 1], credit, 3));
    DisplayScreen->PrepareSections({}, credit, 3); // the rest is abandoned, not waited for
}

TEST_F(PreviewLiveTest, TheLiveSectionsTakeRoomFromThePreviewsWithinTheBound) {
    const QString credit = QStringLiteral("credit");
    const QSize window = DisplayScreen->size();
    // Bytes of one prepared picture at 4 bytes a pixel; most is how many fit under
    // MaxPreparedBytes.
    const qsizetype bytes = qsizetype(window.width()) * window.height() * 4;
    const qsizetype most = TDisplayScreen::MaxPreparedBytes / bytes;
    QStringList upNext, onAir;
    for (qsizetype i = 0; i < most; ++i) {
        upNext << QStringLiteral("next %1").arg(i);
        onAir << QStringLiteral("live %1").arg(i);
    }
    const QImage background = MainControl<TPictureControl>("Image2")->Picture();
    // One more than fits is asked for; the extra one is left out, so exactly most pictures are
    // held.
    DisplayScreen->PrepareUpNext(upNext + QStringList{QStringLiteral("one too many")}, background, credit, 3);
    EXPECT_EQ(DisplayScreen->PreparedBytes(), most * bytes);
    EXPECT_TRUE(DisplayScreen->IsPrepared(upNext.last(), credit, 3));

    // Two live sections push out the preview's last two, so upNext[most-3] stays while
    // upNext[most-1] goes.
    DisplayScreen->PrepareSections(onAir.mid(0, 2), credit, 3);
    EXPECT_LE(DisplayScreen->PreparedBytes(), TDisplayScreen::MaxPreparedBytes);
    EXPECT_TRUE(DisplayScreen->IsPrepared(onAir[1], credit, 3));
    EXPECT_TRUE(DisplayScreen->IsPrepared(upNext[most - 3], credit, 3));
    EXPECT_FALSE(DisplayScreen->IsPrepared(upNext[most - 1], credit, 3))
        << "the preview's last ones go first";

    // A full live set of most sections leaves no room, so the PrepareUpNext after it holds
    // nothing.
    DisplayScreen->PrepareSections(onAir, credit, 3);
    DisplayScreen->PrepareUpNext(upNext, background, credit, 3);
    EXPECT_LE(DisplayScreen->PreparedBytes(), TDisplayScreen::MaxPreparedBytes);
    EXPECT_TRUE(DisplayScreen->IsPrepared(onAir.last(), credit, 3));
    EXPECT_FALSE(DisplayScreen->IsPrepared(upNext[0], credit, 3)) << "no room is left for the preview";

    // Empty lists give everything back, down to 0 bytes.
    DisplayScreen->PrepareSections({}, credit, 3);
    DisplayScreen->PrepareUpNext({}, background, credit, 3);
    EXPECT_EQ(DisplayScreen->PreparedBytes(), 0);
}

// What changes between opening a song in the preview (when its pictures are painted ahead) and putting it
// live. A picture is put up at a click only when it was painted with what the display uses then.
struct PreparedAhead {
    // Test name, printed by PrintTo and used as the suffix of each instantiated test.
    const char* Name;
    bool Passage;     // a Bible passage: no preview background, the Default picture live
    bool PictureFile; // the background is a picture file, read again when the entry goes live
    // Runs between opening and going live; it gets the picture file path so a case can rewrite
    // that file.
    void (*Change)(const QString& pictureFile);
    // Whether the live pictures are expected to be those painted for the preview, with
    // PicturesPainted unchanged.
    bool Reused;
};

// Lets gtest print a parameter by its name in failure messages.
void PrintTo(const PreparedAhead& change, std::ostream* out) {
    *out << change.Name;
}

// 320x200 in the given colour with a yellow top-left quarter, so pictures made with two colours
// differ.
QImage testPicture(const QColor& color) {
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(color);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 160, 100, Qt::yellow);
    return picture;
}

// Runs the PreviewLiveTest fixture once for each PreparedAhead value.
class PreparedAheadTest : public PreviewLiveTest, public testing::WithParamInterface<PreparedAhead> {};

TEST_P(PreparedAheadTest, APictureFromThePreviewIsShownLiveOnlyWhenNothingItWasPaintedWithChanged) {
    const PreparedAhead& change = GetParam();
    const QString file = ResourcesFolder() + QStringLiteral("/ahead.png");
    // Written before the entry is made, so the song can name a real picture file.
    ASSERT_TRUE(testPicture(Qt::darkGreen).save(file));
    const QString verses =
        QStringLiteral("Verse 1\r\nAmazing grace\r\nhow sweet\r\nChorus\r\nMy chains are gone");
    // The only entry: going live opens it in the preview again.
    MainForm->ScheduleList->SetEntries(
        {change.Passage ? ScheduleEntry::MakeBibleEntry(QStringLiteral("John 3:16"), verses)
                        : song(QStringLiteral("One"), verses,
                               change.PictureFile ? file : QStringLiteral("SYSIMAGEImage7"))});
    // Opening paints the section pictures ahead; the wait makes the count below final.
    open(0);
    DisplayScreen->WaitForPrepared();
    const int painted = DisplayScreen->PicturesPainted();
    ASSERT_GT(painted, 0);

    change.Change(file);
    preview->MemoDblClick(MainControl<QPushButton>("Button11"));
    DisplayScreen->WaitForPrepared();
    // Unchanged counts mean the preview's pictures were reused; each case that changes something
    // expects new painting.
    EXPECT_EQ(DisplayScreen->PicturesPainted() == painted, change.Reused);
    const int size = QuickSetup->CurrentCopyrightSize();
    const QVector<TSectionMemo*> memos = live->LiveMemos();
    ASSERT_EQ(memos.size(), 2);
    // Whether reused or painted again, each live section must be prepared and, when clicked, equal
    // a fresh render.
    for (TSectionMemo* memo : memos) {
        EXPECT_TRUE(DisplayScreen->IsPrepared(memo->Text(), Session->LiveCopyright(), size));
        live->MemoClick(memo);
        EXPECT_EQ(DisplayScreen->Surface(),
                  SectionPainter::Render(DisplayScreen->size(),
                                         MainControl<TPictureControl>("Image2")->Picture(), memo->Text(),
                                         Session->LiveCopyright(), size))
            << memo->Text().toStdString();
    }
}

// The last argument turns each Name into the test's suffix, so the names must differ and suit a
// gtest name.
INSTANTIATE_TEST_SUITE_P(
    PreviewLiveTest, PreparedAheadTest,
    testing::Values(
        PreparedAhead{"Nothing", false, false, [](const QString&) {}, true},
        PreparedAhead{"PictureFileReadAgain", false, true, [](const QString&) {}, true},
        PreparedAhead{"PassageOverTheDefaultPicture", true, false, [](const QString&) {}, true},
        PreparedAhead{"PictureFileChanged", false, true,
                      [](const QString& file) { ASSERT_TRUE(testPicture(Qt::darkBlue).save(file)); }, false},
        PreparedAhead{"CopyrightSize", false, false,
                      [](const QString&) { QuickSetup->Edit1->setText(QStringLiteral("5")); }, false},
        PreparedAhead{"DefaultPictureUnderAPassage", true, false,
                      [](const QString&) { Backgrounds->SetDefaultPicture(Backgrounds->BuiltIn(6)); }, false},
        PreparedAhead{"WindowSize", false, false,
                      [](const QString&) {
                          // Grows the window by 40x20 and waits until the surface has that size,
                          // so pictures painted at the old size no longer match.
                          const QSize size = DisplayScreen->size() + QSize(40, 20);
                          DisplayScreen->resize(size);
                          ASSERT_TRUE(WaitUntil([&] { return DisplayScreen->Surface().size() == size; }));
                      },
                      false}),
    [](const testing::TestParamInfo<PreparedAhead>& info) { return std::string(info.param.Name); });

// Media made for the test with ffmpeg: a short tone and a short clip.
class MediaPreviewTest : public PreviewLiveTest {
protected:
    // ffmpeg runs with -y to overwrite and only errors logged, the output path last; false when it
    // does not finish within 60 seconds or exits non-zero.
    static bool make(const QString& path, const QStringList& arguments) {
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     QStringList{"-y", "-loglevel", "error"} + arguments + QStringList{path});
        return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
    }
    // InvalidMedia also ends the wait, so a bad file is reported by the LastError checks at once
    // instead of timing out after 15 seconds.
    static bool waitLoaded(TMediaPlayer* player) {
        return WaitUntil(
            [player] {
                const auto status = player->Player()->mediaStatus();
                return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia ||
                       status == QMediaPlayer::InvalidMedia;
            },
            15000);
    }
};

TEST_F(MediaPreviewTest, AudioAndVideoEntriesLoadIntoThePreviewPlayers) {
    const QString audio = DM1->DataLocation() + QStringLiteral("/Audio/tone.mp3");
    const QString video = DM1->DataLocation() + QStringLiteral("/Video/clip.mp4");
    ASSERT_TRUE(make(audio, {"-f", "lavfi", "-i", "sine=frequency=440:duration=3", "-c:a", "libmp3lame"}));
    // A 3-second 320x240 test pattern at 25 frames a second, with sound; frameSize below waits for
    // that 320x240.
    ASSERT_TRUE(make(video, {"-f", "lavfi", "-i", "testsrc=duration=3:size=320x240:rate=25", "-f", "lavfi",
                             "-i", "sine=duration=3", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
                             "-shortest"}));
    append(ScheduleEntry::MakeAudioEntry(QStringLiteral("tone.mp3"), DM1->DataLocation()));
    append(ScheduleEntry::MakeVideoEntry(QStringLiteral("clip.mp4"), DM1->DataLocation()));

    open(0);
    EXPECT_EQ(MainControl<TMediaPlayer>("WindowsMediaPlayer1")->URL(), QStringLiteral("file://") + audio);
    ASSERT_TRUE(waitLoaded(MainControl<TMediaPlayer>("WindowsMediaPlayer1")));
    EXPECT_EQ(MainControl<TMediaPlayer>("WindowsMediaPlayer1")->LastError(), QString());
    EXPECT_TRUE(MainControl<TMediaPlayer>("WindowsMediaPlayer1")->Player()->hasAudio());
    EXPECT_EQ(MainControl<TMediaPlayer>("WindowsMediaPlayer1")->Player()->playbackState(),
              QMediaPlayer::StoppedState)
        << "loaded but silent";

    open(1);
    EXPECT_EQ(MainControl<QStackedWidget>("PageControl3")->currentWidget(),
              MainControl<QWidget>("VideoPreviewPage"));
    TMediaPlayer* player = MainControl<TMediaPlayer>("WindowsMediaPlayer2");
    ASSERT_TRUE(waitLoaded(player));
    EXPECT_EQ(player->LastError(), QString());
    EXPECT_TRUE(player->Player()->hasVideo());
    // Held at its start, showing its first picture (the test pattern's colour bars), not a black box.
    auto* surface = player->findChild<TVideoSurface*>(QStringLiteral("Video"));
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return !surface->Picture().isNull(); }, 5000));
    // Held at its start: not playing and at a position below 0.1.
    EXPECT_NE(player->Player()->playbackState(), QMediaPlayer::PlayingState);
    EXPECT_LT(player->controls.currentPosition(), 0.1);
    const QImage first = surface->Picture();
    // Samples every fourth pixel along a row a third of the way down and counts saturated, bright
    // ones; for 320 pixels more than 20 of the 80 samples must pass, which a black or grey frame
    // would not.
    int colourful = 0;
    for (int x = 0; x < first.width(); x += 4) {
        const QColor c = first.pixelColor(x, first.height() / 3);
        colourful += c.saturation() > 100 && c.value() > 100;
    }
    EXPECT_GT(colourful, first.width() / 16);
    // The operator plays it to find the starting point: frames arrive through the player's video sink.
    QSize frameSize;
    // Connected before play, so the first frame that arrives is caught.
    QObject::connect(player->VideoSink(), &QVideoSink::videoFrameChanged, player,
                     [&](const QVideoFrame& frame) { frameSize = frame.size(); });
    player->controls.play();
    ASSERT_TRUE(WaitUntil([&] { return frameSize == QSize(320, 240); }, 15000));
    // A position past 0.2 shows playback moved on before the pause.
    ASSERT_TRUE(WaitUntil([&] { return player->controls.currentPosition() > 0.2; }, 15000));
    player->controls.pause();
    EXPECT_EQ(player->Player()->playbackState(), QMediaPlayer::PausedState);
}

TEST_F(MediaPreviewTest, AnAddressOfAnotherComputerFailsOnceWithoutWaiting) {
    // The entry's media address is a file URL with a drive-letter path.
    append(QStringLiteral("2#Dhymn.mp3#Dfile://C:\\Quiremark\\Audio\\hymn.mp3\r\nEOF"));
    // Counting loadFailed shows that a second attempt would be a second emission.
    QSignalSpy failed(MainControl<TMediaPlayer>("WindowsMediaPlayer1"), &TMediaPlayer::loadFailed);
    open(0);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(MainControl<TMediaPlayer>("WindowsMediaPlayer1")->LastError(),
              QStringLiteral("The media cannot be found: file://C:\\Quiremark\\Audio\\hymn.mp3"));
    // NoMedia shows the player stopped instead of trying again.
    EXPECT_EQ(MainControl<TMediaPlayer>("WindowsMediaPlayer1")->Player()->mediaStatus(),
              QMediaPlayer::NoMedia)
        << "nothing is left loading";
    // The failure goes to LastError; no message is shown to the operator.
    EXPECT_TRUE(services.Messages.Shown.isEmpty());
}

} // namespace
