/*
 * Builds the main window and routes its commands to the global windows, the schedule and the live
 * session. The constructor creates the side-menu frame, the commands and menus, the header buttons
 * and three columns. FormCreate then reads the connection string and picks first pages, and the
 * first showEvent runs FormShow to place the window, show the display screen and load backgrounds.
 * AttachSession must come before the Black, Show and Hide buttons are used, since their handlers
 * dereference the session. Closing asks to save the schedule, stores the window placement and ends
 * live media.
 */
#include "app/TMainForm.h"

#include "app/TAboutForm.h"
#include "app/TAlertForm.h"
#include "app/TSongInterchange.h"
#include "app/TSongListPanel.h"
#include "app/TSongUsageForm.h"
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
#include <QDir>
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
    // Panel1 comes from the frame and must be set before BuildHeader lays the header buttons into
    // it.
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
    // Preview column before live column: BuildLiveColumn adds media pages to the Live column that
    // BuildPreviewColumn creates.
    columns->addWidget(BuildPreviewColumn(), 3373);
    columns->addWidget(BuildLiveColumn(), 3235);

    // The status line says what a command did where a message box would be too much.
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(false);
    connect(ScheduleList, &TScheduleList::Loaded, this, [this](const QString& fileName, int count) {
        const QString name = QFileInfo(fileName).fileName();
        // For a file morning.sch loaded with 3 entries the line reads "Loaded morning.sch: 3
        // entries."; counts of 1 and 0 get their own wording.
        statusBar()->showMessage(
            count == 0   ? QStringLiteral("%1 is empty: the schedule now has no entries.").arg(name)
            : count == 1 ? QStringLiteral("Loaded %1: 1 entry.").arg(name)
                         : QStringLiteral("Loaded %1: %2 entries.").arg(name).arg(count));
    });

    // The filter is installed on the whole application, so it sees wheel events for every widget;
    // eventFilter keeps only those inside this window.
    qApp->installEventFilter(this);
}

