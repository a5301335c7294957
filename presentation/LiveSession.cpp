/*
 * Keeps the preview and live state between the schedule and the screens. OpenSelected parses the
 * selected row, stores what the entry's type needs and signals PreviewChanged. GoLive copies the
 * preview's song or passage to live, opens the next-up row and composes the live background,
 * signalling AboutToGoLive, LiveChanged and WentLive in that order. Alerts last until a
 * single-shot timer clears them. Picture errors from the background catalogue are rethrown after
 * the views have been signalled.
 */
#include "presentation/LiveSession.h"

#include "presentation/SongSections.h"
#include "schedule/ScheduleAccess.h"
#include "setup/BackgroundCatalogue.h"

// Null until start-up assigns it.
LiveSession* Session = nullptr;

LiveSession::LiveSession(ScheduleAccess& schedule, BackgroundCatalogue& backgrounds, QObject* parent)
    : QObject(parent), FSchedule(schedule), FBackgrounds(backgrounds) {
    setObjectName(QStringLiteral("LiveSession"));
    FAlertTime.setSingleShot(true);
    connect(&FAlertTime, &QTimer::timeout, this, [this] { ClearAlert(); });
}

QImage LiveSession::PreviewLiveBackground() const {
    // As going live composes it: the entry's picture replaces the Default picture as a whole.
    return FPreviewBackground.isNull() ? FBackgrounds.DefaultPicture() : FPreviewBackground;
}

void LiveSession::OpenSelected(bool switchPages) {
    const int count = FSchedule.Count();
    const int row = FSchedule.SelectedRow();
    if (count == 0 || row < 0)
        return;
    // The last entry stays next up.
    FNextUp = row == count - 1 ? row : row + 1;
    FPreviewRow = row;
    const ScheduleEntry::Entry entry = ScheduleEntry::Parse(FSchedule.Entry(row));
    switch (entry.Type) {
    case ScheduleEntry::Song:
    case ScheduleEntry::Bible: {
        // Only songs and passages set FSectionsEntry, so GoLive after opening a media entry sends
        // the last song or passage opened.
        FPreviewEntry = entry;
        FSectionsEntry = entry;
        FPreviewBackgroundName = entry.Background;
        FPreviewCopyright = entry.Copyright;
        FPreviewSections.clear();
        for (const SongSections::Section& section : SongSections::Split(entry.Words))
            FPreviewSections.append({section.Caption, section.Text()});
        // Cleared first so that a name that resolves to nothing, or a failed read, leaves it null,
        // and PreviewLiveBackground falls back to the Default picture.
        FPreviewBackground = QImage();
        try {
            if (const std::optional<QImage> picture = FBackgrounds.Resolve(entry.Background))
                FPreviewBackground = *picture;
        } catch (...) {
            // The sections show; the picture file that cannot be read is reported.
            emit PreviewChanged(entry.Type, false);
            throw;
        }
        FWantedPage = SongPage;
        break;
    }
    case ScheduleEntry::Audio:
        FWantedPage = SongPage;
        FPreviewEntry = entry;
        // The tab stays AudioTab until GoLive resets it.
        FWantedMediaTab = AudioTab;
        break;
    case ScheduleEntry::Video:
        FPreviewEntry = entry;
        FWantedPage = VideoPage;
        break;
    case ScheduleEntry::PowerPoint:
        FPreviewEntry = entry;
        FWantedPage = SlidesPage;
        break;
    // An unknown type still updates next up and the preview row, and PreviewChanged is still
    // emitted.
    default:
        break;
    }
    emit PreviewChanged(entry.Type, switchPages);
}

void LiveSession::OpenNextUp(bool switchPages) {
    // A list that has shrunk since leaves nothing selected, so nothing is opened.
    FSchedule.Select(FNextUp >= 0 && FNextUp < FSchedule.Count() ? FNextUp : -1);
    OpenSelected(switchPages);
}

