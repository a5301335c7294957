/*
 * Builds the live video page: two labels and seven buttons placed by LivePageLayout, each bound to
 * its handler. When the session puts a video entry live, VideoHandedOn records its name, address
 * and start position and preloads it on the display window's player. The buttons then drive that
 * player through displayPlayer, which throws when there is no display window. FVideoLoaded records
 * whether a video has been acted on, so TLiveMedia knows whether stopping is needed.
 */
#include "media/TLiveVideoPage.h"

#include "controls/TPictureControl.h"
#include "media/LivePageLayout.h"
#include "platform/Exception.h"
#include "platform/Guarded.h"
#include "platform/TMediaPlayer.h"
#include "presentation/LiveSession.h"
#include "presentation/TDisplayScreen.h"

#include <QPushButton>
#include <QStackedWidget>

TLiveVideoPage::TLiveVideoPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VideoViewPage"));
    Panel7 = page(QStringLiteral("Panel7"));
    column(this)->addWidget(Panel7);
    Label6 =
        named(new QLabel(QStringLiteral("Video Playing in Show Screen"), Panel7), QStringLiteral("Label6"));
    Label2 = named(new QLabel(QStringLiteral("No Video Selected"), Panel7), QStringLiteral("Label2"));
    LivePageLayout layout(Panel7, Label6, Label2);
    PlayBtn =
        layout.Button(QStringLiteral("PlayBtn"), QStringLiteral("Play"), 0, 0, [this] { PlayBtnClick(); });
    PauseBtn =
        layout.Button(QStringLiteral("PauseBtn"), QStringLiteral("Pause"), 1, 0, [this] { PauseBtnClick(); });
    ResumeBtn = layout.Button(QStringLiteral("ResumeBtn"), QStringLiteral("Resume"), 2, 0,
                              [this] { ResumeBtnClick(); });
    StopBtn =
        layout.Button(QStringLiteral("StopBtn"), QStringLiteral("Stop"), 3, 0, [this] { StopBtnClick(); });
    ShowBtn =
        layout.Button(QStringLiteral("ShowBtn"), QStringLiteral("Show"), 0, 1, [this] { ShowBtnClick(); });
    HideBtn =
        layout.Button(QStringLiteral("HideBtn"), QStringLiteral("Hide"), 1, 1, [this] { HideBtnClick(); });
    RestartBtn = layout.Button(QStringLiteral("RestartBtn"), QStringLiteral("Restart"), 2, 1,
                               [this] { RestartBtnClick(); });
}

void TLiveVideoPage::AttachSession(LiveSession& session) {
    FSession = &session;
    connect(&session, &LiveSession::MediaWentLive, this, Guarded([this] {
        // MediaWentLive fires for every kind of live media; only video entries concern this page.
        if (FSession->LiveMedia().Type == ScheduleEntry::Video)
            VideoHandedOn();
    }));
}

void TLiveVideoPage::VideoHandedOn() {
    Label2->setText(FSession->LiveMedia().Name);
    FCurrentVideo = FSession->LiveMedia().Address;
    // The session's position is narrowed to float, the type this page keeps and hands to the
    // player.
    FVideoPosition = static_cast<float>(FSession->LiveMediaPosition());
    // The display's player loads the video now, hidden and held where it is to start, so that "Play"
    // starts it at once.
    if (DisplayScreen)
        DisplayScreen->WindowsMediaPlayer1->Preload(FCurrentVideo, FVideoPosition);
}

void TLiveVideoPage::ReportFailuresOf(TMediaPlayer* player) {
    // The display shows only the picture; what it cannot play is told to the operator.
    connect(player, &TMediaPlayer::loadFailed, this,
            Guarded([](const QString& message) { throw Exception(message); }));
}

namespace {

// Shared by all button handlers, so a click with no display window becomes an error rather than a
// null dereference.
TMediaPlayer& displayPlayer() {
    if (!DisplayScreen)
        throw Exception(QStringLiteral("The display window is not available."));
    return *DisplayScreen->WindowsMediaPlayer1;
}

} // namespace

void TLiveVideoPage::PlayBtnClick() {
    TMediaPlayer& player = displayPlayer();
    // URL and position are set before play so playback begins at the handed-on position rather
    // than at the start.
    player.setURL(FCurrentVideo);
    player.controls.setCurrentPosition(FVideoPosition);
    player.controls.play();
    player.setStretchToFit(true);
    player.setUiMode(QStringLiteral("none"));
    player.show();
    FVideoLoaded = true;
}

void TLiveVideoPage::PauseBtnClick() {
    displayPlayer().controls.pause();
    // Every button except Stop marks the video loaded, so a later StopLiveMedia stops it even when
    // it is only paused or hidden.
    FVideoLoaded = true;
}

void TLiveVideoPage::ResumeBtnClick() {
    displayPlayer().controls.play();
    FVideoLoaded = true;
}

void TLiveVideoPage::RestartBtnClick() {
    TMediaPlayer& player = displayPlayer();
    player.controls.stop();
    player.controls.play();
    FVideoLoaded = true;
}

void TLiveVideoPage::ShowBtnClick() {
    displayPlayer().show();
    FVideoLoaded = true;
}

void TLiveVideoPage::HideBtnClick() {
    // The video plays on, sound included.
    displayPlayer().hide();
    FVideoLoaded = true;
}

void TLiveVideoPage::StopBtnClick() {
    TMediaPlayer& player = displayPlayer();
    player.controls.stop();
    // The display window is shown before the player is hidden, so it is back on screen as the
    // player goes; the background image is put back only when a session is attached and has one.
    DisplayScreen->show();
    player.hide();
    FVideoLoaded = false;
    if (FSession && !FSession->LiveBackground().isNull())
        DisplayScreen->ImageToScreen();
}
