#include "app/Startup.h"

#include "app/TAboutForm.h"
#include "app/TMainForm.h"
#include "app/TSongListPanel.h"
#include "bible/TSelectVerse.h"
#include "controls/TDBMemoEdit.h"
#include "controls/TPictureControl.h"
#include "data/ConnectionConfig.h"
#include "data/TDM1.h"
#include "editing/TEditScheduleSong.h"
#include "editing/TEditSongScreen.h"
#include "editing/TNewSongScreen.h"
#include "media/TLiveMedia.h"
#include "media/TLiveVideoPage.h"
#include "platform/Guarded.h"
#include "platform/QtServices.h"
#include "platform/TApplication.h"
#include "platform/TMediaPlayer.h"
#include "presentation/LiveSession.h"
#include "presentation/TDisplayScreen.h"
#include "presentation/TPreviewColumn.h"
#include "schedule/TScheduleList.h"
#include "setup/BackgroundCatalogue.h"
#include "setup/TBackgroundEdit.h"
#include "setup/TQuickSetup.h"
#include "setup/TSetupForm.h"

#include <QTimer>

namespace {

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
        if (MainForm)
            MainForm->LiveMedia->VideoPage->ReportFailuresOf(DisplayScreen->WindowsMediaPlayer1);
    }
    DM1 = new TDM1([] { return MainForm ? MainForm->ConnectionString() : QString(); });
    try {
        DM1->DataModuleCreate();
        // Only a database that opened cleanly is copied, so a damaged one never pushes out a good copy.
        DM1->StartBackup();
    } catch (...) {
        ReportCurrentException();
    }
    // The song grid and the Verses memo follow the data module's song list.
    if (MainForm) {
        MainForm->SongList->SetDataModule(DM1);
        MainForm->ScheduleList->SetDataModule(DM1);
        MainForm->DBMemoEdit1->SetDataSource(DM1->SongData);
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
        MainForm->SongList->OpenBible = [](const QString& path) {
            if (SelectVerse)
                SelectVerse->OpenBible(path);
        };
        SelectVerse->AddToSchedule = [](const QString& heading, const QString& passage) {
            if (MainForm)
                MainForm->ScheduleList->LoadBibleToSchedule(heading, passage);
        };
    }
    create(QuickSetup, [] { return new TQuickSetup; });
}

void PrepareMediaWhenIdle() {
    QList<TMediaPlayer*> players;
    if (MainForm)
        players << MainForm->WindowsMediaPlayer2 << MainForm->WindowsMediaPlayer1;
    if (DisplayScreen)
        players << DisplayScreen->WindowsMediaPlayer1;
    // Late enough for the windows to be painted first; a player the operator used meanwhile is made already.
    int delayMs = 500;
    for (TMediaPlayer* player : players) {
        QTimer::singleShot(delayMs, player, Guarded([player] { player->Player(); }));
        delayMs += 20;
    }
}

void DestroyApplicationWindows() {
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
