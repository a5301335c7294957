#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

class LiveSession;
class TDisplayScreen;

// A small picture of the congregation's screen at the top of the live column: a scaled copy of the picture
// the display window painted (never a second rendering), with the alert band over it, "Hidden" when the
// window is hidden, and a note while a video or a slide show has the screen.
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

private:
    void TakePicture();

    QPointer<TDisplayScreen> FDisplay;
    LiveSession* FSession = nullptr;
    QImage FPicture;
    bool FPending = false;
};
