#include "presentation/TDisplayScreen.h"

#include "platform/Guarded.h"
#include "platform/Services.h"
#include "platform/TMediaPlayer.h"

#include <QEvent>
#include <QPainter>
#include <QPromise>
#include <QThreadPool>
#include <QVBoxLayout>

TDisplayScreen* DisplayScreen = nullptr;

TDisplayScreen::TDisplayScreen(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("DisplayScreen"));
    setWindowTitle(QStringLiteral("DisplayScreen")); // never shown: the window has no frame
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(QRect(QPoint(0, 0), DesignSize));
    FSurface = QImage(DesignSize, QImage::Format_RGB32);
    FSurface.fill(Qt::black);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    WindowsMediaPlayer1 = new TMediaPlayer(QStringLiteral("WindowsMediaPlayer1"), this);
    WindowsMediaPlayer1->hide();
    layout->addWidget(WindowsMediaPlayer1);
    connect(&SystemInfo(), &ISystemInfo::MonitorsChanged, this, Guarded([this] { MonitorsChanged(); }));
}

TDisplayScreen::~TDisplayScreen() {
    ++*FGeneration;
    WaitForPrepared();
}

void TDisplayScreen::FormActivate() {
    const QVector<QRect> monitors = SystemInfo().Monitors();
    if (monitors.size() > 1)
        setGeometry(monitors[1]);
}

void TDisplayScreen::MonitorsChanged() {
    if (SystemInfo().Monitors().size() > 1)
        FormActivate();
    else
        setGeometry(QRect(QPoint(0, 0), DesignSize));
}

QImage TDisplayScreen::LiveBackground() const {
    return FLiveBackground ? FLiveBackground() : QImage();
}

QImage TDisplayScreen::ScaledBackground() {
    const QImage background = LiveBackground();
    if (background.isNull() || background.size() == FSurface.size())
        return background;
    if (FScaledKey != background.cacheKey() || FScaled.size() != FSurface.size()) {
        // Scaled as the painter stretches it at every paint, so the pictures are the same either way.
        FScaled = QImage(FSurface.size(), QImage::Format_RGB32);
        FScaled.fill(Qt::black);
        QPainter painter(&FScaled);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(FScaled.rect(), background);
        painter.end();
        FScaledKey = background.cacheKey();
    }
    return FScaled;
}

void TDisplayScreen::TextToScreen(const QString& aText, const QString& aCW, int aSZ) {
    FRepaint = [this, aText, aCW, aSZ] { TextToScreen(aText, aCW, aSZ); };
    const auto prepared = FPrepared.find(aText);
    if (prepared != FPrepared.end() && prepared->Window == FSurface.size() && prepared->Copyright == aCW &&
        prepared->Percent == aSZ && prepared->Background == LiveBackground().cacheKey() &&
        (prepared->Result.isFinished() || prepared->Result.isRunning())) {
        // The picture was painted when the section went live: putting it up is all that is left. One still
        // being painted is nearer to done than a new one; one not started yet is painted here instead.
        prepared->Result.waitForFinished();
        const Picture picture = prepared->Result.resultCount() > 0 ? prepared->Result.resultAt(0) : Picture{};
        if (!picture.Image.isNull()) {
            FSurface = picture.Image;
            Measured(picture.Layout);
            update();
            return;
        }
    }
    Measured(SectionPainter::Fit(aText, FSurface.size()));
    PaintTextToScreen(aText, aCW, aSZ);
}

void TDisplayScreen::Measured(const SectionLayout& layout) {
    FLastLayout = layout;
    FLongestLine = layout.LongestLine;
    FLinesCount = layout.LinesCount;
}

void TDisplayScreen::PaintTextToScreen(const QString&, const QString& aCW, int aSZ) {
    const QImage background = ScaledBackground();
    QPainter painter(&FSurface);
    SectionPainter::Paint(painter, FSurface.size(), background, FLastLayout, aCW, aSZ);
    painter.end();
    update();
}

