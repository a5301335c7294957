#include "platform/TMediaPlayer.h"

#include "platform/Guarded.h"
#include "platform/MediaFileCheck.h"
#include "platform/TVideoSurface.h"

#include <QAudioOutput>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The file of an address "file://" + full path, or nothing when the path is not one of this computer
// (another system's drive letters and backslashes included).
QUrl fileOfAddress(const QString& address) {
    static const QString scheme = QStringLiteral("file://");
    if (!address.startsWith(scheme, Qt::CaseInsensitive))
        return QUrl(address, QUrl::StrictMode);
    const QString path = address.mid(scheme.size());
    if (!QDir::isAbsolutePath(path) || path.contains(u'\\'))
        return {};
    return QUrl::fromLocalFile(path);
}

} // namespace

TMediaPlayer::TMediaPlayer(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    // Black until the first media makes the video area.
    FScreen = new QWidget(this);
    FScreen->setObjectName(QStringLiteral("Screen"));
    FScreen->setAutoFillBackground(true);
    QPalette black = FScreen->palette();
    black.setColor(QPalette::Window, Qt::black);
    FScreen->setPalette(black);

    FBar = new QWidget(this);
    FBar->setObjectName(QStringLiteral("Buttons"));
    const auto button = [this](const char* objectName, QStyle::StandardPixmap icon, const QString& tip) {
        auto* b = new QPushButton(FBar);
        b->setObjectName(QLatin1String(objectName));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        b->setFixedSize(28, 24);
        return b;
    };
    FPlayButton = button("Play", QStyle::SP_MediaPlay, tr("Play"));
    FPauseButton = button("Pause", QStyle::SP_MediaPause, tr("Pause"));
    FStopButton = button("Stop", QStyle::SP_MediaStop, tr("Stop"));
    FPosition = new QSlider(Qt::Horizontal, FBar);
    FPosition->setObjectName(QStringLiteral("Position"));
    FVolume = new QSlider(Qt::Horizontal, FBar);
    FVolume->setObjectName(QStringLiteral("Volume"));
    FVolume->setRange(0, 100);
    FVolume->setValue(50);
    FVolume->setFixedWidth(60);
    FVolume->setToolTip(tr("Volume"));
    auto* bar = new QHBoxLayout(FBar);
    bar->setContentsMargins(2, 2, 2, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{FPlayButton, FPauseButton, FStopButton})
        bar->addWidget(w);
    bar->addWidget(FPosition, 1);
    bar->addWidget(FVolume);
    FStatus = new QLabel(this);
    FStatus->setObjectName(QStringLiteral("Status"));
    FStatus->setWordWrap(true);
    FStatus->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FScreen, 1);
    layout->addWidget(FStatus);
    layout->addWidget(FBar);

    connect(FPlayButton, &QPushButton::clicked, this, Guarded([this] { controls.play(); }));
    connect(FPauseButton, &QPushButton::clicked, this, Guarded([this] { controls.pause(); }));
    connect(FStopButton, &QPushButton::clicked, this, Guarded([this] { controls.stop(); }));
    connect(FVolume, &QSlider::valueChanged, this, Guarded([this](int value) {
                if (FAudio)
                    FAudio->setVolume(value / 100.0f);
            }));
}

TMediaPlayer::~TMediaPlayer() {
    // A frame may still arrive while the children go; this is no longer a player by then.
    if (FVideo)
        disconnect(FVideo, nullptr, this, nullptr);
    if (FPlayer)
        FPlayer->stop();
}

