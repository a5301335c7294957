#pragma once

#include "platform/TMediaPlayer.h"
#include "presentation/SectionPainter.h"

#include <QFuture>
#include <QImage>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

class BackgroundCatalogue;
class LiveSession;
class TAlertBand;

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

    // The display as a view of the live session: it paints the section shown over the live background, goes
    // black, shows and hides as the session says, and paints the live and next sections ahead. The black
    // screen is the catalogue's black picture.
    void AttachSession(LiveSession& session, BackgroundCatalogue& backgrounds);
    // Without a session (a benchmark of painting alone): where the live background picture comes from.
    void SetLiveBackgroundSource(std::function<QImage()> source) { FLiveBackground = std::move(source); }

    // Shows a section: fits the text to the window, paints the live background, the outlined text and the
    // copyright line (aSZ percent of the window height; 0 or less: none).
    void TextToScreen(const QString& aText, const QString& aCW, int aSZ);
    void PaintTextToScreen(const QString& aText, const QString& aCW, int aSZ);
    void ImageToScreen();
    void BlackScreen();

    // Paints the pictures of these live sections ahead of time, off the user-interface thread, for the
    // current window size and live background, so that showing one of them later only puts a finished picture
    // up. Pictures already prepared with the same text, copyright line, size, window size and background (by
    // content) are kept, whatever they were prepared for; the other live ones are dropped without waiting for
    // them. One worker paints the pictures one after another: the live sections first, the first first, then
    // the preview's. At most MaxPreparedBytes of pictures are kept; the live sections take room from the
    // preview's.
    void PrepareSections(const QStringList& sections, const QString& aCW, int aSZ);
    // The same for the sections in the preview, painted over the picture the live background will be when
    // they go live, after the live sections and only as far as there is room.
    void PrepareUpNext(const QStringList& sections, const QImage& background, const QString& aCW, int aSZ);
    // The preview goes live with these sections: the pictures prepared for them are kept until
    // PrepareSections checks them against the live background; the other pictures are dropped.
    void GoingLive(const QStringList& sections, const QString& aCW);
    static constexpr qsizetype MaxPreparedBytes = 160 * 1024 * 1024;
    // A click on the section would put up a prepared picture (finished or still being painted).
    bool IsPrepared(const QString& aText, const QString& aCW, int aSZ) const;
    // The memory the prepared pictures take, finished or not.
    qsizetype PreparedBytes() const;
    // How many pictures have been painted ahead so far.
    int PicturesPainted() const;
    void WaitForPrepared();

    const QString& LongestLine() const { return FLongestLine; }
    int LinesCount() const { return FLinesCount; }
    const SectionLayout& LastLayout() const { return FLastLayout; }
    // What the window shows.
    const QImage& Surface() const { return FSurface; }

    TMediaPlayer* WindowsMediaPlayer1; // the display's media player, hidden until a video plays
    TAlertBand* AlertBand = nullptr;   // the session's alert, over everything else

signals:
    // What the window shows was painted anew (a section, black, the background).
    void SurfaceChanged();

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
    struct Job;
    struct Queue;
    struct Prepared {
        QString Text;
        QString Copyright;
        int Percent = 0;
        QSize Window;
        QImage Background; // as handed in, before stretching; for a live picture the live background
        bool Live = false;
        bool UpNext = false;
        int LiveOrder = 0;
        int NextOrder = 0;
        std::shared_ptr<Job> Work;
        QFuture<Picture> Result;
    };
    // Whether a prepared picture is the one a click on this section would paint now: same text, copyright
    // line, size, window size and live background.
    std::function<bool(const Prepared&)> ShownAtAClick(const QString& aText, const QString& aCW,
                                                       int aSZ) const;
    enum class Role { Live, UpNext };
    void Prepare(Role role, const QStringList& sections, const QImage& source, const QImage& stretched,
                 const QString& aCW, int aSZ);
    // Drops the pictures no column wants any more, puts the others in painting order and hands the ones not
    // started yet to the worker.
    void Schedule();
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
    LiveSession* FSession = nullptr;
    BackgroundCatalogue* FBackgrounds = nullptr;
    QList<Prepared> FPrepared;
    // Paints the last thing shown again; run after a resize, so the picture follows the window's size.
    std::function<void()> FRepaint;
    // The pictures waiting for the worker, shared with it.
    std::shared_ptr<Queue> FQueue;
    qint64 FScaledKey = 0;
    QImage FScaled;
};

extern TDisplayScreen* DisplayScreen;
