#include "presentation/TLivePicture.h"

#include "platform/Guarded.h"
#include "platform/TMediaPlayer.h"
#include "presentation/AlertPainter.h"
#include "presentation/LiveSession.h"
#include "presentation/TDisplayScreen.h"

#include <QPainter>
#include <QTimer>

TLivePicture::TLivePicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LivePicture"));
    setMinimumHeight(90);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(135);
    setToolTip(QStringLiteral("What the congregation sees"));
}

void TLivePicture::Follow(TDisplayScreen& display, LiveSession& session) {
    FDisplay = &display;
    FSession = &session;
    // Several paints of one click make one copy, after them.
    const auto soon = [this] {
        if (FPending)
            return;
        FPending = true;
        QTimer::singleShot(0, this, [this] {
            FPending = false;
            ReportErrors([this] { TakePicture(); });
        });
    };
    connect(&display, &TDisplayScreen::SurfaceChanged, this, soon);
    connect(&session, &LiveSession::ScreenChanged, this, soon);
    connect(&session, &LiveSession::AlertChanged, this, soon);
    connect(&session, &LiveSession::MediaWentLive, this, soon);
    TakePicture();
}

void TLivePicture::TakePicture() {
    if (!FDisplay)
        return;
    const QImage& surface = FDisplay->Surface();
    FPicture = surface.scaled(size(), Qt::KeepAspectRatio, Qt::FastTransformation);
    update();
}

void TLivePicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ReportErrors([this] { TakePicture(); });
}

void TLivePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(40, 40, 40));
    if (FPicture.isNull())
        return;
    const QRect shown(QPoint((width() - FPicture.width()) / 2, (height() - FPicture.height()) / 2),
                      FPicture.size());
    painter.drawImage(shown.topLeft(), FPicture);
    const auto note = [&](const QString& text) {
        painter.fillRect(shown, QColor(0, 0, 0, 150));
        painter.setPen(Qt::white);
        painter.drawText(shown, Qt::AlignCenter, text);
    };
    if (FDisplay && !FDisplay->isVisible())
        note(FSession && FSession->ScreenMode() == LiveSession::Screen::Hidden
                 ? QStringLiteral("Hidden")
                 : QStringLiteral("Slide show"));
    else if (FDisplay && FDisplay->WindowsMediaPlayer1->isVisible())
        note(QStringLiteral("Video"));
    if (FSession && !FSession->Alert().isEmpty()) {
        const QRect band =
            AlertPainter::BandRect(shown.size(), FSession->AlertAtTop()).translated(shown.topLeft());
        const QImage strip = AlertPainter::TextStrip(FSession->Alert(), band.height());
        AlertPainter::Paint(painter, band, strip, AlertPainter::StripX(band.width(), strip.width(), 0));
    }
}
