/*
 * Stands in for a separate slide-show program: one TPresentationApp lives in a function-local
 * static from Connect until Quit. Opening goes through PdfFor, which checks and hashes the file on
 * a worker thread and, on a cache miss, runs TPdfConverter behind a progress window, then through
 * SlidesOf, which loads the PDF on a worker thread; both wait in a local event loop so the
 * operator's windows keep working. Quit may come during such a wait: it cancels the conversion,
 * ends the loop and deletes every show window, and the wait then throws EOpenCancelled.
 */
#include "media/TPresentationApp.h"

#include "media/SlideCache.h"
#include "media/TConversionProgress.h"
#include "media/TPdfConverter.h"
#include "media/TSlidePages.h"
#include "media/TSlideShowWindow.h"
#include "platform/Exception.h"
#include "platform/Services.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>

namespace {

std::shared_ptr<TPresentationApp>& running() {
    static std::shared_ptr<TPresentationApp> application;
    return application;
}

const QString NotRunning = QStringLiteral("The slide-show program is not running.");

} // namespace

void TSlideShowSettings::Run() {
    FPresentation.CheckOpen();
    // Running the show again starts it over in a new window.
    if (FPresentation.FWindow)
        FPresentation.FWindow->close();
    // The window gets the shared slide pages, the file's name and the show monitor's rectangle;
    // the presentation keeps a QPointer to it, which turns null once the window is deleted.
    auto* window = new TSlideShowWindow(FPresentation.FPages, QFileInfo(FPresentation.FullName()).fileName(),
                                        TPresentationApp::ShowMonitor());
    FPresentation.FWindow = window;
    window->View().ShowCurrent();
    FPresentation.FApplication.Present(window);
}

TPresentation::TPresentation(TPresentationApp& application, QString fullName,
                             std::shared_ptr<TSlidePages> pages)
    : FApplication(application), FFullName(std::move(fullName)), FPages(std::move(pages)) {}

TPresentation::~TPresentation() {
    // Closing closes the show window too, so dropping the last reference to a presentation ends
    // its show.
    Close();
}

int TPresentation::SlidesCount() const {
    CheckOpen();
    return FPages->Count();
}

TSlideShowSettings& TPresentation::SlideShowSettings() {
    CheckOpen();
    return FSettings;
}

TSlideShowWindow& TPresentation::SlideShowWindow() {
    CheckOpen();
    if (!FWindow || FWindow->Ended())
        throw Exception(
            QStringLiteral("The slide show of \"%1\" is not running.").arg(QFileInfo(FFullName).fileName()));
    return *FWindow;
}

void TPresentation::Close() {
    if (FWindow)
        FWindow->close();
    FPages.reset();
    FClosed = true;
}

void TPresentation::CheckOpen() const {
    if (FClosed)
        throw Exception(QStringLiteral("The presentation \"%1\" is no longer open.")
                            .arg(QFileInfo(FFullName).fileName()));
}

// The three flags are ignored. Both waits below can let Quit run, so the presentation is built
// only if the program still runs afterwards.
std::shared_ptr<TPresentation> TPresentations::Open(const QString& fileName, int, int, int) {
    FApplication.CheckRunning();
    const QString pdf = FApplication.PdfFor(fileName);
    std::shared_ptr<TSlidePages> pages = FApplication.SlidesOf(pdf);
    // The program may have been told to quit while the presentation was prepared.
    FApplication.CheckRunning();
    auto presentation = std::make_shared<TPresentation>(FApplication, QFileInfo(fileName).absoluteFilePath(),
                                                        std::move(pages));
    FItems.push_back(presentation);
    return presentation;
}

void TPresentations::CloseAll() {
    // Presentations already handed out stay alive with their holders but are closed, so their
    // calls then throw.
    for (const std::shared_ptr<TPresentation>& presentation : FItems)
        presentation->Close();
    FItems.clear();
}

TPresentationApp::Options& TPresentationApp::Settings() {
    static Options options;
    return options;
}

std::shared_ptr<TPresentationApp> TPresentationApp::Connect() {
    if (!running())
        running() = std::make_shared<TPresentationApp>();
    return running();
}

std::shared_ptr<TPresentationApp> TPresentationApp::Running() {
    return running();
}

void TPresentationApp::EndRunning() {
    if (const std::shared_ptr<TPresentationApp> application = running())
        application->Quit();
}

TPresentationApp::TPresentationApp() = default;

TPresentationApp::~TPresentationApp() {
    if (FConverter)
        FConverter->Cancel();
    FPresentations.CloseAll();
    for (const QPointer<TSlideShowWindow>& window : FWindows)
        delete window.data();
}

void TPresentationApp::SetVisible(int visible) {
    CheckRunning();
    // Any nonzero value means visible, 2 as well as 1; windows whose show ended are left as they
    // are.
    FVisible = visible != 0;
    for (const QPointer<TSlideShowWindow>& window : FWindows)
        if (window && !window->Ended())
            FVisible ? window->showFullScreen() : window->hide();
}

int TPresentationApp::Visible() const {
    CheckRunning();
    return FVisible ? 1 : 0;
}

TPresentations& TPresentationApp::Presentations() {
    CheckRunning();
    return FPresentations;
}

void TPresentationApp::Quit() {
    CheckRunning();
    // Resetting the static may drop the last reference to this object; the local copy keeps it
    // alive until Quit returns.
    const std::shared_ptr<TPresentationApp> self = shared_from_this();
    FRunning = false;
    if (running() == self)
        running().reset();
    if (FConverter)
        FConverter->Cancel();
    // Ends the loop of a RunAside wait, whose caller then finds FRunning false and throws
    // EOpenCancelled.
    if (FWaiting)
        FWaiting->quit();
    FPresentations.CloseAll();
    // Closed here and now: nothing of the program is left once Quit returns.
    for (const QPointer<TSlideShowWindow>& window : FWindows)
        delete window.data();
    FWindows.clear();
}

