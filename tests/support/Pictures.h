#pragma once

#include <QImage>
#include <QPainter>

// The picture as the display shows a background: stretched smoothly over the whole size, on black.
inline QImage Stretched(const QImage& picture, QSize size) {
    QImage expected(size, QImage::Format_RGB32);
    expected.fill(Qt::black);
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(expected.rect(), picture);
    return expected;
}
