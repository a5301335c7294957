#pragma once

#include <QMediaPlayer>
#include <QWidget>

class QAudioOutput;
class QLabel;
class QPushButton;
class QSlider;
class QVideoSink;
class TVideoSurface;

// An embedded media player. Writing an address loads the media it names and starts playing it; the
// program drives it through the few operations below, the operator through its own buttons (play, pause,
// stop, position and volume), which it shows unless its user-interface mode is "none".
// Addresses are "file://" followed by a full path of this computer. A media that cannot be loaded shows
// the player's message in the player, once; nothing waits for it.
class TMediaPlayer : public QWidget {
    Q_OBJECT
public:
    explicit TMediaPlayer(const QString& name, QWidget* parent = nullptr);
    ~TMediaPlayer() override;

    // Playback, positions in seconds.
    class Controls {
    public:
        explicit Controls(TMediaPlayer& player) : FPlayer(player) {}
        // Starts or continues playback.
        void play();
        // Holds playback at the current position.
        void pause();
        // Ends playback and rewinds; the media stays loaded.
        void stop();
        double currentPosition() const;
        // Set right after an address is written, it takes effect when the media has loaded.
        void setCurrentPosition(double seconds);

    private:
        TMediaPlayer& FPlayer;
    };
    Controls controls{*this};

    QString URL() const { return FURL; }
    // Loads the media at the address, replacing what the player held, and starts playing it.
    void setURL(const QString& address);
    // Loads the media at the address and holds it at the position without playing it, so that a later
    // play of the same address from there starts at once.
    void Preload(const QString& address, double seconds);
    bool stretchToFit() const { return FStretchToFit; }
    void setStretchToFit(bool stretch);
    QString uiMode() const { return FUiMode; }
    // "none": only the picture; any other mode shows the player's buttons.
    void setUiMode(const QString& mode);

    // For those who watch the player: the media player (made on first use, or ahead of it by whoever
    // calls this first), its frames and the last load error ("" when none).
    QMediaPlayer* Player();
    bool HasPlayer() const { return FPlayer != nullptr; }
    QVideoSink* VideoSink();
    const QString& LastError() const { return FLastError; }
    // The video picture shown now; empty without video.
    QImage Picture() const;
    // The media is loaded and can be played at once.
    bool IsReady() const { return FPlayer && IsLoaded(); }

signals:
    void loadFailed(const QString& message);
    void pictureChanged();

private:
    // Loads the address; false when there is nothing to play (no address, not found).
    bool Load(const QString& address);
    bool IsLoaded() const;
    // Holds the media at its beginning.
    void Rewind();
    // Starts playback asked for by writing an address, unless a stop or pause came since.
    void StartIfWanted();
    // Starts playback from the position written last.
    void StartPlaying();
    void ShowError(const QString& message);
    void ApplyPendingPosition();
    void UpdatePosition(qint64 position);

    QMediaPlayer* FPlayer = nullptr;
    QAudioOutput* FAudio = nullptr;
    QWidget* FScreen;
    TVideoSurface* FVideo = nullptr;
    QWidget* FBar;
    QPushButton *FPlayButton, *FPauseButton, *FStopButton;
    QSlider *FPosition, *FVolume;
    QLabel* FStatus;
    QString FURL;
    QString FUiMode = QStringLiteral("full");
    QString FLastError;
    bool FStretchToFit = false;
    qint64 FPendingPosition = -1;
    bool FAutoPlay = false;
    bool FSeekWhenLoaded = false;
};
