#include "platform/TMediaPlayer.h"

#include "platform/Guarded.h"

#include <QAudioOutput>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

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
    FVideo = new QVideoWidget(this);
    FVideo->setObjectName(QStringLiteral("Video"));
    FVideo->setAspectRatioMode(FStretchToFit ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio);
    delete layout()->replaceWidget(FScreen, FVideo);
    delete FScreen;
    FScreen = nullptr;
    FPlayer->setVideoOutput(FVideo);
    connect(FPosition, &QSlider::sliderMoved, this, Guarded([this](int ms) { FPlayer->setPosition(ms); }));
    connect(FPlayer, &QMediaPlayer::durationChanged, this,
            Guarded([this](qint64 duration) { FPosition->setRange(0, static_cast<int>(duration)); }));
    connect(FPlayer, &QMediaPlayer::positionChanged, this,
            Guarded([this](qint64 position) { UpdatePosition(position); }));
    connect(FPlayer, &QMediaPlayer::mediaStatusChanged, this,
            Guarded([this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)
                    ApplyPendingPosition();
            }));
    connect(FPlayer, &QMediaPlayer::errorOccurred, this,
            Guarded([this](QMediaPlayer::Error error, const QString& text) {
                if (error != QMediaPlayer::NoError)
                    ShowError(text.isEmpty() ? tr("The media cannot be played: %1").arg(FURL) : text);
            }));
    return FPlayer;
}

QVideoSink* TMediaPlayer::VideoSink() {
    Player();
    return FVideo->videoSink();
}

void TMediaPlayer::setURL(const QString& address) {
    FURL = address;
    FLastError.clear();
    FStatus->hide();
    FPendingPosition = -1;
    const QUrl source = fileOfAddress(address);
    if (address.isEmpty() || !source.isValid() || source.isEmpty()) {
        if (FPlayer) {
            FPlayer->stop();
            FPlayer->setSource(QUrl());
        }
        if (!address.isEmpty())
            ShowError(tr("The media cannot be found: %1").arg(address));
        return;
    }
    Player()->stop();
    FPlayer->setSource(source);
    FPlayer->play();
}

void TMediaPlayer::ShowError(const QString& message) {
    // The player reports a failure once, in its own window; the operator goes on.
    if (FLastError == message)
        return;
    FLastError = message;
    FStatus->setText(message);
    FStatus->show();
    emit loadFailed(message);
}

void TMediaPlayer::ApplyPendingPosition() {
    if (FPendingPosition < 0 || !FPlayer || !FPlayer->isSeekable())
        return;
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
    FBar->setVisible(mode.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0);
}

void TMediaPlayer::Controls::play() {
    FPlayer.Player()->play();
}

void TMediaPlayer::Controls::pause() {
    FPlayer.Player()->pause();
}

void TMediaPlayer::Controls::stop() {
    if (FPlayer.FPlayer)
        FPlayer.FPlayer->stop();
}

double TMediaPlayer::Controls::currentPosition() const {
    if (FPlayer.FPendingPosition >= 0)
        return FPlayer.FPendingPosition / 1000.0;
    return FPlayer.FPlayer ? FPlayer.FPlayer->position() / 1000.0 : 0.0;
}

void TMediaPlayer::Controls::setCurrentPosition(double seconds) {
    const qint64 ms = qRound64(seconds * 1000);
    if (FPlayer.FPlayer && FPlayer.FPlayer->isSeekable()) {
        FPlayer.FPlayer->setPosition(ms);
        FPlayer.FPendingPosition = -1;
    } else {
        FPlayer.FPendingPosition = ms;
    }
}
