#include "app/Startup.h"

#include "app/TAboutForm.h"
#include "app/TMainForm.h"
#include "bible/TSelectVerse.h"
#include "controls/TPictureControl.h"
#include "data/ConnectionConfig.h"
#include "data/TDM1.h"
#include "editing/TEditScheduleSong.h"
#include "editing/TEditSongScreen.h"
#include "editing/TNewSongScreen.h"
#include "platform/TApplication.h"
#include "presentation/TDisplayScreen.h"
#include "setup/TBackgroundEdit.h"
#include "setup/TQuickSetup.h"
#include "setup/TSetupForm.h"

namespace {

// Constructs one global instance and runs its creation handler; a failing handler is reported.
template <typename T, typename Make> void create(T*& instance, Make make) {
    instance = make();
    try {
        instance->FormCreate();
    } catch (...) {
        ReportCurrentException();
    }
}

} // namespace

void CreateApplicationWindows(const StartupOptions& options) {
    const QString configPath =
        options.ConfigPath.isEmpty() ? ConnectionConfig::DefaultPath() : options.ConfigPath;
    create(MainForm, [&] { return new TMainForm(configPath); });
    create(DisplayScreen, [] { return new TDisplayScreen; });
    DisplayScreen->SetLiveBackgroundSource([] { return MainForm ? MainForm->Image2->Picture() : QImage(); });
    DisplayScreen->SetBlackPictureSource(
        [] { return BackgroundEdit ? BackgroundEdit->Image1->Picture() : QImage(); });
    DM1 = new TDM1([] { return MainForm ? MainForm->ConnectionString() : QString(); });
    try {
        DM1->DataModuleCreate();
    } catch (...) {
        ReportCurrentException();
    }
    create(NewSongScreen, [] { return new TNewSongScreen; });
    create(EditSongScreen, [] { return new TEditSongScreen; });
    create(EditScheduleSong, [] { return new TEditScheduleSong; });
    create(BackgroundEdit, [] { return new TBackgroundEdit; });
    create(AboutForm, [] { return new TAboutForm; });
    create(SetupForm, [] { return new TSetupForm; });
    create(SelectVerse, [] { return new TSelectVerse; });
    create(QuickSetup, [] { return new TQuickSetup; });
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
    delete MainForm;
    MainForm = nullptr;
}