QMediaPlayer* TMediaPlayer::Player() {
    if (FPlayer)
        return FPlayer;
    // The media system starts with the first media, not with the window: a player that never plays costs
    // nothing. The sound output comes with it; without one, audio-only files do not play.
    FPlayer = new QMediaPlayer(this);
    FAudio = new QAudioOutput(this);
    FAudio->setVolume(FVolume->value() / 100.0f);
    FPlayer->setAudioOutput(FAudio);
    FVideo = new TVideoSurface(this);
    FVideo->setObjectName(QStringLiteral("Video"));
    FVideo->setAspectRatioMode(FStretchToFit ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio);
    connect(FVideo, &TVideoSurface::PictureChanged, this, &TMediaPlayer::pictureChanged);
    delete layout()->replaceWidget(FScreen, FVideo);
    delete FScreen;
    FScreen = nullptr;
    FPlayer->setVideoSink(FVideo->videoSink());
    connect(FPosition, &QSlider::sliderMoved, this, Guarded([this](int ms) { FPlayer->setPosition(ms); }));
    connect(FPlayer, &QMediaPlayer::durationChanged, this,
            Guarded([this](qint64 duration) { FPosition->setRange(0, static_cast<int>(duration)); }));
    connect(FPlayer, &QMediaPlayer::positionChanged, this,
            Guarded([this](qint64 position) { UpdatePosition(position); }));
    connect(FPlayer, &QMediaPlayer::mediaStatusChanged, this,
            Guarded([this](QMediaPlayer::MediaStatus status) {
                if (status != QMediaPlayer::LoadedMedia && status != QMediaPlayer::BufferedMedia)
                    return;
                if (FAutoPlay)
                    StartIfWanted();
                else if (FSeekWhenLoaded || FPlayer->playbackState() == QMediaPlayer::PlayingState)
                    ApplyPendingPosition(); // preloaded, or played before it had loaded
                else if (FPlayer->playbackState() == QMediaPlayer::StoppedState && FPlayer->hasVideo())
                    FPlayer->pause(); // held at the start: the first picture shows, not a black box
                FSeekWhenLoaded = false;
            }));
    connect(FPlayer, &QMediaPlayer::errorOccurred, this,
            Guarded([this](QMediaPlayer::Error error, const QString& text) {
                // Named, so the operator knows which file it was.
                if (error != QMediaPlayer::NoError)
                    ShowError(text.isEmpty() ? tr("The media cannot be played: %1").arg(FURL)
                                             : tr("The media cannot be played: %1 (%2)").arg(FURL, text));
            }));
    return FPlayer;
}

QImage TMediaPlayer::Picture() const {
    return FVideo ? FVideo->Picture() : QImage();
}

QVideoSink* TMediaPlayer::VideoSink() {
    Player();
    return FVideo->videoSink();
}

void TMediaPlayer::setURL(const QString& address) {
    if (!Load(address))
        return;
    // Playback starts once the media has loaded and the caller's steps are done, so that a position or a
    // stop written right after the address takes effect without the media being started and held again.
    FAutoPlay = true;
    if (IsLoaded())
        QTimer::singleShot(0, this, Guarded([this] { StartIfWanted(); }));
}

void TMediaPlayer::Preload(const QString& address, double seconds) {
    if (!Load(address))
        return;
    // Seeking ahead decodes the picture at that position now, so that a play from there starts at once.
    FPendingPosition = qRound64(seconds * 1000);
    if (IsLoaded())
        ApplyPendingPosition();
    else
        FSeekWhenLoaded = true;
}

bool TMediaPlayer::Load(const QString& address) {
    // A media that failed is reported once, however often it is loaded again.
    if (address != FURL) {
        FLastError.clear();
        FStatus->hide();
    }
    FPendingPosition = -1;
    FAutoPlay = false;
    FSeekWhenLoaded = false;
    // The same media, already loaded, starts again from its beginning without being loaded again.
    if (address == FURL && FPlayer && IsLoaded()) {
        Rewind();
        return true;
    }
    FURL = address;
    const QUrl source = fileOfAddress(address);
    const bool missing = source.isLocalFile() && !QFileInfo::exists(source.toLocalFile());
    if (address.isEmpty() || !source.isValid() || source.isEmpty() || missing) {
        if (FPlayer && !FPlayer->source().isEmpty())
            FPlayer->setSource(QUrl());
        if (!address.isEmpty())
            ShowError(tr("The media cannot be found: %1").arg(address));
        return false;
    }
    // What the media system cannot start would hold up the window while it waits for it.
    if (const QString problem = source.isLocalFile() ? MediaFileProblem(source.toLocalFile()) : QString();
        !problem.isEmpty()) {
        if (FPlayer && !FPlayer->source().isEmpty())
            FPlayer->setSource(QUrl());
        ShowError(tr("The media cannot be played: %1 (%2)").arg(address, problem));
        return false;
    }
    Player()->setSource(source);
    return true;
}

