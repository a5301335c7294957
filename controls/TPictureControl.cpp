/*
 * Paints a held image that may be made lazily. A loader set through SetPictureLoader runs on the
 * first call of Picture(), which both paintEvent and HasPicture make, and its result becomes the
 * picture. A stretched paint scales the image to the control's size in device pixels and keeps
 * that pixmap until the size or the picture changes.
 */
#include "controls/TPictureControl.h"

#include <QPainter>

TPictureControl::TPictureControl(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
}

const QImage& TPictureControl::Picture() const {
    if (FLoader) {
        // The loader is moved out and cleared before it runs, so a call of Picture() from inside
        // it does not run it again.
        const std::function<QImage()> loader = std::move(FLoader);
        FLoader = nullptr;
        FPicture = loader();
    }
    return FPicture;
}

void TPictureControl::SetPictureLoader(std::function<QImage()> loader) {
    FLoader = std::move(loader);
    FPicture = QImage();
    // Dropping the scaled pixmap makes the next stretched paint scale the new picture.
    FScaled = QPixmap();
    update();
}

void TPictureControl::SetPicture(const QImage& picture) {
    FLoader = nullptr;
    FPicture = picture;
    FScaled = QPixmap();
    update();
}

void TPictureControl::SetStretch(bool stretch) {
    FStretch = stretch;
    update();
}

void TPictureControl::paintEvent(QPaintEvent*) {
    if (Picture().isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (FStretch) {
        const QSize size = this->size() * devicePixelRatio();
        // Scaling happens only when the size in device pixels differs from the cached pixmap's;
        // for example, a 200 x 100 control at ratio 2 needs 400 x 200.
        if (FScaled.size() != size)
            FScaled =
                QPixmap::fromImage(FPicture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        // With the ratio set, the painter treats the 400 x 200 pixmap as covering 200 x 100
        // logical pixels.
        FScaled.setDevicePixelRatio(devicePixelRatio());
        painter.drawPixmap(0, 0, FScaled);
    } else {
        // Unstretched, the image keeps its own size from the top left corner, and the control's
        // edges cut off whatever extends past them.
        painter.drawImage(0, 0, FPicture);
    }
}
