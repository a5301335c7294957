#include "media/TLiveMedia.h"

#include "media/TLiveVideoPage.h"
#include "media/TSlideShowPage.h"
#include "presentation/TLiveColumn.h"
#include "presentation/TPreviewColumn.h"

#include <QStackedWidget>

TLiveMedia::TLiveMedia(TPreviewColumn* preview, TLiveColumn* live, QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("LiveMedia"));
    VideoPage = new TLiveVideoPage(preview, live);
    SlideShowPage = new TSlideShowPage(preview, live);
    // The live column's pages: sections, video, slide show.
    live->PageControl5->addWidget(VideoPage);
    live->PageControl5->addWidget(SlideShowPage);
    const auto stop = [this] { StopLiveMedia(); };
    preview->StopLiveMedia = stop;
    VideoPage->StopLiveMedia = stop;
    SlideShowPage->StopLiveMedia = stop;
}

void TLiveMedia::StopLiveMedia() {
    if (VideoPage->FVideoLoaded)
        VideoPage->StopBtnClick();
    // A show still being prepared would otherwise start over what goes live now.
    if (SlideShowPage->FPowerPointLoaded || SlideShowPage->IsOpening())
        SlideShowPage->PPTCloseBtnClick();
}

void TLiveMedia::EndWithProgram() {
    SlideShowPage->EndSlideShowProgram();
}
