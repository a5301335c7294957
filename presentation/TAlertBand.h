#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class LiveSession;

// A view of the session's alert. Over a host window (the display, a slide show) it lies across the host's
// bottom or top edge, above everything the host shows, and never moves or resizes what is under it. Without
// a host it is a strip of its own in a layout (the live column), shown only while there is an alert. A text
// too long for the band scrolls at the screen's refresh rate.
class TAlertBand : public QWidget {
    Q_OBJECT
public:
    TAlertBand(LiveSession& session, QWidget* host, QWidget* parent = nullptr);

    // The text picture and where its left edge is now.
    const QImage& Strip() const { return FStrip; }
    int StripX() const;
    bool Scrolling() const { return FFrames.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AlertChanged();
    void Place();
    void DrawStrip();

    LiveSession& FSession;
    QPointer<QWidget> FHost;
    QImage FStrip;
    QString FStripText;
    int FStripHeight = 0;
    QTimer FFrames;
    QElapsedTimer FClock;
};
