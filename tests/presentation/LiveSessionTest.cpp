// The live session as core logic: no widgets, a schedule of its own, real pictures from the catalogue.
#include "presentation/LiveSession.h"

#include "platform/Exception.h"
#include "schedule/ScheduleAccess.h"
#include "schedule/ScheduleEntry.h"
#include "setup/BackgroundCatalogue.h"
#include "tests/support/QtPrinters.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A plain schedule held in a string list. Select turns any row outside 0..Count()-1 into -1, and
// Entry returns an empty string for a row that does not exist.
class ListSchedule : public ScheduleAccess {
public:
    QStringList Entries;
    int Selected = -1;
    int Count() const override { return static_cast<int>(Entries.size()); }
    QString Entry(int row) const override { return Entries.value(row); }
    int SelectedRow() const override { return Selected; }
    void Select(int row) override { Selected = row >= 0 && row < Count() ? row : -1; }
};

QString song(const QString& title, const QString& words, const QString& background = QString()) {
    return ScheduleEntry::MakeSongEntry({.Name = title,
                                         .Author = QStringLiteral("An Author"),
                                         .Licence = QStringLiteral("CCLI 1"),
                                         .Copyright = QStringLiteral("Public Domain"),
                                         .Verses = words,
                                         .Background = background,
                                         .Key = QStringLiteral("7")});
}

class LiveSessionTest : public ::testing::Test {
protected:
    // The session is given the schedule and catalogue in its constructor. The members are declared
    // in that order (schedule, backgrounds, session), so both exist before the session is built.
    // The entries are, in order, a song with built-in picture 7, an audio file, a passage, and a
    // video.
    LiveSessionTest() : session(schedule, backgrounds) {
        backgrounds.SetDefaultPicture(backgrounds.BuiltIn(4));
        schedule.Entries = {
            song(QStringLiteral("Be Still"), QStringLiteral("VERSE 1\nBe still\nCHORUS\nRest"),
                 QStringLiteral("SYSIMAGEImage7")),
            ScheduleEntry::MakeAudioEntry(QStringLiteral("Prelude.mp3"), QStringLiteral("/m")),
            ScheduleEntry::MakeBibleEntry(QStringLiteral("John 3:16"),
                                          QStringLiteral("VERSE\n16 For God so loved")),
            ScheduleEntry::MakeVideoEntry(QStringLiteral("Welcome.mp4"), QStringLiteral("/m"))};
    }
    // The signals in the order they came, by name.
    QStringList Heard(const std::function<void()>& command) {
        QStringList heard;
        // Each handler captures heard by reference. This is sound because every connection is
        // removed before Heard returns.
        const auto note = [&heard](const char* name) {
            return [&heard, name] { heard << QLatin1String(name); };
        };
        // Using the session as the context object keeps the handlers on its thread, so they run in
        // emission order while the command runs.
        QList<QMetaObject::Connection> connections{
            QObject::connect(&session, &LiveSession::PreviewChanged, &session, note("PreviewChanged")),
            QObject::connect(&session, &LiveSession::AboutToGoLive, &session, note("AboutToGoLive")),
            QObject::connect(&session, &LiveSession::LiveChanged, &session, note("LiveChanged")),
            QObject::connect(&session, &LiveSession::LiveBackgroundChanged, &session,
                             note("LiveBackgroundChanged")),
            QObject::connect(&session, &LiveSession::WentLive, &session, note("WentLive")),
            QObject::connect(&session, &LiveSession::MediaWentLive, &session, note("MediaWentLive")),
            QObject::connect(&session, &LiveSession::LiveMediaStopRequested, &session,
                             note("LiveMediaStopRequested")),
            QObject::connect(&session, &LiveSession::SectionShown, &session, note("SectionShown")),
            QObject::connect(&session, &LiveSession::ScreenChanged, &session, note("ScreenChanged"))};
        command();
        // Disconnecting stops signals from later commands landing in this list.
        for (const auto& connection : connections)
            QObject::disconnect(connection);
        return heard;
    }

