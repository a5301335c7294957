#include "presentation/TDisplayScreen.h"

#include "platform/Guarded.h"
#include "platform/Services.h"
#include "platform/TMediaPlayer.h"
#include "presentation/LiveSession.h"
#include "presentation/TAlertBand.h"
#include "setup/BackgroundCatalogue.h"
#include "setup/TQuickSetup.h"

#include <QEvent>
#include <QMutex>
#include <QPainter>
#include <QPromise>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QWaitCondition>
#include <algorithm>
#include <atomic>
#include <deque>

TDisplayScreen* DisplayScreen = nullptr;

namespace {

// The background stretched over the window as the painter stretches it at every paint, so that a picture
// painted over it is the same as one painted over the background itself.
QImage Stretched(const QImage& background, QSize window) {
    if (background.isNull() || background.size() == window)
        return background;
    QImage stretched(window, QImage::Format_RGB32);
    stretched.fill(Qt::black);
    QPainter painter(&stretched);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(stretched.rect(), background);
    painter.end();
    return stretched;
}

qsizetype PictureBytes(QSize window) {
    return qsizetype(window.width()) * window.height() * 4;
}

} // namespace

// A background the worker paints pictures over, stretched by the worker when it first needs it. Only the
// worker touches it once it is queued.
struct Backdrop {
    QImage Source;
    QImage Stretched;
};

struct TDisplayScreen::Job {
    QString Text;
    QString Copyright;
    int Percent = 0;
    QSize Window;
    std::shared_ptr<Backdrop> Background;
    std::atomic<bool> Cancelled{false};
    bool Taken = false; // by the worker; guarded by the queue's mutex
    QPromise<Picture> Promise;
};

// One worker at a time takes the jobs from the front. Qt's raster engine hands the parts of a large fill to
// the global thread pool and waits for them, except on that pool's own threads: one job on one pool thread
// fills by itself and leaves the other threads to the main window's painting.
struct TDisplayScreen::Queue {
    QMutex Mutex;
    QWaitCondition Idle;
    std::deque<std::shared_ptr<Job>> Pending;
    bool Running = false;
    std::atomic<int> Painted{0};

    static void Work(const std::shared_ptr<Queue>& queue) {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                QMutexLocker lock(&queue->Mutex);
                if (queue->Pending.empty()) {
                    queue->Running = false;
                    queue->Idle.wakeAll();
                    return;
                }
                job = std::move(queue->Pending.front());
                queue->Pending.pop_front();
                job->Taken = true;
            }
            job->Promise.start();
            Picture picture;
            try {
                if (!job->Cancelled) {
                    const SectionLayout layout = SectionPainter::Fit(
                        job->Text, SectionPainter::TextArea(job->Window, job->Copyright, job->Percent));
                    Backdrop& background = *job->Background;
                    if (!job->Cancelled && background.Stretched.isNull())
                        background.Stretched = Stretched(background.Source, job->Window);
                    if (!job->Cancelled) {
                        picture = Picture{SectionPainter::Render(job->Window, background.Stretched, layout,
                                                                 job->Copyright, job->Percent),
                                          layout};
                        ++queue->Painted;
                    }
                }
            } catch (...) {
                // No picture: the section is painted at the click instead, where a failure is reported.
            }
            job->Promise.addResult(picture);
            job->Promise.finish();
        }
    }
};

