#pragma once

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class BackgroundCatalogue;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class TCategoryPanel;
class TCategoryPanelGroup;
class TPictureControl;
class TSectionMemo;

// The live column: the sections that are live, each sent to the display window by a click, and the live
// background the display paints them over.
class TLiveColumn : public QWidget {
    Q_OBJECT
public:
    explicit TLiveColumn(BackgroundCatalogue* backgrounds, QWidget* parent = nullptr);

    // Puts a song or passage live: its background name and copyright line, and a copy of the preview's
    // sections. No live section is highlighted afterwards.
    void TakeLive(const QString& image, const QString& copyright, const TCategoryPanelGroup& preview);
    // The live background: the Default picture, then the picture of the live background name over it.
    // Then the display prepares the pictures of the live sections.
    void LoadLiveBackground();
    // The display prepares the pictures of the preview's sections, over the picture the live background
    // will be when they go live: the preview background, or the Default picture where there is none.
    void PrepareUpNext(const QStringList& sections, const QString& copyright,
                       const QImage& previewBackground);

    void AddLiveSection(const QString& caption, const QString& text);
    void ClearLiveSections();
    // Rebuilds the live sections from the preview's.
    void TransferSections(const TCategoryPanelGroup& preview);
    // Sends the section to the display window and highlights it.
    void MemoClick(TSectionMemo* memo);
    void CategoryPanelCollapse(TCategoryPanel* panel);
    // The live memos, top to bottom.
    QVector<TSectionMemo*> LiveMemos() const;

    // The copyright size to send with a section (reporting a bad size), and the same for preparing pictures
    // (quiet). By default the quick setup window's.
    std::function<int()> CopyrightSize;
    std::function<int()> QuietCopyrightSize;

    QSplitter* Splitter3;
    QStackedWidget* PageControl5;
    QWidget* SongViewPage;
    TCategoryPanelGroup* CategoryPanelGroup2;
    QTabWidget* PageControl4;
    TPictureControl* Image2;

    QString FTransferImage;
    QString FTransferCR;
    QString FMemoString;
    QPointer<TSectionMemo> FLastMemo;

private:
    BackgroundCatalogue* FBackgrounds;
};
