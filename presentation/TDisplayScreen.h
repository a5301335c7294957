#pragma once

#include "platform/TMediaPlayer.h"
#include "presentation/SectionPainter.h"

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

// The display window for the congregation's screen: borderless and black, covering the second monitor.
// Everything it paints goes into a backing picture first, so what it shows survives being uncovered.
class TDisplayScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize DesignSize{632, 383};

    explicit TDisplayScreen(QWidget* parent = nullptr);
    ~TDisplayScreen() override;
    void FormCreate() {}

    // Covers monitor 1 when there is one; otherwise the design position and size stay.
    void FormActivate();
    // A monitor was plugged in or out, or its bounds changed: covers monitor 1 again, or goes back to the
    // design position and size when one monitor is left. What the window showed is painted at the new size.
    void MonitorsChanged();

    // Where the live background picture comes from (the main window's live background).
    void SetLiveBackgroundSource(std::function<QImage()> source) { FLiveBackground = std::move(source); }
    // The picture a blacked-out screen shows.
    void SetBlackPictureSource(std::function<QImage()> source) { FBlackPicture = std::move(source); }

    // Shows a section: fits the text to the window, paints the live background, the outlined text and the
    // copyright line (aSZ percent of the window height; 0 or less: none).
    void TextToScreen(const QString& aText, const QString& aCW, int aSZ);
    void PaintTextToScreen(const QString& aText, const QString& aCW, int aSZ);
    void ImageToScreen();
    void BlackScreen();

    // Paints the pictures of these sections ahead of time, off the user-interface thread, for the current
    // window size and live background, so that showing one of them later only puts a finished picture up.
    // They are painted one after another, the first first. A newer call wins: the pictures of an older one
    // are dropped without waiting for them. At most MaxPreparedBytes of pictures are kept, the first
    // sections first.
    void PrepareSections(const QStringList& sections, const QString& aCW, int aSZ);
    static constexpr qsizetype MaxPreparedBytes = 160 * 1024 * 1024;
    bool IsPrepared(const QString& aText, const QString& aCW, int aSZ) const;
    void WaitForPrepared();

    const QString& LongestLine() const { return FLongestLine; }
    int LinesCount() const { return FLinesCount; }
    const SectionLayout& LastLayout() const { return FLastLayout; }
    // What the window shows.
    const QImage& Surface() const { return FSurface; }

    TMediaPlayer* WindowsMediaPlayer1; // the display's media player, hidden until a video plays

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Picture {
        QImage Image;
        SectionLayout Layout;
    };
    struct Prepared {
        QSize Window;
        qint64 Background = 0;
        QString Copyright;
        int Percent = 0;
        QFuture<Picture> Result;
    };
    QImage LiveBackground() const;
    // The live background stretched over the window, scaled once per picture and window size.
    QImage ScaledBackground();
    void Measured(const SectionLayout& layout);
    void DropPrepared();

    QString FLongestLine;
    int FLinesCount = 0;
    SectionLayout FLastLayout;
    QImage FSurface;
    std::function<QImage()> FLiveBackground;
    std::function<QImage()> FBlackPicture;
    QHash<QString, Prepared> FPrepared;
    // Paints the last thing shown again; run after a resize, so the picture follows the window's size.
    std::function<void()> FRepaint;
    // Bumped whenever the prepared pictures are dropped; renders of an older generation stop early.
    std::shared_ptr<std::atomic<quint64>> FGeneration = std::make_shared<std::atomic<quint64>>(0);
    qint64 FScaledKey = 0;
    QImage FScaled;
};

extern TDisplayScreen* DisplayScreen;
