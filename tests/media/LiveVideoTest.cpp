/*
 * Drives the main window's live video controls through the UI and checks what the display screen
 * and its media player do in response. Before each test the application starts over a resources
 * folder that links to an eight-second test clip and a tone, both made once with ffmpeg. Most
 * tests then build a schedule, open an entry in the preview, hand the video on with a double-click
 * on the preview bar and press the live page's buttons. Checks read the live video page's fields,
 * the current widget of the stacked pages, the players' state and position, captured frames and
 * the errors gathered by services, polling with time limits because playback runs asynchronously.
 */
#include "app/Startup.h"
#include "app/TMainForm.h"
#include "controls/TPictureControl.h"
#include "data/TDM1.h"
#include "media/TLiveMedia.h"
#include "media/TLiveVideoPage.h"
#include "platform/TMediaPlayer.h"
#include "platform/TVideoSurface.h"
#include "presentation/LiveSession.h"
#include "presentation/TDisplayScreen.h"
#include "presentation/TLiveColumn.h"
#include "presentation/TLivePicture.h"
#include "presentation/TPreviewColumn.h"
#include "presentation/TSectionMemo.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/TScheduleList.h"
#include "setup/BackgroundCatalogue.h"
#include "tests/support/AlertChecks.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MainControls.h"
#include "tests/support/ScheduleEntries.h"
#include "tests/support/SystemLeakSuppressions.h"

#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>

namespace {

// A clip of eight seconds and a tone, made once for all tests of this file.
class Media {
public:
    // Built on the first call and kept for the rest of the run, so ffmpeg makes the media once
    // however many tests use it.
    static const Media& Get() {
        static const Media made;
        return made;
    }
    QString Folder() const { return FFolder.path(); }
    // True only when both files were made; SetUp fails a test otherwise.
    bool Ok = false;

private:
    Media() {
        // testsrc gives a moving coloured picture at 320 by 240 and 25 frames a second with a sine
        // tone as sound; -g 5 puts a key frame every fifth frame, every 0.2 s, and -shortest ends
        // at the shorter input. The tone is not made if the clip fails, since && stops there.
        Ok = make(QStringLiteral("clip.mp4"),
                  {"-f", "lavfi", "-i", "testsrc=duration=8:size=320x240:rate=25", "-f", "lavfi", "-i",
                   "sine=duration=8", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "5", "-c:a", "aac",
                   "-shortest"}) &&
             make(QStringLiteral("tone.mp3"),
                  {"-f", "lavfi", "-i", "sine=frequency=440:duration=20", "-c:a", "libmp3lame"});
    }
    // Runs ffmpeg quietly, overwriting any older file, with the output path last; success needs
    // both an exit within a minute and exit code 0.
    bool make(const QString& name, const QStringList& arguments) const {
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-y", "-loglevel", "error"} + arguments +
                                                   QStringList{FFolder.filePath(name)});
        return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
    }
    // Removed with its files when the static Media is destroyed at program exit.
    QTemporaryDir FFolder;
};

