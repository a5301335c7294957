#include "media/TSlidePages.h"

#include "platform/Exception.h"

#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <mutex>
#include <poppler-qt6.h>

struct TSlidePages::Document {
    std::mutex Lock; // Poppler's documents are not made for use by two threads at once
    std::unique_ptr<Poppler::Document> Pdf;
    int Count = 0;
};

TSlidePages::Loaded TSlidePages::Load(const QString& pdf, const QSize& firstPageArea) {
    // What Poppler has to say about a damaged file reaches the operator as the failure to open it.
    static const bool quiet = [] {
        Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
        return true;
    }();
    Q_UNUSED(quiet);
    const QString name = QFileInfo(pdf).fileName();
    auto document = std::make_shared<Document>();
    document->Pdf = Poppler::Document::load(pdf);
    if (!document->Pdf)
        throw Exception(QStringLiteral("\"%1\" cannot be read as a presentation.").arg(name));
    if (document->Pdf->isLocked())
        throw Exception(QStringLiteral("\"%1\" is protected by a password.").arg(name));
    document->Count = document->Pdf->numPages();
    if (document->Count < 1)
        throw Exception(QStringLiteral("\"%1\" has no slides.").arg(name));
    document->Pdf->setRenderHint(Poppler::Document::Antialiasing);
    document->Pdf->setRenderHint(Poppler::Document::TextAntialiasing);
    Loaded loaded{document, {}, firstPageArea};
    if (!firstPageArea.isEmpty())
        loaded.FirstPage = Render(*document, 1, firstPageArea);
    return loaded;
}

TSlidePages::TSlidePages(Loaded loaded) : FDocument(std::move(loaded.Pdf)) {
    // One page at a time: the renders share the document, and the nearest page is asked for first.
    FPool.setMaxThreadCount(1);
    FThumbnailPool.setMaxThreadCount(1);
    if (!loaded.FirstPage.isNull()) {
        FAhead.insert(1, QtFuture::makeReadyFuture(std::move(loaded.FirstPage)));
        FAheadArea = loaded.Area;
    }
}

TSlidePages::TSlidePages(const QString& pdf) : TSlidePages(Load(pdf, {})) {}

TSlidePages::~TSlidePages() {
    FThumbnailPool.clear();
    FPool.clear();
    FThumbnailPool.waitForDone();
    FPool.waitForDone();
}

int TSlidePages::Count() const {
    return FDocument->Count;
}

QImage TSlidePages::Render(Document& document, int page, const QSize& area) {
    const std::lock_guard<std::mutex> lock(document.Lock);
    const std::unique_ptr<Poppler::Page> pdfPage = document.Pdf->page(page - 1);
    if (!pdfPage)
        return {};
    const QSizeF points = pdfPage->pageSizeF();
    if (points.isEmpty() || area.isEmpty())
        return {};
    const double scale = std::min(area.width() / points.width(), area.height() / points.height());
    QImage image = pdfPage->renderToImage(72.0 * scale, 72.0 * scale);
    // Opaque pictures go to the screen without blending.
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage TSlidePages::Page(int page, const QSize& area) {
    const auto ahead = FAhead.constFind(page);
    if (ahead != FAhead.cend() && FAheadArea == area) {
        // A render not started yet is taken over by this thread rather than waited for.
        const QImage image = ahead->result();
        if (!image.isNull())
            return image;
    }
    return Render(*FDocument, page, area);
}

void TSlidePages::RenderAhead(const QList<int>& pages, const QSize& area) {
    if (area != FAheadArea) {
        FAhead.clear();
        FAheadArea = area;
    }
    QHash<int, QFuture<QImage>> kept;
    for (const int page : pages) {
        if (page < 1 || page > FDocument->Count)
            continue;
        if (FAhead.contains(page))
            kept.insert(page, FAhead.value(page));
        else
            kept.insert(page, QtConcurrent::run(&FPool, [document = FDocument, page, area] {
                            return Render(*document, page, area);
                        }));
    }
    FAhead = std::move(kept);
}

bool TSlidePages::IsRenderedAhead(int page, const QSize& area) const {
    const auto ahead = FAhead.constFind(page);
    return ahead != FAhead.cend() && FAheadArea == area && ahead->isFinished();
}

void TSlidePages::WaitForRenderedAhead() {
    FPool.waitForDone();
}

void TSlidePages::RenderThumbnails(const QSize& area, const QObject* guard,
                                   std::function<void(int, const QImage&)> ready) {
    if (!FThumbnailRelay)
        FThumbnailRelay = std::make_unique<QObject>();
    // One task a page, so that a show closed early drops what is left and a slide asked for meanwhile
    // waits for one small picture at most. The relay outlives every task: the destructor waits for them.
    QObject* relay = FThumbnailRelay.get();
    const QPointer<const QObject> alive(guard);
    for (int page = 1; page <= FDocument->Count; ++page)
        FThumbnailPool.start([document = FDocument, page, area, relay, alive, ready] {
            const QImage thumbnail = Render(*document, page, area);
            QMetaObject::invokeMethod(
                relay,
                [alive, ready, page, thumbnail] {
                    if (alive)
                        ready(page, thumbnail);
                },
                Qt::QueuedConnection);
        });
}
