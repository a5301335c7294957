#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class LiveSession;
class TMediaPlayer;

// The live column's video page: the video handed on from the preview with its start position, played,
// paused, shown and hidden on the display window's player, which covers the whole display window.
class TLiveVideoPage : public QWidget {
    Q_OBJECT
public:
    explicit TLiveVideoPage(QWidget* parent = nullptr);
    void AttachSession(LiveSession& session);

    // A video went live: this page takes it and its position. Nothing plays on the display until "Play".
    void VideoHandedOn();

    void PlayBtnClick();
    void PauseBtnClick();
    void ResumeBtnClick();
    void RestartBtnClick();
    void ShowBtnClick();
    void HideBtnClick();
    // Ends the live video and brings the display window back with the live background.
    void StopBtnClick();

    // Media the player cannot load is reported through the general error report.
    void ReportFailuresOf(TMediaPlayer* player);

    QWidget* Panel7;
    QLabel *Label6, *Label2;
    QPushButton *PlayBtn, *PauseBtn, *ResumeBtn, *StopBtn, *ShowBtn, *HideBtn, *RestartBtn;

    bool VideoLoaded() const { return FVideoLoaded; }

    bool FVideoLoaded = false;
    QString FCurrentVideo;
    float FVideoPosition = 0;

private:
    LiveSession* FSession = nullptr;
};
