#include "presentation/TDisplayScreen.h"

#include "platform/Services.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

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
    WindowsMediaPlayer1 = new QWidget(this);
    WindowsMediaPlayer1->setObjectName(QStringLiteral("WindowsMediaPlayer1"));
    WindowsMediaPlayer1->hide();
    layout->addWidget(WindowsMediaPlayer1);
}

TDisplayScreen::~TDisplayScreen() {
    WaitForPrepared();
}

void TDisplayScreen::FormActivate() {
    const QVector<QRect> monitors = SystemInfo().Monitors();
    if (monitors.size() > 1)
        setGeometry(monitors[1]);
}

QImage TDisplayScreen::LiveBackground() const {
    return FLiveBackground ? FLiveBackground() : QImage();
}

void TDisplayScreen::TextToScreen(const QString& aText, const QString& aCW, int aSZ) {
    const auto prepared = FPrepared.constFind(aText);
    if (prepared != FPrepared.cend() && prepared->Window == FSurface.size() && prepared->Copyright == aCW &&
        prepared->Percent == aSZ && prepared->Background == LiveBackground().cacheKey()) {
        // The picture was painted when the section went live: putting it up is all that is left.
        const Picture picture = prepared->Result.result();
        FSurface = picture.Image;
        Measured(picture.Layout);
        update();
        return;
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
    QPainter painter(&FSurface);
    SectionPainter::Paint(painter, FSurface.size(), LiveBackground(), FLastLayout, aCW, aSZ);
    painter.end();
    update();
}

void TDisplayScreen::ImageToScreen() {
    const QImage background = LiveBackground();
    if (background.isNull())
        return;
    QPainter painter(&FSurface);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(FSurface.rect(), background);
    painter.end();
    update();
}

void TDisplayScreen::BlackScreen() {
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
    const QImage background = LiveBackground();
    // Without a background a section is painted over what the window shows at the click; that cannot be
    // prepared.
    if (background.isNull())
        return;
    const QSize window = FSurface.size();
    for (const QString& text : sections) {
        Prepared prepared{window, background.cacheKey(), aCW, aSZ, {}};
        prepared.Result = QtConcurrent::run([=] {
            const SectionLayout layout = SectionPainter::Fit(text, window);
            return Picture{SectionPainter::Render(window, background, layout, aCW, aSZ), layout};
        });
        FPrepared.insert(text, prepared);
    }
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
    WaitForPrepared();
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
