#include "media/TSlideShowPage.h"

#include "controls/TPictureControl.h"
#include "media/LivePageLayout.h"
#include "media/TPresentationApp.h"
#include "media/TSlideShowWindow.h"
#include "platform/Exception.h"
#include "platform/Guarded.h"
#include "platform/Services.h"
#include "platform/TMediaPlayer.h"
#include "platform/TextUtils.h"
#include "presentation/LiveSession.h"
#include "presentation/TAlertBand.h"
#include "presentation/TDisplayScreen.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>

TSlideShowPage::TSlideShowPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PPTView"));
    Panel18 = page(QStringLiteral("Panel18"));
    column(this)->addWidget(Panel18);
    Label5 = named(new QLabel(QStringLiteral("Show PowerPoint"), Panel18), QStringLiteral("Label5"));
    Label7 = named(new QLabel(QStringLiteral("Not Selected"), Panel18), QStringLiteral("Label7"));
    LivePageLayout layout(Panel18, Label5, Label7);
    PPTOpenBtn = layout.Button(QStringLiteral("PPTOpenBtn"), QStringLiteral("Open"), 0, 0,
                               [this] { PPTOpenBtnClick(); });
    PPTNextBtn = layout.Button(QStringLiteral("PPTNextBtn"), QStringLiteral("Next"), 1, 0,
                               [this] { PPTNextBtnClick(); });
    PPTPreviousBtn = layout.Button(QStringLiteral("PPTPreviousBtn"), QStringLiteral("Previous"), 2, 0,
                                   [this] { PPTPreviousBtnClick(); });
    PPTCloseBtn = layout.Button(QStringLiteral("PPTCloseBtn"), QStringLiteral("Close"), 3, 0,
                                [this] { PPTCloseBtnClick(); });
    Edit1 = named(new QLineEdit(QStringLiteral("1"), Panel18), QStringLiteral("Edit1"));
    Edit1->setFixedSize(75, 23);
    layout.Place(Edit1, 0, 1);
    PPTGotoBtn = layout.Button(QStringLiteral("PPTGotoBtn"), QStringLiteral("Goto"), 1, 1,
                               [this] { PPTGotoBtnClick(); });
}

TSlideShowPage::~TSlideShowPage() {
    EndSlideShowProgram();
}

void TSlideShowPage::EndSlideShowProgram() {
    PPTPresentation.reset();
    PPTApplication.reset();
    FPowerPointLoaded = false;
    // The slide-show program runs inside this program and cannot outlive it.
    ReportErrors([] { TPresentationApp::EndRunning(); });
}

namespace {

TDisplayScreen& display() {
    if (!DisplayScreen)
        throw Exception(QStringLiteral("The display window is not available."));
    return *DisplayScreen;
}

} // namespace

TPresentation& TSlideShowPage::Presentation() const {
    if (!PPTPresentation)
        throw Exception(QStringLiteral("No presentation is open in the slide-show program."));
    return *PPTPresentation;
}

void TSlideShowPage::AttachSession(LiveSession& session) {
    FSession = &session;
    connect(&session, &LiveSession::MediaWentLive, this, Guarded([this] {
        if (FSession->LiveMedia().Type == ScheduleEntry::PowerPoint)
            PresentationHandedOn();
    }));
}

void TSlideShowPage::PresentationHandedOn() {
    Label7->setText(FSession->LiveMedia().Name);
    // Nothing previewed yet hands on an empty path.
    FCurrentPPT = FSession->LiveMedia().Address;
    Panel18->update();
    for (QWidget* control : std::initializer_list<QWidget*>{PPTOpenBtn, PPTNextBtn, PPTPreviousBtn,
                                                            PPTCloseBtn, PPTGotoBtn, Edit1})
        control->update();
}

void TSlideShowPage::PPTOpenBtnClick() {
    // The presentation of an "Open" still being prepared is not opened a second time over it.
    if (FOpening)
        return;
    FPowerPointLoaded = false;
    PPTPresentation.reset();
    PPTApplication.reset();
    PPTApplication = TPresentationApp::Connect();
    PPTApplication->SetVisible(1);
    FOpening = true;
    PPTOpenBtn->setEnabled(false);
    const auto opened = qScopeGuard([this] {
        FOpening = false;
        PPTOpenBtn->setEnabled(true);
    });
    try {
        // Kept in a local until the show runs: the operator may quit the program while it is prepared.
        const std::shared_ptr<TPresentationApp> application = PPTApplication;
        PPTPresentation = application->Presentations().Open(FCurrentPPT, 1, 0, 1);
        PPTPresentation->SlideShowSettings().Run();
        // An alert reaches the congregation over the slides too.
        if (FSession)
            new TAlertBand(*FSession, &PPTPresentation->SlideShowWindow());
        display().hide();
        FPowerPointLoaded = true;
    } catch (const EOpenCancelled&) {
        // Stopped by the operator or by the end of the program: nothing to report.
    } catch (const Exception& error) {
        // The reason the show cannot start, told once.
        Messages().ShowMessage(error.Message());
    } catch (...) {
        Messages().ShowMessage(QStringLiteral("PowerPoint Display Error..."));
    }
}

void TSlideShowPage::PPTNextBtnClick() {
    if (FPowerPointLoaded)
        Presentation().SlideShowWindow().View().Next();
}

void TSlideShowPage::PPTPreviousBtnClick() {
    if (FPowerPointLoaded)
        Presentation().SlideShowWindow().View().Previous();
}

void TSlideShowPage::PPTGotoBtnClick() {
    const int slide = StrToInt(Edit1->text());
    if (FPowerPointLoaded)
        Presentation().SlideShowWindow().View().GoToSlide(slide);
}

void TSlideShowPage::PPTCloseBtnClick() {
    TDisplayScreen& screen = display();
    screen.show();
    screen.WindowsMediaPlayer1->hide();
    if (FSession && !FSession->LiveBackground().isNull())
        screen.ImageToScreen();
    if (!PPTApplication)
        throw Exception(QStringLiteral("The slide-show program is not running."));
    PPTApplication->Quit();
    PPTApplication.reset();
    PPTPresentation.reset();
    FPowerPointLoaded = false;
    screen.show();
}
