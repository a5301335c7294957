#include "app/Startup.h"

#include "app/RemoteControl.h"
#include "app/TAboutForm.h"
#include "app/TAlertForm.h"
#include "app/TMainForm.h"
#include "app/TSongListPanel.h"
#include "app/TSongUsageForm.h"
#include "bible/TSelectVerse.h"
#include "controls/TDBMemoEdit.h"
#include "controls/TPictureControl.h"
#include "data/ConnectionConfig.h"
#include "data/SongUsage.h"
#include "data/TDM1.h"
#include "editing/TEditScheduleSong.h"
#include "editing/TEditSongScreen.h"
#include "editing/TNewSongScreen.h"
#include "media/TLiveMedia.h"
#include "media/TLiveVideoPage.h"
#include "platform/Guarded.h"
#include "platform/QtServices.h"
#include "platform/Services.h"
#include "platform/TApplication.h"
#include "platform/TMediaPlayer.h"
#include "platform/TMediaStart.h"
#include "presentation/LiveSession.h"
#include "presentation/TDisplayScreen.h"
#include "presentation/TLiveColumn.h"
#include "presentation/TLivePicture.h"
#include "presentation/TPreviewColumn.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/TScheduleList.h"
#include "setup/BackgroundCatalogue.h"
#include "setup/TBackgroundEdit.h"
#include "setup/TQuickSetup.h"
#include "setup/TRemoteSettingsBox.h"
#include "setup/TSetupForm.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

namespace {

// How long after start-up a server library's start-up copy is taken.
constexpr int SharedBackupDelayMs = 3000;

// Constructs one global instance and runs its creation handler. A failing constructor or handler is
// reported and start-up goes on with the next window.
template <typename T, typename Make> void create(T*& instance, Make make) {
    try {
        instance = make();
        instance->FormCreate();
    } catch (...) {
        ReportCurrentException();
    }
}

// Every song that goes live is written to the usage log, off the user-interface thread; a failed write is
// told once and never holds up the service.
void RecordSongUsage(LiveSession& session, const QString& connectionString, QObject* owner) {
    auto* recorder = new SongUsageRecorder(connectionString, owner);
    recorder->setObjectName(QStringLiteral("SongUsageRecorder"));
    QObject::connect(&session, &LiveSession::WentLive, recorder, Guarded([&session, recorder] {
        const ScheduleEntry::Entry& entry = session.LiveEntry();
        if (entry.Type == ScheduleEntry::Song)
            recorder->Record({QDateTime::currentDateTime(), entry.Key, entry.Name, {}, {}, entry.Copyright});
    }));
    QObject::connect(recorder, &SongUsageRecorder::Failed, recorder,
                     Guarded([](const QString& message) { Messages().ShowMessage(message); }));
}

// The remote control and stage display, as the configuration says; the setup window changes it.
void ServeRemote(const QString& configPath) {
    auto* remote = new RemoteControl(*Session, *MainForm->ScheduleList, configPath, MainForm);
    if (SetupForm) {
        TRemoteSettingsBox* box = SetupForm->RemoteBox;
        box->Load(configPath);
        QObject::connect(box, &TRemoteSettingsBox::Applied, remote, Guarded([remote] { remote->Apply(); }));
        QObject::connect(remote, &RemoteControl::StatusChanged, box, &TRemoteSettingsBox::ShowStatus);
        box->ShowStatus(remote->Status());
    }
    remote->Apply();
}

} // namespace

void CreateApplicationWindows(const StartupOptions& options) {
    const QString configPath =
        options.ConfigPath.isEmpty() ? ConnectionConfig::DefaultPath() : options.ConfigPath;
    // Not a window: made first, since every window that shows a background takes its pictures from it.
    Backgrounds = new BackgroundCatalogue;
    create(MainForm, [&] { return new TMainForm(configPath, Backgrounds); });
    SetDialogOwner(MainForm);
    if (MainForm) {
        // The one owner of the road to the screen, over the main window's schedule; the columns and the
        // media pages are its views.
        Session = new LiveSession(*MainForm->ScheduleList, *Backgrounds, MainForm);
        MainForm->AttachSession(*Session);
        QObject::connect(MainForm->ScheduleList, &TScheduleList::EntryOpened, Session,
                         Guarded([] { Session->OpenSelected(true); }));
    }
    if (MainForm && !options.StateFolder.isEmpty())
        MainForm->ScheduleList->KeepForRecovery(options.StateFolder);
    create(DisplayScreen, [] { return new TDisplayScreen; });
    if (DisplayScreen) {
        if (Session)
            DisplayScreen->AttachSession(*Session, *Backgrounds);
        if (Session && MainForm)
            MainForm->Live->LivePicture->Follow(*DisplayScreen, *Session);
        if (MainForm)
            MainForm->LiveMedia->VideoPage->ReportFailuresOf(DisplayScreen->WindowsMediaPlayer1);
    }
    DM1 = new TDM1([] { return MainForm ? MainForm->ConnectionString() : QString(); });
    DM1->ReadWholeSongsLater();
    try {
        DM1->DataModuleCreate();
        // Only a database that opened cleanly is copied, so a damaged one never pushes out a good copy.
        // Whether a server's library changed since its last copy is worked out by reading all of it on the
        // server: that waits until the program has started.
        if (DM1->QMConnection->IsPostgres())
            QTimer::singleShot(SharedBackupDelayMs, DM1, Guarded([] { DM1->StartBackup(); }));
        else
            DM1->StartBackup();
    } catch (...) {
        ReportCurrentException();
    }
    if (MainForm && Session)
        RecordSongUsage(*Session, MainForm->ConnectionString(), MainForm);
    // The song grid and the Verses memo follow the data module's song list.
    if (MainForm) {
        MainForm->SongList->SetDataModule(DM1);
        MainForm->ScheduleList->SetDataModule(DM1);
        MainForm->Preview->DBMemoEdit1->SetDataSource(DM1->SongData);
    }
    create(NewSongScreen, [] { return new TNewSongScreen; });
    create(EditSongScreen, [] { return new TEditSongScreen; });
    create(EditScheduleSong, [] { return new TEditScheduleSong; });
    create(BackgroundEdit, [] { return new TBackgroundEdit(Backgrounds); });
    create(AboutForm, [] { return new TAboutForm; });
    create(SetupForm, [] { return new TSetupForm; });
    // A new default background shows in the main window's Default tab at once.
    if (SetupForm && MainForm)
        QObject::connect(SetupForm, &TSetupForm::DefaultBackgroundStored, MainForm->Preview,
                         Guarded([](const QString& backgroundName) {
                             if (MainForm && Backgrounds)
                                 MainForm->Preview->ShowDefault(Backgrounds->Resolve(backgroundName));
                         }));
    create(SelectVerse, [] { return new TSelectVerse; });
    // The Bibles list opens the verse window, which appends its passages to the schedule.
    if (MainForm && SelectVerse) {
        QObject::connect(MainForm->SongList, &TSongListPanel::BibleChosen, SelectVerse,
                         Guarded([](const QString& path) { SelectVerse->OpenBible(path); }));
        QObject::connect(SelectVerse, &TSelectVerse::PassageChosen, MainForm->ScheduleList,
                         Guarded([](const QString& heading, const QString& passage) {
                             MainForm->ScheduleList->LoadBibleToSchedule(heading, passage);
                         }));
    }
    create(QuickSetup, [] { return new TQuickSetup; });
    if (MainForm && Session)
        ServeRemote(configPath);
    create(SongUsageForm, [] { return new TSongUsageForm(DM1->QMConnection); });
    if (Session)
        create(AlertForm, [&] {
            return new TAlertForm(*Session,
                                  options.StateFolder.isEmpty()
                                      ? QString()
                                      : QDir(options.StateFolder).filePath(QStringLiteral("alerts.json")));
        });
}