// The media system makes a seek wait until the media has settled after a play or a pause. So a playing
// media is rewound before it is paused, and a position for a media that is not playing is kept until it
// starts: by then it has long settled.
void TMediaPlayer::Rewind() {
    if (FPlayer->playbackState() == QMediaPlayer::PlayingState) {
        FPlayer->setPosition(0);
        FPlayer->pause();
        FPendingPosition = -1;
    } else {
        FPendingPosition = FPlayer->position() != 0 ? 0 : -1;
    }
}

void TMediaPlayer::StartIfWanted() {
    if (!FAutoPlay)
        return;
    FAutoPlay = false;
    StartPlaying();
}

void TMediaPlayer::StartPlaying() {
    Player();
    if (IsLoaded())
        ApplyPendingPosition();
    FPlayer->play();
}

bool TMediaPlayer::IsLoaded() const {
    switch (FPlayer->mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::EndOfMedia:
        return FPlayer->error() == QMediaPlayer::NoError;
    default:
        return false;
    }
}

void TMediaPlayer::ShowError(const QString& message) {
    // The player reports the first failure of a media once, in its own window; the operator goes on.
    if (!FLastError.isEmpty())
        return;
    FLastError = message;
    FStatus->setText(message);
    // Without buttons the player shows only the picture: the message goes to those who watch the player.
    FStatus->setVisible(FBar->isVisibleTo(this));
    emit loadFailed(message);
}

void TMediaPlayer::ApplyPendingPosition() {
    if (FPendingPosition < 0 || !FPlayer || !FPlayer->isSeekable())
        return;
    // Within a frame of where the media stands, a seek would only decode the same picture again.
    if (qAbs(FPlayer->position() - FPendingPosition) > 20)
        FPlayer->setPosition(FPendingPosition);
    FPendingPosition = -1;
}

void TMediaPlayer::UpdatePosition(qint64 position) {
    if (!FPosition->isSliderDown())
        FPosition->setValue(static_cast<int>(position));
}

void TMediaPlayer::setStretchToFit(bool stretch) {
    FStretchToFit = stretch;
    if (FVideo)
        FVideo->setAspectRatioMode(stretch ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio);
}

void TMediaPlayer::setUiMode(const QString& mode) {
    FUiMode = mode;
    const bool buttons = mode.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0;
    FBar->setVisible(buttons);
    if (!buttons)
        FStatus->hide();
}

void TMediaPlayer::Controls::play() {
    FPlayer.FAutoPlay = false;
    FPlayer.StartPlaying();
}

void TMediaPlayer::Controls::pause() {
    FPlayer.FAutoPlay = false;
    FPlayer.Player()->pause();
}

void TMediaPlayer::Controls::stop() {
    // Held at the beginning rather than torn down: the media stays loaded and the next play starts at once.
    FPlayer.FAutoPlay = false;
    FPlayer.FPendingPosition = -1;
    if (FPlayer.FPlayer)
        FPlayer.Rewind();
}

double TMediaPlayer::Controls::currentPosition() const {
    if (FPlayer.FPendingPosition >= 0)
        return FPlayer.FPendingPosition / 1000.0;
    return FPlayer.FPlayer ? FPlayer.FPlayer->position() / 1000.0 : 0.0;
}

void TMediaPlayer::Controls::setCurrentPosition(double seconds) {
    const qint64 ms = qRound64(seconds * 1000);
    QMediaPlayer* player = FPlayer.FPlayer;
    if (player && player->playbackState() == QMediaPlayer::PlayingState && player->isSeekable()) {
        player->setPosition(ms);
        FPlayer.FPendingPosition = -1;
    } else {
        FPlayer.FPendingPosition = ms;
    }
}
