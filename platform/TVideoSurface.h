#pragma once

#include <QImage>
#include <QThreadPool>
#include <QVideoFrame>
#include <QWidget>

class QVideoSink;

// Shows the frames a media player delivers to its video sink, fitted to the widget or stretched over it.
// Each frame is turned into a picture of the widget's size on a worker thread, so the window only copies
// it to the screen. When frames come faster than they can be converted, the newest waiting one is taken
// and the others are dropped: a slow computer shows fewer frames, never a held-up window.
class TVideoSurface : public QWidget {
    Q_OBJECT
public:
    explicit TVideoSurface(QWidget* parent = nullptr);
    ~TVideoSurface() override;

    QVideoSink* videoSink() const { return FSink; }
    void setAspectRatioMode(Qt::AspectRatioMode mode);
    // The picture shown now (empty before the first frame and after the media ended).
    const QImage& Picture() const { return FPicture; }
signals:
    // A new picture is shown, or the surface went black.
    void PictureChanged();

public:
    // How many converted frames were put on the screen, for those who measure it.
    qint64 FramesShown() const { return FFramesShown; }

    // A frame as a picture of the size it is shown at in an area of the given size (device pixels).
    static QImage PictureOf(const QVideoFrame& frame, QSize area, Qt::AspectRatioMode mode);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FrameArrived(const QVideoFrame& frame);
    void ConvertWaitingFrame();
    // For a new size or aspect mode: the picture being made is not shown, the newest frame is made again.
    void ConvertLastFrameAgain();
    void Converted(const QImage& picture, quint64 generation);
    QSize AreaInDevicePixels() const;

    QVideoSink* FSink;
    Qt::AspectRatioMode FAspectRatioMode = Qt::KeepAspectRatio;
    QVideoFrame FLastFrame; // the newest frame, kept to convert again when the widget is resized
    bool FFrameWaiting = false;
    bool FConverting = false;
    // Raised by each frame that replaces the picture, so a conversion begun before it is thrown away.
    quint64 FGeneration = 0;
    QImage FPicture;
    qint64 FFramesShown = 0;
    QThreadPool FWorker; // one thread; the global pool stays free for painting
};