namespace {

// Whether rows of the schedule hold audio or video entries.
bool holdsMedia(const QAbstractItemModel* schedule, int first, int last) {
    for (int row = first; row <= last; ++row) {
        const QVariant type = schedule->index(row, 0).data(TScheduleList::TypeRole);
        if (type == ScheduleEntry::Audio || type == ScheduleEntry::Video)
            return true;
    }
    return false;
}

} // namespace

void PrepareMediaWhenNeeded() {
    if (!MainForm)
        return;
    QList<TMediaPlayer*> players{MainForm->Preview->WindowsMediaPlayer2,
                                 MainForm->Preview->WindowsMediaPlayer1};
    if (DisplayScreen)
        players << DisplayScreen->WindowsMediaPlayer1;
    auto* start = new TMediaStart(players, MainForm);
    start->setObjectName(QStringLiteral("MediaStart"));
    // The schedule's first audio or video entry, however it came: added, dropped, loaded or recovered.
    const QAbstractItemModel* schedule = MainForm->ScheduleList->ListBox1->model();
    const auto lookAt = [start, schedule](int first, int last) {
        if (!start->IsNeeded() && holdsMedia(schedule, first, last))
            start->Need();
    };
    QObject::connect(
        schedule, &QAbstractItemModel::rowsInserted, start,
        Guarded([lookAt](const QModelIndex&, int first, int last, auto&&...) { lookAt(first, last); }));
    QObject::connect(schedule, &QAbstractItemModel::dataChanged, start,
                     Guarded([lookAt](const QModelIndex& topLeft, const QModelIndex& bottomRight, auto&&...) {
                         lookAt(topLeft.row(), bottomRight.row());
                     }));
    QObject::connect(schedule, &QAbstractItemModel::modelReset, start,
                     Guarded([lookAt, schedule] { lookAt(0, schedule->rowCount() - 1); }));
    lookAt(0, schedule->rowCount() - 1);
    // A page with a player, shown by the operator before any media is in the schedule.
    const auto pageShown = [start](QWidget* page) {
        if (!start->IsNeeded() && page && page->findChild<TMediaPlayer*>())
            start->Need();
    };
    QTabWidget* tabs = MainForm->Preview->PageControl2;
    QObject::connect(tabs, &QTabWidget::currentChanged, start,
                     Guarded([pageShown, tabs](int index) { pageShown(tabs->widget(index)); }));
    QStackedWidget* pages = MainForm->Preview->PageControl3;
    QObject::connect(pages, &QStackedWidget::currentChanged, start,
                     Guarded([pageShown, pages](int index) { pageShown(pages->widget(index)); }));
}

void DestroyApplicationWindows() {
    delete AlertForm;
    AlertForm = nullptr;
    delete SongUsageForm;
    SongUsageForm = nullptr;
    delete QuickSetup;
    QuickSetup = nullptr;
    delete SelectVerse;
    SelectVerse = nullptr;
    delete SetupForm;
    SetupForm = nullptr;
    delete AboutForm;
    AboutForm = nullptr;
    delete BackgroundEdit;
    BackgroundEdit = nullptr;
    delete EditScheduleSong;
    EditScheduleSong = nullptr;
    delete EditSongScreen;
    EditSongScreen = nullptr;
    delete NewSongScreen;
    NewSongScreen = nullptr;
    delete DM1;
    DM1 = nullptr;
    delete DisplayScreen;
    DisplayScreen = nullptr;
    delete MainForm; // the session with it
    MainForm = nullptr;
    Session = nullptr;
    delete Backgrounds;
    Backgrounds = nullptr;
}