class LiveVideoTest : public AppFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(Media::Get().Ok) << "ffmpeg could not make the test media";
        // Links put the shared media into this test's own Video and Audio folders without copying
        // them; they are made before StartUp.
        QFile::link(Media::Get().Folder() + QStringLiteral("/clip.mp4"),
                    ResourcesFolder() + QStringLiteral("/Video/clip.mp4"));
        QFile::link(Media::Get().Folder() + QStringLiteral("/tone.mp3"),
                    ResourcesFolder() + QStringLiteral("/Audio/tone.mp3"));
        StartUp();
        ShowMainWindow();
        // Kept for the tests: page is the live video page and display the player on the display
        // screen.
        page = MainForm->LiveMedia->VideoPage;
        display = DisplayScreen->WindowsMediaPlayer1;
    }

    void append(const QString& entry) { MainForm->ScheduleList->AppendEntry(entry); }
    void appendVideo(const QString& name = QStringLiteral("clip.mp4")) {
        append(ScheduleEntry::MakeVideoEntry(name, DM1->DataLocation()));
    }
    // Makes the row the only selection, then double-clicks it in the preview, as the operator does
    // to preview an entry.
    void open(int row) {
        MainControl<QListWidget>("ListBox1")->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        MainForm->Preview->ListBox1DblClick(MainControl<QListWidget>("ListBox1"));
    }
    // Polls for up to fifteen seconds; only a loaded or buffered status ends the wait with true.
    static bool loaded(TMediaPlayer* player) {
        return WaitUntil(
            [player] {
                const auto status = player->Player()->mediaStatus();
                return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia;
            },
            15000);
    }
    // Plays the previewed video to about the given second and hands it on with a double-click on the bar.
    void previewToAndShow(double seconds) {
        TMediaPlayer* preview = MainControl<TMediaPlayer>("WindowsMediaPlayer2");
        ASSERT_TRUE(loaded(preview));
        preview->controls.play();
        // The position reached depends on how often this is polled, so callers check ranges rather
        // than exact seconds.
        ASSERT_TRUE(WaitUntil([&] { return preview->controls.currentPosition() >= seconds; }, 15000));
        QTest::mouseDClick(MainControl<QFrame>("Panel6"), Qt::LeftButton);
    }
    // Waits for a frame on the display's player; returns the player's position then, in seconds.
    double firstFrameAt() {
        // -1 means no frame yet; only the first valid frame records a position, and later frames
        // leave it.
        double at = -1;
        // The lambda holds references to locals of this call, so it is disconnected before
        // returning; display as context also ends the connection if the player goes first.
        QMetaObject::Connection c = QObject::connect(display->VideoSink(), &QVideoSink::videoFrameChanged,
                                                     display, [&](const QVideoFrame& frame) {
                                                         if (frame.isValid() && at < 0)
                                                             at = display->controls.currentPosition();
                                                     });
        // If no frame arrives within fifteen seconds the result stays -1, which callers compare
        // against.
        WaitUntil([&] { return at >= 0; }, 15000);
        QObject::disconnect(c);
        return at;
    }

    TLiveVideoPage* page = nullptr;
    TMediaPlayer* display = nullptr;
};

TEST_F(LiveVideoTest, AVideoHandedOnStartsOnTheDisplayWhereThePreviewStopped) {
    append(OneVerseSongEntry(QStringLiteral("Before")));
    appendVideo();
    append(OneVerseSongEntry(QStringLiteral("After")));
    // Row 1 is the video, between the two songs.
    open(1);
    previewToAndShow(2.5);

    // Handing on leaves the preview's player paused.
    EXPECT_EQ(MainControl<TMediaPlayer>("WindowsMediaPlayer2")->Player()->playbackState(),
              QMediaPlayer::PausedState);
    EXPECT_EQ(MainControl<QLabel>("Label2")->text(), QStringLiteral("clip.mp4"));
    // The handed-on video is kept as a file URL to the clip in the Video folder of the data
    // location.
    EXPECT_EQ(page->FCurrentVideo,
              QStringLiteral("file://") + DM1->DataLocation() + QStringLiteral("/Video/clip.mp4"));
    // The preview was played to at least 2.5 s; the 4 s bound allows for the polling delay.
    EXPECT_GE(page->FVideoPosition, 2.5f);
    EXPECT_LT(page->FVideoPosition, 4.0f);
    EXPECT_EQ(MainControl<QStackedWidget>("PageControl5")->currentWidget(),
              MainControl<QWidget>("VideoViewPage"));
    // The next entry is in the preview, its page on top, as a double-click in the schedule does.
    EXPECT_EQ(MainControl<QListWidget>("ListBox1")->currentRow(), 2);
    EXPECT_EQ(MainControl<QStackedWidget>("PageControl3")->currentWidget(),
              MainControl<QWidget>("SongPreviewPage"));
    EXPECT_EQ(MainForm->Preview->PreviewMemos().first()->Text(), QStringLiteral("After words"));
    // Nothing plays on the display yet.
    EXPECT_FALSE(display->isVisible());
    EXPECT_FALSE(page->FVideoLoaded);
    EXPECT_NE(display->Player()->playbackState(), QMediaPlayer::PlayingState);

    // Only Play loads the video on the display and shows its player over the whole display,
    // stretched and with no controls.
    QTest::mouseClick(MainControl<QPushButton>("PlayBtn"), Qt::LeftButton);
    EXPECT_TRUE(page->FVideoLoaded);
    EXPECT_TRUE(display->isVisible());
    EXPECT_EQ(display->geometry(), DisplayScreen->rect()) << "the video covers the whole display";
    EXPECT_TRUE(display->stretchToFit());
    EXPECT_EQ(display->uiMode(), QStringLiteral("none"));
    // The first frame must come from near where the preview stopped, between 2.3 and 4.5 s, not
    // from the start.
    const double at = firstFrameAt();
    EXPECT_GE(at, 2.3);
    EXPECT_LT(at, 4.5);
    // The operator's live picture shows the video's own colours, not a note on black.
    auto* live = MainForm->findChild<TLivePicture*>(QStringLiteral("LivePicture"));
    ASSERT_NE(live, nullptr);
    // Samples every second pixel on a line a third of the way down; more than one sample in
    // sixteen must be both saturated and bright. For a picture 320 wide that is 160 samples, of
    // which more than 20 must be colourful.
    EXPECT_TRUE(WaitUntil([&] {
        const QImage picture = live->Picture();
        int colourful = 0;
        for (int x = 0; x < picture.width(); x += 2) {
            const QColor c = picture.pixelColor(x, picture.height() / 3);
            colourful += c.saturation() > 100 && c.value() > 100;
        }
        return colourful > picture.width() / 16;
    }));

    // The state is checked straight after each click, so Pause, Resume and Restart must act on the
    // display's player at once.
    QTest::mouseClick(MainControl<QPushButton>("PauseBtn"), Qt::LeftButton);
    EXPECT_EQ(display->Player()->playbackState(), QMediaPlayer::PausedState);
    const double paused = display->controls.currentPosition();
    QTest::mouseClick(MainControl<QPushButton>("ResumeBtn"), Qt::LeftButton);
    EXPECT_EQ(display->Player()->playbackState(), QMediaPlayer::PlayingState);
    // A reported position up to 0.1 s before the pause still counts as going on from it.
    EXPECT_GE(display->controls.currentPosition(), paused - 0.1) << "resume goes on from the pause";
    QTest::mouseClick(MainControl<QPushButton>("RestartBtn"), Qt::LeftButton);
    EXPECT_EQ(display->Player()->playbackState(), QMediaPlayer::PlayingState);
    // Restart must bring the position back under one second.
    EXPECT_LT(display->controls.currentPosition(), 1.0) << "restart runs from the beginning";
    EXPECT_TRUE(services.Messages.Errors.isEmpty());
}

