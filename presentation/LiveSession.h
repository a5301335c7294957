#pragma once

#include "schedule/ScheduleEntry.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

class BackgroundCatalogue;
class ScheduleAccess;

// The one owner of the road from the schedule to the congregation's screen: the entry in the preview, the
// schedule row that goes next, what is live, the section shown and what the screen shows. The preview and
// live columns, the display window and the media pages are its views: they call its commands and redraw
// from its signals; everything else that drives the live path (benchmarks, a remote control) does the same.
class LiveSession : public QObject {
    Q_OBJECT
public:
    enum class Screen { Shown, Black, Hidden, MediaLive };
    // The pages of the preview column, and the Audio tab of its lower part.
    enum Page { SongPage = 0, VideoPage = 1, SlidesPage = 2 };
    static constexpr int AudioTab = 3;

    struct Section {
        QString Caption; // the marker line as written
        QString Text;    // the body lines joined by CR LF
        bool operator==(const Section&) const = default;
    };

    LiveSession(ScheduleAccess& schedule, BackgroundCatalogue& backgrounds, QObject* parent = nullptr);

    // The preview.
    const ScheduleEntry::Entry& PreviewEntry() const { return FPreviewEntry; }
    // The song or passage opened last: its sections, background name and picture (null when the name
    // resolves to nothing) and copyright line. Opening a media entry leaves them.
    const QVector<Section>& PreviewSections() const { return FPreviewSections; }
    const QString& PreviewBackgroundName() const { return FPreviewBackgroundName; }
    const QImage& PreviewBackground() const { return FPreviewBackground; }
    const QString& PreviewCopyright() const { return FPreviewCopyright; }
    // The picture the live background will be when the preview goes live: its own or the Default picture.
    QImage PreviewLiveBackground() const;
    // The schedule row opened in the preview last; -1 before any.
    int PreviewRow() const { return FPreviewRow; }
    // The schedule row opened when the preview goes live.
    int NextUp() const { return FNextUp; }
    int WantedPage() const { return FWantedPage; }
    int WantedMediaTab() const { return FWantedMediaTab; }

    // What is live.
    const QVector<Section>& LiveSections() const { return FLiveSections; }
    const QString& LiveCopyright() const { return FLiveCopyright; }
    const QString& LiveBackgroundName() const { return FLiveBackgroundName; }
    // The Default picture with the live background name's picture over it.
    const QImage& LiveBackground() const { return FLiveBackground; }
    // The song or passage that went live last.
    const ScheduleEntry::Entry& LiveEntry() const { return FLiveEntry; }
    // The live section on the screen; -1 when none has been shown since going live.
    int ShownSection() const { return FShownSection; }
    Screen ScreenMode() const { return FScreen; }

    // Commands.
    // Opens the selected schedule entry in the preview; nothing when no entry is selected. switchPages: the
    // preview shows the entry's page at once (a double-click in the schedule) rather than at going live.
    void OpenSelected(bool switchPages);
    // Selects the next-up row and opens it; a row that no longer exists selects and opens nothing.
    void OpenNextUp(bool switchPages);
    // The song or passage in the preview goes live, and the next-up entry is opened in the preview.
    void GoLive();
    // A video or slide show handed on from the preview goes live (a video from the position the preview
    // reached), and the next-up entry is opened in the preview with its page shown.
    void GoLiveWithMedia(const ScheduleEntry::Entry& media, double position = 0);
    // Takes the preview live as the Show bar of the page shown in the preview column does (a song or passage,
    // a video from where the preview stopped, a slide show): the column that owns that bar does it.
    void GoLiveFromPreview();
    // An entry is selected in the schedule.
    bool HasSelection() const;
    // The media entry handed on last, and where its video starts.
    const ScheduleEntry::Entry& LiveMedia() const { return FLiveMedia; }
    double LiveMediaPosition() const { return FLiveMediaPosition; }
    // Ends a live video or slide show, through the media pages that play them.
    void StopLiveMedia();
    // Shows a live section on the screen; an index out of range changes nothing.
    void ShowSection(int index);
    void NextSection();
    void PreviousSection();
    void Black();
    void Show();
    void Hide();
    // The Default picture or a background changed: the live background is composed again.
    void ReloadLiveBackground();

    // An alert over whatever the screen shows: one line of plain text (line breaks become spaces), for
    // seconds or, with 0, until cleared. A new alert replaces the one shown; an empty text clears it.
    void ShowAlert(const QString& text, int seconds);
    void ClearAlert();
    // The alert shown now; empty when none.
    const QString& Alert() const { return FAlert; }
    // Where the screens put the alert band: at the bottom unless told otherwise.
    bool AlertAtTop() const { return FAlertAtTop; }
    void SetAlertAtTop(bool atTop);

    // A running slide show put up a slide (counted from 1), or ended. The picture is the one it shows.
    void ReportSlide(const QImage& picture, int slide, int count);
    void ReportSlideShowEnded();
    const QImage& SlidePicture() const { return FSlidePicture; }

signals:
    // An entry of this type was opened in the preview (an entry of an unknown type changes nothing there).
    void PreviewChanged(int type, bool switchPages);
    // A client asked for the preview to go live through the Show bar of the page shown.
    void PreviewGoLiveRequested();
    // Going live begins; nothing has changed yet.
    void AboutToGoLive();
    // The live sections, copyright line and background name are the preview's now; the next entry is not
    // opened yet and no section is shown.
    void LiveChanged();
    void LiveBackgroundChanged();
    // Going live is complete: the next entry is in the preview.
    void WentLive();
    void MediaWentLive();
    void LiveMediaStopRequested();
    void SectionShown(int index);
    void ScreenChanged(LiveSession::Screen screen);
    // An alert was shown, replaced or cleared.
    void AlertChanged();
    void SlideShown(int slide, int count);
    void SlideShowEnded();

private:
    void SetScreen(Screen screen);

    QImage FSlidePicture;
    ScheduleAccess& FSchedule;
    BackgroundCatalogue& FBackgrounds;

    ScheduleEntry::Entry FPreviewEntry;
    QVector<Section> FPreviewSections;
    ScheduleEntry::Entry FSectionsEntry; // the song or passage the preview's sections come from
    QString FPreviewBackgroundName;
    QImage FPreviewBackground;
    QString FPreviewCopyright;
    int FNextUp = 0;
    int FPreviewRow = -1;
    int FWantedPage = SongPage;
    int FWantedMediaTab = 0;

    ScheduleEntry::Entry FLiveEntry;
    QVector<Section> FLiveSections;
    QString FLiveCopyright;
    QString FLiveBackgroundName;
    QImage FLiveBackground;
    int FShownSection = -1;
    Screen FScreen = Screen::Shown;
    ScheduleEntry::Entry FLiveMedia;
    double FLiveMediaPosition = 0;
    QString FAlert;
    QTimer FAlertTime;
    bool FAlertAtTop = false;
};

// The program's session, made by the start-up over the main window's schedule.
extern LiveSession* Session;