TDisplayScreen::TDisplayScreen(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), FQueue(std::make_shared<Queue>()) {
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
    // The picture being painted is the last one; nothing may paint after the window is gone.
    DropPrepared();
    QMutexLocker lock(&FQueue->Mutex);
    while (FQueue->Running)
        FQueue->Idle.wait(&FQueue->Mutex);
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

void TDisplayScreen::AttachSession(LiveSession& session, BackgroundCatalogue& backgrounds) {
    FSession = &session;
    FBackgrounds = &backgrounds;
    // Over whatever the window shows, a video included; the picture under it stays as it is.
    AlertBand = new TAlertBand(session, this);
    const auto texts = [](const QVector<LiveSession::Section>& sections) {
        QStringList list;
        for (const LiveSession::Section& section : sections)
            list << section.Text;
        return list;
    };
    const auto quietSize = [] { return QuickSetup ? QuickSetup->CurrentCopyrightSize() : 0; };
    // The pictures prepared while these sections were in the preview are kept until the live background
    // is known; opening the next entry in the preview must not drop them.
    connect(&session, &LiveSession::LiveChanged, this, Guarded([this, texts] {
        GoingLive(texts(FSession->LiveSections()), FSession->LiveCopyright());
    }));
    // In a service the entry goes live minutes later: its pictures are painted by then.
    connect(&session, &LiveSession::PreviewChanged, this, Guarded([this, texts, quietSize](int type, bool) {
        if (type == ScheduleEntry::Song || type == ScheduleEntry::Bible)
            PrepareUpNext(texts(FSession->PreviewSections()), FSession->PreviewLiveBackground(),
                          FSession->PreviewCopyright(), quietSize());
    }));
    connect(&session, &LiveSession::LiveBackgroundChanged, this, Guarded([this, texts, quietSize] {
        PrepareSections(texts(FSession->LiveSections()), FSession->LiveCopyright(), quietSize());
    }));
    connect(&session, &LiveSession::SectionShown, this, Guarded([this](int index) {
        const int size = QuickSetup ? QuickSetup->GetCopyrightSize() : 0;
        TextToScreen(FSession->LiveSections().at(index).Text, FSession->LiveCopyright(), size);
    }));
    connect(&session, &LiveSession::ScreenChanged, this, Guarded([this](LiveSession::Screen screen) {
        switch (screen) {
        case LiveSession::Screen::Black:
            BlackScreen();
            break;
        case LiveSession::Screen::Shown:
            show();
            raise();
            activateWindow();
            FormActivate();
            WindowsMediaPlayer1->hide();
            if (!FSession->LiveBackground().isNull())
                ImageToScreen();
            break;
        case LiveSession::Screen::Hidden:
            hide();
            break;
        case LiveSession::Screen::MediaLive:
            break;
        }
    }));
}

QImage TDisplayScreen::LiveBackground() const {
    if (FSession)
        return FSession->LiveBackground();
    return FLiveBackground ? FLiveBackground() : QImage();
}

QImage TDisplayScreen::ScaledBackground() {
    const QImage background = LiveBackground();
    if (background.isNull() || background.size() == FSurface.size())
        return background;
    if (FScaledKey != background.cacheKey() || FScaled.size() != FSurface.size()) {
        FScaled = Stretched(background, FSurface.size());
        FScaledKey = background.cacheKey();
    }
    return FScaled;
}

void TDisplayScreen::TextToScreen(const QString& aText, const QString& aCW, int aSZ) {
    FRepaint = [this, aText, aCW, aSZ] { TextToScreen(aText, aCW, aSZ); };
    const auto prepared = std::find_if(FPrepared.begin(), FPrepared.end(), ShownAtAClick(aText, aCW, aSZ));
    if (prepared != FPrepared.end() && (prepared->Result.isFinished() || prepared->Result.isRunning())) {
        // The picture was painted ahead: putting it up is all that is left. One still being painted is
        // nearer to done than a new one; one not started yet is painted here instead.
        prepared->Result.waitForFinished();
        const Picture picture = prepared->Result.resultCount() > 0 ? prepared->Result.resultAt(0) : Picture{};
        if (!picture.Image.isNull()) {
            FSurface = picture.Image;
            Measured(picture.Layout);
            update();
            emit SurfaceChanged();
            return;
        }
    }
    Measured(SectionPainter::Fit(aText, SectionPainter::TextArea(FSurface.size(), aCW, aSZ)));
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
    emit SurfaceChanged();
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
    emit SurfaceChanged();
}

void TDisplayScreen::BlackScreen() {
    FRepaint = [this] { BlackScreen(); };
    const QImage black = FBackgrounds ? FBackgrounds->BlackPicture() : QImage();
    QPainter painter(&FSurface);
    if (black.isNull())
        painter.fillRect(FSurface.rect(), Qt::black);
    else
        painter.drawImage(FSurface.rect(), black);
    painter.end();
    update();
    emit SurfaceChanged();
}

void TDisplayScreen::PrepareSections(const QStringList& sections, const QString& aCW, int aSZ) {
    // Without a background a section is painted over what the window shows at the click; that cannot be
    // prepared.
    const QImage source = LiveBackground();
    Prepare(Role::Live, sections, source, source.isNull() ? QImage() : ScaledBackground(), aCW, aSZ);
}

void TDisplayScreen::PrepareUpNext(const QStringList& sections, const QImage& background, const QString& aCW,
                                   int aSZ) {
    // Stretched by the worker: opening an entry in the preview does not wait for it.
    Prepare(Role::UpNext, sections, background, QImage(), aCW, aSZ);
}

void TDisplayScreen::GoingLive(const QStringList& sections, const QString& aCW) {
    for (Prepared& prepared : FPrepared) {
        prepared.Live = (prepared.Live || prepared.UpNext) && prepared.Copyright == aCW &&
                        sections.contains(prepared.Text);
        prepared.UpNext = false;
    }
    Schedule();
}

void TDisplayScreen::Prepare(Role role, const QStringList& sections, const QImage& source,
                             const QImage& stretched, const QString& aCW, int aSZ) {
    bool Prepared::*const wants = role == Role::Live ? &Prepared::Live : &Prepared::UpNext;
    int Prepared::*const order = role == Role::Live ? &Prepared::LiveOrder : &Prepared::NextOrder;
    for (Prepared& prepared : FPrepared)
        prepared.*wants = false;
    QStringList missing;
    if (!source.isNull()) {
        const QSize window = FSurface.size();
        // Backgrounds are compared by content: a picture file read again is the same picture. All the
        // pictures of a song share one background, so it is compared once.
        qint64 comparedKey = 0;
        bool comparedSame = false;
        const auto sameBackground = [&](const QImage& background) {
            if (background.cacheKey() == source.cacheKey())
                return true;
            if (background.cacheKey() != comparedKey) {
                comparedKey = background.cacheKey();
                comparedSame = background == source;
            }
            return comparedSame;
        };
        for (int i = 0; i < sections.size(); ++i) {
            const QString& text = sections[i];
            if (sections.indexOf(text) != i)
                continue; // a repeated section has one picture
            const auto found = std::find_if(FPrepared.begin(), FPrepared.end(), [&](const Prepared& p) {
                return !(p.*wants) && p.Text == text && p.Window == window && p.Copyright == aCW &&
                       p.Percent == aSZ && sameBackground(p.Background);
            });
            if (found == FPrepared.end()) {
                missing << text;
                continue;
            }
            Prepared& kept = *found;
            kept.*wants = true;
            kept.*order = i;
            // A click compares the live background by identity.
            if (role == Role::Live)
                kept.Background = source;
        }
    }
    Schedule();
    if (missing.isEmpty())
        return;

    const QSize window = FSurface.size();
    const qsizetype bytes = PictureBytes(window);
    auto backdrop = std::make_shared<Backdrop>(Backdrop{source, stretched});
    for (const QString& text : missing) {
        if (role == Role::Live) {
            // The live sections take room from the preview's, the last first.
            while (PreparedBytes() + bytes > MaxPreparedBytes) {
                const auto last = std::find_if(FPrepared.rbegin(), FPrepared.rend(),
                                               [](const Prepared& p) { return p.UpNext && !p.Live; });
                if (last == FPrepared.rend())
                    break;
                last->UpNext = false;
                Schedule();
            }
        }
        // At least one picture, however large the window.
        if (!FPrepared.isEmpty() && PreparedBytes() + bytes > MaxPreparedBytes)
            break;
        auto job = std::make_shared<Job>();
        job->Text = text;
        job->Copyright = aCW;
        job->Percent = aSZ;
        job->Window = window;
        job->Background = backdrop;
        Prepared prepared;
        prepared.Text = text;
        prepared.Copyright = aCW;
        prepared.Percent = aSZ;
        prepared.Window = window;
        prepared.Background = source;
        prepared.*wants = true;
        prepared.*order = int(sections.indexOf(text));
        prepared.Result = job->Promise.future();
        prepared.Work = std::move(job);
        FPrepared.append(std::move(prepared));
    }
    Schedule();
}

void TDisplayScreen::Schedule() {
    for (auto it = FPrepared.begin(); it != FPrepared.end();) {
        if (it->Live || it->UpNext) {
            ++it;
            continue;
        }
        // A picture in flight sees this and stops early; nobody waits for it.
        it->Work->Cancelled = true;
        it = FPrepared.erase(it);
    }
    std::stable_sort(FPrepared.begin(), FPrepared.end(), [](const Prepared& a, const Prepared& b) {
        const auto rank = [](const Prepared& p) {
            return p.Live ? std::pair(0, p.LiveOrder) : std::pair(1, p.NextOrder);
        };
        return rank(a) < rank(b);
    });
    QMutexLocker lock(&FQueue->Mutex);
    // Jobs left out here are dropped; a promise that is never started ends as cancelled.
    FQueue->Pending.clear();
    for (const Prepared& prepared : FPrepared)
        if (!prepared.Work->Taken)
            FQueue->Pending.push_back(prepared.Work);
    if (!FQueue->Running && !FQueue->Pending.empty()) {
        FQueue->Running = true;
        QThreadPool::globalInstance()->start([queue = FQueue] { Queue::Work(queue); });
    }
}

std::function<bool(const TDisplayScreen::Prepared&)>
TDisplayScreen::ShownAtAClick(const QString& aText, const QString& aCW, int aSZ) const {
    return [aText, aCW, aSZ, window = FSurface.size(),
            background = LiveBackground().cacheKey()](const Prepared& p) {
        return p.Text == aText && p.Window == window && p.Copyright == aCW && p.Percent == aSZ &&
               p.Background.cacheKey() == background;
    };
}

bool TDisplayScreen::IsPrepared(const QString& aText, const QString& aCW, int aSZ) const {
    return std::any_of(FPrepared.cbegin(), FPrepared.cend(), ShownAtAClick(aText, aCW, aSZ));
}

qsizetype TDisplayScreen::PreparedBytes() const {
    qsizetype bytes = 0;
    for (const Prepared& prepared : FPrepared)
        bytes += PictureBytes(prepared.Window);
    return bytes;
}

int TDisplayScreen::PicturesPainted() const {
    return FQueue->Painted;
}

void TDisplayScreen::WaitForPrepared() {
    for (Prepared& prepared : FPrepared)
        prepared.Result.waitForFinished();
}

void TDisplayScreen::DropPrepared() {
    for (Prepared& prepared : FPrepared)
        prepared.Live = prepared.UpNext = false;
    Schedule();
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
