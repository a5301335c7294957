#pragma once

#include "platform/Interfaces.h"

// The platform services in use. The application installs the Qt implementations at start-up; tests
// install doubles. A service that was not installed has a quiet fallback (messages go to the standard
// error stream, questions are answered no, dialogs are cancelled, every theme name is accepted), so logic
// runs where no window system exists.
struct PlatformServices {
    IMessageService* Messages = nullptr;
    IStyleManager* Styles = nullptr;
    IDialogService* Dialogs = nullptr;
    IDesktopService* Desktop = nullptr;
    ISystemInfo* System = nullptr;
};

PlatformServices& Services();
IMessageService& Messages();
IStyleManager& Styles();
IDialogService& Dialogs();
IDesktopService& Desktop();
ISystemInfo& SystemInfo();

// Installs services for the lifetime of the guard and restores the previous ones afterwards.
class ScopedServices {
public:
    explicit ScopedServices(const PlatformServices& services) : FPrevious(Services()) {
        Services() = services;
    }
    ~ScopedServices() { Services() = FPrevious; }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    PlatformServices FPrevious;
};
