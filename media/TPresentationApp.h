#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QEventLoop;
class TPdfConverter;
class TPresentation;
class TPresentationApp;
class TSlidePages;
class TSlideShowWindow;

// Raised when the operator or the end of the program stopped the preparation of a presentation: nothing
// went wrong, so nothing is to be reported.
class EOpenCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "the presentation was not opened"; }
};

// Starts a presentation's slide show.
class TSlideShowSettings {
public:
    explicit TSlideShowSettings(TPresentation& presentation) : FPresentation(presentation) {}
    // Runs the show from the first slide in a window of its own covering the display monitor.
    void Run();

private:
    TPresentation& FPresentation;
};

// A presentation opened by the slide-show program.
class TPresentation {
public:
    TPresentation(TPresentationApp& application, QString fullName, std::shared_ptr<TSlidePages> pages);
    ~TPresentation();

    const QString& FullName() const { return FFullName; }
    int SlidesCount() const;
    TSlideShowSettings& SlideShowSettings();
    // The window of the running show; throws when its show is not running (never started, ended with
    // Escape, or the program has quit).
    TSlideShowWindow& SlideShowWindow();
    bool HasSlideShowWindow() const { return !FWindow.isNull(); }
    // Ends the show and lets go of the slides.
    void Close();

private:
    friend class TSlideShowSettings;
    void CheckOpen() const;

    TPresentationApp& FApplication;
    QString FFullName;
    std::shared_ptr<TSlidePages> FPages;
    TSlideShowSettings FSettings{*this};
    QPointer<TSlideShowWindow> FWindow;
    bool FClosed = false;
};

// The presentations the slide-show program has open.
class TPresentations {
public:
    explicit TPresentations(TPresentationApp& application) : FApplication(application) {}
    // Opens a presentation file: PDF as it is, other presentations once converted to PDF (converted once
    // per file content). readOnly, untitled and withWindow are taken as given: presentations are always
    // opened read-only, under their own name, without a window of their own until their show runs. Throws
    // when the file is missing or cannot be shown, and EOpenCancelled when its preparation was stopped.
    std::shared_ptr<TPresentation> Open(const QString& fileName, int readOnly, int untitled, int withWindow);
    int Count() const { return static_cast<int>(FItems.size()); }
    // Closes them all.
    void CloseAll();

private:
    TPresentationApp& FApplication;
    std::vector<std::shared_ptr<TPresentation>> FItems;
};

// The slide-show program: opens presentations and runs their slide shows on the display monitor. One runs
// at a time, like a program of its own: whoever asks for it gets the running one, and it keeps running when
// they let go of it, until it is told to quit (or this program ends).
class TPresentationApp : public std::enable_shared_from_this<TPresentationApp> {
public:
    struct Options {
        QString Converter = QStringLiteral("soffice");
        QString CacheFolder; // empty: the user's cache folder
        int ConversionTimeoutMs = 180000;
    };
    // How presentations are converted; read when one is converted.
    static Options& Settings();

    // The running program, or a newly started one when none runs.
    static std::shared_ptr<TPresentationApp> Connect();
    static std::shared_ptr<TPresentationApp> Running();
    // Quits the running program, if any: it ends with this program.
    static void EndRunning();

    TPresentationApp();
    ~TPresentationApp();
    TPresentationApp(const TPresentationApp&) = delete;
    TPresentationApp& operator=(const TPresentationApp&) = delete;

    // Whether its windows are shown; 0 hides them.
    void SetVisible(int visible);
    int Visible() const;
    TPresentations& Presentations();
    // Closes every presentation and its show, stops a conversion under way, and ends the program. Throws
    // when it no longer runs.
    void Quit();
    bool IsRunning() const { return FRunning; }
    // The monitor slide shows cover: monitor 1, or the only one.
    static QRect ShowMonitor();

    // The PDF a presentation file is shown from, converting it when needed while the operator's windows
    // stay responsive. Throws as Open does.
    QString PdfFor(const QString& fileName);
    // The slides of a PDF, read and the first one rendered for the show monitor while the operator's
    // windows stay responsive. Throws as Open does.
    std::shared_ptr<TSlidePages> SlidesOf(const QString& pdf);
    // Places and shows a new slide-show window as the program's visibility says.
    void Present(TSlideShowWindow* window);
    // Throws when the program no longer runs.
    void CheckRunning() const;

private:
    // Runs work that touches no window on a worker thread while the operator's windows go on. Rethrows its
    // error; throws EOpenCancelled when the program was told to quit meanwhile. The work keeps what it
    // needs by value: when the program quits first, it runs to its end unobserved.
    void RunAside(std::function<void()> work);

    bool FRunning = true;
    bool FVisible = false;
    TPresentations FPresentations{*this};
    std::vector<QPointer<TSlideShowWindow>> FWindows;
    QPointer<TPdfConverter> FConverter; // the conversion under way
    QPointer<QEventLoop> FWaiting;      // waits for work running aside
};
