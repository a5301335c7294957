/*
 * Shows the session's alert as a picture of its text drawn once and copied at each paint, either
 * over the edge of a host widget or as a fixed-height strip in a layout. AlertChanged is the entry
 * point: an empty alert frees the picture, stops the timer and hides the band; any other text
 * places the band, redraws the picture and restarts the clock. DrawStrip starts the frame timer
 * only when AlertPainter says the picture scrolls, and each tick repaints at the offset StripX
 * takes from the elapsed time.
 */
#include "presentation/TAlertBand.h"

#include "platform/Guarded.h"
#include "presentation/AlertPainter.h"
#include "presentation/LiveSession.h"

#include <QEvent>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int StripHeight = 26; // in a layout

} // namespace

TAlertBand::TAlertBand(LiveSession& session, QWidget* host, QWidget* parent)
    : QWidget(host ? host : parent), FSession(session), FHost(host) {
    setObjectName(QStringLiteral("AlertBand"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    FFrames.setTimerType(Qt::PreciseTimer);
    connect(&FFrames, &QTimer::timeout, this, [this] { update(); });
    if (FHost)
        FHost->installEventFilter(this);
    else
        setFixedHeight(StripHeight);
    connect(&session, &LiveSession::AlertChanged, this, Guarded([this] { AlertChanged(); }));
    // Run once here so the band starts hidden or shown to match the alert already set.
    AlertChanged();
}

void TAlertBand::AlertChanged() {
    if (FSession.Alert().isEmpty()) {
        FStrip = QImage();
        FFrames.stop();
        hide();
        return;
    }
    Place();
    DrawStrip();
    // Restarting the clock makes a new alert scroll from its starting offset.
    FClock.start();
    show();
    raise();
    update();
}

void TAlertBand::Place() {
    if (FHost)
        setGeometry(AlertPainter::BandRect(FHost->size(), FSession.AlertAtTop()));
}

void TAlertBand::DrawStrip() {
    if (FSession.Alert().isEmpty())
        return;
    // Drawn once per text and height: a move of the band does not draw it again.
    if (FStrip.isNull() || FStripText != FSession.Alert() || FStripHeight != height()) {
        FStrip = AlertPainter::TextStrip(FSession.Alert(), height());
        FStripText = FSession.Alert();
        FStripHeight = height();
    }
    if (AlertPainter::Scrolls(width(), FStrip.width())) {
        // One step a frame of the screen the band is on.
        const qreal rate = screen() ? screen()->refreshRate() : 60;
        // A 60 Hz screen gives 1000 / 60 = 16 ms; a rate of 0 is raised to 1, giving 1000 ms.
        FFrames.start(std::max(1, int(1000 / std::max<qreal>(rate, 1))));
    } else {
        FFrames.stop();
    }
}

int TAlertBand::StripX() const {
    return AlertPainter::StripX(width(), FStrip.width(), FClock.isValid() ? FClock.elapsed() : 0);
}

void TAlertBand::paintEvent(QPaintEvent*) {
    // A null picture means there is no alert.
    if (FStrip.isNull())
        return;
    QPainter painter(this);
    AlertPainter::Paint(painter, rect(), FStrip, StripX());
}

void TAlertBand::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ReportErrors([this] { DrawStrip(); });
}

bool TAlertBand::eventFilter(QObject* watched, QEvent* event) {
    // Place's new geometry resizes the band, and resizeEvent then draws the picture at the new
    // height.
    if (watched == FHost && event->type() == QEvent::Resize)
        ReportErrors([this] { Place(); });
    // Whatever the host adds later (a video, say) stays under the band.
    if (watched == FHost && event->type() == QEvent::ChildAdded && isVisible())
        raise();
    return QWidget::eventFilter(watched, event);
}
