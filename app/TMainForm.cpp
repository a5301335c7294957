#include "app/TMainForm.h"

#include "app/TAboutForm.h"
#include "app/TSongListPanel.h"
#include "controls/TCategoryPanelGroup.h"
#include "controls/TDBColGrid.h"
#include "controls/TDBMemoEdit.h"
#include "controls/TFileListBox.h"
#include "controls/TImageList.h"
#include "controls/TPictureControl.h"
#include "controls/TSideMenuFrame.h"
#include "controls/TSideMenuWindow.h"
#include "controls/WidgetBuilding.h"
#include "data/ConnectionConfig.h"
#include "data/TDM1.h"
#include "editing/TEditScheduleSong.h"
#include "editing/TEditSongScreen.h"
#include "editing/TNewSongScreen.h"
#include "media/TLiveMedia.h"
#include "media/TLiveVideoPage.h"
#include "media/TSlideShowPage.h"
#include "platform/Guarded.h"
#include "platform/Services.h"
#include "platform/TApplication.h"
#include "platform/WindowPlacement.h"
#include "presentation/LiveSession.h"
#include "presentation/TDisplayScreen.h"
#include "presentation/TLiveColumn.h"
#include "presentation/TPreviewColumn.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/TScheduleList.h"
#include "setup/BackgroundCatalogue.h"
#include "setup/TBackgroundEdit.h"
#include "setup/TQuickSetup.h"
#include "setup/TSetupForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(const QString& configPath, BackgroundCatalogue* backgrounds, QWidget* parent)
    : QMainWindow(parent), MainImages(MainImageList()), FConfigPath(configPath), FBackgrounds(backgrounds) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Quiremark"));
    setWindowIcon(QIcon(QStringLiteral(":/quiremark.png")));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
    resize(1043, 598 + 25);

    FFrame = new TSideMenuFrame(39, false, this);
    setCentralWidget(FFrame);
    Panel1 = FFrame->Panel1;
    BuildCommands();
    BuildHeader();

    auto* panel2 = named(new QWidget(FFrame->Content()), QStringLiteral("Panel2"));
    column(FFrame->Content())->addWidget(panel2);
    auto* grid = new QHBoxLayout(panel2);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    auto* gridPanel = named(new QWidget(panel2), QStringLiteral("GridPanel1"));
    grid->addWidget(gridPanel);
    auto* columns = new QHBoxLayout(gridPanel);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(2);
    // The three columns keep their shares of the width: 33.92 %, 33.73 % and 32.35 %.
    columns->addWidget(BuildLibraryColumn(), 3392);
    columns->addWidget(BuildPreviewColumn(), 3373);
    columns->addWidget(BuildLiveColumn(), 3235);

    // The status line says what a command did where a message box would be too much.
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(false);
    connect(ScheduleList, &TScheduleList::Loaded, this, [this](const QString& fileName, int count) {
        const QString name = QFileInfo(fileName).fileName();
        statusBar()->showMessage(
            count == 0   ? QStringLiteral("%1 is empty: the schedule now has no entries.").arg(name)
            : count == 1 ? QStringLiteral("Loaded %1: 1 entry.").arg(name)
                         : QStringLiteral("Loaded %1: %2 entries.").arg(name).arg(count));
    });

    qApp->installEventFilter(this);
}

