#pragma once

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <QThreadPool>
#include <functional>
#include <memory>

// The pages of a PDF as pictures that fit an area: rendered when asked for, and rendered ahead off the
// user-interface thread for the slides that are likely to come next. The document is used by one thread at
// a time, so asking for a page while one is rendered ahead waits for it.
class TSlidePages {
public:
    struct Document;
    // A PDF read and its first page rendered for an area, ready to be shown.
    struct Loaded {
        std::shared_ptr<Document> Pdf;
        QImage FirstPage;
        QSize Area;
    };
    // Reads the PDF and renders its first page to fit the area (none for an empty area). Touches no window,
    // so it may run on a worker thread. Throws when the file is no readable PDF with pages.
    static Loaded Load(const QString& pdf, const QSize& firstPageArea);

    explicit TSlidePages(Loaded loaded);
    // Throws when the file is no readable PDF with pages.
    explicit TSlidePages(const QString& pdf);
    ~TSlidePages();
    TSlidePages(const TSlidePages&) = delete;
    TSlidePages& operator=(const TSlidePages&) = delete;

    int Count() const;
    // The page (counted from 1) scaled to fit the area, keeping its proportions: the picture rendered ahead
    // when there is one, rendered now otherwise.
    QImage Page(int page, const QSize& area);
    // Starts rendering these pages for the area; pictures of other pages rendered before are dropped.
    void RenderAhead(const QList<int>& pages, const QSize& area);
    bool IsRenderedAhead(int page, const QSize& area) const;
    void WaitForRenderedAhead();

    // Small pictures of every page, fitted to the area, rendered one by one off the user-interface thread
    // (after the pages asked for). Each is handed to ready on the calling thread as it is done, unless the
    // guard has gone by then; those not started when the pages go are dropped.
    void RenderThumbnails(const QSize& area, const QObject* guard,
                          std::function<void(int, const QImage&)> ready);

private:
    static QImage Render(Document& document, int page, const QSize& area);

    std::shared_ptr<Document> FDocument;
    QThreadPool FPool;
    QThreadPool FThumbnailPool;
    std::unique_ptr<QObject> FThumbnailRelay; // lives on the thread that asked for the small pictures
    QHash<int, QFuture<QImage>> FAhead;
    QSize FAheadArea;
};
