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

    TLiveVideoPage* VideoPage;
    TSlideShowPage* SlideShowPage;
};
