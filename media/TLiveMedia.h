#pragma once

#include <QObject>

class LiveSession;
class TLiveVideoPage;
class TSlideShowPage;

// What plays live besides songs: the live video page and the slide-show page, and stopping them when the
// live session asks for it.
class TLiveMedia : public QObject {
    Q_OBJECT
public:
    explicit TLiveMedia(QObject* parent = nullptr);
    // The session whose live media these pages play; set once by the start-up.
    void AttachSession(LiveSession& session);

    // Ends a live video, then a running slide show or one being prepared; audio in the preview plays on.
    void StopLiveMedia();
    // The program is ending: a presentation being prepared is given up and the slide-show program ends
    // now, so that no show starts on the projector after the main window has gone.
    void EndWithProgram();

    TLiveVideoPage* VideoPage;
    TSlideShowPage* SlideShowPage;
};