void TDisplayScreen::ImageToScreen() {
    const QImage background = ScaledBackground();
    if (background.isNull())
        return;
    FRepaint = [this] { ImageToScreen(); };
    QPainter painter(&FSurface);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(FSurface.rect(), background);
    painter.end();
    update();
}

void TDisplayScreen::BlackScreen() {
    FRepaint = [this] { BlackScreen(); };
    const QImage black = FBlackPicture ? FBlackPicture() : QImage();
    QPainter painter(&FSurface);
    if (black.isNull())
        painter.fillRect(FSurface.rect(), Qt::black);
    else
        painter.drawImage(FSurface.rect(), black);
    painter.end();
    update();
}

void TDisplayScreen::PrepareSections(const QStringList& sections, const QString& aCW, int aSZ) {
    DropPrepared();
    const qint64 source = LiveBackground().cacheKey();
    const QImage background = ScaledBackground();
    // Without a background a section is painted over what the window shows at the click; that cannot be
    // prepared.
    if (background.isNull())
        return;
    const QSize window = FSurface.size();
    const qsizetype pictureBytes = qsizetype(window.width()) * window.height() * 4;
    const qsizetype most = std::max<qsizetype>(1, MaxPreparedBytes / std::max<qsizetype>(1, pictureBytes));
    const quint64 generation = *FGeneration;
    // One job paints the sections one after another, the first (the one most likely clicked next) first.
    // Qt's raster engine hands the parts of a large fill to the global thread pool and waits for them,
    // except on that pool's own threads. One render per pool thread kept every thread busy and left the main
    // window's painting waiting for whole renders; one job on one pool thread fills by itself and leaves
    // the other threads to the window.
    auto promises = std::make_shared<std::vector<std::pair<QString, QPromise<Picture>>>>();
    for (const QString& text : sections) {
        if (FPrepared.size() >= most)
            break;
        if (FPrepared.contains(text))
            continue;
        QPromise<Picture> promise;
        FPrepared.insert(text, Prepared{window, source, aCW, aSZ, promise.future()});
        promises->emplace_back(text, std::move(promise));
    }
    if (promises->empty())
        return;
    QThreadPool::globalInstance()->start([=, current = FGeneration] {
        for (auto& [text, promise] : *promises) {
            promise.start();
            Picture picture;
            try {
                if (*current == generation) {
                    const SectionLayout layout = SectionPainter::Fit(text, window);
                    if (*current == generation)
                        picture =
                            Picture{SectionPainter::Render(window, background, layout, aCW, aSZ), layout};
                }
            } catch (...) {
                // No picture: the section is painted at the click instead, where a failure is reported.
            }
            promise.addResult(picture);
            promise.finish();
        }
    });
}

bool TDisplayScreen::IsPrepared(const QString& aText, const QString& aCW, int aSZ) const {
    const auto prepared = FPrepared.constFind(aText);
    return prepared != FPrepared.cend() && prepared->Copyright == aCW && prepared->Percent == aSZ;
}

void TDisplayScreen::WaitForPrepared() {
    for (Prepared& prepared : FPrepared)
        prepared.Result.waitForFinished();
}

void TDisplayScreen::DropPrepared() {
    // Renders in flight see the new generation and stop; nobody waits for them.
    ++*FGeneration;
    FPrepared.clear();
}

void TDisplayScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, FSurface);
}

void TDisplayScreen::resizeEvent(QResizeEvent* event) {
    if (FSurface.size() != size()) {
        QImage surface(size(), QImage::Format_RGB32);
        surface.fill(Qt::black);
        FSurface = surface;
        DropPrepared();
        // A copy: painting records itself as the last paint, replacing this function while it runs.
        if (const std::function<void()> repaint = FRepaint)
            ReportErrors(repaint);
    }
    QWidget::resizeEvent(event);
}

void TDisplayScreen::showEvent(QShowEvent* event) {
    FormActivate();
    QWidget::showEvent(event);
}

bool TDisplayScreen::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}
