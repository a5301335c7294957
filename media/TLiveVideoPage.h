#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class TLiveColumn;
class TMediaPlayer;
class TPreviewColumn;

// The live column's video page: the video handed on from the preview with its start position, played,
// paused, shown and hidden on the display window's player, which covers the whole display window.
class TLiveVideoPage : public QWidget {
    Q_OBJECT
public:
    TLiveVideoPage(TPreviewColumn* preview, TLiveColumn* live, QWidget* parent = nullptr);

    // The video "Show": hands the previewed video and its position to this page and opens the next entry
    // in the preview. Nothing plays on the display until "Play".
    void Panel6DblClick();
    void Button12Click() { Panel6DblClick(); }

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

    // Ends whatever plays live before another entry goes live.
    std::function<void()> StopLiveMedia;

    QWidget* Panel7;
    QLabel *Label6, *Label2;
    QPushButton *PlayBtn, *PauseBtn, *ResumeBtn, *StopBtn, *ShowBtn, *HideBtn, *RestartBtn;

    bool FVideoLoaded = false;
    QString FCurrentVideo;
    float FVideoPosition = 0;

private:
    TPreviewColumn* FPreview;
    TLiveColumn* FLive;
};
