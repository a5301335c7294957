/*
 * Runs the live column's slide-show page. When a PowerPoint entry goes live it stores that entry's
 * path. On "Open" it connects to the slide-show program, opens the path, starts the show, hides
 * the display window and follows the show window. Following fills a list with one numbered item
 * per slide, updates the label, list selection and live session on every SlideShown, clears them
 * on ShowEnded, and sets item icons as thumbnails arrive. Next, Previous, Goto and thumbnail
 * clicks act only while FPowerPointLoaded is set, which Open sets only once the show has started.
 */
#include "media/TSlideShowPage.h"

#include "controls/TPictureControl.h"
#include "media/LivePageLayout.h"
#include "media/TPresentationApp.h"
#include "media/TSlidePages.h"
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
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>

namespace {

// A slide's small picture in the live page, 16:9.
const QSize ThumbnailSize(112, 63);

} // namespace

// Builds everything on one panel: the layout helper puts the buttons, number field and Goto at the
// given positions, then the label and the thumbnail list below, and the list alone gets stretch 1.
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
    SlideLabel = named(new QLabel(Panel18), QStringLiteral("SlideLabel"));
    layout.AddBelow(SlideLabel);
    SlideThumbnails = named(new QListWidget(Panel18), QStringLiteral("SlideThumbnails"));
    SlideThumbnails->setViewMode(QListView::IconMode);
    SlideThumbnails->setFlow(QListView::LeftToRight);
    SlideThumbnails->setWrapping(true);
    SlideThumbnails->setResizeMode(QListView::Adjust);
    SlideThumbnails->setMovement(QListView::Static);
    SlideThumbnails->setUniformItemSizes(true);
    SlideThumbnails->setIconSize(ThumbnailSize);
    SlideThumbnails->setSpacing(4);
    // 63 pixels of icon plus 40 leaves one full row of pictures with their numbers visible, 103
    // pixels in all.
    SlideThumbnails->setMinimumHeight(ThumbnailSize.height() + 40);
    layout.AddBelow(SlideThumbnails, 1);
    // Rows count from 0 and slides from 1, so row 0 goes to slide 1; clicks before a show is
    // loaded do nothing.
    connect(SlideThumbnails, &QListWidget::itemClicked, this, Guarded([this](QListWidgetItem* item) {
                if (FPowerPointLoaded)
                    Presentation().SlideShowWindow().View().GoToSlide(SlideThumbnails->row(item) + 1);
            }));
}

// Tearing down the page also ends the slide-show program and its running state.
TSlideShowPage::~TSlideShowPage() {
    EndSlideShowProgram();
}

void TSlideShowPage::EndSlideShowProgram() {
    // The presentation is let go before the program that opened it.
    PPTPresentation.reset();
    PPTApplication.reset();
    FPowerPointLoaded = false;
    // The slide-show program runs inside this program and cannot outlive it.
    ReportErrors([] { TPresentationApp::EndRunning(); });
}

namespace {

// Throws instead of handing back nothing when the display window is unset, so Open and Close fail
// with a message the operator can read.
TDisplayScreen& display() {
    if (!DisplayScreen)
        throw Exception(QStringLiteral("The display window is not available."));
    return *DisplayScreen;
}

} // namespace

// Step handlers go through here, so a missing presentation becomes a reported failure rather than
// a null dereference.
TPresentation& TSlideShowPage::Presentation() const {
    if (!PPTPresentation)
        throw Exception(QStringLiteral("No presentation is open in the slide-show program."));
    return *PPTPresentation;
}

void TSlideShowPage::AttachSession(LiveSession& session) {
    FSession = &session;
    connect(&session, &LiveSession::MediaWentLive, this, Guarded([this] {
        // Only PowerPoint entries are taken; other media going live leave this page as it is.
        if (FSession->LiveMedia().Type == ScheduleEntry::PowerPoint)
            PresentationHandedOn();
    }));
}