TMainForm::~TMainForm() {
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::AttachSession(LiveSession& session) {
    FSession = &session;
    Preview->AttachSession(session);
    Live->AttachSession(session);
    LiveMedia->AttachSession(session);
}

void TMainForm::BuildCommands() {
    const auto command = [this](const QString& name, const QString& caption, int image) {
        auto* action = new QAction(MainImages.Icon(image), caption, this);
        action->setObjectName(name);
        return action;
    };
    actExit = command(QStringLiteral("actExit"), QStringLiteral("&Exit"), 0);
    actmExit = command(QStringLiteral("actmExit"), QStringLiteral("&Exit"), 0);
    for (QAction* exit : {actExit, actmExit}) {
        SetHint(exit, QStringLiteral("Exit|Exit Application"));
        connect(exit, &QAction::triggered, this, &QWidget::close);
    }
    actEdit = command(QStringLiteral("actEdit"), QStringLiteral("Edit Song"), 14);
    actClone = command(QStringLiteral("actClone"), QStringLiteral("Clone"), 15);
    actNew = command(QStringLiteral("actNew"), QStringLiteral("New Song"), 13);
    actEdsch = command(QStringLiteral("actEdsch"), QStringLiteral("Shd Song"), 7);
    actLoad = command(QStringLiteral("actLoad"), QStringLiteral("Load"), 6);
    actmLoad = command(QStringLiteral("actmLoad"), QStringLiteral("&Load"), 6);
    actSave = command(QStringLiteral("actSave"), QStringLiteral("Save"), 16);
    actmSave = command(QStringLiteral("actmSave"), QStringLiteral("&Save"), 16);
    actAbout = command(QStringLiteral("actAbout"), QStringLiteral("&About"), 8);
    actmAbout = command(QStringLiteral("actmAbout"), QStringLiteral("&About"), 8);
    actQSet = command(QStringLiteral("actQSet"), QStringLiteral("&Quick Set"), 3);
    actSetup = command(QStringLiteral("actSetup"), QStringLiteral("&Setup"), 2);
    for (QAction* about : {actAbout, actmAbout})
        SetHint(about, QStringLiteral("About|About Application"));
    for (QAction* load : {actLoad, actmLoad})
        connect(load, &QAction::triggered, this, Guarded([this] { ScheduleList->actLoadExecute(); }));
    for (QAction* save : {actSave, actmSave})
        connect(save, &QAction::triggered, this, Guarded([this] { ScheduleList->actSaveExecute(); }));

    connect(actEdit, &QAction::triggered, this, Guarded([this] { ShowModal(EditSongScreen); }));
    connect(actClone, &QAction::triggered, this, Guarded([this] {
                if (NewSongScreen)
                    NewSongScreen->LoadCurrent();
                ShowModal(NewSongScreen);
            }));
    connect(actNew, &QAction::triggered, this, Guarded([this] { ShowModal(NewSongScreen); }));
    connect(actEdsch, &QAction::triggered, this, Guarded([this] {
                if (EditScheduleSong)
                    EditScheduleSong->EditSelectedEntry(*ScheduleList);
            }));
    connect(actAbout, &QAction::triggered, this, Guarded([this] { ShowModal(AboutForm); }));
    connect(actmAbout, &QAction::triggered, this, Guarded([this] { ShowModal(AboutForm); }));
    connect(actQSet, &QAction::triggered, this, Guarded([this] { ShowModal(QuickSetup); }));
    connect(actSetup, &QAction::triggered, this, Guarded([this] { ShowModal(SetupForm); }));

    for (QAction* action : {actExit, actEdit, actClone, actNew, actEdsch, actLoad, actSave, actAbout})
        FFrame->AddButton(action);

    ActionMainMenuBar1 = named(new QMenuBar(this), QStringLiteral("ActionMainMenuBar1"));
    QFont segoe(QStringLiteral("Segoe UI"));
    segoe.setPointSize(9);
    ActionMainMenuBar1->setFont(segoe);
    QMenu* file = ActionMainMenuBar1->addMenu(QStringLiteral("&File"));
    file->addActions({actmExit, actQSet, actSetup});
    QMenu* schedule = ActionMainMenuBar1->addMenu(QStringLiteral("&Schedule"));
    schedule->addActions({actmLoad, actmSave});
    QMenu* help = ActionMainMenuBar1->addMenu(QStringLiteral("&Help"));
    help->addAction(actmAbout);
    setMenuBar(ActionMainMenuBar1);
}

void TMainForm::ShowModal(QWidget* window) {
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->exec();
}

void TMainForm::BuildHeader() {
    auto* layout = new QHBoxLayout(Panel1);
    layout->setContentsMargins(70, 0, 10, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    const auto headerButton = [this, layout](const QString& name, const QString& caption, bool bold) {
        auto* button = named(new QPushButton(caption, Panel1), name);
        button->setFixedSize(75, 25);
        if (bold) {
            QFont font = button->font();
            font.setBold(true);
            button->setFont(font);
        }
        layout->addWidget(button);
        return button;
    };
    Button4 = headerButton(QStringLiteral("Button4"), QStringLiteral("Show"), false);
    Button5 = headerButton(QStringLiteral("Button5"), QStringLiteral("Hide"), false);
    Button3 = headerButton(QStringLiteral("Button3"), QStringLiteral("Black"), true);
    connect(Button3, &QPushButton::clicked, this, Guarded([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, Guarded([this] { Button4Click(); }));
    connect(Button5, &QPushButton::clicked, this, Guarded([this] { Button5Click(); }));
}

void TMainForm::Button3Click() {
    FSession->Black();
}

void TMainForm::Button4Click() {
    FSession->Show();
}

void TMainForm::Button5Click() {
    FSession->Hide();
}

QWidget* TMainForm::BuildLibraryColumn() {
    auto* panel3 = named(new QWidget, QStringLiteral("Panel3"));
    Splitter1 = upperAndLower(panel3, QStringLiteral("Splitter1"), 4);

    ScheduleList = new TScheduleList;
    ListBox1 = ScheduleList->ListBox1;
    Splitter1->addWidget(ScheduleList);

    SongList = new TSongListPanel;
    PageControl1 = SongList->PageControl1;
    DBFind = SongList->DBFind;
    DBColGrid1 = SongList->DBColGrid1;
    DBSearch = SongList->DBSearch;
    SpeedButton1 = SongList->SpeedButton1;
    FileListBox1 = SongList->FileListBox1;
    FileListBox2 = SongList->FileListBox2;
    FileListBox3 = SongList->FileListBox3;
    FileListBox4 = SongList->FileListBox4;
    Button1 = SongList->Button1;
    Button2 = SongList->Button2;
    Button6 = SongList->Button6;
    Button7 = SongList->Button7;
    Splitter1->addWidget(SongList);
    Splitter1->setSizes({598 - 267, 267});
    // Double-clicks in the library append to the schedule.
    connect(SongList, &TSongListPanel::SongChosen, ScheduleList,
            Guarded([this] { ScheduleList->AppendSong(); }));
    connect(SongList, &TSongListPanel::AudioChosen, ScheduleList,
            Guarded([this](const QString& fileName) { ScheduleList->AppendAudio(fileName); }));
    connect(SongList, &TSongListPanel::VideoChosen, ScheduleList,
            Guarded([this](const QString& fileName) { ScheduleList->AppendVideo(fileName); }));
    connect(SongList, &TSongListPanel::PowerPointChosen, ScheduleList,
            Guarded([this](const QString& fileName) { ScheduleList->AppendPowerPoint(fileName); }));
    return panel3;
}

QWidget* TMainForm::BuildPreviewColumn() {
    // The live column is made first: going live from the preview hands over to it.
    Live = new TLiveColumn;
    Preview = new TPreviewColumn(FBackgrounds);
    Splitter2 = Preview->Splitter2;
    PageControl3 = Preview->PageControl3;
    SongPreviewPage = Preview->SongPreviewPage;
    VideoPreviewPage = Preview->VideoPreviewPage;
    PPTPreviewPage = Preview->PPTPreviewPage;
    CategoryPanelGroup1 = Preview->CategoryPanelGroup1;
    Panel16 = Preview->Panel16;
    Panel6 = Preview->Panel6;
    Panel8 = Preview->Panel8;
    Button8 = Preview->Button8;
    Button9 = Preview->Button9;
    Button10 = Preview->Button10;
    Button11 = Preview->Button11;
    Button12 = Preview->Button12;
    Button13 = Preview->Button13;
    Label4 = Preview->Label4;
    PageControl2 = Preview->PageControl2;
    DBMemoEdit1 = Preview->DBMemoEdit1;
    Image1 = Preview->Image1;
    Image3 = Preview->Image3;
    WindowsMediaPlayer1 = Preview->WindowsMediaPlayer1;
    WindowsMediaPlayer2 = Preview->WindowsMediaPlayer2;
    return Preview;
}

QWidget* TMainForm::BuildLiveColumn() {
    Splitter3 = Live->Splitter3;
    PageControl5 = Live->PageControl5;
    SongViewPage = Live->SongViewPage;
    CategoryPanelGroup2 = Live->CategoryPanelGroup2;
    PageControl4 = Live->PageControl4;
    Image2 = Live->Image2;

    // The live media pages follow the sections page.
    LiveMedia = new TLiveMedia(this);
    Live->AddMediaPage(ScheduleEntry::Video, LiveMedia->VideoPage);
    Live->AddMediaPage(ScheduleEntry::PowerPoint, LiveMedia->SlideShowPage);
    TLiveVideoPage* video = LiveMedia->VideoPage;
    VideoViewPage = video;
    Label6 = video->Label6;
    Label2 = video->Label2;
    PlayBtn = video->PlayBtn;
    PauseBtn = video->PauseBtn;
    ResumeBtn = video->ResumeBtn;
    StopBtn = video->StopBtn;
    ShowBtn = video->ShowBtn;
    HideBtn = video->HideBtn;
    RestartBtn = video->RestartBtn;
    TSlideShowPage* slides = LiveMedia->SlideShowPage;
    PPTView = slides;
    Label5 = slides->Label5;
    Label7 = slides->Label7;
    PPTOpenBtn = slides->PPTOpenBtn;
    PPTNextBtn = slides->PPTNextBtn;
    PPTPreviousBtn = slides->PPTPreviousBtn;
    PPTCloseBtn = slides->PPTCloseBtn;
    Edit1 = slides->Edit1;
    PPTGotoBtn = slides->PPTGotoBtn;
    return Live;
}

void TMainForm::FormCreate() {
    FConnectionString = ConnectionConfig::ReadConnectionString(FConfigPath);
    FFrame->SetCloseStyleCompact(true);
    PageControl1->setCurrentIndex(0);
    PageControl2->setCurrentIndex(0);
    PageControl4->setCurrentIndex(0);
    PageControl3->setCurrentIndex(0);
    PageControl5->setCurrentIndex(0);
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (FShown)
        return;
    FShown = true;
    // An error skips the rest of the show handler; it is reported and the window stays open.
    try {
        FormShow();
    } catch (...) {
        ReportCurrentException();
    }
    // Asked once the window is on screen, over it.
    QTimer::singleShot(0, this, Guarded([this] { ScheduleList->OfferRecovery(); }));
}

void TMainForm::FormShow() {
    const QVector<QRect> monitors = SystemInfo().Monitors();
    if (!monitors.isEmpty())
        move(CentredTopLeft(monitors.first(), frameGeometry().size()));
    if (DisplayScreen) {
        DisplayScreen->show();
        DisplayScreen->WindowsMediaPlayer1->hide();
    }
    if (SetupForm)
        SetupForm->SetupStyleSelect();
    if (FBackgrounds) {
        Image3->SetPicture(FBackgrounds->DefaultPicture());
        // Before anything went live, the live background is the Default picture.
        if (FSession && FSession->LiveBackground().isNull())
            FSession->ReloadLiveBackground();
    }
    const QString location = DM1 ? DM1->DataLocation() : QString();
    FileListBox1->SetDirectory(location + QStringLiteral("/Audio"));
    FileListBox2->SetDirectory(location + QStringLiteral("/Video"));
    FileListBox3->SetDirectory(location + QStringLiteral("/PowerPoint"));
    FileListBox4->SetDirectory(location + QStringLiteral("/Bibles"));
}

void TMainForm::closeEvent(QCloseEvent* event) {
    ReportErrors([this] { ScheduleList->DiscardRecovery(); });
    LiveMedia->EndWithProgram();
    if (DisplayScreen)
        DisplayScreen->close();
    QMainWindow::closeEvent(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this && FormMouseWheel(static_cast<QWheelEvent*>(event)))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TMainForm::FormMouseWheel(QWheelEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    for (TCategoryPanelGroup* group : {CategoryPanelGroup1, CategoryPanelGroup2}) {
        if (!group->isVisible() || !group->rect().contains(group->mapFromGlobal(global)))
            continue;
        const int lines = SystemInfo().WheelScrollLines();
        if (lines > 0)
            group->ScrollLines(lines, event->angleDelta().y() > 0);
        return true;
    }
    return false;
}
