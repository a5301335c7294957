/*
 * Keeps a small scaled copy of the display window's picture and paints it with notes and the alert
 * band. Follow must be called before any copy is taken: it stores the window and session and wires
 * their signals to a request that coalesces them into one copy on the next event-loop turn. Video
 * frames instead go through a single-shot timer. TakePicture picks the source through ShownSource,
 * letterboxes it on black into FPicture and asks for a repaint. paintEvent then centres the copy,
 * captions hidden, empty or not-yet-playing screens, and overlays the alert.
 */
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
    // The fixed 135-pixel height matches the 240×135 size hint; only the width follows the column.
    setFixedHeight(135);
    setToolTip(QStringLiteral("What the congregation sees"));
}

void TLivePicture::Follow(TDisplayScreen& display, LiveSession& session) {
    FDisplay = &display;
    FSession = &session;
    // Several paints of one click make one copy, after them.
    const auto soon = [this] {
        // The first signal sets FPending and queues a zero-delay shot; later signals return here
        // until it fires. For example, ScreenChanged plus SurfaceChanged give one TakePicture.
        if (FPending)
            return;
        FPending = true;
        // With this widget as context, the queued shot is dropped if the widget is destroyed
        // first.
        QTimer::singleShot(0, this, [this] {
            FPending = false;
            ReportErrors([this] { TakePicture(); });
        });
    };
    connect(&display, &TDisplayScreen::SurfaceChanged, this, soon);
    connect(&session, &LiveSession::ScreenChanged, this, soon);
    connect(&session, &LiveSession::AlertChanged, this, soon);
    connect(&session, &LiveSession::MediaWentLive, this, soon);
    connect(&session, &LiveSession::SlideShown, this, soon);
    connect(&session, &LiveSession::SlideShowEnded, this, soon);
    // A playing video: a few copies a second are plenty for a glance and cost next to nothing.
    connect(display.WindowsMediaPlayer1, &TMediaPlayer::pictureChanged, this, [this] {
        // Frames only start an idle timer. Frames arriving during the 200 ms wait are covered by
        // the copy taken when it fires, so there are at most five copies a second.
        if (!FVideoTimer.isActive())
            FVideoTimer.start();
    });
    FVideoTimer.setSingleShot(true);
    FVideoTimer.setInterval(VideoCopyIntervalMs);
    connect(&FVideoTimer, &QTimer::timeout, this, [this] { ReportErrors([this] { TakePicture(); }); });
    // An initial copy, so the picture is right before any signal arrives.
    TakePicture();
}

TLivePicture::Source TLivePicture::ShownSource() const {
    if (!FDisplay)
        return Source::Display;
    if (!FDisplay->isVisible()) {
        // With the window not visible, Hidden wins when the session says so; otherwise the
        // session's slide picture, or Nothing when there is none.
        if (FSession && FSession->ScreenMode() == LiveSession::Screen::Hidden)
            return Source::Hidden;
        return FSession && !FSession->SlidePicture().isNull() ? Source::Slide : Source::Nothing;
    }
    if (FDisplay->WindowsMediaPlayer1->isVisible())
        return FDisplay->WindowsMediaPlayer1->Picture().isNull() ? Source::WaitingVideo : Source::Video;
    return Source::Display;
}

void TLivePicture::TakePicture() {
    if (!FDisplay)
        return;
    FSource = ShownSource();
    // The picture the congregation sees, as its window painted it, only scaled down.
    QImage shown;
    switch (FSource) {
    case Source::Slide:
        shown = FSession->SlidePicture();
        break;
    case Source::Video:
        shown = FDisplay->WindowsMediaPlayer1->Picture();
        break;
    case Source::Display:
    case Source::Hidden:
    case Source::Nothing:
    case Source::WaitingVideo:
        shown = FDisplay->Surface();
        break;
    }
    // A slide or video keeps its proportions on the screen's black; so does its small copy.
    const QSize screen = FDisplay->size().scaled(size(), Qt::KeepAspectRatio);
    FPicture = QImage(screen.isEmpty() ? size() : screen, QImage::Format_RGB32);
    FPicture.fill(Qt::black);
    if (!shown.isNull()) {
        // Nearest-pixel scaling keeps frequent copies cheap. The result is centred, leaving black
        // bars where its proportions differ from the screen's.
        const QImage small = shown.scaled(FPicture.size(), Qt::KeepAspectRatio, Qt::FastTransformation);
        QPainter painter(&FPicture);
        painter.drawImage((FPicture.width() - small.width()) / 2, (FPicture.height() - small.height()) / 2,
                          small);
    }
    update();
}

void TLivePicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ReportErrors([this] { TakePicture(); });
}

void TLivePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Dark grey fills the margins around the copy; before the first copy, only this grey is drawn.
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
    if (FSource == Source::Hidden)
        note(QStringLiteral("Hidden"));
    else if (FSource == Source::Nothing)
        note(QStringLiteral("Nothing on the screen"));
    else if (FSource == Source::WaitingVideo)
        note(QStringLiteral("Video"));
    // The band is laid out in the copy's own size at the end chosen by AlertAtTop, then moved onto
    // the copy's position.
    if (FSession && !FSession->Alert().isEmpty()) {
        const QRect band =
            AlertPainter::BandRect(shown.size(), FSession->AlertAtTop()).translated(shown.topLeft());
        const QImage strip = AlertPainter::TextStrip(FSession->Alert(), band.height());
        AlertPainter::Paint(painter, band, strip, AlertPainter::StripX(band.width(), strip.width(), 0));
    }
}
