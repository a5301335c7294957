/*
 * Creates the live video page and the slide-show page, hands both the live session, and stops them
 * together when the session asks or the program ends.
 */
#include "media/TLiveMedia.h"

#include "media/TLiveVideoPage.h"
#include "media/TSlideShowPage.h"
#include "platform/Guarded.h"
#include "presentation/LiveSession.h"

TLiveMedia::TLiveMedia(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("LiveMedia"));
    VideoPage = new TLiveVideoPage;
    SlideShowPage = new TSlideShowPage;
}

void TLiveMedia::AttachSession(LiveSession& session) {
    VideoPage->AttachSession(session);
    SlideShowPage->AttachSession(session);
    connect(&session, &LiveSession::LiveMediaStopRequested, this, Guarded([this] { StopLiveMedia(); }));
}

void TLiveMedia::StopLiveMedia() {
    // The video is stopped only when a page button has marked it loaded; the slide show is closed
    // whether it runs or is still opening.
    if (VideoPage->VideoLoaded())
        VideoPage->StopBtnClick();
    // A show still being prepared would otherwise start over what goes live now.
    if (SlideShowPage->PowerPointLoaded() || SlideShowPage->IsOpening())
        SlideShowPage->PPTCloseBtnClick();
}

void TLiveMedia::EndWithProgram() {
    SlideShowPage->EndSlideShowProgram();
}
