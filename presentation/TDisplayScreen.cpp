#include "presentation/TDisplayScreen.h"

#include "platform/Services.h"

#include <QEvent>
#include <QVBoxLayout>

TDisplayScreen* DisplayScreen = nullptr;

TDisplayScreen::TDisplayScreen(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("DisplayScreen"));
    setWindowTitle(QStringLiteral("Quiremark Display"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setGeometry(QRect(QPoint(0, 0), DesignSize));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    WindowsMediaPlayer1 = new QWidget(this);
    WindowsMediaPlayer1->setObjectName(QStringLiteral("WindowsMediaPlayer1"));
    WindowsMediaPlayer1->hide();
    layout->addWidget(WindowsMediaPlayer1);
}

void TDisplayScreen::PlaceOnDisplayMonitor() {
    const QVector<QRect> monitors = SystemInfo().Monitors();
    setGeometry(monitors.size() > 1 ? monitors[1] : QRect(QPoint(0, 0), DesignSize));
}

void TDisplayScreen::showEvent(QShowEvent* event) {
    PlaceOnDisplayMonitor();
    QWidget::showEvent(event);
}

bool TDisplayScreen::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        PlaceOnDisplayMonitor();
    return QWidget::event(event);
}
