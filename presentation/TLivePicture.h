#pragma once

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class LiveSession;
class TDisplayScreen;

// A small picture of the congregation's screen at the top of the live column: a scaled copy of the picture
// the display window painted (never a second rendering) — a section, black, a background, the video
// playing or the slide a slide show put up — with the alert band over it, and "Hidden" when the window
// is hidden.
class TLivePicture : public QWidget {
    Q_OBJECT
public:
    explicit TLivePicture(QWidget* parent = nullptr);
    // Follows this display window and session from now on.
    void Follow(TDisplayScreen& display, LiveSession& session);
    // The picture shown now, as scaled.
    const QImage& Picture() const { return FPicture; }
    QSize sizeHint() const override { return QSize(240, 135); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Copies of a playing video's picture are taken at most this often.
    static constexpr int VideoCopyIntervalMs = 200;

private:
    enum class Source { Display, Hidden, Slide, Nothing, Video, WaitingVideo };
    Source ShownSource() const;
    void TakePicture();

    QPointer<TDisplayScreen> FDisplay;
    LiveSession* FSession = nullptr;
    QImage FPicture;
    bool FPending = false;
    Source FSource = Source::Display;
    QTimer FVideoTimer;
};
