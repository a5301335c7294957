#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class LiveSession;
class TPresentation;
class TPresentationApp;
class TSlideShowWindow;

// The live column's slide-show page: the presentation handed on from the preview, opened as a slide show
// on the display monitor, stepped through and closed.
class TSlideShowPage : public QWidget {
    Q_OBJECT
public:
    explicit TSlideShowPage(QWidget* parent = nullptr);
    ~TSlideShowPage() override;
    void AttachSession(LiveSession& session);

    // A presentation went live: this page takes it. The show starts only with "Open".
    void PresentationHandedOn();

    void PPTOpenBtnClick();
    void PPTNextBtnClick();
    void PPTPreviousBtnClick();
    void PPTGotoBtnClick();
    // Ends the slide show and brings the display window back with the live background.
    void PPTCloseBtnClick();
    // Ends the slide-show program with this program: a conversion under way is stopped, shows are closed.
    void EndSlideShowProgram();

    QWidget* Panel18;
    QLabel *Label5, *Label7;
    // "Slide N of M" while a show runs, and a small picture of every slide; a click shows that slide.
    QLabel* SlideLabel;
    QListWidget* SlideThumbnails;
    QPushButton *PPTOpenBtn, *PPTNextBtn, *PPTPreviousBtn, *PPTCloseBtn, *PPTGotoBtn;
    QLineEdit* Edit1;

    bool PowerPointLoaded() const { return FPowerPointLoaded; }

    bool FPowerPointLoaded = false;
    QString FCurrentPPT;
    // An "Open" is preparing its presentation and the show will start when it is ready.
    bool IsOpening() const { return FOpening; }

    // The slide-show program and the presentation the last successful "Open" opened; empty when unassigned.
    std::shared_ptr<TPresentationApp> PPTApplication;
    std::shared_ptr<TPresentation> PPTPresentation;

private:
    TPresentation& Presentation() const;
    // The show just started: the page and the live session follow its window from now on.
    void FollowShow(TSlideShowWindow& window);
    void SlideShown(TSlideShowWindow& window, int slide, int count);
    void ShowEnded();

    LiveSession* FSession = nullptr;
    bool FOpening = false; // an "Open" waits for its presentation to be prepared
};