void TPresentationApp::CheckRunning() const {
    if (!FRunning)
        throw Exception(NotRunning);
}

QRect TPresentationApp::ShowMonitor() {
    const QVector<QRect> monitors = SystemInfo().Monitors();
    // With two or more monitors the second (index 1) is used; with one, that one; with none
    // reported, the primary screen.
    if (monitors.size() > 1)
        return monitors[1];
    if (!monitors.isEmpty())
        return monitors[0];
    return QGuiApplication::primaryScreen()->geometry();
}

void TPresentationApp::Present(TSlideShowWindow* window) {
    // Recorded even when hidden, so a later SetVisible(1) shows it and Quit deletes it.
    FWindows.push_back(window);
    if (!FVisible)
        return;
    // Full screen on the monitor's own screen, where the window system knows of it.
    const QRect monitor = window->geometry();
    // Creating the native window makes windowHandle non-null, so it can be moved to the screen
    // holding the window's centre before going full screen.
    window->winId();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().contains(monitor.center()))
            window->windowHandle()->setScreen(screen);
    window->showFullScreen();
    window->raise();
    window->activateWindow();
}

void TPresentationApp::RunAside(std::function<void()> work) {
    CheckRunning();
    // Kept alive while the operator's windows go on working: they may quit this program meanwhile.
    const std::shared_ptr<TPresentationApp> self = shared_from_this();
    // The worker writes its exception into this slot, which it co-owns, so the write stays valid
    // when RunAside has already returned.
    auto failure = std::make_shared<std::exception_ptr>();
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([work = std::move(work), failure] {
        try {
            work();
        } catch (...) {
            *failure = std::current_exception();
        }
    }));
    FWaiting = &loop;
    // When the work is already done there is nothing to wait for; otherwise the loop runs until
    // the watcher finishes or Quit ends it through FWaiting.
    if (!watcher.isFinished())
        loop.exec();
    FWaiting = nullptr;
    // A quit wins over the work's own error: the operator stopped the opening, so nothing is to be
    // reported.
    if (!FRunning)
        throw EOpenCancelled();
    if (*failure)
        std::rethrow_exception(*failure);
}

QString TPresentationApp::PdfFor(const QString& fileName) {
    CheckRunning();
    const QFileInfo file(fileName);
    const Options& options = Settings();
    const TSlideCache cache(options.CacheFolder.isEmpty() ? TSlideCache::DefaultFolder()
                                                          : options.CacheFolder);
    // The file is looked at and its content read for its key aside: a large file or a slow disk does not
    // hold up the operator's windows.
    struct Found {
        QString Pdf, Key;
    };
    auto found = std::make_shared<Found>();
    // Everything is captured by value and the result comes back through the shared Found. A PDF is
    // returned as it is, without hashing; on a cache miss Pdf stays empty and Key tells the
    // converter where to store the result.
    RunAside([found, fileName, cache] {
        const QFileInfo source(fileName);
        if (!source.isFile())
            throw Exception(QStringLiteral("The presentation \"%1\" does not exist.").arg(fileName));
        // Converted, an empty file would put a blank page on the projector.
        if (source.size() == 0)
            throw Exception(
                QStringLiteral("\"%1\" is empty: it has no slides to show.").arg(source.fileName()));
        if (!TSlideCache::NeedsConversion(fileName)) {
            found->Pdf = source.absoluteFilePath();
            return;
        }
        found->Key = TSlideCache::KeyOf(fileName);
        if (cache.Has(found->Key))
            found->Pdf = cache.PdfPath(found->Key);
    });
    if (!found->Pdf.isEmpty())
        return found->Pdf;
    const QString key = found->Key;

    // Kept alive while the operator's windows go on working: they may quit this program meanwhile.
    const std::shared_ptr<TPresentationApp> self = shared_from_this();
    TPdfConverter converter(options.Converter, cache, options.ConversionTimeoutMs);
    // Published so Quit can cancel this conversion; the QPointer turns null when the converter
    // goes out of scope.
    FConverter = &converter;
    TConversionProgress progress(file.fileName(), [&converter] { converter.Cancel(); });
    QEventLoop loop;
    QObject::connect(&converter, &TPdfConverter::Finished, &loop, &QEventLoop::quit);
    converter.Start(file.absoluteFilePath(), key);
    // Start may already have finished, for example with LibreOffice not found, and then neither
    // the window nor the loop is needed.
    if (converter.Outcome() == TPdfConverter::State::Running) {
        progress.show();
        // Also ends when the program is ending: the conversion is then cancelled below.
        loop.exec();
    }
    FConverter = nullptr;
    switch (converter.Outcome()) {
    case TPdfConverter::State::Converted:
        return converter.Pdf();
    case TPdfConverter::State::Failed:
        // Told once, by whoever opens the presentation.
        throw Exception(converter.Error());
    default:
        // Reached on Cancelled, including a cancel made by Quit; Cancel does nothing unless the
        // converter is still running.
        converter.Cancel();
        throw EOpenCancelled();
    }
}

std::shared_ptr<TSlidePages> TPresentationApp::SlidesOf(const QString& pdf) {
    auto loaded = std::make_shared<TSlidePages::Loaded>();
    // The monitor size is read here on the calling thread, as the work run aside touches no window
    // or screen.
    const QSize area = ShowMonitor().size();
    RunAside([loaded, pdf, area] { *loaded = TSlidePages::Load(pdf, area); });
    return std::make_shared<TSlidePages>(std::move(*loaded));
}
