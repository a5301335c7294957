#include "controls/TPictureControl.h"

#include <QPainter>

TPictureControl::TPictureControl(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
}

void TPictureControl::SetPicture(const QImage& picture) {
    FPicture = picture;
    FScaled = QPixmap();
    update();
}

void TPictureControl::SetStretch(bool stretch) {
    FStretch = stretch;
    update();
}

void TPictureControl::paintEvent(QPaintEvent*) {
    if (FPicture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (FStretch) {
        const QSize size = this->size() * devicePixelRatio();
        if (FScaled.size() != size)
            FScaled =
                QPixmap::fromImage(FPicture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        FScaled.setDevicePixelRatio(devicePixelRatio());
        painter.drawPixmap(0, 0, FScaled);
    } else {
        painter.drawImage(0, 0, FPicture);
    }
}
