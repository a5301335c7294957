#include "platform/TVideoSurface.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVideoSink>

TVideoSurface::TVideoSurface(QWidget* parent) : QWidget(parent), FSink(new QVideoSink(this)) {
    // Every pixel is painted here, black around the picture: nothing below needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FWorker.setMaxThreadCount(1);
    connect(FSink, &QVideoSink::videoFrameChanged, this, &TVideoSurface::FrameArrived);
}

TVideoSurface::~TVideoSurface() {
    // A conversion under way hands its picture to this widget: it must end while the widget still stands.
    FWorker.waitForDone();
}

QImage TVideoSurface::PictureOf(const QVideoFrame& frame, QSize area, Qt::AspectRatioMode mode) {
    if (area.isEmpty() || !frame.isValid())
        return {};
    QImage picture = frame.toImage();
    if (picture.isNull())
        return {};
    // Opaque 32-bit pixels are what the screen takes without another conversion.
    if (picture.format() != QImage::Format_RGB32)
        picture.convertTo(QImage::Format_RGB32);
    const QSize shown = mode == Qt::IgnoreAspectRatio ? area : picture.size().scaled(area, mode);
    if (shown != picture.size() && !shown.isEmpty())
        picture = picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

void TVideoSurface::setAspectRatioMode(Qt::AspectRatioMode mode) {
    if (mode == FAspectRatioMode)
        return;
    FAspectRatioMode = mode;
    ConvertLastFrameAgain();
}

void TVideoSurface::FrameArrived(const QVideoFrame& frame) {
    if (!frame.isValid()) {
        // The media was unloaded or ended with nothing to show: the surface goes black.
        FLastFrame = QVideoFrame();
        FFrameWaiting = false;
        ++FGeneration;
        if (!FPicture.isNull()) {
            FPicture = QImage();
            update();
            emit PictureChanged();
        }
        return;
    }
    FLastFrame = frame;
    FFrameWaiting = true;
    ConvertWaitingFrame();
}

void TVideoSurface::ConvertWaitingFrame() {
    // A hidden surface converts nothing; it catches up with the newest frame when it is shown.
    if (FConverting || !FFrameWaiting || !isVisible())
        return;
    FFrameWaiting = false;
    FConverting = true;
    const qreal ratio = devicePixelRatioF();
    FWorker.start([this, frame = FLastFrame, area = AreaInDevicePixels(), mode = FAspectRatioMode,
                   generation = FGeneration, ratio] {
        QImage picture = PictureOf(frame, area, mode);
        picture.setDevicePixelRatio(ratio);
        QMetaObject::invokeMethod(
            this, [this, picture, generation] { Converted(picture, generation); }, Qt::QueuedConnection);
    });
}

void TVideoSurface::Converted(const QImage& picture, quint64 generation) {
    FConverting = false;
    // A picture begun before a resize or the end of the media is not shown.
    if (generation == FGeneration) {
        FPicture = picture;
        ++FFramesShown;
        update();
        emit PictureChanged();
    }
    ConvertWaitingFrame();
}

QSize TVideoSurface::AreaInDevicePixels() const {
    return (QSizeF(size()) * devicePixelRatioF()).toSize();
}

void TVideoSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ConvertLastFrameAgain();
}

void TVideoSurface::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Frames that came while hidden, or a resize then, left the newest one waiting.
    ConvertWaitingFrame();
}

void TVideoSurface::ConvertLastFrameAgain() {
    ++FGeneration;
    FFrameWaiting = FLastFrame.isValid();
    ConvertWaitingFrame();
}

void TVideoSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QSize shown = FPicture.deviceIndependentSize().toSize();
    QRect target;
    if (!FPicture.isNull()) {
        // Until the picture of a new size arrives, the old one is stretched over where it will stand.
        const QSize fitted =
            FAspectRatioMode == Qt::IgnoreAspectRatio ? size() : shown.scaled(size(), FAspectRatioMode);
        target = QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    }
    for (const QRect& bar : QRegion(event->rect()) - QRegion(target))
        painter.fillRect(bar, Qt::black);
    if (FPicture.isNull())
        return;
    if (target.size() == shown)
        painter.drawImage(target.topLeft(), FPicture);
    else
        painter.drawImage(target, FPicture);
}
