#pragma once

#include <QWidget>

// The display window for the congregation's screen: borderless and black, covering the second monitor.
class TDisplayScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize DesignSize{632, 383};

    explicit TDisplayScreen(QWidget* parent = nullptr);

    // Covers monitor 1 when there is one; otherwise the design position and size.
    void PlaceOnDisplayMonitor();

    QWidget* WindowsMediaPlayer1; // the display's media player, hidden until a video plays

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
};

extern TDisplayScreen* DisplayScreen;