    ListSchedule schedule;
    BackgroundCatalogue backgrounds;
    LiveSession session;
};

} // namespace

TEST_F(LiveSessionTest, OpeningASongCutsItIntoSectionsWithItsPictureAndNextUp) {
    schedule.Select(0);
    // Opening only fills the preview; nothing goes live, so PreviewChanged is the single signal.
    EXPECT_EQ(Heard([&] { session.OpenSelected(true); }), QStringList{"PreviewChanged"});
    EXPECT_EQ(session.PreviewEntry().Name, QStringLiteral("Be Still"));
    EXPECT_EQ(session.PreviewSections(),
              (QVector<LiveSession::Section>{{QStringLiteral("VERSE 1"), QStringLiteral("Be still")},
                                             {QStringLiteral("CHORUS"), QStringLiteral("Rest")}}));
    // "SYSIMAGEImage7" names built-in picture 7. Because the song has its own picture, that is
    // also the background it would go live with.
    EXPECT_EQ(session.PreviewBackground(), backgrounds.BuiltIn(7));
    EXPECT_EQ(session.PreviewLiveBackground(), backgrounds.BuiltIn(7));
    EXPECT_EQ(session.PreviewCopyright(), QStringLiteral("An Author, Public Domain, CCLI 1"));
    EXPECT_EQ(session.NextUp(), 1);
    EXPECT_EQ(session.WantedPage(), LiveSession::SongPage);
}

TEST_F(LiveSessionTest, EachKindOfEntryWantsItsPageAndOnlySongsAndPassagesReplaceTheSections) {
    struct Case {
        int Row;
        int Page;
        int MediaTab;
        QString Name;
        QString FirstCaption;
    } cases[] = {
        {0, LiveSession::SongPage, 0, QStringLiteral("Be Still"), QStringLiteral("VERSE 1")},
        {1, LiveSession::SongPage, LiveSession::AudioTab, QStringLiteral("Prelude.mp3"),
         QStringLiteral("VERSE 1")},
        {2, LiveSession::SongPage, LiveSession::AudioTab, QStringLiteral("John 3:16"),
         QStringLiteral("VERSE")},
        {3, LiveSession::VideoPage, LiveSession::AudioTab, QStringLiteral("Welcome.mp4"),
         QStringLiteral("VERSE")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Row);
        schedule.Select(c.Row);
        session.OpenSelected(false);
        EXPECT_EQ(session.WantedPage(), c.Page);
        EXPECT_EQ(session.WantedMediaTab(), c.MediaTab);
        EXPECT_EQ(session.PreviewEntry().Name, c.Name);
        // Audio and video entries leave the previous sections in place: the audio row still shows
        // the song's "VERSE 1". The passage replaces them with its own "VERSE".
        EXPECT_EQ(session.PreviewSections().first().Caption, c.FirstCaption);
        // NextUp is the row after the opened one, except on the last row (3), where it stays 3.
        EXPECT_EQ(session.NextUp(), std::min(c.Row + 1, 3)); // the last entry stays next up
    }
    // A video's address is built from its folder "/m" with a "Video" subfolder and the file name,
    // as a file URL.
    EXPECT_EQ(session.PreviewEntry().Address, QStringLiteral("file:///m/Video/Welcome.mp4"));
}

TEST_F(LiveSessionTest, NothingSelectedOpensNothingAndABadTypeCodeIsAnError) {
    // No row is selected (Selected starts at -1), so opening emits nothing.
    EXPECT_TRUE(Heard([&] { session.OpenSelected(true); }).isEmpty());
    // Row 4 holds text whose type code cannot be read. Opening it throws EConvertError, and the
    // preview is left with type -1.
    schedule.Entries << QStringLiteral("x#Dnot an entry\r\nEOF");
    schedule.Select(4);
    EXPECT_THROW(session.OpenSelected(true), EConvertError);
    EXPECT_EQ(session.PreviewEntry().Type, -1);
}