void TSlideShowPage::PresentationHandedOn() {
    Label7->setText(FSession->LiveMedia().Name);
    // Nothing previewed yet hands on an empty path.
    FCurrentPPT = FSession->LiveMedia().Address;
    // The panel and its controls are repainted so the new name and state show at once.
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
    // Any earlier presentation and program are released before a fresh connection is made.
    PPTPresentation.reset();
    PPTApplication.reset();
    PPTApplication = TPresentationApp::Connect();
    PPTApplication->SetVisible(1);
    FOpening = true;
    PPTOpenBtn->setEnabled(false);
    // Clears the opening state and re-enables the button on every way out of this method, a
    // failure included.
    const auto opened = qScopeGuard([this] {
        FOpening = false;
        PPTOpenBtn->setEnabled(true);
    });
    try {
        // Kept in a local until the show runs: the operator may quit the program while it is prepared.
        const std::shared_ptr<TPresentationApp> application = PPTApplication;
        // If opening or running fails, FPowerPointLoaded stays false, so the step buttons keep
        // doing nothing.
        PPTPresentation = application->Presentations().Open(FCurrentPPT, 1, 0, 1);
        PPTPresentation->SlideShowSettings().Run();
        // An alert reaches the congregation over the slides too.
        if (FSession)
            new TAlertBand(*FSession, &PPTPresentation->SlideShowWindow());
        // The display window is hidden only once the show runs; if it is unavailable, the message
        // is shown and the page does not follow the show.
        display().hide();
        FPowerPointLoaded = true;
        FollowShow(PPTPresentation->SlideShowWindow());
    } catch (const EOpenCancelled&) {
        // Stopped by the operator or by the end of the program: nothing to report.
    } catch (const Exception& error) {
        // The reason the show cannot start, told once.
        Messages().ShowMessage(error.Message());
    } catch (...) {
        // Any other failure gets a general message instead of escaping the click.
        Messages().ShowMessage(QStringLiteral("PowerPoint Display Error..."));
    }
}

void TSlideShowPage::FollowShow(TSlideShowWindow& window) {
    // The items exist before the first SlideShown so that setCurrentRow finds its row.
    SlideThumbnails->clear();
    TSlideShowView& view = window.View();
    for (int slide = 1; slide <= view.SlidesCount(); ++slide) {
        auto* item = new QListWidgetItem(QString::number(slide), SlideThumbnails);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    }
    // The window deletes itself when closed, so the handler checks that it still exists before
    // using it.
    const QPointer<TSlideShowWindow> shown(&window);
    connect(&window, &TSlideShowWindow::SlideShown, this, Guarded([this, shown](int slide, int count) {
        if (shown)
            SlideShown(*shown, slide, count);
    }));
    connect(&window, &TSlideShowWindow::ShowEnded, this, Guarded([this] { ShowEnded(); }));
    // The slide already up is reported directly, since its SlideShown went out before the
    // connection.
    SlideShown(window, view.CurrentSlide(), view.SlidesCount());
    // From the slides the show already read, off the user-interface thread.
    const QPointer<QListWidget> list(SlideThumbnails);
    // The list itself is the guard; a picture for a slide whose item is gone, after ShowEnded or a
    // new show cleared the list, is dropped.
    view.Pages().RenderThumbnails(ThumbnailSize, SlideThumbnails, [list](int slide, const QImage& picture) {
        if (QListWidgetItem* item = list ? list->item(slide - 1) : nullptr)
            item->setIcon(QIcon(QPixmap::fromImage(picture)));
    });
}

void TSlideShowPage::SlideShown(TSlideShowWindow& window, int slide, int count) {
    // Slide 3 of 10 reads "Slide 3 of 10" and selects row 2.
    SlideLabel->setText(QStringLiteral("Slide %1 of %2").arg(slide).arg(count));
    SlideThumbnails->setCurrentRow(slide - 1);
    if (FSession)
        FSession->ReportSlide(window.Picture(), slide, count);
}

void TSlideShowPage::ShowEnded() {
    // Thumbnails still arriving afterwards find no item and are ignored.
    SlideLabel->clear();
    SlideThumbnails->clear();
    if (FSession)
        FSession->ReportSlideShowEnded();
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
    // The display window comes back first, so it is shown again even when the throw below follows.
    TDisplayScreen& screen = display();
    screen.show();
    screen.WindowsMediaPlayer1->hide();
    // The live background is put back only when the session has one.
    if (FSession && !FSession->LiveBackground().isNull())
        screen.ImageToScreen();
    if (!PPTApplication)
        throw Exception(QStringLiteral("The slide-show program is not running."));
    // The running state is cleared only after the program was told to quit.
    PPTApplication->Quit();
    PPTApplication.reset();
    PPTPresentation.reset();
    FPowerPointLoaded = false;
    screen.show();
}
