#pragma once

#include <QImage>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class LiveSession;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class TCategoryPanel;
class TCategoryPanelGroup;
class TPictureControl;
class TAlertBand;
class TLivePicture;
class TSectionMemo;

// The live column, a view of the live session: the sections that are live, each sent to the display window by
// a click, the live background the display paints them over, and the pages of live media.
class TLiveColumn : public QWidget {
    Q_OBJECT
public:
    TLiveColumn(QWidget* parent = nullptr);
    // The session this column shows and drives; set once by the start-up.
    void AttachSession(LiveSession& session);
    // A page of live media (video, slide show) for entries of this type, shown when one goes live.
    void AddMediaPage(int type, QWidget* page);

    void AddLiveSection(const QString& caption, const QString& text);
    void ClearLiveSections();
    // Rebuilds the live sections from the session's.
    void TransferSections();
    // Shows the clicked section on the display window.
    void MemoClick(TSectionMemo* memo);
    void CategoryPanelCollapse(TCategoryPanel* panel);
    // The sections page and the background tab, as the window starts.
    void ShowFirstPages();
    // The live memos, top to bottom.
    QVector<TSectionMemo*> LiveMemos() const;

    QSplitter* Splitter3;
    QStackedWidget* PageControl5;
    QWidget* SongViewPage;
    TCategoryPanelGroup* CategoryPanelGroup2;
    QTabWidget* PageControl4;
    TPictureControl* Image2;
    TAlertBand* AlertBand = nullptr; // the session's alert, while there is one
    TLivePicture* LivePicture;       // what the congregation sees

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SectionShown(int index);
    // The colour of the live section shown: whether it is on the screen or the screen is black or hidden.
    void MarkShownSection();
    // Down, Right, Page Down and Space show the next live section, Up, Left and Page Up the one before, B
    // makes the screen black or shows it again. True when the key was one of them.
    bool SectionKey(const QKeyEvent& key);

    LiveSession* FSession = nullptr;
    QMap<int, QWidget*> FMediaPages;
    QPointer<TSectionMemo> FLastMemo;
};