// The media system starts when the schedule first gets audio or video, not with the program: the players
// are made then, and the first video plays as usual, its frames drawn over the whole display.
TEST_F(LiveVideoTest, ThePlayersAreMadeWhenTheScheduleFirstGetsMediaAndTheVideoFillsTheDisplay) {
    // The audio player, the preview's video player and the display's player.
    const QList<TMediaPlayer*> players{MainControl<TMediaPlayer>("WindowsMediaPlayer1"),
                                       MainControl<TMediaPlayer>("WindowsMediaPlayer2"), display};
    const auto allMade = [&] {
        return std::all_of(players.begin(), players.end(),
                           [](TMediaPlayer* player) { return player->HasPlayer(); });
    };
    // From here no player may exist until media is needed, which the loop below checks.
    PrepareMediaWhenNeeded();
    append(OneVerseSongEntry(QStringLiteral("Song")));
    // A PowerPoint entry is not audio or video, so with the song it must not make any player.
    append(ScheduleEntry::MakePowerPointEntry(QStringLiteral("slides.pdf"), DM1->DataLocation()));
    open(0);
    // Idle for longer than the program ever waited before making them: a service without media makes none.
    QTest::qWait(1500);
    for (TMediaPlayer* player : players)
        EXPECT_FALSE(player->HasPlayer()) << player->objectName().toStdString();

    // Adding the video alone must make all three players within fifteen seconds.
    appendVideo();
    EXPECT_TRUE(WaitUntil(allMade, 15000));
    open(2);
    previewToAndShow(1.0);
    QTest::mouseClick(MainControl<QPushButton>("PlayBtn"), Qt::LeftButton);
    const auto* surface = display->findChild<TVideoSurface*>(QStringLiteral("Video"));
    ASSERT_TRUE(surface);
    // The picture is compared in device pixels, so the logical size is scaled by the pixel ratio;
    // at ratio 2 a 1920 by 1080 display needs a 3840 by 2160 picture.
    const QSize screen = DisplayScreen->size() * DisplayScreen->devicePixelRatio();
    EXPECT_TRUE(WaitUntil([&] { return surface->Picture().size() == screen; }, 15000))
        << "the picture is stretched over the display";
    // Stop hides the display's player again.
    QTest::mouseClick(MainControl<QPushButton>("StopBtn"), Qt::LeftButton);
    EXPECT_FALSE(display->isVisible());
    EXPECT_TRUE(services.Messages.Errors.isEmpty());
}