TEST_F(LiveSessionTest, GoingLiveTakesThePreviewOpensTheNextEntryAndComposesTheBackground) {
    schedule.Select(0);
    session.OpenSelected(true);
    // Going live takes the preview's sections, opens the next row into the preview, and then
    // composes the live background, in exactly this signal order.
    EXPECT_EQ(Heard([&] { session.GoLive(); }), (QStringList{"AboutToGoLive", "LiveChanged", "PreviewChanged",
                                                             "LiveBackgroundChanged", "WentLive"}));
    EXPECT_EQ(session.LiveSections().size(), 2);
    EXPECT_EQ(session.LiveCopyright(), QStringLiteral("An Author, Public Domain, CCLI 1"));
    EXPECT_EQ(session.LiveBackground(), backgrounds.BuiltIn(7));
    // -1 means no section is on the screen yet after going live.
    EXPECT_EQ(session.ShownSection(), -1);
    EXPECT_EQ(schedule.SelectedRow(), 1);
    EXPECT_EQ(session.PreviewEntry().Name, QStringLiteral("Prelude.mp3"));
    // Opening the audio entry asks once for the Audio tab; asking again afterwards gives 0.
    EXPECT_EQ(session.WantedMediaTab(), 0) << "the Audio tab is wanted once";

    // A passage without a picture goes live over the Default picture.
    schedule.Select(2);
    session.OpenSelected(false);
    // The passage has no picture of its own, so it goes live over the Default picture, built-in 4.
    EXPECT_TRUE(session.PreviewBackground().isNull());
    EXPECT_EQ(session.PreviewLiveBackground(), backgrounds.BuiltIn(4));
    session.GoLive();
    EXPECT_EQ(session.LiveBackground(), backgrounds.BuiltIn(4));
    EXPECT_EQ(schedule.SelectedRow(), 3);

    // The schedule shrank under the next-up row: nothing is selected or opened.
    schedule.Entries.resize(2);
    schedule.Select(0);
    session.OpenSelected(false);
    schedule.Entries.resize(1);
    session.GoLive();
    EXPECT_EQ(schedule.SelectedRow(), -1);
    EXPECT_EQ(session.PreviewEntry().Name, QStringLiteral("Be Still"));
}

TEST_F(LiveSessionTest, SectionsAreShownByIndexAndStepByStepWithinTheLiveOnes) {
    schedule.Select(0);
    session.OpenSelected(true);
    session.GoLive();
    QSignalSpy shown(&session, &LiveSession::SectionShown);
    session.NextSection();
    session.NextSection();
    session.NextSection(); // stays on the last
    session.PreviousSection();
    session.PreviousSection(); // stays on the first
    session.ShowSection(5);    // no such section: nothing
    QList<int> indexes;
    // The first signal argument is the shown index. Clamped steps still emit, giving 1,1 and 0,0;
    // ShowSection(5) is out of range and emits nothing.
    for (const QList<QVariant>& signal : shown)
        indexes << signal.at(0).toInt();
    EXPECT_EQ(indexes, (QList<int>{0, 1, 1, 0, 0}));
    EXPECT_EQ(session.ShownSection(), 0);
}

TEST_F(LiveSessionTest, TheScreenIsBlackShownOrHiddenAndMediaGoesLiveFromThePreview) {
    QSignalSpy screen(&session, &LiveSession::ScreenChanged);
    session.Black();
    EXPECT_EQ(session.ScreenMode(), LiveSession::Screen::Black);
    session.Hide();
    EXPECT_EQ(session.ScreenMode(), LiveSession::Screen::Hidden);
    session.Show();
    EXPECT_EQ(session.ScreenMode(), LiveSession::Screen::Shown);
    // Black, Hide and Show each change the mode, so each emits ScreenChanged once.
    EXPECT_EQ(screen.size(), 3);

    schedule.Select(3);
    session.OpenSelected(true);
    // Stopping the live media comes first. Going live with the previewed video and a start
    // position of 12.5 then opens the next preview.
    EXPECT_EQ(Heard([&] {
                  session.StopLiveMedia();
                  session.GoLiveWithMedia(session.PreviewEntry(), 12.5);
              }),
              (QStringList{"LiveMediaStopRequested", "AboutToGoLive", "MediaWentLive", "PreviewChanged"}));
    EXPECT_EQ(session.LiveMedia().Name, QStringLiteral("Welcome.mp4"));
    EXPECT_EQ(session.LiveMediaPosition(), 12.5);
}

