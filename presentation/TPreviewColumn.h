#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class BackgroundCatalogue;
class QFrame;
class QLabel;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class TCategoryPanel;
class TCategoryPanelGroup;
class TDBMemoEdit;
class TLiveColumn;
class TMediaPlayer;
class TPictureControl;
class TScheduleList;
class TSectionMemo;

// The preview column: the schedule entry opened last, as sections of a song or passage, in a media player
// or as a slide show's name, with the "Show" bars that put it live. Going live hands the preview to the
// live column and opens the next schedule entry here.
class TPreviewColumn : public QWidget {
    Q_OBJECT
public:
    TPreviewColumn(TScheduleList* schedule, TLiveColumn* live, BackgroundCatalogue* backgrounds,
                   QWidget* parent = nullptr);

    // Opens the selected schedule entry; pages switch only when the sender is the schedule list.
    void ListBox1DblClick(QObject* Sender);
    // Cuts the words of the song or passage into preview sections and loads the preview background.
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
    void Panel16DblClick();
    // The "Default" tab shows the stored default background, when its name resolved.
    void ShowDefault(const std::optional<QImage>& picture);
    // The preview memos, top to bottom.
    QVector<TSectionMemo*> PreviewMemos() const;

    // Stops a live video or slide show before another entry goes live from the "Show" bar.
    std::function<void()> StopLiveMedia;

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

    QStringList FSongArray, FAudioArray, FVideoArray, FPPTArray;
    QString FPreviewImage;
    QString FPreviewCR;
    int FListNextUp = 0;
    int FWantedPageIndex = 0;
    int FWantedMediaPage = 0;

private:
    QFrame* MakeShowBar(const QString& name, QPushButton*& left, const QString& leftName, QPushButton*& right,
                        const QString& rightName);
    bool HasSelection() const;

    TScheduleList* FSchedule;
    TLiveColumn* FLive;
    BackgroundCatalogue* FBackgrounds;
};
