#pragma once

#include <QObject>

class TLiveColumn;
class TLiveVideoPage;
class TPreviewColumn;
class TSlideShowPage;

// What plays live besides songs: the live video page and the slide-show page, put into the live column,
// and stopping them before anything else goes live.
class TLiveMedia : public QObject {
    Q_OBJECT
public:
    TLiveMedia(TPreviewColumn* preview, TLiveColumn* live, QObject* parent = nullptr);

    // Ends a live video, then a running slide show or one being prepared; audio in the preview plays on.
    void StopLiveMedia();
    // The program is ending: a presentation being prepared is given up and the slide-show program ends
    // now, so that no show starts on the projector after the main window has gone.
    void EndWithProgram();

    TLiveVideoPage* VideoPage;
    TSlideShowPage* SlideShowPage;
};