TEST_F(LiveSessionTest, ADefaultPictureChangedAfterGoingLiveIsTakenWhenTheBackgroundIsComposedAgain) {
    schedule.Select(2);
    session.OpenSelected(true);
    session.GoLive();
    // The passage's live background is the Default picture. A new Default picture is only used
    // when the live background is composed again by ReloadLiveBackground.
    backgrounds.SetDefaultPicture(backgrounds.BuiltIn(6));
    session.ReloadLiveBackground();
    EXPECT_EQ(session.LiveBackground(), backgrounds.BuiltIn(6));
}

TEST_F(LiveSessionTest, TheLiveEntryIsTheSongOrPassageWhoseSectionsWentLiveNotAMediaEntryOpenedAfter) {
    schedule.Select(0);
    session.OpenSelected(true);
    // After going live, the preview holds the audio entry. Taking that audio live must not replace
    // the song as the live entry.
    session.GoLive(); // the audio entry is in the preview now
    EXPECT_EQ(session.LiveEntry().Name, QStringLiteral("Be Still"));
    EXPECT_EQ(session.LiveEntry().Key, QStringLiteral("7"));
    session.GoLive(); // the audio entry left the song's sections in the preview
    EXPECT_EQ(session.LiveEntry().Name, QStringLiteral("Be Still"));
    schedule.Select(2);
    session.OpenSelected(true);
    session.GoLive();
    // A passage whose sections went live becomes the live entry.
    EXPECT_EQ(session.LiveEntry().Type, ScheduleEntry::Bible);
}

TEST_F(LiveSessionTest, AnAlertIsOnePlainLineThatANewOneReplacesAndAnEmptyOneClears) {
    QSignalSpy changed(&session, &LiveSession::AlertChanged);
    // Text is trimmed and its line breaks turned into spaces. Markup is kept as plain characters.
    session.ShowAlert(QStringLiteral("  Parents of child 42,\nplease come to the <b>nursery</b> "), 0);
    EXPECT_EQ(session.Alert(), QStringLiteral("Parents of child 42, please come to the <b>nursery</b>"));
    session.ShowAlert(QStringLiteral("The car with plate AB 123 has its lights on"), 0);
    EXPECT_EQ(session.Alert(), QStringLiteral("The car with plate AB 123 has its lights on"));
    session.SetAlertAtTop(true);
    EXPECT_TRUE(session.AlertAtTop());
    session.ShowAlert(QStringLiteral(" \n "), 0);
    EXPECT_TRUE(session.Alert().isEmpty());
    session.ClearAlert(); // nothing left to clear: no signal
    // Four signals: three ShowAlert calls and SetAlertAtTop. ClearAlert with nothing showing adds
    // none.
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(LiveSessionTest, AnAlertWithADurationGoesByItselfAndOneUntilClearedStays) {
    // A duration of 1 second ends the alert by itself. The wait allows up to 3000 ms for that
    // AlertChanged.
    session.ShowAlert(QStringLiteral("Short"), 1);
    QSignalSpy changed(&session, &LiveSession::AlertChanged);
    ASSERT_TRUE(changed.wait(3000));
    EXPECT_TRUE(session.Alert().isEmpty());

    session.ShowAlert(QStringLiteral("Until cleared"), 1);
    session.ShowAlert(QStringLiteral("Until cleared"), 0); // replaces the timed one, and its end
    changed.clear();
    // The untimed alert replaced the timed one and cancelled its end, so no change arrives within
    // 1500 ms.
    EXPECT_FALSE(changed.wait(1500));
    EXPECT_EQ(session.Alert(), QStringLiteral("Until cleared"));
    session.ClearAlert();
    EXPECT_TRUE(session.Alert().isEmpty());
}