// The operator turns to the audio tab before any media is in the schedule: the media system starts then.
TEST_F(LiveVideoTest, TheAudioTabShownFirstStartsTheMediaSystem) {
    PrepareMediaWhenNeeded();
    EXPECT_FALSE(display->HasPlayer());
    // The audio tab is the page that holds the audio player.
    QWidget* audioTab = MainControl<TMediaPlayer>("WindowsMediaPlayer1")->parentWidget();
    // Switching tabs, with no media in the schedule, is the only thing that must start making the
    // players.
    MainControl<QTabWidget>("PageControl2")->setCurrentWidget(audioTab);
    ASSERT_EQ(MainControl<QTabWidget>("PageControl2")->currentWidget(), audioTab);
    EXPECT_TRUE(WaitUntil(
        [&] { return display->HasPlayer() && MainControl<TMediaPlayer>("WindowsMediaPlayer1")->HasPlayer(); },
        15000));
}

TEST_F(LiveVideoTest, HiddenVideoPlaysOnAndTheNextShowStopsIt) {
    append(ScheduleEntry::MakeAudioEntry(QStringLiteral("tone.mp3"), DM1->DataLocation()));
    appendVideo();
    append(OneVerseSongEntry(QStringLiteral("Song")));
    // Audio plays in the preview while the video and then a song go live.
    open(0);
    TMediaPlayer* audio = MainControl<TMediaPlayer>("WindowsMediaPlayer1");
    // Waits for the tone to load in the preview before playing it.
    ASSERT_TRUE(loaded(audio));
    audio->controls.play();
    open(1);
    previewToAndShow(0.5);
    QTest::mouseClick(MainControl<QPushButton>("PlayBtn"), Qt::LeftButton);
    // The video must show a frame before it is hidden.
    ASSERT_GE(firstFrameAt(), 0.0);
    // Hide hides only the player; playback and the loaded flag stay.
    QTest::mouseClick(MainControl<QPushButton>("HideBtn"), Qt::LeftButton);
    EXPECT_FALSE(display->isVisible());
    EXPECT_EQ(display->Player()->playbackState(), QMediaPlayer::PlayingState) << "hidden, it plays on";
    EXPECT_TRUE(page->FVideoLoaded);
    QTest::mouseClick(MainControl<QPushButton>("ShowBtn"), Qt::LeftButton);
    EXPECT_TRUE(display->isVisible());

    // The song in the preview goes live from its bar: the video stops and the display shows the background.
    ASSERT_EQ(MainControl<QListWidget>("ListBox1")->currentRow(), 2);
    QTest::mouseDClick(MainControl<QFrame>("Panel16"), Qt::LeftButton);
    // Showing the song must unload the video, hide its player, stop it and rewind to 0, while the
    // preview's audio plays on.
    EXPECT_FALSE(page->FVideoLoaded);
    EXPECT_FALSE(display->isVisible());
    EXPECT_NE(display->Player()->playbackState(), QMediaPlayer::PlayingState);
    EXPECT_EQ(display->controls.currentPosition(), 0.0) << "stopped and rewound";
    EXPECT_EQ(MainControl<QStackedWidget>("PageControl5")->currentWidget(),
              MainControl<QWidget>("SongViewPage"));
    EXPECT_EQ(audio->Player()->playbackState(), QMediaPlayer::PlayingState) << "the preview's audio goes on";
    // What was handed on stays for another "Play".
    EXPECT_EQ(MainControl<QLabel>("Label2")->text(), QStringLiteral("clip.mp4"));
    EXPECT_FALSE(page->FCurrentVideo.isEmpty());
}