TMainForm::~TMainForm() {
    // The global is cleared only when it still points at this window.
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::AttachSession(LiveSession& session) {
    FSession = &session;
    Preview->AttachSession(session);
    Live->AttachSession(session);
    LiveMedia->AttachSession(session);
    // "Black" and "Hide" stay pressed while the screen is so; "Show" releases them.
    const auto pressed = [this] {
        Button3->setChecked(FSession->ScreenMode() == LiveSession::Screen::Black);
        Button5->setChecked(FSession->ScreenMode() == LiveSession::Screen::Hidden);
    };
    // The checked state follows the session rather than the clicks, so a screen change from any
    // source shows here too.
    connect(&session, &LiveSession::ScreenChanged, this, pressed);
    connect(&session, &LiveSession::SectionShown, this, pressed); // a section shown is on the screen again
}

void TMainForm::BuildCommands() {
    const auto command = [this](const QString& name, const QString& caption, int image) {
        // image indexes MainImages; one picture can serve two actions, as Load and its menu twin
        // share 6.
        auto* action = new QAction(MainImages.Icon(image), caption, this);
        action->setObjectName(name);
        return action;
    };
    actExit = command(QStringLiteral("actExit"), QStringLiteral("&Exit"), 0);
    actmExit = command(QStringLiteral("actmExit"), QStringLiteral("&Exit"), 0);
    for (QAction* exit : {actExit, actmExit}) {
        SetHint(exit, QStringLiteral("Exit|Exit Application"));
        // Both exit actions only close the window, so quitting always goes through closeEvent and
        // its save question.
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
    // Their own pictures: the note and the film strip (2, 3) stand for audio and video in the schedule.
    actQSet = command(QStringLiteral("actQSet"), QStringLiteral("&Quick Set"), 5);
    actSetup = command(QStringLiteral("actSetup"), QStringLiteral("&Setup"), 9);
    actAlert = new QAction(QStringLiteral("&Alert"), this);
    actAlert->setObjectName(QStringLiteral("actAlert"));
    // From any of the program's windows: a notice must go up at once.
    actAlert->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    actAlert->setShortcutContext(Qt::ApplicationShortcut);
    SetHint(actAlert, QStringLiteral("Alert|Show a notice over the congregation's screen"));
    // Added to the window so that the action belongs to a widget of this window, which a shortcut
    // needs in order to fire.
    addAction(actAlert);
    actUsage = new QAction(QStringLiteral("Song &Usage"), this);
    actUsage->setObjectName(QStringLiteral("actUsage"));
    SetHint(actUsage, QStringLiteral("Song Usage|The songs used, for the CCLI report"));
    for (QAction* about : {actAbout, actmAbout})
        SetHint(about, QStringLiteral("About|About Application"));
    for (QAction* load : {actLoad, actmLoad})
        connect(load, &QAction::triggered, this, Guarded([this] { ScheduleList->actLoadExecute(); }));
    for (QAction* save : {actSave, actmSave})
        connect(save, &QAction::triggered, this, Guarded([this] { ScheduleList->actSaveExecute(); }));

    connect(actEdit, &QAction::triggered, this, Guarded([this] { ShowModal(EditSongScreen); }));
    // Clone first copies the current song into the new-song window; New opens that window without
    // this step.
    connect(actClone, &QAction::triggered, this, Guarded([this] {
                if (NewSongScreen)
                    NewSongScreen->LoadCurrent();
                ShowModal(NewSongScreen);
            }));
    connect(actNew, &QAction::triggered, this, Guarded([this] { ShowModal(NewSongScreen); }));
    // Editing a schedule song does not go through ShowModal; the edit window is given the schedule
    // list and works on its selected entry.
    connect(actEdsch, &QAction::triggered, this, Guarded([this] {
                if (EditScheduleSong)
                    EditScheduleSong->EditSelectedEntry(*ScheduleList);
            }));
    connect(actAbout, &QAction::triggered, this, Guarded([this] { ShowModal(AboutForm); }));
    connect(actmAbout, &QAction::triggered, this, Guarded([this] { ShowModal(AboutForm); }));
    connect(actQSet, &QAction::triggered, this, Guarded([this] { ShowModal(QuickSetup); }));
    connect(actSetup, &QAction::triggered, this, Guarded([this] { ShowModal(SetupForm); }));
    // The alert window opens without blocking, so the main window stays usable beside it.
    connect(actAlert, &QAction::triggered, this, Guarded([] {
                if (AlertForm)
                    AlertForm->Open();
            }));
    connect(actUsage, &QAction::triggered, this, Guarded([this] { ShowModal(SongUsageForm); }));

    // Only these actions get side-menu buttons, in this order; the menu-only twins and the setup,
    // alert and usage commands appear in menus alone.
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
    BuildInterchangeCommands(ActionMainMenuBar1->addMenu(QStringLiteral("S&ongs")));
    QMenu* service = ActionMainMenuBar1->addMenu(QStringLiteral("Se&rvice"));
    service->addActions({actAlert, actUsage});
    QMenu* help = ActionMainMenuBar1->addMenu(QStringLiteral("&Help"));
    help->addAction(actmAbout);
    setMenuBar(ActionMainMenuBar1);
}

void TMainForm::BuildInterchangeCommands(QMenu* menu) {
    // The interchange object is parented to this window and lives as long as it.
    Interchange = new TSongInterchange(this);
    actImport = new QAction(MainImages.Icon(13), QStringLiteral("Import Songs"), this);
    actImport->setObjectName(QStringLiteral("actImport"));
    SetHint(actImport, QStringLiteral("Import Songs|Import songs from files of other programs"));
    actExport = new QAction(MainImages.Icon(16), QStringLiteral("Export Songs"), this);
    actExport->setObjectName(QStringLiteral("actExport"));
    SetHint(actExport, QStringLiteral("Export Songs|Write every song as an OpenLyrics file"));
    connect(actImport, &QAction::triggered, this, Guarded([this] { Interchange->actImportExecute(); }));
    connect(actExport, &QAction::triggered, this, Guarded([this] { Interchange->actExportExecute(); }));
    // One run at a time.
    connect(Interchange, &TSongInterchange::BusyChanged, this, [this](bool busy) {
        actImport->setEnabled(!busy);
        actExport->setEnabled(!busy);
    });
    menu->addActions({actImport, actExport});
    FFrame->AddButton(actImport);
    FFrame->AddButton(actExport);
}

void TMainForm::ShowModal(QWidget* window) {
    // A window that is null, because its creation failed at start-up, or that is not a QDialog is
    // not shown, and nothing is reported.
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
    // Black and Hide are checkable so they can stay down; Show stays a plain push button.
    for (QPushButton* held : {Button3, Button5})
        held->setCheckable(true);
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
    Splitter1->addWidget(ScheduleList);

    SongList = new TSongListPanel;
    Splitter1->addWidget(SongList);
    // Of 598 pixels, the schedule gets 331 and the song list 267 at first; the splitter lets the
    // operator change this.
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
    Preview = new TPreviewColumn;
    return Preview;
}

QWidget* TMainForm::BuildLiveColumn() {

    // The live media pages follow the sections page.
    LiveMedia = new TLiveMedia(this);
    // LiveMedia is parented to the window; its video and slide-show pages are registered with Live
    // under the entry types they play.
    Live->AddMediaPage(ScheduleEntry::Video, LiveMedia->VideoPage);
    Live->AddMediaPage(ScheduleEntry::PowerPoint, LiveMedia->SlideShowPage);
    return Live;
}

void TMainForm::FormCreate() {
    // FormCreate runs after the constructor; until it has run, FConnectionString holds nothing
    // read from the configuration.
    FConnectionString = ConnectionConfig::ReadConnectionString(FConfigPath);
    FFrame->SetCloseStyleCompact(true);
    SongList->PageControl1->setCurrentIndex(0);
    Preview->ShowFirstPages();
    Live->ShowFirstPages();
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The base handler runs on every show, but FormShow only on the first.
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

QString TMainForm::PlacementFile() const {
    // The placement file sits beside the configuration file: for config/app.conf it is
    // config/window.conf, as an absolute path.
    return QFileInfo(FConfigPath).absoluteDir().filePath(QStringLiteral("window.conf"));
}

void TMainForm::FormShow() {
    const QVector<QRect> monitors = SystemInfo().Monitors();
    if (!monitors.isEmpty())
        move(CentredTopLeft(monitors.first(), frameGeometry().size()));
    // Where the operator left the window, when that monitor is still there.
    const SavedPlacement placement = SavedPlacement::Read(PlacementFile());
    if (placement.FitsOneOf(monitors)) {
        setGeometry(placement.Geometry);
        if (placement.Maximised)
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    if (DisplayScreen) {
        DisplayScreen->show();
        // The display screen comes up with its player widget hidden.
        DisplayScreen->WindowsMediaPlayer1->hide();
    }
    if (SetupForm)
        SetupForm->SetupStyleSelect();
    if (FBackgrounds) {
        Preview->ShowDefault(FBackgrounds->DefaultPicture());
        // Before anything went live, the live background is the Default picture.
        if (FSession && FSession->LiveBackground().isNull())
            FSession->ReloadLiveBackground();
    }
    const QString location = DM1 ? DM1->DataLocation() : QString();
    // With no data module the song list gets an empty resources folder.
    SongList->SetResourcesFolder(location);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // A changed schedule is saved or let go by the operator first; Cancel (or a save that did not happen)
    // keeps the program open.
    bool keep = false;
    // ReportErrors returning false means SaveIfWanted threw; that error is reported and, like
    // Cancel, keeps the window open.
    if (!ReportErrors([&] { keep = !ScheduleList->SaveIfWanted(); }) || keep) {
        event->ignore();
        return;
    }
    // Once the close goes ahead, the recovery copy is dropped; an error in that is reported but
    // does not stop the close.
    ReportErrors([this] { ScheduleList->DiscardRecovery(); });
    if (FShown)
        SavedPlacement{normalGeometry(), isMaximized()}.Write(PlacementFile());
    // Live media is ended before the display screen, which holds a player, is closed.
    LiveMedia->EndWithProgram();
    if (DisplayScreen)
        DisplayScreen->close();
    QMainWindow::closeEvent(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Returning true swallows the event so the widget under the cursor does not scroll as
        // well.
        if (widget && widget->window() == this && FormMouseWheel(static_cast<QWheelEvent*>(event)))
            return true;
    }
    // Other events, and wheel turns outside both groups, go on to the normal handling.
    return QMainWindow::eventFilter(watched, event);
}

bool TMainForm::FormMouseWheel(QWheelEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    for (TCategoryPanelGroup* group : {Preview->CategoryPanelGroup1, Live->CategoryPanelGroup2}) {
        // Each group is tested by mapping the cursor's global position into it; hidden groups are
        // passed over.
        if (!group->isVisible() || !group->rect().contains(group->mapFromGlobal(global)))
            continue;
        const int lines = SystemInfo().WheelScrollLines();
        // A positive vertical angle is passed as true, so the sign of the turn picks the
        // direction.
        if (lines > 0)
            group->ScrollLines(lines, event->angleDelta().y() > 0);
        // The event is taken even when the system gives 0 lines, so nothing under the group
        // scrolls then.
        return true;
    }
    return false;
}
