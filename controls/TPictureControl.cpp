#include "controls/TPictureControl.h"

#include <QPainter>

TPictureControl::TPictureControl(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
}

void TPictureControl::SetPicture(const QImage& picture) {
    FPicture = picture;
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
    if (FStretch)
        painter.drawImage(rect(), FPicture);
    else
        painter.drawImage(0, 0, FPicture);
}
