#pragma once

#include "schedule/ScheduleEntry.h"

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class TCategoryPanel;
class TCategoryPanelGroup;
class TDBMemoEdit;
class LiveSession;
class TMediaPlayer;
class TPictureControl;
class TSectionMemo;

// The preview column, a view of the live session: the entry opened last, as sections of a song or passage,
// in a media player or as a slide show's name, with the "Show" bars that put it live. Its handlers call the
// session; it redraws from the session's signals.
class TPreviewColumn : public QWidget {
    Q_OBJECT
public:
    explicit TPreviewColumn(QWidget* parent = nullptr);
    // The session this column shows and drives; set once by the start-up.
    void AttachSession(LiveSession& session);

    // Opens the selected schedule entry; pages switch only when the sender is the schedule list.
    void ListBox1DblClick(QObject* Sender);
    // Shows the sections of the song or passage in the preview and its background.
    void SongToPreview();
    TSectionMemo* AddPreviewSection(const QString& caption);
    void ClearPreviewSections();
    // Puts the preview live and opens the next entry in the preview.
    void MemoDblClick(QObject* Sender);
    // Selects the entry next up in the schedule and opens it here; with switchPages, exactly as a
    // double-click in the schedule would.
    void PreviewNextUp(bool switchPages);
    void CategoryPanelCollapse(TCategoryPanel* panel);
    void Button8Click();
    void Button11Click() { Panel16DblClick(); }
    // The "Show" bar of the song page: stops live media, then puts the preview live when an entry is
    // selected.
    void Panel16DblClick();
    // The "Show" bar of the video page: the video opened last goes live from where the preview reached.
    void Panel6DblClick();
    void Button12Click() { Panel6DblClick(); }
    // The "Show" bar of the slide-show page: the presentation opened last goes live.
    void Panel8DblClick();
    void Button13Click() { Panel8DblClick(); }
    // The "Default" tab shows the stored default background, when its name resolved.
    void ShowDefault(const std::optional<QImage>& picture);
    // The song page and the first lower tab, as the window starts.
    void ShowFirstPages();
    // The preview memos, top to bottom.
    QVector<TSectionMemo*> PreviewMemos() const;

    QSplitter* Splitter2;
    QStackedWidget* PageControl3;
    QWidget *SongPreviewPage, *VideoPreviewPage, *PPTPreviewPage;
    TCategoryPanelGroup* CategoryPanelGroup1;
    QFrame *Panel16, *Panel6, *Panel8;
    QPushButton *Button8, *Button9, *Button10, *Button11, *Button12, *Button13;
    QLabel* Label4;
    QTabWidget* PageControl2;
    TDBMemoEdit* DBMemoEdit1;
    TPictureControl *Image1, *Image3;
    TMediaPlayer *WindowsMediaPlayer1, *WindowsMediaPlayer2;

private:
    QFrame* MakeShowBar(const QString& name, QPushButton*& left, const QString& leftName, QPushButton*& right,
                        const QString& rightName);
    // The session opened an entry of this type.
    void PreviewChanged(int type, bool switchPages);
    void WentLive();

    LiveSession* FSession = nullptr;
    // The video and presentation opened last: their "Show" bars hand them on.
    ScheduleEntry::Entry FVideo, FPresentation;
};