TEST_F(LiveVideoTest, PlayBeforeAnyShowCoversTheDisplayWithAnEmptyPlayer) {
    // Nothing has been handed on, yet Play still loads an empty player over the display, reports
    // no error and the label shows that no video is selected.
    QTest::mouseClick(MainControl<QPushButton>("PlayBtn"), Qt::LeftButton);
    EXPECT_TRUE(page->FVideoLoaded);
    EXPECT_TRUE(display->isVisible());
    EXPECT_EQ(display->URL(), QString());
    EXPECT_EQ(MainControl<QLabel>("Label2")->text(), QStringLiteral("No Video Selected"));
    EXPECT_TRUE(services.Messages.Errors.isEmpty());
}

TEST_F(LiveVideoTest, StopShowsTheDisplayAgainAndPaintsTheBackgroundOnlyWhenThereIsOne) {
    // The black surface is kept as the picture of nothing painted; the display is then hidden so
    // Stop must bring it back.
    DisplayScreen->BlackScreen();
    const QImage black = DisplayScreen->Surface();
    DisplayScreen->hide();
    QTest::mouseClick(MainControl<QPushButton>("PlayBtn"), Qt::LeftButton);
    // No live background: no Default picture and no background name live.
    Backgrounds->SetDefaultPicture(QImage());
    // Reloading makes the empty default picture the live state before Stop.
    Session->ReloadLiveBackground();
    QTest::mouseClick(MainControl<QPushButton>("StopBtn"), Qt::LeftButton);
    EXPECT_TRUE(DisplayScreen->isVisible()) << "stop brings a hidden display back";
    EXPECT_FALSE(display->isVisible());
    EXPECT_FALSE(page->FVideoLoaded);
    EXPECT_EQ(DisplayScreen->Surface(), black) << "no background, nothing painted";

    // The image's content does not matter; Stop only has to paint something other than the black
    // picture taken before.
    Backgrounds->SetDefaultPicture(QImage(64, 36, QImage::Format_RGB32));
    Session->ReloadLiveBackground();
    QTest::mouseClick(MainControl<QPushButton>("PlayBtn"), Qt::LeftButton);
    QTest::mouseClick(MainControl<QPushButton>("StopBtn"), Qt::LeftButton);
    EXPECT_NE(DisplayScreen->Surface(), black) << "the live background is painted";
}

TEST_F(LiveVideoTest, TheLastEntryHandedOnIsPreviewedAgain) {
    append(OneVerseSongEntry(QStringLiteral("First")));
    appendVideo();
    open(1);
    // With the video as the last entry there is no next one, so its row stays selected and the
    // video stays in the preview with the handed-on URL.
    previewToAndShow(0.2);
    EXPECT_EQ(MainControl<QListWidget>("ListBox1")->currentRow(), 1);
    EXPECT_EQ(MainControl<QStackedWidget>("PageControl3")->currentWidget(),
              MainControl<QWidget>("VideoPreviewPage"));
    EXPECT_EQ(MainControl<TMediaPlayer>("WindowsMediaPlayer2")->URL(), page->FCurrentVideo);
}