void LiveSession::GoLive() {
    emit AboutToGoLive();
    FLiveEntry = FSectionsEntry;
    FLiveSections = FPreviewSections;
    FLiveCopyright = FPreviewCopyright;
    FLiveBackgroundName = FPreviewBackgroundName;
    // With -1, NextSection shows section 0 next.
    FShownSection = -1;
    emit LiveChanged();
    // If opening the next entry or reloading the background throws, WentLive is not emitted and
    // the media tab is not reset.
    OpenNextUp(false);
    ReloadLiveBackground();
    emit WentLive();
    FWantedMediaTab = 0;
}

void LiveSession::GoLiveFromPreview() {
    emit PreviewGoLiveRequested();
}

bool LiveSession::HasSelection() const {
    return FSchedule.SelectedRow() >= 0;
}

void LiveSession::GoLiveWithMedia(const ScheduleEntry::Entry& media, double position) {
    emit AboutToGoLive();
    FLiveMedia = media;
    FLiveMediaPosition = position;
    emit MediaWentLive();
    OpenNextUp(true);
}

void LiveSession::StopLiveMedia() {
    emit LiveMediaStopRequested();
}

void LiveSession::ReloadLiveBackground() {
    // The Default picture is set first, so an unresolved name leaves it in place.
    // LiveBackgroundChanged is emitted even when the read fails.
    FLiveBackground = FBackgrounds.DefaultPicture();
    try {
        if (const std::optional<QImage> picture = FBackgrounds.Resolve(FLiveBackgroundName))
            FLiveBackground = *picture;
    } catch (...) {
        emit LiveBackgroundChanged();
        throw;
    }
    emit LiveBackgroundChanged();
}

void LiveSession::ShowSection(int index) {
    if (index < 0 || index >= FLiveSections.size())
        return;
    FShownSection = index;
    // Showing a section makes the screen Shown without emitting ScreenChanged.
    FScreen = Screen::Shown;
    emit SectionShown(index);
}

void LiveSession::NextSection() {
    // At the last section this shows it again. With no sections the index is -1, which ShowSection
    // rejects.
    ShowSection(std::min(FShownSection + 1, static_cast<int>(FLiveSections.size()) - 1));
}

void LiveSession::PreviousSection() {
    ShowSection(std::max(FShownSection - 1, 0));
}

void LiveSession::Black() {
    SetScreen(Screen::Black);
}

void LiveSession::Show() {
    SetScreen(Screen::Shown);
}

void LiveSession::Hide() {
    SetScreen(Screen::Hidden);
}

void LiveSession::SetScreen(Screen screen) {
    FScreen = screen;
    emit ScreenChanged(screen);
}

void LiveSession::ShowAlert(const QString& text, int seconds) {
    // One line: the band has room for no more.
    const QString line = text.simplified();
    if (line.isEmpty()) {
        ClearAlert();
        return;
    }
    FAlert = line;
    // A new alert restarts the timer. With zero or less the timer stops and the alert stays until
    // cleared.
    if (seconds > 0)
        FAlertTime.start(std::chrono::seconds(seconds));
    else
        FAlertTime.stop();
    emit AlertChanged();
}

void LiveSession::ClearAlert() {
    FAlertTime.stop();
    // Only an alert actually removed signals, so a timeout after a manual clear emits nothing.
    if (FAlert.isEmpty())
        return;
    FAlert.clear();
    emit AlertChanged();
}

void LiveSession::ReportSlide(const QImage& picture, int slide, int count) {
    FSlidePicture = picture;
    emit SlideShown(slide, count);
}

void LiveSession::ReportSlideShowEnded() {
    FSlidePicture = QImage();
    emit SlideShowEnded();
}

void LiveSession::SetAlertAtTop(bool atTop) {
    if (FAlertAtTop == atTop)
        return;
    FAlertAtTop = atTop;
    // Views are told only when a shown alert has to move.
    if (!FAlert.isEmpty())
        emit AlertChanged();
}