TEST_F(LiveVideoTest, AMissingOrUnplayableVideoIsOneMessage) {
    // 4096 bytes of the letter x make a file that exists but is no video.
    QFile junk(ResourcesFolder() + QStringLiteral("/Video/junk.mp4"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    // gone.mp4 is never written, so this entry is missing.
    appendVideo(QStringLiteral("gone.mp4"));
    appendVideo(QStringLiteral("junk.mp4"));
    open(0);
    QTest::mouseDClick(MainControl<QFrame>("Panel6"), Qt::LeftButton);
    QTest::mouseClick(MainControl<QPushButton>("PlayBtn"), Qt::LeftButton);
    const QString gone = QStringLiteral("file://") + DM1->DataLocation() + QStringLiteral("/Video/gone.mp4");
    // The missing file gives exactly one message, naming its file URL, yet the page still counts a
    // video as loaded.
    EXPECT_EQ(services.Messages.Errors, QStringList{QStringLiteral("The media cannot be found: ") + gone});
    EXPECT_TRUE(page->FVideoLoaded);

    services.Messages.Errors.clear();
    open(1);
    QTest::mouseDClick(MainControl<QFrame>("Panel6"), Qt::LeftButton);
    // Handing on a new video stops the old one before Play is pressed.
    EXPECT_FALSE(page->FVideoLoaded) << "the new show stopped the old video";
    QTest::mouseClick(MainControl<QPushButton>("PlayBtn"), Qt::LeftButton);
    // The junk file's error comes asynchronously; once one has arrived, another 200 ms lets any
    // second message come in, and exactly one is expected.
    ASSERT_TRUE(WaitUntil([&] { return !services.Messages.Errors.isEmpty(); }, 15000));
    QTest::qWait(200);
    EXPECT_EQ(services.Messages.Errors.size(), 1) << services.Messages.Errors.join(u'|').toStdString();
    EXPECT_TRUE(MainForm->isEnabled());
}

// An empty video, or one cut off before its index, is refused at once by name: the media system would
// hold up the window waiting for it before giving up.
TEST_F(LiveVideoTest, AnEmptyOrCutOffVideoIsRefusedAtOnceByName) {
    QFile whole(Media::Get().Folder() + QStringLiteral("/clip.mp4"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // The whole clip is read so the cut case can be its first half.
    const QByteArray clip = whole.readAll();
    struct Case {
        QString Name;
        QByteArray Bytes;
        QString Problem;
    };
    // Each case gives the file name, its bytes and the reason expected in brackets at the end of
    // the message.
    const QList<Case> cases{
        {QStringLiteral("empty.mp4"), {}, QStringLiteral("the file is empty")},
        {QStringLiteral("cut.mp4"), clip.left(clip.size() / 2), QStringLiteral("it is incomplete")},
    };
    for (const Case& c : cases) {
        QFile file(ResourcesFolder() + QStringLiteral("/Video/") + c.Name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.Bytes);
        file.close();
        appendVideo(c.Name);
        // Cleared for each case so only that case's messages are checked.
        services.Messages.Errors.clear();
        // Entries are appended, so the new one is the last row.
        open(MainControl<QListWidget>("ListBox1")->count() - 1);
        // For empty.mp4 the message ends in /Video/empty.mp4 (the file is empty).
        const QString message = QStringLiteral("The media cannot be played: file://") + DM1->DataLocation() +
                                QStringLiteral("/Video/") + c.Name + QStringLiteral(" (") + c.Problem +
                                QStringLiteral(")");
        // The preview says so in its player.
        EXPECT_EQ(MainControl<TMediaPlayer>("WindowsMediaPlayer2")->LastError(), message)
            << c.Name.toStdString();
        // Handed on, the display's player refuses it before the operator presses "Play", and once.
        QTest::mouseDClick(MainControl<QFrame>("Panel6"), Qt::LeftButton);
        // The error comes once when the video is handed on, and Play adds none.
        EXPECT_EQ(services.Messages.Errors, QStringList{message}) << c.Name.toStdString();
        QTest::mouseClick(MainControl<QPushButton>("PlayBtn"), Qt::LeftButton);
        EXPECT_EQ(services.Messages.Errors, QStringList{message}) << c.Name.toStdString();
        // Either no display player exists yet or it was never given a source.
        EXPECT_TRUE(!display->HasPlayer() || display->Player()->source().isEmpty())
            << "the media system never tried it";
        // Stop resets the display before the next case.
        QTest::mouseClick(MainControl<QPushButton>("StopBtn"), Qt::LeftButton);
    }
    EXPECT_TRUE(MainForm->isEnabled());
}

} // namespace

TEST_F(LiveVideoTest, AnAlertLiesOverAPlayingVideo) {
    appendVideo();
    open(0);
    previewToAndShow(0.5);
    QTest::mouseClick(MainControl<QPushButton>("PlayBtn"), Qt::LeftButton);
    // A frame must be on screen before pausing, so the picture taken shows the video.
    ASSERT_GE(firstFrameAt(), 0);
    QTest::mouseClick(MainControl<QPushButton>("PauseBtn"), Qt::LeftButton);
    // Waits 100 ms after pausing before taking the picture the alert is compared with.
    QTest::qWait(100);
    const QImage before = DisplayScreen->grab().toImage();
    Session->ShowAlert(QStringLiteral("Parents of child 42, please come to the nursery"), 0);
    EXPECT_TRUE(ShowsAlertBandOver(*DisplayScreen, before));
    // The band must be the display's last child, which Qt paints above its earlier siblings.
    EXPECT_EQ(DisplayScreen->children().last(), DisplayScreen->AlertBand) << "the band is above the video";
}
